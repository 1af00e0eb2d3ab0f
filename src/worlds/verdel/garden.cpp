// The garden file: each monitor's lawn and play counters as a flat little-endian "GRS4"
// record, so that they survive a restart.
//
// Layout: "GRS4", u32 surface count; per surface u64 id, f32 x, y, w, h, u32 blade count,
// blades of 25 bytes (f32 x, height, growth, age, colour, lean; u8 flower), u32 plant count,
// plants of 17 bytes (f32 x, growth, size, phase; u8 kind); then seven u32 counters (catches,
// streak, fetches, pats, treats eaten, bubbles popped, scuffles) ending the file.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "base/math.h"
#include "base/random.h"
#include "support/files.h"
#include "worlds/verdel/world.h"

namespace verdel {

namespace {

constexpr std::uint8_t MAGIC[4] = {'G', 'R', 'S', '4'};
constexpr std::uint32_t MAX_SURFACES = 100000;
constexpr std::uint32_t MAX_BLADES = 1000000;
constexpr std::uint32_t MAX_PLANTS = 1000;
constexpr std::size_t SURFACE_BYTES = 8 + 4 * 4 + 4 + 4;  // id, rectangle, both counts
constexpr std::size_t BLADE_BYTES = 25;
constexpr std::size_t PLANT_BYTES = 17;
constexpr std::size_t TRAILER_BYTES = 7 * 4;

class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
    void u8(std::uint8_t v) { out_.push_back(v); }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }

private:
    std::vector<std::uint8_t>& out_;
};

