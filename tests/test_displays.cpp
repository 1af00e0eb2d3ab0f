#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/displays.h"
#include "worlds/registry.h"

using namespace tx;

namespace {

// Records what the shell asked of an overlay; `fail_*` make the platform refuse.
struct Calls {
    std::vector<std::string> log;
    bool fail_make = false;
    bool fail_draw_lift = false;
    bool fail_draw = false;
    std::size_t drawn_mesh = 0, drawn_lift = 0;
};

class FakeOverlay final : public Overlay {
public:
    explicit FakeOverlay(Calls& calls) : calls_(calls) {}
    tx::DrawOutcome draw(std::span<const Vertex> mesh, std::span<const Vertex> lift) override {
        calls_.log.push_back("draw");
        calls_.drawn_mesh = mesh.size();
        calls_.drawn_lift = lift.size();
        return calls_.fail_draw ? tx::DrawOutcome::Failed : tx::DrawOutcome::Shown;
    }
    bool keep_at_bottom() override {
        calls_.log.push_back("bottom");
        return true;
    }
    tx::DesktopPlace desktop_place() const override { return tx::DesktopPlace::InLayer; }
    bool make_lift(int width, int height) override {
        calls_.log.push_back("make " + std::to_string(width) + "x" + std::to_string(height));
        return !calls_.fail_make;
    }
    tx::DrawOutcome draw_lift(std::span<const Vertex>) override {
        calls_.log.push_back("draw lift");
        return calls_.fail_draw_lift ? tx::DrawOutcome::Failed : tx::DrawOutcome::Shown;
    }
    void show_lift() override { calls_.log.push_back("show"); }
    void hide_lift() override { calls_.log.push_back("hide"); }

private:
    Calls& calls_;
};

class FakeHost final : public OverlayHost {
public:
    std::vector<MonitorInfo> list;
    std::vector<bool> fails;  // per monitor index in `list`
    Calls calls;
    std::vector<MonitorInfo> monitors() override { return list; }
    std::unique_ptr<Overlay> create_overlay(const MonitorInfo& monitor) override {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].handle == monitor.handle && i < fails.size() && fails[i]) return nullptr;
        return std::make_unique<FakeOverlay>(calls);
    }
    std::optional<float> monitor_scale(const MonitorInfo& monitor) override { return monitor.scale; }
    bool renew_device_if_lost() override { return true; }
};

MonitorInfo monitor_at(std::int32_t left, std::int32_t top, std::int32_t w, std::int32_t h, float scale,
                       std::uint64_t handle, std::int32_t taskbar = 0) {
    MonitorInfo m;
    m.monitor = RectI{left, top, left + w, top + h};
    m.work = RectI{left, top, left + w, top + h - taskbar};
    m.handle = handle;
    m.scale = scale;
    return m;
}

}  // namespace

// Catches a seed or file name taken from the position in the display list instead of the
// monitor's own position, once an earlier monitor failed.
TEST(Displays, FailedMonitorUsesUpItsIndex) {
    FakeHost host;
    host.list = {monitor_at(0, 0, 1920, 1080, 1.0f, 11), monitor_at(1920, 0, 1920, 1080, 1.0f, 12),
                 monitor_at(-1280, 0, 1280, 1024, 1.0f, 13)};
    host.fails = {false, true, false};
    const auto displays = create_monitor_displays(host, host.list, "/data", verdel::ROW.world_file);
    ASSERT_EQ(displays.size(), 2u);
    EXPECT_EQ(displays[0].plan.seed, WORLD_SEED_BASE);
    EXPECT_EQ(displays[1].plan.seed, WORLD_SEED_BASE + 2);
    EXPECT_EQ(displays[0].plan.world_file, std::filesystem::path("/data/Verdel/garden-0.bin"));
    EXPECT_EQ(displays[1].plan.world_file, std::filesystem::path("/data/Verdel/garden-2.bin"));
    EXPECT_EQ(displays[1].monitor.handle, 13u);
    EXPECT_EQ(displays[1].lift.state, LiftState::None);
    EXPECT_EQ(displays[1].scan_count, 0u);

    host.fails = {true, true, true};
    EXPECT_TRUE(create_monitor_displays(host, host.list, "/data", verdel::ROW.world_file).empty());
}

