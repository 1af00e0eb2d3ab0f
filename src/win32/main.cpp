// The first code of every process: the launcher, each world and the stop-all request.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/entry.h"
#include "launcher/worlds.h"
#include "support/crash.h"
#include "support/log.h"
#include "support/utf.h"
#include "win32/embedded.h"
#include "win32/processes.h"

namespace {

std::vector<std::string> process_arguments() {
    std::vector<std::string> args;
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (argv == nullptr) return args;
    for (int i = 0; i < count; ++i) {
        const std::wstring wide(argv[i]);
        args.push_back(tx::utf16_to_utf8(std::u16string(wide.begin(), wide.end())));
    }
    LocalFree(argv);
    return args;
}

std::wstring widen(std::string_view utf8) {
    const std::u16string wide = tx::utf8_to_utf16(utf8);
    return std::wstring(wide.begin(), wide.end());
}

// The world shells come with their worlds; until then a known id runs nothing.
using WorldEntryFn = void (*)();
constexpr WorldEntryFn WORLD_ENTRIES[std::size(tx::WORLD_ENTRY_IDS)] = {};

int run_launcher() {
    tx::install_crash_hook("launcher");
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    tx::extract_wallpapers(tx::embedded_wallpapers());
    const std::vector<std::string> args = process_arguments();
    const tx::Dispatch dispatch = tx::decide_dispatch(args);
    switch (dispatch.kind) {
        case tx::DispatchKind::StopAll:
            for (const auto& world : tx::WORLDS) tx::close_class_windows(widen(world.tray_class));
            Sleep(4000);
            ExitProcess(0);
        case tx::DispatchKind::World: {
            const std::string& id = dispatch.world_id;
            tx::install_crash_hook(tx::world_role(id));
            tx::log_line(tx::world_started_line(id));
            const int index = tx::world_entry_index(id);
            if (index >= 0 && WORLD_ENTRIES[index] != nullptr) WORLD_ENTRIES[index]();
            tx::log_line(tx::world_ended_line(id));
            // Other threads may still run: end at once, without static destructors.
            ExitProcess(0);
        }
        case tx::DispatchKind::Launcher: {
            const int status = run_launcher();
            ExitProcess(static_cast<UINT>(status));
        }
    }
    ExitProcess(0);
}
