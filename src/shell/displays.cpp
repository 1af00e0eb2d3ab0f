/*
 * Turns the monitor enumeration into displays and draws them, reaching the window system only
 * through OverlayHost and Overlay. create_monitor_displays gets an overlay for each monitor and
 * hands it to monitor_display, which fills in the plan from plan_display; monitors_match later
 * tells whether that set still fits. In a frame, lift_hide_unwanted comes before draw_display,
 * which goes through lift_show_carried while something is carried, and the display's LiftWindow
 * holds the state between these calls. The rest are rules on plain values: failure lines, draw
 * results, buffer sizes and colour-key pixels.
 */
#include "shell/displays.h"

#include <algorithm>
#include <cmath>

namespace tx {

std::string world_file_name(std::string_view pattern, std::uint32_t index) {
    std::string name(pattern);
    const std::size_t at = name.find("{}");
    if (at != std::string::npos) name.replace(at, 2, std::to_string(index));
    return name;
}

// Both edges are screen pixels, so a monitor above the primary one works too: top -1080, work
// bottom -40 and scale 1.25 give (-40 + 1080) / 1.25 = 832.
float work_area_ground(const MonitorInfo& monitor) {
    return static_cast<float>(monitor.work.bottom - monitor.monitor.top) / monitor.scale;
}

DisplayPlan plan_display(const MonitorInfo& monitor, std::uint32_t index, const std::filesystem::path& data_root,
                         const WorldFileRule& rule) {
    DisplayPlan plan;
    plan.index = index;
    plan.seed = WORLD_SEED_BASE + index;
    plan.width = static_cast<float>(monitor.monitor.width()) / monitor.scale;
    plan.height = static_cast<float>(monitor.monitor.height()) / monitor.scale;
    if (!rule.pattern.empty()) {
        // The folder's bytes go through a u8string so that the path reads them as UTF-8; Windows
        // would read a plain char string in its code page.
        plan.world_file = data_root / std::filesystem::path(std::u8string(rule.folder.begin(), rule.folder.end())) /
                          world_file_name(rule.pattern, index);
    }
    plan.ground = work_area_ground(monitor);
    return plan;
}

MonitorDisplay monitor_display(const MonitorInfo& monitor, std::uint32_t index, std::unique_ptr<Overlay> overlay,
                               const std::filesystem::path& data_root, const WorldFileRule& rule) {
    MonitorDisplay display;
    display.monitor = monitor;
    display.plan = plan_display(monitor, index, data_root, rule);
    display.overlay = std::move(overlay);
    display.ground = display.plan.ground;
    return display;
}

std::vector<MonitorDisplay> create_monitor_displays(OverlayHost& host, std::span<const MonitorInfo> monitors,
                                                    const std::filesystem::path& data_root, const WorldFileRule& rule) {
    std::vector<MonitorDisplay> displays;
    displays.reserve(monitors.size());
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        std::unique_ptr<Overlay> overlay = host.create_overlay(monitors[i]);
        if (!overlay) continue;
        displays.push_back(monitor_display(monitors[i], static_cast<std::uint32_t>(i), std::move(overlay), data_root, rule));
    }
    return displays;
}

bool overlay_failure_is_news(OverlayFailureLog& log, std::uint64_t monitor, std::string_view line) {
    const auto found = std::ranges::find(log.last, monitor, [](const auto& entry) { return entry.first; });
    if (found != log.last.end()) {
        if (found->second == line) return false;
        // Erased here and appended below, the entry becomes the newest, so the front of the list
        // stays the oldest, the one dropped when the list is full.
        log.last.erase(found);
    } else if (log.last.size() >= OVERLAY_FAILURES_KEPT) {
        log.last.erase(log.last.begin());
    }
    log.last.emplace_back(monitor, std::string(line));
    return true;
}

void overlay_made(OverlayFailureLog& log, std::uint64_t monitor) {
    std::erase_if(log.last, [&](const auto& entry) { return entry.first == monitor; });
}

bool same_scale(float a, float b) { return std::fabs(a - b) < 0.01f; }

namespace {

// The work area is not compared, so a moved taskbar alone leaves the displays and their worlds
// standing.
bool same_monitor(const MonitorInfo& a, const MonitorInfo& b) {
    const RectI& r = a.monitor;
    return a.handle == b.handle && r.left == b.monitor.left && r.top == b.monitor.top && r.right == b.monitor.right &&
           r.bottom == b.monitor.bottom && same_scale(a.scale, b.scale);
}

template <class Display, class Info>
bool all_matched(std::span<const MonitorInfo> monitors, std::span<const Display> displays, Info info) {
    if (monitors.size() != displays.size()) return false;
    // With equal counts and distinct monitors one pass this way is enough, and the order of the
    // two lists does not matter.
    for (const MonitorInfo& m : monitors) {
        const bool found =
            std::any_of(displays.begin(), displays.end(), [&](const Display& d) { return same_monitor(info(d), m); });
        if (!found) return false;
    }
    return true;
}

}  // namespace

