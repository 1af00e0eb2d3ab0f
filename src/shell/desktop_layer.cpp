#include "shell/desktop_layer.h"

namespace tx {

std::uint64_t find_desktop_layer(const DesktopTree& tree) {
    const std::uint64_t progman_worker = tree.progman_worker_visible ? tree.progman_worker : 0;
    if (tree.progman != 0 && tree.progman_holds_icon_view) return progman_worker;
    const DesktopTopWindow* found = nullptr;
    for (std::size_t i = 0; i < tree.top.size(); ++i) {
        if (!tree.top[i].holds_icon_view) continue;
        for (std::size_t j = i + 1; j < tree.top.size(); ++j) {
            if (!tree.top[j].worker) continue;
            found = &tree.top[j];
            break;
        }
    }
    if (found == nullptr || found->handle == 0) return progman_worker;
    return found->visible ? found->handle : 0;
}

RectI layer_placement(const RectI& monitor, PointI layer_origin) {
    return RectI{monitor.left - layer_origin.x, monitor.top - layer_origin.y, monitor.right - layer_origin.x,
                 monitor.bottom - layer_origin.y};
}

DesktopPlace desktop_place_of(LayerAttach attach) {
    switch (attach) {
        case LayerAttach::InLayer: return DesktopPlace::InLayer;
        case LayerAttach::NoShell: return DesktopPlace::NoShell;
        case LayerAttach::NoLayer:
        case LayerAttach::Refused: return DesktopPlace::OutsideLayer;
    }
    return DesktopPlace::OutsideLayer;
}

bool place_takes_presses(DesktopPlace place) {
    switch (place) {
        case DesktopPlace::InLayer:
        case DesktopPlace::NoShell: return true;
        case DesktopPlace::OutsideLayer: return false;
    }
    return false;
}

std::string_view layer_log_line(LayerLog& log, LayerAttach attach) {
    if (log.last == attach) return {};
    log.last = attach;
    switch (attach) {
        case LayerAttach::InLayer: return "the overlays are in the desktop layer, behind the icons";
        case LayerAttach::NoShell: return "the desktop has no shell window: the overlays lie at the bottom of the windows";
        case LayerAttach::NoLayer:
            return "the desktop made no layer behind its icons: the overlays lie at the bottom and take no presses";
        case LayerAttach::Refused:
            return "the desktop layer refused the overlays: they lie at the bottom and take no presses";
    }
    return {};
}

bool layer_request_due(std::optional<std::uint64_t> last_request_ms, std::uint64_t now_ms) {
    return !last_request_ms || now_ms - *last_request_ms >= LAYER_REQUEST_PERIOD_MS;
}

}  // namespace tx
