// A desktop wallpaper in memory for the matching wallpaper's tests: the screen's size, the
// wallpaper the system reports and every path it was given, which worlds run, and pictures
// "decoded" by their file's stem from a table (the files themselves may be empty). With
// monitors of its own it stands for a system with the desktop wallpaper object: a picture per
// monitor, the position and a slideshow (which stops when a picture is set everywhere).
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/wallpaper_system.h"

namespace txtest {

// A picture of one colour.
inline tx::DecodedPicture solid_picture(std::uint32_t w, std::uint32_t h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    tx::DecodedPicture p;
    p.width = w;
    p.height = h;
    // Widening the first factor makes the whole product std::size_t, so large sizes do not wrap at
    // 32 bits. A 2 x 3 picture takes 24 bytes.
    p.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
        p.rgba[i] = r;
        p.rgba[i + 1] = g;
        p.rgba[i + 2] = b;
        p.rgba[i + 3] = 255;
    }
    return p;
}

// Each public method except wait_until holds the one mutex for its whole body, so a test may
// change and read the state while another thread uses the system. Getters return copies for the
// same reason. An empty monitor list is what marks a system without the wallpaper object.
class FakeWallpaperSystem final : public tx::WallpaperSystem {
public:
    tx::ScreenSize screen_size() override {
        const std::lock_guard<std::mutex> lock(m_);
        return screen_;
    }
    std::optional<tx::DecodedPicture> decode_picture(const std::filesystem::path& file) override {
        const std::lock_guard<std::mutex> lock(m_);
        // Counted first, so a decode that throws or finds no picture counts as well.
        ++decodes_;
        if (throw_on_decode_) throw std::runtime_error("decoder fault");
        // Only the stem matters: lake.jpg and lake.png in any folder find the same picture.
        const auto it = pictures_.find(file.stem().string());
        if (it == pictures_.end()) return std::nullopt;
        return it->second;
    }
    bool set_desktop_wallpaper(std::string_view path) override {
        const std::lock_guard<std::mutex> lock(m_);
        // A refusal changes nothing and records no path.
        if (refuse_set_) return false;
        set_everywhere(std::string(path));
        return true;
    }
    bool restore_desktop_wallpaper(const tx::DesktopWallpaper& w) override {
        const std::lock_guard<std::mutex> lock(m_);
        if (refuse_set_) return false;
        // Counts every restore that was not refused, even one that then fails on an unknown
        // monitor.
        ++restores_;
        const bool object = !monitors_.empty();
        if (w.monitors.empty()) {
            set_everywhere(w.path);
        } else if (!object) {
            // The saved state names monitors but this system has none, so the first one's picture
            // stands for all.
            set_everywhere(w.monitors.front().path);
        } else {
            for (const tx::MonitorWallpaper& given : w.monitors) {
                bool found = false;
                for (tx::MonitorWallpaper& m : monitors_)
                    if (m.monitor == given.monitor) {
                        m.path = given.path;
                        found = true;
                    }
                // Monitors handled before the unknown one keep their restored pictures; the fit
                // and slideshow are not reached.
                if (!found) return false;
                // The single path follows the last monitor given: restoring A and then B leaves B.
                wallpaper_ = given.path;
                set_paths_.push_back(given.path);
            }
        }
        if (object && w.fit) fit_ = *w.fit;
        // Must come after the pictures, because setting one everywhere clears the slideshow. A
        // saved state without a slideshow leaves the current one as the steps above left it.
        if (object && w.slideshow) {
            slideshow_ = w.slideshow;
            for (const std::string& item : w.slideshow->items) set_paths_.push_back(item);
        }
        return true;
    }
    tx::WallpaperFit wallpaper_fit() override {
        const std::lock_guard<std::mutex> lock(m_);
        return fit_;
    }
    std::optional<tx::DesktopWallpaper> desktop_wallpaper() override {
        const std::lock_guard<std::mutex> lock(m_);
        // Without a path the answer is empty, even if monitors are set.
        if (!wallpaper_) return std::nullopt;
        tx::DesktopWallpaper out;
        out.path = *wallpaper_;
        // Without monitors the fit and slideshow are left out of the answer, even when a test has
        // set them.
        if (monitors_.empty()) return out;
        out.monitors = monitors_;
        out.fit = fit_;
        out.slideshow = slideshow_;
        return out;
    }
    bool world_running(std::string_view tray_class) override {
        const std::lock_guard<std::mutex> lock(m_);
        return running_.count(std::string(tray_class)) != 0;
    }
    void release_single_world() override {
        const std::lock_guard<std::mutex> lock(m_);
        ++releases_;
    }
    // Takes no lock, because done may call this object's other methods and the mutex is not
    // recursive.
    bool wait_until(const std::function<bool()>& done, double seconds) override {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is tested before the deadline, so a wait of 0 seconds still checks it once
        // and can succeed.
        while (!done()) {
            if (std::chrono::steady_clock::now() >= until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    void set_screen(std::int32_t w, std::int32_t h) {
        const std::lock_guard<std::mutex> lock(m_);
        screen_ = {w, h};
    }
    void set_fit(tx::WallpaperFit fit) {
        const std::lock_guard<std::mutex> lock(m_);
        fit_ = fit;
    }
    // Changes the single path alone: the monitors keep their pictures and set_paths gains nothing,
    // so the test's own setup is not mistaken for a set call.
    void set_wallpaper(std::optional<std::string> path) {
        const std::lock_guard<std::mutex> lock(m_);
        wallpaper_ = std::move(path);
    }
    std::optional<std::string> wallpaper() {
        const std::lock_guard<std::mutex> lock(m_);
        return wallpaper_;
    }
    // The desktop wallpaper object's monitors, each with its picture (none: only the one path).
    void set_monitors(std::vector<tx::MonitorWallpaper> monitors) {
        const std::lock_guard<std::mutex> lock(m_);
        monitors_ = std::move(monitors);
    }
    std::vector<tx::MonitorWallpaper> monitors() {
        const std::lock_guard<std::mutex> lock(m_);
        return monitors_;
    }
    void set_slideshow(std::optional<tx::WallpaperSlideshow> show) {
        const std::lock_guard<std::mutex> lock(m_);
        slideshow_ = std::move(show);
    }
    std::optional<tx::WallpaperSlideshow> slideshow() {
        const std::lock_guard<std::mutex> lock(m_);
        return slideshow_;
    }
    tx::WallpaperFit fit() {
        const std::lock_guard<std::mutex> lock(m_);
        return fit_;
    }
    int restores() {
        const std::lock_guard<std::mutex> lock(m_);
        return restores_;
    }
    // Every path any set call was given, slideshow items too.
    std::vector<std::string> set_paths() {
        const std::lock_guard<std::mutex> lock(m_);
        return set_paths_;
    }
    void set_running(std::string tray_class) {
        const std::lock_guard<std::mutex> lock(m_);
        running_.insert(std::move(tray_class));
    }
    void set_picture(std::string stem, tx::DecodedPicture picture) {
        const std::lock_guard<std::mutex> lock(m_);
        pictures_[std::move(stem)] = std::move(picture);
    }
    // Applies to setting and restoring alike, until it is switched off again.
    void refuse_set(bool refuse) {
        const std::lock_guard<std::mutex> lock(m_);
        refuse_set_ = refuse;
    }
    void throw_on_decode(bool t) {
        const std::lock_guard<std::mutex> lock(m_);
        throw_on_decode_ = t;
    }
    int releases() {
        const std::lock_guard<std::mutex> lock(m_);
        return releases_;
    }
    int decodes() {
        const std::lock_guard<std::mutex> lock(m_);
        return decodes_;
    }

private:
    // The caller must already hold m_; locking here again would be undefined for a std::mutex. The
    // path is moved only in the last step, after the copies are made.
    void set_everywhere(std::string path) {
        wallpaper_ = path;
        for (tx::MonitorWallpaper& m : monitors_) m.path = path;
        slideshow_.reset();
        set_paths_.push_back(std::move(path));
    }

    std::mutex m_;
    tx::ScreenSize screen_{64, 36};
    tx::WallpaperFit fit_ = tx::WallpaperFit::Fill;
    // There is a wallpaper from the start, so a test of a system that reports none must clear it.
    std::optional<std::string> wallpaper_ = std::string("C:\\Pictures\\lake.jpg");
    std::vector<std::string> set_paths_;
    std::vector<tx::MonitorWallpaper> monitors_;
    std::optional<tx::WallpaperSlideshow> slideshow_;
    int restores_ = 0;
    std::set<std::string> running_;
    std::map<std::string, tx::DecodedPicture> pictures_;
    bool refuse_set_ = false;
    bool throw_on_decode_ = false;
    int releases_ = 0;
    int decodes_ = 0;
};

}  // namespace txtest
