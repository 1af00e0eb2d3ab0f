#include "win32/process_main.h"

#include <windows.h>
#include <shellapi.h>

#include <optional>
#include <string>
#include <vector>

#include "app/entry.h"
#include "support/crash.h"
#include "support/log.h"
#include "win32/embedded.h"
#include "win32/launcher_window.h"
#include "shell/single_world.h"
#include "win32/processes.h"
#include "win32/wide.h"
#include "win32/world_shell.h"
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

}  // namespace

namespace tx {

void run_process(Presenter presenter, Probes probes) {
    tx::extract_wallpapers(tx::embedded_wallpapers());
    const std::vector<std::string> args = process_arguments();
    const tx::Dispatch dispatch = tx::decide_dispatch(args);
    switch (dispatch.kind) {
        case tx::DispatchKind::StopAll:
            for (const tx::WorldRow& row : tx::WORLD_ROWS) tx::close_class_windows(tx::widen(row.tray_class.view()));
            // The watches end the worlds that hang once their own exit had its time; they end
            // with this process, so it stays until they are done.
            tx::wait_for_class_watches(tx::STOP_ALL_WAIT_MS, tx::STRAGGLER_CHECKS * tx::STRAGGLER_PAUSE_MS + 2000);
            ExitProcess(0);
        case tx::DispatchKind::NoWorld:
            tx::log_line(tx::no_world_line(dispatch.world_id));
            ExitProcess(static_cast<UINT>(tx::NO_WORLD_EXIT));
        case tx::DispatchKind::World: {
            const std::string& id = dispatch.world_id;
            tx::install_crash_hook(tx::world_role(id));
            tx::log_line(tx::world_started_line(id));
            int status = 0;
            // A world whose core is not built runs nothing between its two lines.
            if (const std::optional<tx::WorldKind> kind = tx::world_by_id(id))
                status = tx::run_windows_world(*kind, args, presenter, probes).value_or(0);
            tx::release_single_world();
            tx::log_line(tx::world_ended_line(id));
            // Other threads may still run: end at once, without static destructors.
            ExitProcess(static_cast<UINT>(status));
        }
        case tx::DispatchKind::Launcher: {
            const int status = tx::run_launcher();
            ExitProcess(static_cast<UINT>(status));
        }
    }
    ExitProcess(0);
}

}  // namespace tx
