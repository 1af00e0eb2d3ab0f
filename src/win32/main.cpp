// The first code of every process: the launcher, each world and the stop-all request.
#include <windows.h>
#include <shellapi.h>

#include <optional>
#include <string>
#include <vector>

#include "app/entry.h"
#include "app/world_dispatch.h"
#include "support/crash.h"
#include "support/log.h"
#include "win32/embedded.h"
#include "win32/processes.h"
#include "win32/wide.h"
#include "worlds/registry.h"

namespace {

std::vector<std::string> process_arguments() {
    std::vector<std::string> args;
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (argv == nullptr) return args;
    for (int i = 0; i < count; ++i) args.push_back(tx::narrow(argv[i]));
    LocalFree(argv);
    return args;
}

// A world process of a known id. The Windows world shell that runs W comes later; until then
// a world, built or not, runs nothing between its two log lines.
struct RunWorld {
    template <tx::WorldCore W>
    void operator()() const {}
    void missing(tx::WorldKind) const {}
};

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
            for (const tx::WorldRow& row : tx::WORLD_ROWS) tx::close_class_windows(tx::widen(row.tray_class.view()));
            Sleep(4000);
            ExitProcess(0);
        case tx::DispatchKind::World: {
            const std::string& id = dispatch.world_id;
            tx::install_crash_hook(tx::world_role(id));
            tx::log_line(tx::world_started_line(id));
            if (const std::optional<tx::WorldKind> kind = tx::world_by_id(id)) tx::visit_world(*kind, RunWorld{});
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