// Catches the world's size taken in pixels, or the ground measured from the screen origin
// instead of the monitor's own top (monitors above or left of the primary one).
TEST(Displays, PlanSizesAndGroundInDips) {
    struct Case {
        MonitorInfo monitor;
        float width, height, ground;
    };
    const Case cases[] = {
        {monitor_at(0, 0, 2560, 1440, 1.5f, 1, 72), 2560.0f / 1.5f, 960.0f, (1440.0f - 72.0f) / 1.5f},
        {monitor_at(0, 0, 1920, 1080, 1.0f, 2, 48), 1920.0f, 1080.0f, 1032.0f},
        {monitor_at(-1920, -1080, 1920, 1080, 1.25f, 3, 40), 1536.0f, 864.0f, 1040.0f / 1.25f},
        {monitor_at(0, 0, 1280, 800, 2.0f, 4), 640.0f, 400.0f, 400.0f},
    };
    for (const Case& c : cases) {
        const DisplayPlan plan = plan_display(c.monitor, 0, "/data", WorldFileRule{});
        EXPECT_FLOAT_EQ(plan.width, c.width);
        EXPECT_FLOAT_EQ(plan.height, c.height);
        EXPECT_FLOAT_EQ(plan.ground, c.ground);
        EXPECT_FLOAT_EQ(work_area_ground(c.monitor), c.ground);
        EXPECT_TRUE(plan.world_file.empty()) << "a world without a file rule keeps no file";
    }
    EXPECT_NEAR(plan_display(cases[0].monitor, 0, "/", verdel::ROW.world_file).width, 1706.67f, 0.01f);
}

TEST(Displays, WorldFileNames) {
    EXPECT_EQ(world_file_name("garden-{}.bin", 0), "garden-0.bin");
    EXPECT_EQ(world_file_name("garden-{}.bin", 12), "garden-12.bin");
    EXPECT_EQ(world_file_name("fixed.bin", 3), "fixed.bin");
    // The names the overlay shaders compile under, as the rows give them.
    EXPECT_EQ(world_row(WorldKind::Verdel).shader_name, "grass.hlsl");
    EXPECT_EQ(world_row(WorldKind::Cindral).shader_name, "cindral.hlsl");
    for (const WorldKind kind : {WorldKind::Fernith, WorldKind::Snowleaf, WorldKind::Petalune, WorldKind::Dustmere})
        EXPECT_EQ(world_row(kind).shader_name, "fernith.hlsl") << world_row(kind).id;
}

// Catches a rebuild missed after a monitor moved, changed scale or was swapped, or a rebuild
// on every tiny scale rounding.
TEST(Displays, MonitorListComparison) {
    FakeHost host;
    host.list = {monitor_at(0, 0, 1920, 1080, 1.0f, 1), monitor_at(1920, 0, 2560, 1440, 1.5f, 2)};
    const auto displays = create_monitor_displays(host, host.list, "/data", WorldFileRule{});
    ASSERT_EQ(displays.size(), 2u);

    std::vector<MonitorInfo> now = host.list;
    EXPECT_TRUE(monitors_match(now, displays));
    std::swap(now[0], now[1]);
    EXPECT_TRUE(monitors_match(now, displays)) << "the order of enumeration does not matter";
    now = host.list;
    now[1].scale = 1.505f;
    EXPECT_TRUE(monitors_match(now, displays)) << "a scale within 0.01 is the same";
    now[1].work.bottom -= 40;
    EXPECT_TRUE(monitors_match(now, displays)) << "a work-area change moves only the ground";

    struct Change {
        const char* what;
        void (*apply)(std::vector<MonitorInfo>&);
    };
    const Change changes[] = {
        {"scale", [](std::vector<MonitorInfo>& m) { m[1].scale = 1.25f; }},
        {"moved", [](std::vector<MonitorInfo>& m) { m[1].monitor.left += 1; }},
        {"resized", [](std::vector<MonitorInfo>& m) { m[0].monitor.bottom = 1200; }},
        {"new handle", [](std::vector<MonitorInfo>& m) { m[0].handle = 9; }},
        {"added", [](std::vector<MonitorInfo>& m) { m.push_back(monitor_at(0, 1080, 800, 600, 1.0f, 3)); }},
        {"removed", [](std::vector<MonitorInfo>& m) { m.pop_back(); }},
    };
    for (const Change& c : changes) {
        now = host.list;
        c.apply(now);
        EXPECT_FALSE(monitors_match(now, displays)) << c.what;
    }
    EXPECT_TRUE(monitors_match({}, std::span<const MonitorDisplay>{}));
}

