// Loads the icon groups and previews from tessellux.exe the way the windows do, and prints one
// line per resource: "icon <id> <size> ok|missing" and "preview <id> <bytes> <width>x<height>".
#include <windows.h>

#include <cstdio>
#include <initializer_list>

namespace {

// The frame size of a baseline JPEG (SOF0), or 0 when there is none.
void jpeg_size(const unsigned char* p, DWORD n, int& w, int& h) {
    w = h = 0;
    for (DWORD i = 2; i + 9 < n;) {
        if (p[i] != 0xFF) return;
        const unsigned char marker = p[i + 1];
        const DWORD len = static_cast<DWORD>(p[i + 2] << 8 | p[i + 3]);
        if (marker == 0xC0) {
            h = p[i + 5] << 8 | p[i + 6];
            w = p[i + 7] << 8 | p[i + 8];
            return;
        }
        i += 2 + len;
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    HMODULE exe = LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (exe == nullptr) return 3;
    for (const int id : {1, 10, 11, 12, 13, 14, 15})
        for (const int size : {16, 32, 48, 256}) {
            HICON icon = static_cast<HICON>(LoadImageW(exe, MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
            bool ok = false;
            if (icon != nullptr) {
                ICONINFO info{};
                if (GetIconInfo(icon, &info)) {
                    BITMAP bm{};
                    ok = GetObjectW(info.hbmColor, sizeof bm, &bm) != 0 && bm.bmWidth == size && bm.bmHeight == size;
                    DeleteObject(info.hbmColor);
                    DeleteObject(info.hbmMask);
                }
                DestroyIcon(icon);
            }
            std::printf("icon %d %d %s\n", id, size, ok ? "ok" : "missing");
        }
    for (int id = 1100; id < 1106; ++id) {
        HRSRC found = FindResourceW(exe, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10));
        const DWORD n = found ? SizeofResource(exe, found) : 0;
        const auto* p = found ? static_cast<const unsigned char*>(LockResource(LoadResource(exe, found))) : nullptr;
        int w = 0, h = 0;
        if (p != nullptr && n > 4 && p[0] == 0xFF && p[1] == 0xD8) jpeg_size(p, n, w, h);
        std::printf("preview %d %lu %dx%d\n", id, static_cast<unsigned long>(n), w, h);
    }
    return 0;
}
