/*
 * Stands in for real overlay windows by recording what each one is told to show, with failures set
 * by the host's public switches. An overlay copies the host's layer and device counters when it is
 * made, and a later mismatch means that its window or device is gone, so a shell restart or a
 * renewal need not visit the existing overlays. Each overlay adds its record to the host's list
 * and takes it out when destroyed, so the host must outlive its overlays.
 */
#include "sim/overlays.h"

#include <algorithm>

namespace sim {

class SimOverlay final : public tx::Overlay {
public:
    SimOverlay(SimOverlayHost& host, const tx::MonitorInfo& monitor)
        : host_(host), layer_(host.layer_), device_(host.device_) {
        picture_.monitor = monitor;
        // The host keeps the address of a member, so an overlay must never be copied or moved.
        host_.live_.push_back(&picture_);
    }
    ~SimOverlay() override { std::erase(host_.live_, &picture_); }
    SimOverlay(const SimOverlay&) = delete;
    SimOverlay& operator=(const SimOverlay&) = delete;

    tx::DrawOutcome draw(std::span<const tx::Vertex> mesh, std::span<const tx::Vertex> lift) override {
        // Set before the check, so this very draw reports DeviceLost and leaves the picture and
        // its count unchanged.
        if (host_.lose_at_first_draw) host_.device_lost_ = true;
        if (lost()) return tx::DrawOutcome::DeviceLost;
        picture_.overlay.assign(mesh.begin(), mesh.end());
        picture_.overlay.insert(picture_.overlay.end(), lift.begin(), lift.end());
        ++picture_.draws;
        return presented();
    }
    bool keep_at_bottom() override { return layer_ == host_.layer_; }
    tx::DesktopPlace desktop_place() const override { return host_.place; }
    bool make_lift(int width, int height) override {
        ++picture_.lift_makes;
        if (host_.lifts_fail || lost()) return false;
        picture_.lift_made = true;
        picture_.lift_shown = false;
        picture_.lift_width = width, picture_.lift_height = height;
        picture_.lift.clear();
        return true;
    }
    tx::DrawOutcome draw_lift(std::span<const tx::Vertex> lift) override {
        if (lost()) return tx::DrawOutcome::DeviceLost;
        if (!picture_.lift_made) return tx::DrawOutcome::Failed;
        picture_.lift.assign(lift.begin(), lift.end());
        return presented();
    }
    void show_lift() override { picture_.lift_shown = picture_.lift_made; }
    void hide_lift() override { picture_.lift_shown = false; }

private:
    // A renewal clears the flag but raises the counter, so an overlay made on device 0 stays lost
    // once the host is at 1.
    bool lost() const { return device_ != host_.device_ || host_.device_lost_; }
    tx::DrawOutcome presented() const {
        return host_.draws_fail ? tx::DrawOutcome::Failed : tx::DrawOutcome::Shown;
    }

    SimOverlayHost& host_;
    std::uint64_t layer_ = 0;  // the desktop layer it lives in
    std::uint64_t device_ = 0;  // the device it was made on
    OverlayPicture picture_;
};

SimOverlayHost::~SimOverlayHost() = default;

std::unique_ptr<tx::Overlay> SimOverlayHost::create_overlay(const tx::MonitorInfo& monitor) {
    if (device_lost_) return nullptr;
    const auto all = desktop_.monitors();
    // A monitor that is no longer enumerated matches no position, so `failing` cannot stop its
    // overlay.
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].handle == monitor.handle && std::find(failing.begin(), failing.end(), i) != failing.end()) return nullptr;
    return std::make_unique<SimOverlay>(*this, monitor);
}

std::optional<float> SimOverlayHost::monitor_scale(const tx::MonitorInfo& monitor) {
    for (const tx::MonitorInfo& m : desktop_.monitors())
        if (m.handle == monitor.handle) return m.scale;
    return std::nullopt;
}

bool SimOverlayHost::renew_device_if_lost() {
    if (!device_lost_) return true;
    ++renew_attempts;
    if (renew_fails) return false;
    device_lost_ = false;
    ++device_;
    ++renewals;
    return true;
}

}  // namespace sim
