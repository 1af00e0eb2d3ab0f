// Shared fixtures of the native tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "base/cover.h"

namespace txtest {

// The covers a world makes of these windows once each has stood still for two scans.
inline std::vector<tx::Cover> still_covers(std::span<const tx::WindowRect> windows) {
    std::vector<tx::TrackedSurface> surfaces;
    for (const tx::WindowRect& r : windows) {
        tx::TrackedSurface& s = surfaces.emplace_back();
        s.id = r.id, s.x = r.x, s.y = r.y, s.w = r.w, s.h = r.h;
        s.still = true;
        s.see_through = r.see_through;
    }
    std::vector<tx::Cover> covers;
    tx::window_covers(surfaces, covers);
    return covers;
}

// A fresh folder under the system's temporary folder, removed again at the end of the test.
class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("tessellux-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Points an environment variable elsewhere for the scope of a test (nullopt unsets it).
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace txtest
