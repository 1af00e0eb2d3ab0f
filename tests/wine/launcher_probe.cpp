// Looks at the launcher window from the outside, as a person or another program sees it.
//   launcher_probe open                       the window of class "TesselluxLauncher" shows, titled
//                                             "Tessellux", with its 14 buttons
//   launcher_probe where <control id>         raises the launcher and prints the screen point at
//                                             the control's centre
//   launcher_probe picture <world index>      prints the screen point in the middle of the card's
//                                             picture (away from its buttons)
//   launcher_probe card <world index> <state> the card's buttons show the state: idle, starting,
//                                             running or stopping (waits up to 20 s)
//   launcher_probe cmdline <tray class>       prints the command line of the process that owns
//                                             the world's tray window
//   launcher_probe pid <tray class>           prints that process's id
//   launcher_probe hide-home                  hides the world's home window (as its Done would)
//   launcher_probe home-shown                 the home window shows again (waits up to 10 s)
//   launcher_probe screenshot <file.png>      writes the screen as a PNG picture
//   launcher_probe sleeper <seconds>          a program that only waits, for a stand-in
//   launcher_probe alive <pid>                whether a process of that id runs
#include <windows.h>
#include <winternl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "launcher/launcher_layout.h"
#include "probe_checks.h"

namespace {

HWND find_launcher() { return FindWindowW(L"TesselluxLauncher", nullptr); }

// Puts the launcher above the other windows (a world's home window opens over it), as the
// user's click on it would, so that a click on one of its points reaches it.
HWND raised_launcher() {
    HWND window = find_launcher();
    if (window != nullptr) {
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(window);
        Sleep(300);
    }
    return window;
}

int open_check() {
    HWND window = nullptr;
    if (!probe::within(20000, [&] { return (window = find_launcher()) != nullptr && IsWindowVisible(window); })) {
        std::printf("FAIL no visible window of class TesselluxLauncher\n");
        return 1;
    }
    int failures = 0;
    wchar_t title[64]{};
    GetWindowTextW(window, title, 64);
    if (std::wcscmp(title, L"Tessellux") == 0) {
        std::printf("ok the launcher window shows, titled Tessellux\n");
    } else {
        std::printf("FAIL the launcher's title is %ls\n", title);
        ++failures;
    }
    int buttons = 0;
    for (const tx::launcher::ControlEntry& c : tx::launcher::control_table()) buttons += GetDlgItem(window, static_cast<int>(c.id)) != nullptr;
    RECT client{};
    GetClientRect(window, &client);
    if (buttons == 14) {
        std::printf("ok with its 14 buttons, client %ld x %ld pixels\n", client.right, client.bottom);
    } else {
        std::printf("FAIL %d of its 14 buttons\n", buttons);
        ++failures;
    }
    return failures;
}

int where(int id) {
    HWND window = raised_launcher();
    HWND control = window != nullptr ? GetDlgItem(window, id) : nullptr;
    RECT r{};
    if (control == nullptr || !GetWindowRect(control, &r)) return 1;
    std::printf("%ld %ld\n", (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    return 0;
}

int picture(int world) {
    HWND window = raised_launcher();
    RECT client{};
    if (window == nullptr || !GetClientRect(window, &client) || client.right <= 0) return 1;
    const float scale = static_cast<float>(client.right) / static_cast<float>(tx::launcher::CLIENT_WIDTH);
    const tx::launcher::DipRect r = tx::launcher::card_rect(static_cast<std::size_t>(world));
    POINT p{static_cast<LONG>((r.x + r.width / 2.0f) * scale), static_cast<LONG>((r.y + 65.0f) * scale)};
    ClientToScreen(window, &p);
    std::printf("%ld %ld\n", p.x, p.y);
    return 0;
}

int card(int world, const char* state) {
    const bool want_stop = std::strcmp(state, "running") == 0;
    const bool want_enabled = std::strcmp(state, "idle") == 0 || want_stop;
    const bool want_narrow = want_stop || std::strcmp(state, "stopping") == 0;
    bool stop = false, enabled = false, narrow = false;
    const bool met = probe::within(20000, [&] {
        HWND window = find_launcher();
        HWND open = window != nullptr ? GetDlgItem(window, 200 + world) : nullptr;
        HWND stop_button = window != nullptr ? GetDlgItem(window, 300 + world) : nullptr;
        if (open == nullptr || stop_button == nullptr) return false;
        RECT o{}, s{};
        GetWindowRect(open, &o);
        GetWindowRect(stop_button, &s);
        stop = IsWindowVisible(stop_button) != FALSE;
        enabled = IsWindowEnabled(open) != FALSE;
        narrow = o.right < s.left;  // 120 DIPs wide, left of where the Stop button stands
        return stop == want_stop && enabled == want_enabled && narrow == want_narrow;
    });
    if (met) {
        std::printf("ok card %d shows %s (Stop %s, Open %s and %s)\n", world, state, stop ? "shown" : "hidden",
                    enabled ? "enabled" : "disabled", narrow ? "narrow" : "wide");
        return 0;
    }
    std::printf("FAIL card %d is not %s: Stop %s, Open %s and %s\n", world, state, stop ? "shown" : "hidden",
                enabled ? "enabled" : "disabled", narrow ? "narrow" : "wide");
    return 1;
}

DWORD tray_pid(const wchar_t* tray_class) {
    DWORD pid = 0;
    probe::within(20000, [&] {
        HWND tray = FindWindowW(tray_class, nullptr);
        if (tray != nullptr) GetWindowThreadProcessId(tray, &pid);
        return pid != 0;
    });
    return pid;
}

// The command line from the process's parameters block, as the system keeps it.
int cmdline(const wchar_t* tray_class) {
    const DWORD pid = tray_pid(tray_class);
    HANDLE process = pid != 0 ? OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid) : nullptr;
    if (process == nullptr) return 1;
    using Query = LONG(WINAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    const auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION basic{};
    PEB peb{};
    RTL_USER_PROCESS_PARAMETERS params{};
    SIZE_T got = 0;
    if (query == nullptr || query(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0 ||
        !ReadProcessMemory(process, basic.PebBaseAddress, &peb, sizeof peb, &got) ||
        !ReadProcessMemory(process, peb.ProcessParameters, &params, sizeof params, &got)) {
        CloseHandle(process);
        return 1;
    }
    std::wstring line(params.CommandLine.Length / sizeof(wchar_t), L'\0');
    const bool read = ReadProcessMemory(process, params.CommandLine.Buffer, line.data(), params.CommandLine.Length, &got);
    CloseHandle(process);
    if (!read) return 1;
    std::printf("%ls\n", line.c_str());
    return 0;
}

// ---- A PNG of the screen: RGB rows behind a filter byte each, in stored deflate blocks ----

std::uint32_t crc32(const unsigned char* p, std::size_t n, std::uint32_t crc = 0) {
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

void chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32(out, crc32(body.data(), body.size()));
}

int screenshot(const wchar_t* path) {
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr) return 1;
    HGDIOBJ old = SelectObject(dc, bitmap);
    BitBlt(dc, 0, 0, w, h, screen, 0, 0, SRCCOPY);
    GdiFlush();

    std::vector<unsigned char> raw;
    raw.reserve(static_cast<std::size_t>(h) * (3 * w + 1));
    const auto* px = static_cast<const unsigned char*>(bits);
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = px + (static_cast<std::size_t>(y) * w + x) * 4;
            raw.push_back(p[2]);
            raw.push_back(p[1]);
            raw.push_back(p[0]);
        }
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);

    std::vector<unsigned char> z = {0x78, 0x01};
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        z.push_back(at + n >= raw.size() ? 1 : 0);
        z.push_back(static_cast<unsigned char>(n));
        z.push_back(static_cast<unsigned char>(n >> 8));
        z.push_back(static_cast<unsigned char>(~n));
        z.push_back(static_cast<unsigned char>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        if (raw.empty()) break;
    }
    put32(z, (b << 16) | a);

    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    put32(header, static_cast<std::uint32_t>(w));
    put32(header, static_cast<std::uint32_t>(h));
    header.insert(header.end(), {8, 2, 0, 0, 0});
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", {});
    FILE* f = _wfopen(path, L"wb");
    if (f == nullptr) return 1;
    const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    return std::fclose(f) == 0 && written ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    const std::wstring command = argv[1];
    if (command == L"open") return open_check();
    if (command == L"where" && argc >= 3) return where(std::wcstol(argv[2], nullptr, 10));
    if (command == L"picture" && argc >= 3) return picture(static_cast<int>(std::wcstol(argv[2], nullptr, 10)));
    if (command == L"card" && argc >= 4) {
        char state[32]{};
        std::wcstombs(state, argv[3], sizeof state - 1);
        return card(static_cast<int>(std::wcstol(argv[2], nullptr, 10)), state);
    }
    if (command == L"cmdline" && argc >= 3) return cmdline(argv[2]);
    if (command == L"pid" && argc >= 3) {
        const DWORD pid = tray_pid(argv[2]);
        std::printf("%lu\n", pid);
        return pid != 0 ? 0 : 1;
    }
    if (command == L"screenshot" && argc >= 3) return screenshot(argv[2]);
    if (command == L"hide-home") {
        HWND home = FindWindowW(L"QuenraHome", nullptr);
        if (home == nullptr) return 1;
        ShowWindow(home, SW_HIDE);
        return probe::within(5000, [home] { return IsWindowVisible(home) == FALSE; }) ? 0 : 1;
    }
    if (command == L"home-shown") {
        const bool shown = probe::within(10000, [] {
            HWND home = FindWindowW(L"QuenraHome", nullptr);
            return home != nullptr && IsWindowVisible(home);
        });
        std::printf(shown ? "ok the world's home window shows\n" : "FAIL no home window shows\n");
        return shown ? 0 : 1;
    }
    if (command == L"sleeper" && argc >= 3) {
        std::printf("%lu\n", GetCurrentProcessId());
        std::fflush(stdout);
        Sleep(static_cast<DWORD>(std::wcstol(argv[2], nullptr, 10)) * 1000);
        return 0;
    }
    if (command == L"alive" && argc >= 3) {
        HANDLE p = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)));
        const bool alive = p != nullptr && WaitForSingleObject(p, 0) == WAIT_TIMEOUT;
        if (p != nullptr) CloseHandle(p);
        return alive ? 0 : 1;
    }
    return 2;
}
