// tessellux.exe as the Wine desktop tests run it: every process the same, the worlds' overlays
// and lift windows shown through colour-key layered windows, which Wine draws on its desktop,
// and each world's tray window telling the test where a press would take something.
#include <windows.h>

#include "win32/process_main.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { tx::run_process(tx::Presenter::ColourKey, tx::Probes::PressTargets); }
