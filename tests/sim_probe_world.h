// A small world for the simulator's own tests and benchmark: it meets the WorldCore
// operations, draws a band along every window's top edge and the ground line, a fading band
// where a window closed, and a ball that falls onto the surfaces and can be carried, and it
// records what the frame loop told it.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "base/math.h"
#include "base/mesh.h"
#include "base/world_api.h"

namespace simtest {

// Colours the picture tests look for.
inline constexpr tx::Rgba LEDGE{0.0f, 0.8f, 0.0f, 1.0f};      // (0, 204, 0) on a window's top edge
inline constexpr tx::Rgba GROUND{0.55f, 0.35f, 0.1f, 1.0f};   // on the ground line
inline constexpr tx::Rgba PUFF{1.0f, 0.5f, 0.0f, 1.0f};       // where a window closed, fading
inline constexpr tx::Rgba BALL{0.9f, 0.1f, 0.1f, 1.0f};
inline constexpr tx::Rgba CARRIED{1.0f, 0.9f, 0.0f, 1.0f};    // the lift mesh: what the pointer holds
inline constexpr float BAND = 6.0f;                           // DIPs above each edge
inline constexpr float BALL_RADIUS = 12.0f;

// The probe's own registry row: classes of its own, no settings, no file.
inline constexpr tx::WorldRow PROBE_ROW = tx::world_row(tx::WorldKind::Verdel, "probe", "probe", "Probe", "", "Probe",
                                                        "probe.hlsl", 0, {}, true, tx::HoverRule{});

struct ProbeWorld {
    static constexpr const tx::WorldRow& ROW = PROBE_ROW;

    struct Puff {
        float x = 0, y = 0, w = 0;
        double age = 0;
    };
    struct PointerCall {
        tx::PointerKind kind;
        float x, y;
    };

    float width = 0, height = 0;
    std::uint64_t seed = 0;
    double clock = 0;
    float ground = 0;
    std::vector<tx::WindowRect> windows;       // the last list, topmost first
    std::vector<tx::WindowRect> seen;          // the last rectangle of every window ever given
    std::vector<std::uint64_t> closed;         // every window_closed call
    std::vector<Puff> puffs;
    tx::FrameInputs inputs;
    std::uint64_t steps = 0, relayouts = 0, scans = 0;
    std::vector<PointerCall> pointer_calls;
    std::vector<std::uint32_t> plays;
    std::uint32_t actions = 0;
    float sample_x = 0, sample_y = 0;
    bool sample_seen = false;
    float ball_x = 0, ball_y = 0, ball_vy = 0;
    bool held = false;
    tx::Mesh mesh, lift;

    static ProbeWorld create(float w, float h, std::uint64_t seed) {
        ProbeWorld p;
        p.width = w, p.height = h, p.seed = seed;
        p.ground = h;
        p.ball_x = w * 0.5f, p.ball_y = 20.0f;
        return p;
    }
    void set_windows(std::span<const tx::WindowRect> list) {
        windows.assign(list.begin(), list.end());
        for (const auto& w : list) {
            std::erase_if(seen, [&](const tx::WindowRect& s) { return s.id == w.id; });
            seen.push_back(w);
        }
        ++scans;
    }
    void window_closed(std::uint64_t id) {
        closed.push_back(id);
        for (const auto& w : seen)
            if (w.id == id) puffs.push_back(Puff{w.x, w.y, w.w, 0});
    }
    void set_ground(float g) {
        ground = tx::clampf(g, 0.0f, height);
        relayout();
    }
    void relayout() { ++relayouts; }
    void set_inputs(const tx::FrameInputs& in) { inputs = in; }
    void set_pointer_sample(float x, float y, bool on_monitor) { sample_x = x, sample_y = y, sample_seen = on_monitor; }
    void pointer_down(float x, float y) {
        pointer_calls.push_back({tx::PointerKind::Press, x, y});
        if (hit_test(x, y)) held = true;
    }
    void pointer_move(float x, float y) {
        pointer_calls.push_back({tx::PointerKind::Move, x, y});
        if (held) ball_x = x, ball_y = y, ball_vy = 0;
    }
    void pointer_up(float x, float y) {
        pointer_calls.push_back({tx::PointerKind::Release, x, y});
        held = false;
    }
    bool hit_test(float x, float y) const { return std::hypot(x - ball_x, y - ball_y) < BALL_RADIUS + 10.0f; }
    static std::span<const tx::PlayInfo> play_table() {
        static constexpr tx::PlayInfo PLAYS[] = {{1, true, tx::NEEDS_NOTHING}, {2, false, tx::NEEDS_ROOM}};
        return PLAYS;
    }
    void world_action() { ++actions; }
    tx::StatusNumbers status() const { return {steps, scans}; }
    std::vector<std::uint8_t> save_world_file() const { return {}; }
    bool load_world_file(std::span<const std::uint8_t>) { return false; }
    bool play(std::uint32_t n) {
        plays.push_back(n);
        if (n != 1) return false;
        ball_y = 0, ball_vy = 0;  // play 1 drops the ball from the top again
        return true;
    }
    // The highest surface at x at or below y: a window's top edge or the ground.
    float surface_below(float x, float y) const {
        float best = ground;
        for (const auto& w : windows)
            if (x >= w.x && x <= w.x + w.w && w.y >= y - 0.5f && w.y < best) best = w.y;
        return best;
    }
    void step(float dt) {
        dt = tx::clampf(dt, 0.0f, 0.1f);
        clock += dt;
        ++steps;
        for (auto& p : puffs) p.age += dt;
        std::erase_if(puffs, [](const Puff& p) { return p.age > 2.0; });
        if (held) return;
        const float floor = surface_below(ball_x, ball_y);
        ball_vy += 900.0f * dt;
        ball_y += ball_vy * dt;
        if (ball_y >= floor) ball_y = floor, ball_vy = 0;
    }
    const tx::Mesh& build_mesh() {
        mesh.clear();
        auto band = [&](float x, float y, float w, tx::Rgba c) {
            mesh.push(x, y - BAND, c), mesh.push(x + w, y - BAND, c), mesh.push(x + w, y, c);
            mesh.push(x, y - BAND, c), mesh.push(x + w, y, c), mesh.push(x, y, c);
        };
        band(0, ground, width, GROUND);
        for (const auto& w : windows) band(w.x, w.y, w.w, LEDGE);
        for (const auto& p : puffs) {
            const float a = static_cast<float>(1.0 - p.age / 2.0);
            band(p.x, p.y, p.w, tx::Rgba{PUFF.r * a, PUFF.g * a, PUFF.b * a, a});
        }
        if (!held) {
            tx::push_disc(mesh, 1.5f, ball_x, ball_y - BALL_RADIUS, BALL_RADIUS, {}, {}, 20);
            tx::push_disc(mesh, 0.0f, ball_x, ball_y - BALL_RADIUS, BALL_RADIUS, BALL, BALL, 20);
        }
        lift.clear();
        if (held) tx::push_disc(lift, 0.0f, ball_x, ball_y, BALL_RADIUS, CARRIED, CARRIED, 20);
        return mesh;
    }
    const tx::Mesh& lift_mesh_view() const { return lift; }
    bool holding() const { return held; }
};

static_assert(tx::WorldCore<ProbeWorld>);

}  // namespace simtest
