# What a day on a desktop brings to a running world, with the Wine desktop build (whose
# overlays Wine draws): its graphics device lost (the test build's stand-in for a driver reset:
# the device counts as removed and the picture goes), its mouse hook removed by the system
# without a word (the stand-in: the hook thread drops it), the session's end at a logoff (the
# process ended the moment its message returns, as Windows may), and a close asked of its
# windows (taskkill without /F, a tool that closes programs), and the session's end arriving
# while the world quits. Each end must leave the world's garden written, the user's wallpaper
# given back and the world's mutex gone.
# Pictures in <build>/screens/session-*.png.

ses_exe="$build/tests/wine/tessellux_wine_desktop.exe"
ses_probe="$build/tests/wine/world_probe.exe"
ses_pixels="$(dirname "$0")/desk_pixels.py"
ses_verdel="$work/appdata/Verdel"
ses_remembered="$work/appdata/Tessellux/wallpaper-original.txt"
ses_desk_key='HKCU\Control Panel\Desktop'
ses_wallpaper() { "$wine" reg query "$ses_desk_key" /v Wallpaper 2>/dev/null | tr -d '\r' | sed -n 's/^ *Wallpaper *REG_SZ *//p'; }
# The world's pixels on the screen now (the desktop is black; nothing else shows).
ses_pixels() {  # picture name
  shot "session-$1" >/dev/null
  pngtopnm "$screens/session-$1.png" 2>/dev/null | python3 "$ses_pixels" check | awk '$1 == "sky" || $1 == "ground" {n += $2} END {print n + 0}'
}
# Moves the mouse for about the given seconds, a step every 100 ms, as a hand on it would.
ses_wiggle() {  # seconds
  local i
  for ((i = 0; i < $1 * 10; i++)); do
    xdotool mousemove $((400 + (i % 20) * 20)) $((300 + (i % 7) * 15))
    sleep 0.1
  done
}
ses_restarts() { log_since | grep -Ec "^${stamp}the mouse hook got none of the mouse's input for 2 s .*made anew, [0-9]+ times?\$"; }
# A world that remembers the user's wallpaper (a lake) while the desktop shows its own picture,
# as after a matching wallpaper was set: every orderly end gives the lake back.
mkdir -p "$work/user"
printf 'BM\x3a\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00\x01\x00\x18\x00\x00\x00\x00\x00\x04\x00\x00\x00\x13\x0b\x00\x00\x13\x0b\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x80\x40\x20\x00' >"$work/user/lake.bmp"
ses_lake=$(winpath "$work/user/lake.bmp")
ses_prepare() {
  rm -rf "$ses_verdel" "$work/appdata/Quenra"
  mkdir -p "$ses_verdel" "$work/appdata/Tessellux"
  printf 'autoplay=0\n' >"$ses_verdel/settings.txt"
  printf '%s\r\n' "$ses_lake" >"$ses_remembered"
  "$wine" reg add "$ses_desk_key" /v Wallpaper /t REG_SZ /d "$(winpath "$ses_verdel")\\wallpaper-a.bmp" /f >/dev/null 2>&1
}
# After an end: the garden of the one display written whole, the lake back, nothing left (the
# remembered file may stay where the process was ended while the wallpaper was given back: the
# next start finds it stale and drops it).
ses_left_clean() {  # what [cut short]
  local gardens
  gardens=$(find "$ses_verdel" -maxdepth 1 -name 'garden-*.bin' -size +0 | wc -l)
  [ "$gardens" -eq 1 ] && pass "$1: the garden is written" || fail "$1: $gardens gardens: $(ls "$ses_verdel" | tr '\n' ' ')"
  [ "$(ses_wallpaper)" = "$ses_lake" ] && { [ -n "${2:-}" ] || [ ! -e "$ses_remembered" ]; } &&
    pass "$1: the user's wallpaper is given back" ||
    fail "$1: the wallpaper is '$(ses_wallpaper)', remembered: $(cat "$ses_remembered" 2>/dev/null)"
  [ -z "$(find "$ses_verdel" -name '*.tmp')" ] && pass "$1: no temporary file is left" ||
    fail "$1: left $(find "$ses_verdel" -name '*.tmp')"
  run_probe world_probe gone VerdelTray
}

