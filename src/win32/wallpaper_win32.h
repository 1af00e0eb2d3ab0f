// The matching wallpaper on Windows: pictures decoded by the Windows Imaging Component, the
// desktop wallpaper set through IDesktopWallpaper (SystemParametersInfo when that fails) and
// read through SystemParametersInfo, the primary screen's size, and the worlds' mutexes.
// Every COM call initialises COM for its own thread (multithreaded) and leaves it as it
// found it, so that no thread's apartment is changed by the wallpaper; the service runs them
// on its render and restore threads only.
#pragma once

#include <memory>

#include "platform/wallpaper_system.h"
#include "shell/wallpaper.h"

namespace tx {

// The process's one system object: it outlives every render and restore thread.
std::shared_ptr<WallpaperSystem> win32_wallpaper_system();

// APPDATA (or the temporary folder), APPDATA itself and the executable's folder.
WallpaperPlaces win32_wallpaper_places();

}  // namespace tx