// The lift window's whole cycle: made on the first carried frame, shown once it holds a
// picture, hidden (keeping its objects) when no longer wanted, shown again without remaking,
// and remade when the monitor's size changes.
TEST(Displays, LiftWindowCycle) {
    Calls calls;
    FakeOverlay overlay(calls);
    LiftWindow lift;
    const RectI monitor{0, 0, 1920, 1080};
    const std::vector<Vertex> carried(3);
    const Instant now{};

    lift_hide_unwanted(lift, true, overlay);
    lift_show_carried(lift, overlay, monitor, carried, now);
    EXPECT_EQ(lift.state, LiftState::Shown);
    lift_hide_unwanted(lift, true, overlay);
    lift_show_carried(lift, overlay, monitor, carried, now);
    lift_hide_unwanted(lift, false, overlay);
    EXPECT_EQ(lift.state, LiftState::Hidden);
    lift_hide_unwanted(lift, false, overlay);
    lift_show_carried(lift, overlay, monitor, carried, now);
    lift_show_carried(lift, overlay, RectI{0, 0, 2560, 1440}, carried, now);
    EXPECT_EQ(lift.state, LiftState::Shown);
    EXPECT_EQ(lift.width, 2560);
    const std::vector<std::string> expected = {"make 1920x1080", "draw lift", "show", "draw lift", "hide",
                                               "draw lift",      "show",      "make 2560x1440", "draw lift", "show"};
    EXPECT_EQ(calls.log, expected);
}

// Catches a failed making that leaves a stale size or state behind (so the next frame would
// draw into nothing), one tried again every frame (a monitor-sized 4-sample target each
// time), a window shown before it holds a picture, and a zero-sized window.
TEST(Displays, LiftWindowFailures) {
    Calls calls;
    FakeOverlay overlay(calls);
    LiftWindow lift;
    const std::vector<Vertex> carried(3);
    const RectI monitor{0, 0, 800, 600};
    const Instant t0{};
    const auto at = [&](double s) { return t0 + std::chrono::duration_cast<Instant::duration>(Seconds(s)); };

    calls.fail_make = true;
    lift_show_carried(lift, overlay, monitor, carried, at(0.0));
    EXPECT_EQ(lift.state, LiftState::None);
    calls.fail_make = false;
    lift_show_carried(lift, overlay, monitor, carried, at(0.5));
    EXPECT_EQ(lift.state, LiftState::None) << "not tried again within the second";
    calls.fail_draw_lift = true;
    lift_show_carried(lift, overlay, monitor, carried, at(1.0));
    EXPECT_EQ(lift.state, LiftState::Hidden);
    calls.fail_draw_lift = false;
    lift_show_carried(lift, overlay, monitor, carried, at(1.016));
    EXPECT_EQ(lift.state, LiftState::Shown);
    const std::vector<std::string> expected = {"make 800x600", "make 800x600", "draw lift", "draw lift", "show"};
    EXPECT_EQ(calls.log, expected);

    // A shown window whose remaking fails is gone, and it is made again a second later.
    calls.log.clear();
    calls.fail_make = true;
    lift_show_carried(lift, overlay, RectI{0, 0, 1024, 768}, carried, at(2.0));
    EXPECT_EQ(lift.state, LiftState::None);
    lift_hide_unwanted(lift, false, overlay);
    EXPECT_EQ(calls.log, std::vector<std::string>{"make 1024x768"}) << "nothing left to hide";

    calls.log.clear();
    calls.fail_make = false;
    lift_show_carried(lift, overlay, RectI{5, 5, 5, 5}, carried, at(3.0));
    EXPECT_EQ(calls.log.front(), "make 1x1");
    EXPECT_FALSE(lift.failed_at) << "a making that worked forgets the failure";
}

