# What tessellux.exe imports: the shell's platform calls are linked into the program itself,
# not only into the probes.

imports=$(x86_64-w64-mingw32-objdump -p "$exe" 2>/dev/null)
missing=""
for call in SetWindowsHookExW RegisterHotKey UnregisterHotKey EnumWindows FindWindowExW DwmGetWindowAttribute \
    GetSystemPowerStatus GetSystemTimes GetLastInputInfo D3D11CreateDevice DCompositionCreateDevice D3DCompile \
    SetParent SetProcessDpiAwarenessContext GetDpiForMonitor EnumDisplayMonitors GetMonitorInfoW \
    Shell_NotifyIconW TrackPopupMenu CreatePopupMenu CreateMutexW CreateProcessW TerminateProcess \
    MsgWaitForMultipleObjectsEx RegGetValueW RegSetKeyValueW WTSRegisterSessionNotification \
    RegisterPowerSettingNotification AllowSetForegroundWindow SendMessageTimeoutW; do
  grep -Eq "^[[:space:]]+[0-9a-f]+[[:space:]]+[0-9]+[[:space:]]+$call\$" <<<"$imports" || missing="$missing $call"
done
[ -z "$missing" ] && pass "tessellux.exe imports the shell's platform calls" || fail "not imported:$missing"