bool monitors_match(std::span<const MonitorInfo> monitors, std::span<const MonitorDisplay> displays) {
    return all_matched(monitors, displays, [](const MonitorDisplay& d) -> const MonitorInfo& { return d.monitor; });
}

bool monitors_match(std::span<const MonitorInfo> monitors, std::span<const MonitorInfo> displayed) {
    return all_matched(monitors, displayed, [](const MonitorInfo& d) -> const MonitorInfo& { return d; });
}

void lift_hide_unwanted(LiftWindow& lift, bool wanted, Overlay& overlay) {
    if (lift.state == LiftState::Shown && !wanted) {
        overlay.hide_lift();
        // The size stays recorded, so the next carry over this monitor can show the same window
        // without making it again.
        lift.state = LiftState::Hidden;
    }
}

DrawOutcome lift_show_carried(LiftWindow& lift, Overlay& overlay, const RectI& monitor, std::span<const Vertex> carried,
                              Instant now) {
    const std::int32_t width = std::max(monitor.width(), 1);
    const std::int32_t height = std::max(monitor.height(), 1);
    if (lift.state == LiftState::None || lift.width != width || lift.height != height) {
        // After a failure at 10.0 s, frames before 11.0 s leave here; Shown keeps the caller from
        // counting the skipped draw as failed.
        if (lift.failed_at && now - *lift.failed_at < LIFT_RETRY_PERIOD) return DrawOutcome::Shown;
        if (overlay.make_lift(width, height)) {
            // A remade window starts Hidden even if the old one was shown, so the last step below
            // shows it after its first draw.
            lift = LiftWindow{LiftState::Hidden, width, height, std::nullopt};
        } else {
            lift = LiftWindow{};
            lift.failed_at = now;
            return DrawOutcome::Shown;
        }
    }
    // A window is shown only once it holds a picture; a failed draw tries again next frame.
    const DrawOutcome drawn = overlay.draw_lift(carried);
    switch (drawn) {
        case DrawOutcome::Shown: break;
        case DrawOutcome::Failed:
        case DrawOutcome::DeviceLost: return drawn;
    }
    if (lift.state == LiftState::Hidden) {
        overlay.show_lift();
        lift.state = LiftState::Shown;
    }
    return drawn;
}

DrawOutcome draw_display(MonitorDisplay& display, std::span<const Vertex> mesh, std::span<const Vertex> carried,
                         Instant now) {
    DrawOutcome lift = DrawOutcome::Shown;
    if (display.lift_wanted) lift = lift_show_carried(display.lift, *display.overlay, display.monitor.monitor, carried, now);
    const DrawOutcome drawn = display.overlay->draw(mesh, carried);
    // The overlay is drawn whatever the lift's draw gave; a lift draw that merely Failed is not
    // passed on.
    return lift == DrawOutcome::DeviceLost ? lift : drawn;
}

DrawOutcome draw_outcome(std::uint32_t result, bool device_removed) {
    switch (result) {
        case RESULT_DEVICE_REMOVED:
        case RESULT_DEVICE_HUNG:
        case RESULT_DEVICE_RESET:
        case RESULT_DRIVER_INTERNAL:
        case RESULT_DDI_DEVICE_REMOVED: return DrawOutcome::DeviceLost;
    }
    // The top bit of an HRESULT marks failure, so S_OK and S_FALSE both count as Shown, even when
    // device_removed is set.
    const bool failed = (result & 0x80000000u) != 0;
    if (!failed) return DrawOutcome::Shown;
    return device_removed ? DrawOutcome::DeviceLost : DrawOutcome::Failed;
}

std::uint64_t vertex_buffer_growth(std::uint64_t capacity, std::uint64_t vertex_count) {
    constexpr std::uint64_t stride = sizeof(Vertex);
    const std::uint64_t need = vertex_count * stride;
    if (need <= capacity) return 0;
    // Doubling spares a new buffer at each small growth: a need of 40000 bytes gives 80000, one of
    // 10000 gives the minimum 65536. Zero vertices never get here, even with no buffer yet.
    return std::max(MIN_VERTEX_BUFFER_BYTES, need * 2);
}

void colour_key_row(const std::uint8_t* bgra, std::uint32_t* out, std::int32_t width) {
    for (std::int32_t x = 0; x < width; ++x, bgra += 4) {
        // Blue lands in the lowest byte: the bytes 0x10, 0x20, 0x30 become 0x00302010.
        const std::uint32_t colour = static_cast<std::uint32_t>(bgra[0]) | static_cast<std::uint32_t>(bgra[1]) << 8 |
                                     static_cast<std::uint32_t>(bgra[2]) << 16;
        // The step takes one from red, 0x00FF00FF to 0x00FE00FF, so an opaque magenta pixel does
        // not turn see-through.
        out[x] = bgra[3] == 0 ? COLOUR_KEY : colour == COLOUR_KEY ? COLOUR_KEY - 0x00010000u : colour;
    }
}

}  // namespace tx
