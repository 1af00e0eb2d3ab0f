/*
 * Runs a table of tray events through tray_action and compares the action and the play number that
 * come back. The decision depends on three inputs: the world's shell row, the event, and a context
 * saying whether there is a home, whether the world runs and which mode is in force. No window or
 * running loop is needed.
 */
#include <gtest/gtest.h>

#include "shell/tray_events.h"
#include "worlds/shell_rows.h"

// What the tray window does with each event: the quick menu and the balloon wait for the
// world to have started, the play keys go through the world's map in the mode in force (a key
// without a play does nothing, not even a beep).
TEST(TrayEvents, Table) {
    using E = tx::TrayEventKind;
    using A = tx::TrayActionKind;
    // A play of 0 means that none is queued.
    struct Case {
        tx::WorldKind world;
        tx::TrayEvent event;
        tx::TrayContext context;
        A action;
        std::uint8_t play;
    };
    // All three use mode 0; rows where the mode decides the outcome spell out their own context.
    const tx::TrayContext running{true, true, 0};
    const tx::TrayContext waiting{true, false, 0};
    const tx::TrayContext no_home{false, false, 0};
    // A hotkey number is not a play number: in Verdel key 7 queues play 8 and key 10 queues play
    // 7. The mode can change the answer as well: Snowleaf's key 8 does nothing in winter but
    // queues play 7 in autumn, while key 4 reaches that same play in winter. StillPlaying is
    // dropped only in the waiting context; with no home it goes through, though the world is not
    // running there either.
    const Case cases[] = {
        {tx::WorldKind::Verdel, {E::LeftClick}, waiting, A::OpenHome, 0},
        {tx::WorldKind::Verdel, {E::RightClick}, waiting, A::ShowMenu, 0},
        {tx::WorldKind::Verdel, {E::OtherClick}, running, A::Nothing, 0},
        {tx::WorldKind::Verdel, {E::Hotkey, 21}, running, A::ShowQuickMenu, 0},
        {tx::WorldKind::Verdel, {E::Hotkey, 21}, waiting, A::Nothing, 0},
        {tx::WorldKind::Verdel, {E::Hotkey, 21}, no_home, A::Nothing, 0},
        {tx::WorldKind::Verdel, {E::Hotkey, 7}, running, A::QueuePlay, 8},
        {tx::WorldKind::Verdel, {E::Hotkey, 10}, waiting, A::QueuePlay, 7},  // taken by the first running frame
        {tx::WorldKind::Verdel, {E::Hotkey, 11}, running, A::Nothing, 0},
        {tx::WorldKind::Verdel, {E::Hotkey, 20}, running, A::Nothing, 0},
        {tx::WorldKind::Verdel, {E::Hotkey, 0}, running, A::Nothing, 0},
        {tx::WorldKind::Snowleaf, {E::Hotkey, 8}, {true, true, snowleaf::WINTER}, A::Nothing, 0},
        {tx::WorldKind::Snowleaf, {E::Hotkey, 8}, {true, true, snowleaf::AUTUMN}, A::QueuePlay, 7},
        {tx::WorldKind::Snowleaf, {E::Hotkey, 4}, {true, true, snowleaf::WINTER}, A::QueuePlay, 7},
        {tx::WorldKind::Dustmere, {E::Hotkey, 9}, {true, true, dustmere::NIGHT}, A::QueuePlay, 10},
        {tx::WorldKind::Dustmere, {E::Hotkey, 9}, {true, true, dustmere::BETWEEN}, A::QueuePlay, 11},
        {tx::WorldKind::Dustmere, {E::Hotkey, 20}, running, A::Nothing, 0},
        {tx::WorldKind::Fernith, {E::Hotkey, 10}, running, A::QueuePlay, 3},
        {tx::WorldKind::Fernith, {E::Hotkey, 11}, running, A::QueuePlay, 12},
        {tx::WorldKind::Fernith, {E::Hotkey, 12}, running, A::QueuePlay, 11},
        {tx::WorldKind::Fernith, {E::Hotkey, 13}, running, A::Nothing, 0},  // Ctrl+Alt+Shift+F3
        {tx::WorldKind::Fernith, {E::Hotkey, 20}, running, A::Nothing, 0},
        {tx::WorldKind::Verdel, {E::FrameTimer}, waiting, A::RunFrame, 0},
        {tx::WorldKind::Verdel, {E::DisplayChange}, running, A::DisplaysChanged, 0},
        {tx::WorldKind::Verdel, {E::SettingChange}, running, A::SettingChanged, 0},
        {tx::WorldKind::Verdel, {E::QuitWorld}, waiting, A::Quit, 0},
        {tx::WorldKind::Verdel, {E::StillPlaying}, running, A::StillPlaying, 0},
        {tx::WorldKind::Verdel, {E::StillPlaying}, waiting, A::Nothing, 0},
        {tx::WorldKind::Verdel, {E::StillPlaying}, no_home, A::StillPlaying, 0},
        {tx::WorldKind::Verdel, {E::IconsLost}, waiting, A::RestoreIcon, 0},
    };
    for (const Case& c : cases) {
        // The row is looked up per case, so one table can cover worlds with different key maps.
        const tx::TrayAction a = tx::tray_action(tx::shell_row(c.world), c.event, c.context);
        const std::string what = std::string(tx::world_row(c.world).id) + " event " +
                                 std::to_string(static_cast<int>(c.event.kind)) + " " + std::to_string(c.event.hotkey);
        // Both halves are compared for each row, so a Nothing that still carried a play number
        // would fail.
        EXPECT_EQ(a.kind, c.action) << what;
        EXPECT_EQ(a.play, c.play) << what;
    }
}
