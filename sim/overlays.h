// The overlays of the simulated desktop: each keeps what it was last told to draw, so that a
// picture of the desktop shows what the user would see on the screen at that moment.
#pragma once

#include <optional>
#include <vector>

#include "base/mesh.h"
#include "platform/overlay.h"
#include "sim/desktop.h"

namespace sim {

// What one monitor's overlay and lift window hold now.
struct OverlayPicture {
    tx::MonitorInfo monitor;
    std::vector<tx::Vertex> overlay;  // the last drawn mesh with the carried mesh after it
    std::vector<tx::Vertex> lift;     // the lift window's picture
    bool lift_made = false;
    bool lift_shown = false;
    int lift_width = 0, lift_height = 0;
    std::uint64_t draws = 0;          // overlay draws, empty ones included
    std::uint64_t lift_makes = 0;
};

class SimOverlayHost final : public tx::OverlayHost {
public:
    explicit SimOverlayHost(SimDesktop& desktop) : desktop_(desktop) {}
    ~SimOverlayHost() override;

    std::vector<tx::MonitorInfo> monitors() override {
        ++monitor_queries;
        return desktop_.monitors();
    }
    std::unique_ptr<tx::Overlay> create_overlay(const tx::MonitorInfo& monitor) override;
    std::optional<float> monitor_scale(const tx::MonitorInfo& monitor) override;
    bool renew_device_if_lost() override;

    // The overlays that exist now, in the order they were made; valid until the next
    // create_overlay or until an overlay is dropped.
    const std::vector<const OverlayPicture*>& pictures() const { return live_; }

    // A monitor whose overlay is to fail, by its position in the enumeration (for tests).
    std::vector<std::size_t> failing;

    // Every overlay's draw fails from now on, or works again.
    bool draws_fail = false;
    // Every lift window's making fails, or works again.
    bool lifts_fail = false;
    // Where the overlays lie on the desktop.
    tx::DesktopPlace place = tx::DesktopPlace::InLayer;

    // The graphics device is lost: every overlay made on it draws DeviceLost and no overlay
    // can be made until a renewal makes a new device, which fails while `renew_fails`.
    void lose_device() { device_lost_ = true; }
    bool renew_fails = false;
    // Every device is lost at its first draw, as a driver that keeps failing loses it.
    bool lose_at_first_draw = false;
    std::uint64_t renewals = 0;      // new devices made
    std::uint64_t renew_attempts = 0;
    // How often the monitors were enumerated.
    std::uint64_t monitor_queries = 0;

    // The desktop's shell restarts and takes the desktop layer with every overlay window in
    // it: the overlays made so far keep drawing without an error, but their windows are gone.
    void lose_overlay_windows() { ++layer_; }

private:
    friend class SimOverlay;
    SimDesktop& desktop_;
    std::vector<const OverlayPicture*> live_;
    std::uint64_t layer_ = 0;  // the desktop layer's generation
    std::uint64_t device_ = 0;  // the device's generation
    bool device_lost_ = false;
};

}  // namespace sim
