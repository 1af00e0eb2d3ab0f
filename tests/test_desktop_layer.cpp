// The desktop layer's lookup over stand-in window trees of the desktop's layouts, the
// overlay's place in it, and what an overlay outside it may take.
#include <gtest/gtest.h>

#include <string>

#include "shell/desktop_layer.h"

using tx::DesktopTopWindow;
using tx::DesktopTree;

namespace {

// Handles: 1 Progman, 2.. other windows; a window's letters say what it is: W a WorkerW, D one
// holding the icon view, A an application.
DesktopTree tree_of(const std::string& top, bool progman_holds_icon_view = false, std::uint64_t progman_worker = 0,
                    bool progman = true) {
    DesktopTree tree;
    tree.progman = progman ? 1 : 0;
    tree.progman_holds_icon_view = progman_holds_icon_view;
    tree.progman_worker = progman_worker;
    std::uint64_t handle = 2;
    for (const char c : top) {
        if (c == 'P') {
            tree.top.push_back({1, false, progman_holds_icon_view});
            continue;
        }
        tree.top.push_back({handle++, c == 'W' || c == 'D', c == 'D'});
    }
    return tree;
}

// The tree with the top-level window of that handle hidden (0: Progman's WorkerW child).
DesktopTree hiding(DesktopTree tree, std::uint64_t handle) {
    if (handle == 0) tree.progman_worker_visible = false;
    for (DesktopTopWindow& w : tree.top)
        if (w.handle == handle) w.visible = false;
    return tree;
}

}  // namespace

// Catches the overlay put into the wrong WorkerW: on Windows 11 24H2 (the icon view in
// Progman, the layer Progman's own WorkerW child) a stray top-level WorkerW after Progman
// taken first would put the world over nothing the user sees; on 23H2 and earlier (the icon
// view in a top-level WorkerW, the layer the WorkerW after it) Progman's child is only the
// fallback; a desktop without a layer gives none rather than any window.
TEST(DesktopLayer, TheLayerOfEachLayout) {
    struct Case {
        const char* what;
        DesktopTree tree;
        std::uint64_t layer;
    };
    const Case cases[] = {
        {"23H2: the WorkerW after the icon view's holder", tree_of("AADWP"), 5},
        {"23H2: the next WorkerW, not a later one", tree_of("ADAWWP"), 5},
        {"23H2: before Progman made its layer", tree_of("AADP"), 0},
        {"23H2: the last holder's WorkerW wins", tree_of("DWADWP"), 6},
        {"23H2 with a WorkerW child of Progman as well", tree_of("ADWP", false, 90), 4},
        {"older: only Progman's child", tree_of("AAP", false, 90), 90},
        {"24H2: Progman's WorkerW child", tree_of("AWAP", true, 90), 90},
        {"24H2: a stray top-level WorkerW after Progman", tree_of("APW", true, 90), 90},
        {"24H2 before Progman made its WorkerW", tree_of("APW", true, 0), 0},
        {"no shell running", tree_of("AWA", false, 0, false), 0},
        {"no windows at all", DesktopTree{}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(tx::find_desktop_layer(c.tree), c.layer) << c.what;
}

// Catches a hidden layer taken for the desktop's: the world would be invisible in it while its
// creatures still took presses. A hidden layer of any layout is none (the overlay lies outside
// and Progman is asked again), and a hidden WorkerW that is not the layer changes nothing.
TEST(DesktopLayer, AHiddenLayerIsNone) {
    struct Case {
        const char* what;
        DesktopTree tree;
        std::uint64_t layer;
    };
    const Case cases[] = {
        {"23H2: the WorkerW after the icon view's holder, hidden", hiding(tree_of("AADWP"), 5), 0},
        {"23H2: hidden, with Progman's child beside it", hiding(tree_of("ADWP", false, 90), 4), 0},
        {"23H2: another WorkerW hidden", hiding(tree_of("AWADWP"), 3), 6},
        {"older: Progman's child hidden", hiding(tree_of("AAP", false, 90), 0), 0},
        {"24H2: Progman's WorkerW child hidden", hiding(tree_of("AWAP", true, 90), 0), 0},
        {"24H2: a stray top-level WorkerW hidden", hiding(tree_of("APW", true, 90), 4), 90},
    };
    for (const Case& c : cases) EXPECT_EQ(tx::find_desktop_layer(c.tree), c.layer) << c.what;
}

// Catches an overlay placed at the screen position within the layer (it lands beside its
// monitor where the layer's origin is not the primary monitor's, as it is when a monitor lies
// left of or above the primary one).
TEST(DesktopLayer, PlacementInTheLayer) {
    struct Case {
        tx::RectI monitor;
        tx::PointI origin;
        tx::RectI placed;
    };
    const Case cases[] = {
        {{0, 0, 1920, 1080}, {0, 0}, {0, 0, 1920, 1080}},
        {{-1920, 0, 0, 1080}, {-1920, -200}, {0, 200, 1920, 1280}},
        {{0, 0, 2560, 1440}, {-1920, -200}, {1920, 200, 4480, 1640}},
        {{1920, -1080, 3840, 0}, {0, -1080}, {1920, 0, 3840, 1080}},
    };
    for (const Case& c : cases) {
        const tx::RectI r = tx::layer_placement(c.monitor, c.origin);
        EXPECT_EQ(r.left, c.placed.left);
        EXPECT_EQ(r.top, c.placed.top);
        EXPECT_EQ(r.width(), c.monitor.width());
        EXPECT_EQ(r.height(), c.monitor.height());
    }
}

// Catches an overlay that is not in the layer still taking presses (drawn over the icons, or
// hidden behind the desktop while its creatures take the clicks), a log line on every attach
// (two per monitor, every re-attachment) or none when the result changes, and Progman asked
// again on every check while there is no layer.
TEST(DesktopLayer, AttachResultsPlacesAndTheirLog) {
    using A = tx::LayerAttach;
    using P = tx::DesktopPlace;
    struct Case {
        A attach;
        P place;
        bool presses;
    };
    const Case cases[] = {
        {A::InLayer, P::InLayer, true},
        {A::NoShell, P::NoShell, true},
        {A::NoLayer, P::OutsideLayer, false},
        {A::Refused, P::OutsideLayer, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tx::desktop_place_of(c.attach), c.place);
        EXPECT_EQ(tx::place_takes_presses(c.place), c.presses);
    }

    tx::LayerLog log;
    const A results[] = {A::InLayer, A::InLayer, A::NoLayer, A::NoLayer, A::InLayer, A::Refused};
    const bool logged[] = {true, false, true, false, true, true};
    for (std::size_t i = 0; i < std::size(results); ++i)
        EXPECT_EQ(!tx::layer_log_line(log, results[i]).empty(), logged[i]) << i;

    EXPECT_TRUE(tx::layer_request_due(std::nullopt, 100));
    EXPECT_FALSE(tx::layer_request_due(1000, 1000 + tx::LAYER_REQUEST_PERIOD_MS - 1));
    EXPECT_TRUE(tx::layer_request_due(1000, 1000 + tx::LAYER_REQUEST_PERIOD_MS));
}
