#include "sim/overlays.h"

#include <algorithm>

namespace sim {

class SimOverlay final : public tx::Overlay {
public:
    SimOverlay(SimOverlayHost& host, const tx::MonitorInfo& monitor) : host_(host), layer_(host.layer_) {
        picture_.monitor = monitor;
        host_.live_.push_back(&picture_);
    }
    ~SimOverlay() override { std::erase(host_.live_, &picture_); }
    SimOverlay(const SimOverlay&) = delete;
    SimOverlay& operator=(const SimOverlay&) = delete;

    bool draw(std::span<const tx::Vertex> mesh, std::span<const tx::Vertex> lift) override {
        picture_.overlay.assign(mesh.begin(), mesh.end());
        picture_.overlay.insert(picture_.overlay.end(), lift.begin(), lift.end());
        ++picture_.draws;
        return !host_.draws_fail;
    }
    bool keep_at_bottom() override { return layer_ == host_.layer_; }
    bool make_lift(int width, int height) override {
        picture_.lift_made = true;
        picture_.lift_shown = false;
        picture_.lift_width = width, picture_.lift_height = height;
        picture_.lift.clear();
        ++picture_.lift_makes;
        return true;
    }
    bool draw_lift(std::span<const tx::Vertex> lift) override {
        if (!picture_.lift_made) return false;
        picture_.lift.assign(lift.begin(), lift.end());
        return true;
    }
    void show_lift() override { picture_.lift_shown = picture_.lift_made; }
    void hide_lift() override { picture_.lift_shown = false; }

private:
    SimOverlayHost& host_;
    std::uint64_t layer_ = 0;  // the desktop layer it lives in
    OverlayPicture picture_;
};

SimOverlayHost::~SimOverlayHost() = default;

std::unique_ptr<tx::Overlay> SimOverlayHost::create_overlay(const tx::MonitorInfo& monitor) {
    const auto all = desktop_.monitors();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].handle == monitor.handle && std::find(failing.begin(), failing.end(), i) != failing.end()) return nullptr;
    return std::make_unique<SimOverlay>(*this, monitor);
}

}  // namespace sim
