// Snowleaf's pictures kept in tests/data/snowleaf and compared: both seasons' scenes and the
// single pieces small, where a layer moved, lost or recoloured shows as many changed pixels,
// and close up where a fault hides at that size (the light string's wire, the icicles, the
// yeti's blink).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "kept_pictures.h"
#include "sim/picture.h"
#include "sim/raster.h"
#include "snowleaf_scenes.h"
#include "worlds/snowleaf/draw.h"

namespace {

using snowleaf::Pen;
using snowleaf::World;
namespace scenes = snowleaf_scenes;

}  // namespace

// Small kept pictures of both seasons' scenes and of the single pieces, compared with a
// tolerance: a layer moved, lost or recoloured shows up as many changed pixels.
TEST(SnowleafPictures, Kept) {
    {
        World w = scenes::winter_night(22.0f, true);
        tx::build_frame(w);
        tx::Mesh both = w.common.frame;
        both.vertices.append(w.common.lift.vertices);
        kept::compare_with_kept("snowleaf", "winter-night", kept::over_grey(both, 320, 180, 0.25f));
    }
    {
        World w = scenes::autumn_day(14.0f);
        kept::compare_with_kept("snowleaf", "autumn-day", kept::over_grey(tx::build_frame(w), 320, 180, 0.25f));
    }
    tx::Mesh m;
    const Pen p{m, 0.0f};
    const std::array<float, 3> radii{13.0f, 9.5f, 7.2f};
    for (int i = 0; i < 4; ++i) snowleaf::draw_snowman(p, 20.0f + 40.0f * i, 70.0f, 1.0f, radii, 0.0f, 10.0, 3.0f, 0.3f * i);
    snowleaf::draw_yeti(p, scenes::yeti(190, 70, 0), 0.0f, 10.0);
    snowleaf::draw_yeti(p, scenes::yeti(235, 70, 7, 0.3f), 0.0f, 10.0);
    snowleaf::Squirrel sq;
    sq.pos = {275, 70};
    sq.state = snowleaf::SquirrelState::Pause;
    snowleaf::draw_squirrel(p, sq, 0.0f, 10.0);
    snowleaf::draw_tree(p, 320, 70, 0.4f, 0.0f, 10.0, true);
    snowleaf::draw_sleigh(p, 360, 40, 1.0f, 10.0, 0.0f);
    kept::compare_with_kept("snowleaf", "singles", kept::over_grey(m, 320, 80, 0.5f));
}

namespace {

// The yeti with its eyes open and mid-blink, side by side.
tx::Mesh yeti_faces() {
    tx::Mesh m;
    const Pen p{m, 0.0f};
    snowleaf::Yeti open = scenes::yeti(40, 90, 0);
    open.sway_phase = 0.5f;
    snowleaf::Yeti blinking = open;
    blinking.x = 120;
    blinking.sway_phase = 0.98f;  // with the clock's 0.5 * 10.0 a whole turn, inside its blink
    snowleaf::draw_yeti(p, open, 0.0f, 10.0);
    snowleaf::draw_yeti(p, blinking, 0.0f, 10.0);
    return m;
}

}  // namespace

// Close up, where a fault of a few DIPs is hundreds of pixels: the Christmas lights along a
// window top (the wire rising between the bulbs that hang from it), the corner branch's icicles
// at their length, and the yeti's eyes open and shut in its blink.
TEST(SnowleafPictures, KeptCloseUps) {
    World night = scenes::winter_night(22.0f, true);
    const tx::Mesh& scene = tx::build_frame(night);
    kept::compare_with_kept("snowleaf", "lights", kept::crop(scene, 100.0f, 170.0f, 480, 160, 4.0f), kept::CLOSE_UP);
    kept::compare_with_kept("snowleaf", "icicles", kept::crop(scene, 50.0f, 8.0f, 400, 390, 6.0f), kept::CLOSE_UP);
    kept::compare_with_kept("snowleaf", "yeti-blink", kept::crop(yeti_faces(), 20.0f, 45.0f, 480, 140, 4.0f), kept::CLOSE_UP);
}
