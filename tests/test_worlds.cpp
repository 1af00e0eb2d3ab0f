// Every registered world through the same paces: the busy desktop through the shell's frame
// loop at the demo pace, every play of its play table in turn, the world's own menu action
// through the loop, a pointer that presses wherever the world would take a press, drags and
// lets go, and Quit. What each world must keep true is its world_fault
// (fixtures/world_faults.h); what every world must keep true is checked here, and so are its
// files: written where its row keeps one, never anywhere else.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "pointer_player.h"
#include "test_helpers.h"
#include "sim/scenario.h"
#include "sim/session.h"
#include "app/world_dispatch.h"
#include "world_faults.h"
#include "worlds/registry.h"

namespace {

template <tx::WorldCore W>
void live_through_the_busy_desktop() {
    std::string error;
    const auto scenario =
        sim::load_scenario(std::filesystem::path(TESSELLUX_SOURCE_DIR) / "sim" / "scenarios" / "busy.txt", error);
    ASSERT_TRUE(scenario) << error;
    txtest::TempFolder data;
    sim::RunnerOptions demo;
    demo.speed = 400.0f;
    demo.data_root = data.path();
    sim::Simulation<W> s(*scenario, 15.0f, demo);
    ASSERT_GE(s.runner.size(), 1u);
    const auto plays = W::play_table();
    ASSERT_FALSE(plays.empty());
    fixtures::PointerPlayer player;
    std::size_t next_play = 0;
    std::uint64_t frames = 0, carried = 0;
    bool acted = false;
    while (s.desktop.now() < 150.0) {
        W& w = s.runner.world(0);
        const float width = s.runner.display(0).plan.width, height = s.runner.display(0).plan.height;
        if (frames % 600 == 300) {
            // Every play in turn, as the tray menu would start it; only a play whose needs say
            // it may refuse (room on the desktop, a calm world, things to act on, headroom
            // below a limit) may refuse.
            const tx::PlayInfo& play = plays[next_play++ % plays.size()];
            if (!w.play(play.id)) {
                EXPECT_TRUE(play.needs & tx::MAY_REFUSE) << "play " << int(play.id) << " refused";
            }
        }
        if (!acted && s.desktop.now() > 100.0) {
            s.shell.requests.action_requested = true;  // as the tray menu asks for it
            acted = true;
        }
        if (player.frame(w, frames, width, height) && w.holding()) {
            // What the pointer carries is drawn above the windows (in a world that draws at all:
            // a core whose drawing is still to come leaves both meshes empty).
            const bool draws = !w.build_mesh().empty() || !w.lift_mesh_view().empty();
            if (draws) {
                EXPECT_FALSE(w.lift_mesh_view().empty()) << "held without a lift mesh at " << s.desktop.now() << " s";
            }
            ++carried;
        }
        const double wait = s.runner.frame();
        s.desktop.advance_to(s.desktop.now() + std::max(wait, 0.001));
        ++frames;
        for (std::size_t i = 0; i < s.runner.size(); ++i) {
            ASSERT_EQ(fixtures::world_fault(s.runner.world(i)), "") << "at " << s.desktop.now() << " s";
        }
        if (frames % 30 == 0) {
            ASSERT_EQ(fixtures::mesh_fault(w.build_mesh(), fixtures::vertex_bound(w)), "") << "at " << s.desktop.now() << " s";
        }
    }
    EXPECT_GT(frames, 5000u);
    EXPECT_GT(player.presses, 0u) << "the pointer found something to take";
    EXPECT_GT(carried, 0u) << "and carried it";

    // The world's file, where it keeps one, loads into a new world and saves back the same.
    W& w = s.runner.world(0);
    const std::vector<std::uint8_t> file = w.save_world_file();
    if (W::ROW.world_file.keeps_file()) {
        ASSERT_FALSE(file.empty());
        W fresh = W::create(s.runner.display(0).plan.width, s.runner.display(0).plan.height, 1);
        fresh.set_ground(s.runner.display(0).ground);  // the file leaves the ground line to the monitor
        ASSERT_TRUE(fresh.load_world_file(file));
        EXPECT_EQ(fresh.save_world_file(), file);
    } else {
        EXPECT_TRUE(file.empty());
    }

    // Quit: the exit frame writes the files of a world that keeps them, one per monitor, and
    // nothing at all for one that does not.
    s.shell.requests.quit = true;
    s.runner.frame();
    ASSERT_TRUE(s.runner.ended());
    std::vector<std::filesystem::path> written;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data.path()))
        if (entry.is_regular_file()) written.push_back(entry.path());
    if (W::ROW.world_file.keeps_file()) {
        ASSERT_EQ(written.size(), s.runner.size());
        const std::filesystem::path folder = data.path() / std::string(W::ROW.world_file.folder);
        for (std::size_t i = 0; i < s.runner.size(); ++i) {
            const std::filesystem::path& file = s.runner.display(i).plan.world_file;
            EXPECT_EQ(file.parent_path(), folder);
            EXPECT_TRUE(std::filesystem::exists(file)) << file;
        }
        EXPECT_GE(s.runner.counts().files_saved, 2 * s.runner.size() + 1) << "every minute, then at the exit";
    } else {
        EXPECT_TRUE(written.empty()) << written.front();
        EXPECT_EQ(s.runner.counts().files_saved, 0u);
    }
}

struct BusyDesktop {
    template <class W>
    void operator()() const {
        live_through_the_busy_desktop<W>();
    }
    void missing(tx::WorldKind) const {}
};

// A ground line that is no number (a taskbar read mid-change, a scale of 0) keeps the last one;
// clamped, NaN put the ground at the monitor's top.
struct GroundNoNumber {
    template <class W>
    void operator()() const {
        W w = W::create(1920.0f, 1080.0f, 0x5EED0000);
        w.set_ground(1000.0f);
        for (const float y : {std::nanf(""), INFINITY, -INFINITY}) {
            w.set_ground(y);
            EXPECT_EQ(w.ground_y, 1000.0f) << y;
            for (const auto& s : w.surfaces) {
                if (s.id != tx::GROUND_ID) continue;
                EXPECT_EQ(s.y, 1000.0f) << y;
            }
        }
        w.set_ground(900.0f);
        EXPECT_EQ(w.ground_y, 900.0f);
    }
    void missing(tx::WorldKind) const {}
};

}  // namespace

TEST(Worlds, AGroundLineThatIsNoNumberIsIgnored) {
    for (const tx::WorldRow& row : tx::WORLD_ROWS) {
        SCOPED_TRACE(std::string(row.id));
        tx::visit_world(row.kind, GroundNoNumber{});
    }
}

TEST(Worlds, EveryRegisteredWorldLivesThroughTheBusyDesktop) {
    for (const tx::WorldRow& row : tx::WORLD_ROWS) {
        SCOPED_TRACE(std::string(row.id));
        tx::visit_world(row.kind, BusyDesktop{});
    }
}

// The probe world meets the same contract; it is the harness's own check.
TEST(Worlds, TheProbeWorldToo) { live_through_the_busy_desktop<simtest::ProbeWorld>(); }