for _ in $(seq 20); do pgrep -f tessellux_wine_desktop.exe >/dev/null || break; sleep 0.5; done
ses_prepare
world_exe=$ses_exe
if start_world verdel "session: verdel"; then
  world_exe=
  ses_pid=$world_pid
  # Its home window goes with the Start toast; then the world makes its overlay.
  wait_for_line "the desktop has no shell window: .*" 10 || fail "session: the world made no overlay"
  shown=0
  for _ in 1 2 3 4 5 6; do
    sleep 1
    shown=$(ses_pixels shown)
    [ "$shown" -gt 200 ] && break
  done
  [ "$shown" -gt 200 ] || fail "session: the world never showed ($shown pixels)"

  # The device lost: drawn again within a second, on a device and surfaces made anew.
  log_mark
  run_probe world_probe lose-device VerdelTray
  sleep 1
  again=$(ses_pixels device-lost)
  losses=$(log_since | grep -Ec "^${stamp}the graphics device was lost .*made anew\$")
  [ "$again" -gt 200 ] && pass "a lost device: the world is drawn again within a second ($again pixels)" ||
    fail "a lost device: $again pixels a second later (before: $shown); log: $(log_since | tr '\n' '|')"
  [ "$losses" -eq 1 ] && pass "and the log says so once" || fail "the loss logged $losses times"

  # The frames go on while the tray menu is open: a device lost meanwhile is made anew then.
  "$wine" "$ses_probe" menu VerdelTray 3500 >"$work/session_menu.txt" 2>/dev/null &
  ses_menu=$!
  sleep 1.2
  log_mark
  run_probe world_probe lose-device VerdelTray
  wait_for_line "the graphics device was lost .*made anew" 2 && kill -0 "$ses_menu" 2>/dev/null &&
    pass "the world's frames go on while its menu is open: a device lost meanwhile is made anew" ||
    fail "no frame while the menu was open: $(log_since | tr '\n' '|')"
  wait "$ses_menu"; probe_report "$work/session_menu.txt" $? "world_probe menu"

  # The hook removed by the system: back once the mouse has moved unseen for about 2 s, and
  # not made anew while it sees the mouse. The mouse moves over a window of Wine's (over the
  # bare root Wine hears of no move at all).
  ses_clicks="$work/session_clicks.txt"
  : >"$ses_clicks"
  "$wine" "$build/tests/wine/windows_probe.exe" "$(winpath "$ses_clicks")" 300 150 600 400 >/dev/null 2>&1 &
  ses_windows=$!
  for _ in $(seq 100); do grep -q '^ready' "$ses_clicks" && break; sleep 0.1; done
  grep -q '^ready' "$ses_clicks" || fail "session: the window to move the mouse over did not show"
  log_mark
  ses_wiggle 3
  [ "$(ses_restarts)" -eq 0 ] && pass "a hook that sees the mouse is left alone" || fail "the hook was made anew while it saw the mouse"
  run_probe world_probe drop-hook VerdelTray
  ses_wiggle 4
  [ "$(ses_restarts)" -eq 1 ] && pass "a hook the system removed is made anew after 2 s of the mouse unseen" ||
    fail "after the hook was removed: $(ses_restarts) restarts logged: $(log_since | tr '\n' '|')"
  ses_wiggle 3
  [ "$(ses_restarts)" -eq 1 ] && pass "and the new hook sees the mouse" || fail "the new hook was made anew again"
  "$wine" "$ses_probe" post TesselluxWindow1 0x10 0 0 >/dev/null 2>&1
  finish 5 "$ses_windows"

  # A close asked of an overlay leaves it; the session's end saves everything before its
  # message returns, and then the process is ended.
  "$wine" "$ses_probe" post VerdelOverlay 0x10 0 0 >/dev/null 2>&1
  sleep 0.5
  run_probe world_probe exists VerdelOverlay
  log_mark
  run_probe world_probe endsession VerdelTray
  finish 10 "$ses_pid"
  ses_left_clean "the session's end"
fi
world_exe=

ses_prepare
world_exe=$ses_exe
if start_world verdel "session: verdel to be closed"; then
  world_exe=
  ses_pid=$world_pid
  "$wine" "$ses_probe" running VerdelTray >/dev/null 2>&1
  sleep 2
  "$wine" "$ses_probe" post VerdelTray 0x10 0 0 >/dev/null 2>&1
  world_ends "a close asked of the tray window ends the world" 10 "$ses_pid" verdel
  ses_left_clean "a close"
fi
world_exe=

# The session's end while the world quits (asked to by another world's start, the launcher's
# Stop or the menu): it comes while the exit frame gives the wallpaper back and the desktop is
# slow to answer, and the process is ended the moment its message returns. The garden must be
# written by then.
ses_prepare
world_exe=$ses_exe
if start_world verdel "session: verdel quitting at the session's end"; then
  world_exe=
  ses_pid=$world_pid
  "$wine" "$ses_probe" running VerdelTray >/dev/null 2>&1
  # Its first picture set, so that the next change of the wallpaper is the quit's.
  for _ in $(seq 100); do [ -s "$ses_verdel/wallpaper-a.bmp" ] && break; sleep 0.2; done
  sleep 1
  log_mark
  run_probe world_probe quit-endsession VerdelTray
  finish 10 "$ses_pid"
  log_since | grep -Eq "^${stamp}the session ended while a frame or the world's quit was under way: every world's file was written as the worlds stood\$" &&
    pass "the session's end came while the quit was under way" ||
    fail "the session's end did not find the quit under way: $(log_since | tr '\n' '|')"
  ses_left_clean "the session's end during a quit" cut-short
fi
world_exe=
rm -rf "$ses_verdel" "$work/user"
"$wine" reg delete "$ses_desk_key" /v Wallpaper /f >/dev/null 2>&1
