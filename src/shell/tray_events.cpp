/*
 * Maps an event, with the context it arrived in, to the action the shell should take. It is a pure
 * decision: nothing is changed or remembered here, and TrayShell::on_event carries the action out
 * or passes it on.
 */
#include "shell/tray_events.h"

#include "shell/hotkeys.h"

namespace tx {

TrayAction tray_action(const ShellRow& row, const TrayEvent& event, const TrayContext& context) {
    switch (event.kind) {
        case TrayEventKind::LeftClick: return {TrayActionKind::OpenHome};
        case TrayEventKind::RightClick: return {TrayActionKind::ShowMenu};
        case TrayEventKind::OtherClick: return {};
        case TrayEventKind::Hotkey:
            // The quick menu only once the world runs: before Start it would offer plays
            // that have no world to go to.
            if (event.hotkey == HOTKEY_QUICK_MENU)
                return context.home_exists && context.started ? TrayAction{TrayActionKind::ShowQuickMenu} : TrayAction{};
            // The mode takes part in the lookup, so one hotkey can stand for different plays in
            // different modes; without a match nothing is queued.
            if (const auto play = play_for_hotkey(hotkey_table(row), context.mode, event.hotkey))
                return {TrayActionKind::QueuePlay, *play};
            return {};
        case TrayEventKind::FrameTimer: return {TrayActionKind::RunFrame};
        case TrayEventKind::DisplayChange: return {TrayActionKind::DisplaysChanged};
        case TrayEventKind::SettingChange: return {TrayActionKind::SettingChanged};
        case TrayEventKind::QuitWorld:
        case TrayEventKind::Close: return {TrayActionKind::Quit};
        // The session may still go on after this question, so nothing is stopped until EndSession
        // arrives.
        case TrayEventKind::QueryEndSession: return {};
        case TrayEventKind::EndSession: return {TrayActionKind::EndSession};
        // The 0 only fills the play field, which comes before `on` in the aggregate.
        case TrayEventKind::Locked: return {TrayActionKind::Locked, 0, event.on};
        case TrayEventKind::ScreenOff: return {TrayActionKind::ScreenOff, 0, event.on};
        case TrayEventKind::Disconnected: return {TrayActionKind::Disconnected, 0, event.on};
        case TrayEventKind::StillPlaying:
            // Silent only while a home window exists and the world has not started; with no home
            // window the balloon shows whatever `started` says.
            return context.home_exists && !context.started ? TrayAction{} : TrayAction{TrayActionKind::StillPlaying};
        case TrayEventKind::IconsLost: return {TrayActionKind::RestoreIcon};
    }
    return {};
}

}  // namespace tx
