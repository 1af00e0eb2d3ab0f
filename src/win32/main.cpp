// The first code of every process: the launcher, each world and the stop-all request.
#include <windows.h>

#include "win32/process_main.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { tx::run_process(tx::Presenter::Composition); }
