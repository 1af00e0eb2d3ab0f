// The garden file as the world host meets it: loaded into a fresh world, the windows of its
// surfaces listed again, a day and a night frame stepped and drawn, and the garden saved and
// loaded again. Whatever the bytes, nothing may be undefined, and a garden the world wrote
// itself must load.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "base/math.h"
#include "support/settings_file.h"
#include "worlds/verdel/world.h"

namespace {

constexpr float WIDTH = 1280.0f, HEIGHT = 720.0f, GROUND = 680.0f;
constexpr std::uint64_t SEED = 0x5EED0000;

verdel::World fresh_world() { return verdel::World::create(WIDTH, HEIGHT, SEED); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    verdel::World w = fresh_world();
    if (!w.load_garden(std::span(data, size))) return 0;
    tx::set_ground(w, GROUND);

    // The windows come back as the tracker reports windows: on or near the monitor, at least
    // 80 x 50 pixels. The grass on them is the file's.
    std::vector<tx::WindowRect> windows;
    for (const verdel::Surface& s : w.common.surfaces) {
        if (!verdel::is_window_id(s.id) || windows.size() == 8) continue;
        windows.push_back({s.id, tx::clampf(s.x, -WIDTH, 2.0f * WIDTH), tx::clampf(s.y, -HEIGHT, 2.0f * HEIGHT),
                           tx::clampf(s.w, 80.0f, 2.0f * WIDTH), tx::clampf(s.h, 50.0f, 2.0f * HEIGHT)});
    }
    w.set_windows(windows);

    tx::FrameInputs in;
    in.settings = tx::default_settings(verdel::SETTINGS_KEYS);
    for (const float hour : {12.0f, 23.0f}) {
        in.hour = hour;
        tx::set_inputs(w, in);
        w.step(0.016f);
        tx::build_frame(w);
    }

    const std::vector<std::uint8_t> saved = w.save_garden();
    verdel::World again = fresh_world();
    if (!again.load_garden(saved)) std::abort();  // the world's own garden is always a valid file
    return 0;
}