// Reads from the front of the bytes; every read first checks that it fits.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::size_t left() const { return bytes_.size() - at_; }
    bool u8(std::uint8_t& v) {
        if (left() < 1) return false;
        v = bytes_[at_++];
        return true;
    }
    bool u32(std::uint32_t& v) {
        if (left() < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t{bytes_[at_ + i]} << (8 * i);
        at_ += 4;
        return true;
    }
    bool u64(std::uint64_t& v) {
        if (left() < 8) return false;
        v = 0;
        for (int i = 0; i < 8; ++i) v |= std::uint64_t{bytes_[at_ + i]} << (8 * i);
        at_ += 8;
        return true;
    }
    // A finite f32 (NaN and infinities are faults of the file).
    bool finite(float& v) {
        std::uint32_t raw = 0;
        if (!u32(raw)) return false;
        v = std::bit_cast<float>(raw);
        return std::isfinite(v);
    }
    // A kind stored as its byte. A byte this program does not know reads as `unknown`, so a
    // corrupt file never yields a value no switch over the kind handles.
    template <class Kind>
    bool kind(Kind& v, std::uint8_t count, Kind unknown) {
        std::uint8_t byte = 0;
        if (!u8(byte)) return false;
        v = byte < count ? static_cast<Kind>(byte) : unknown;
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

bool read_blade(Reader& in, tx::Rng& rng, Blade& b) {
    // The sway phase is not stored: the third of four draws gives a fresh one.
    rng.next_u64();
    rng.next_u64();
    const float third = rng.next_f32();
    rng.next_u64();
    b.phase = third * tx::TWO_PI;
    if (!in.finite(b.x) || !in.finite(b.height) || !in.finite(b.growth) || !in.finite(b.age) ||
        !in.finite(b.colour) || !in.finite(b.lean) || !in.kind(b.flower, FLOWER_KINDS, Flower::None))
        return false;
    b.growth = tx::clamp01(b.growth);
    b.bend = 0.0f;
    b.bend_velocity = 0.0f;
    return true;
}

// An unknown plant kind grows as the first kind.
bool read_plant(Reader& in, Plant& p) {
    if (!in.finite(p.x) || !in.finite(p.growth) || !in.finite(p.size) || !in.finite(p.phase) ||
        !in.kind(p.kind, PLANT_KINDS, PlantKind::AppleTree))
        return false;
    p.growth = tx::clamp01(p.growth);
    p.fruit_timer = 0.0f;
    return true;
}

}  // namespace

std::vector<std::uint8_t> World::save_garden() const {
    std::size_t blades = 0;
    for (const Surface& s : common.surfaces) blades += s.blades.size();
    std::vector<std::uint8_t> out;
    out.reserve(16 + BLADE_BYTES * blades);
    Writer w(out);
    for (std::uint8_t c : MAGIC) w.u8(c);
    w.u32(static_cast<std::uint32_t>(common.surfaces.size()));
    for (const Surface& s : common.surfaces) {
        w.u64(s.id);
        w.f32(s.x);
        w.f32(s.y);
        w.f32(s.w);
        w.f32(s.h);
        w.u32(static_cast<std::uint32_t>(s.blades.size()));
        for (const Blade& b : s.blades) {
            w.f32(b.x);
            w.f32(b.height);
            w.f32(b.growth);
            w.f32(b.age);
            w.f32(b.colour);
            w.f32(b.lean);
            w.u8(static_cast<std::uint8_t>(b.flower));
        }
        w.u32(static_cast<std::uint32_t>(s.plants.size()));
        for (const Plant& p : s.plants) {
            w.f32(p.x);
            w.f32(p.growth);
            w.f32(p.size);
            w.f32(p.phase);
            w.u8(static_cast<std::uint8_t>(p.kind));
        }
    }
    for (std::uint32_t c : {catches, streak, fetches, pats, treats_eaten, bubbles_popped, scuffles}) w.u32(c);
    return out;
}

bool World::load_garden(std::span<const std::uint8_t> bytes) {
    Reader in(bytes);
    std::uint8_t magic[4] = {};
    for (std::uint8_t& c : magic) {
        if (!in.u8(c)) return false;
    }
    if (std::memcmp(magic, MAGIC, sizeof MAGIC) != 0) return false;
    std::uint32_t count = 0;
    if (!in.u32(count) || count > MAX_SURFACES) return false;
    // Nothing is reserved beyond what the remaining bytes can hold, so a lying count cannot
    // make the load allocate more than the file's own size implies.
    if (in.left() < TRAILER_BYTES || (in.left() - TRAILER_BYTES) / SURFACE_BYTES < count) return false;

    // The world itself changes only once the whole record has been read; the generator too.
    tx::Rng draws = common.rng;
    std::vector<Surface> loaded;
    loaded.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        Surface s;
        std::uint32_t blades = 0, plants = 0;
        if (!in.u64(s.id) || !in.finite(s.x) || !in.finite(s.y) || !in.finite(s.w) || !in.finite(s.h)) return false;
        if (!in.u32(blades) || blades > MAX_BLADES) return false;
        if (in.left() / BLADE_BYTES < blades) return false;
        s.blades.resize(blades);
        for (Blade& b : s.blades) {
            if (!read_blade(in, draws, b)) return false;
        }
        if (!in.u32(plants) || plants > MAX_PLANTS) return false;
        if (in.left() / PLANT_BYTES < plants) return false;
        s.plants.resize(plants);
        for (Plant& p : s.plants) {
            if (!read_plant(in, p)) return false;
        }
        loaded.push_back(std::move(s));
    }
    std::uint32_t trailer[7] = {};
    for (std::uint32_t& c : trailer) {
        if (!in.u32(c)) return false;
    }
    if (in.left() != 0) return false;

    // Fit the surfaces to the running world. Exactly one ground surface stays, first in the
    // list: the first one of the file, or a fresh one when the file has none.
    std::vector<Surface> fitted;
    fitted.reserve(loaded.size() + 1);
    fitted.emplace_back();
    bool have_ground = false;
    for (Surface& s : loaded) {
        s.spans.clear();
        s.velocity = {};
        s.vanish_age = 0.0f;
        s.last_move = common.clock;
        s.spawn_credit = 0.0f;
        if (s.id == GROUND_ID) {
            if (have_ground) continue;
            have_ground = true;
            fitted.front() = std::move(s);
            continue;
        }
        s.seen = false;
        if (s.id != RESERVED_ID) s.vanish_age = 1.0f;
        fitted.push_back(std::move(s));
    }
    Surface& ground = fitted.front();
    ground.id = GROUND_ID;
    ground.x = 0.0f;
    ground.y = common.ground_y;
    ground.w = common.width;
    ground.h = 0.0f;
    ground.seen = true;
    ground.last_move = common.clock;

    common.surfaces = std::move(fitted);
    common.rng = draws;
    catches = trailer[0];
    streak = trailer[1];
    fetches = trailer[2];
    pats = trailer[3];
    treats_eaten = trailer[4];
    bubbles_popped = trailer[5];
    scuffles = trailer[6];
    streak_run = 0;
    critter_events = 0;
    treats_stolen = 0;
    races = 0;
    relayout();
    return true;
}

std::error_code write_garden_file(const World& world, const std::filesystem::path& path) {
    return tx::replace_file(path, world.save_garden());
}

}  // namespace verdel