// While something is carried it is drawn in both windows; without the lift it still lies
// over the world's mesh in the overlay, and no lift window is made.
TEST(Displays, CarriedMeshIsDrawnInBothWindows) {
    FakeHost host;
    host.list = {monitor_at(0, 0, 1280, 800, 1.0f, 1)};
    auto displays = create_monitor_displays(host, host.list, "/data", WorldFileRule{});
    ASSERT_EQ(displays.size(), 1u);
    MonitorDisplay& d = displays[0];
    const std::vector<Vertex> mesh(30), carried(6);

    d.lift_wanted = true;
    EXPECT_EQ(draw_display(d, mesh, carried, Instant{}), DrawOutcome::Shown);
    EXPECT_EQ(host.calls.log, (std::vector<std::string>{"make 1280x800", "draw lift", "show", "draw"}));
    EXPECT_EQ(host.calls.drawn_mesh, 30u);
    EXPECT_EQ(host.calls.drawn_lift, 6u);

    host.calls.log.clear();
    d.lift_wanted = false;
    lift_hide_unwanted(d.lift, d.lift_wanted, *d.overlay);
    host.calls.fail_draw = true;
    EXPECT_EQ(draw_display(d, mesh, carried, Instant{}), DrawOutcome::Failed);
    EXPECT_EQ(host.calls.log, (std::vector<std::string>{"hide", "draw"}));
    EXPECT_EQ(host.calls.drawn_lift, 6u);
}

// The outcome of a draw from the presenting system's result: catches a lost device taken for
// a passing failure (every later draw fails and the world stays invisible), a success status
// taken for a failure, and a failure of a device that reports itself removed taken for one
// that passes.
TEST(Displays, DrawOutcomeOfTheResult) {
    struct Case {
        std::uint32_t result;
        bool removed;
        DrawOutcome outcome;
    };
    const Case cases[] = {
        {0x00000000u, false, DrawOutcome::Shown},
        {0x087A0001u, false, DrawOutcome::Shown},         // DXGI_STATUS_OCCLUDED, a status: a success
        {0x087A0002u, false, DrawOutcome::Shown},         // another status code is a success too
        {RESULT_DEVICE_REMOVED, false, DrawOutcome::DeviceLost},
        {RESULT_DEVICE_RESET, false, DrawOutcome::DeviceLost},
        {RESULT_DEVICE_HUNG, false, DrawOutcome::DeviceLost},
        {RESULT_DRIVER_INTERNAL, false, DrawOutcome::DeviceLost},
        {RESULT_DDI_DEVICE_REMOVED, false, DrawOutcome::DeviceLost},
        {0x8007000Eu, false, DrawOutcome::Failed},        // out of memory
        {0x8007000Eu, true, DrawOutcome::DeviceLost},     // ... on a device that is gone
        {0x80070005u, false, DrawOutcome::Failed},        // access denied
        {0x80004005u, true, DrawOutcome::DeviceLost},
        {0x00000000u, true, DrawOutcome::Shown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(draw_outcome(c.result, c.removed), c.outcome) << std::hex << c.result << " " << c.removed;
}

// The renderer's buffer sizes: at least 64 KiB, twice the need when it grows, reused while
// the mesh fits.
TEST(Displays, VertexBufferGrowth) {
    struct Case {
        std::uint64_t capacity, vertices, expected;
    };
    const Case cases[] = {
        {0, 1000, 65536},    // first frame
        {65536, 2730, 0},    // 65 520 bytes still fit
        {65536, 2731, 131088},
        {0, 1366, 65568},    // first frame just above the minimum's half
        {0, 1, 65536},
        {131088, 0, 0},
        {0, 0, 0},           // an empty mesh needs no buffer
    };
    for (const Case& c : cases)
        EXPECT_EQ(vertex_buffer_growth(c.capacity, c.vertices), c.expected) << c.capacity << " " << c.vertices;
}

// The colour-key picture: empty pixels see-through, a real pixel never mistaken for the key,
// partial coverage kept as its colour over black (no pixel of alpha 0 left opaque, none lost).
TEST(Displays, ColourKeyRow) {
    const std::uint8_t bgra[] = {
        0,   0,   0,   0,    // empty
        9,   9,   9,   0,    // alpha 0 with colour (an added glow): still see-through
        255, 0,   255, 255,  // opaque magenta, the key itself
        255, 0,   255, 128,  // the key's colour at half cover
        1,   2,   3,   255,  // opaque near-black
        40,  80,  120, 128,  // half cover: premultiplied colour as it is
    };
    std::uint32_t out[6] = {};
    colour_key_row(bgra, out, 6);
    EXPECT_EQ(out[0], COLOUR_KEY);
    EXPECT_EQ(out[1], COLOUR_KEY);
    EXPECT_NE(out[2], COLOUR_KEY);
    EXPECT_EQ(out[2] & 0xFFu, 0xFFu);  // a step off the key, not another colour
    EXPECT_NE(out[3], COLOUR_KEY);
    EXPECT_EQ(out[4], 0x00030201u);
    EXPECT_EQ(out[5], 0x00785028u);
}
