# The home window of the verdel world and the help box: the window opens at the first start
# (no marker), on the Settings page, after its first toast; its clicks drive the same commands
# as the tray menu (a switch and a choice rewrite settings.txt and the menu's check mark);
# Start starts the world when its toast ends; Done with the switch off writes the marker;
# closing it before Start ends the process. Pictures of both pages at 100 % and 150 % and of
# the help box are left in <build>/screens for a reviewer to open.

home_probe="$build/tests/wine/home_probe.exe"
settings="$work/appdata/Verdel/settings.txt"
marker="$work/appdata/Quenra/Verdel.home"
hp() { "$wine" "$home_probe" "$@" >"$work/home_probe.txt" 2>/dev/null; probe_report "$work/home_probe.txt" $? "home_probe $1"; }
home_pid=
start_home() {  # what, arguments
  local what=$1; shift
  log_mark
  if ! launch "$exe" --world verdel "$@"; then
    fail "Wine could not start $what (no run of the program to judge)"
    return 1
  fi
  home_pid=$launched_pid
  wait_for_line "world verdel started" 20 && return 0
  fail "$what logged no start: $(log_since | tr '\n' '|')"
  return 1
}
home_ends() { world_ends "$1" "$2" "$home_pid" verdel; }  # what, seconds
# The colour of the screen at a point of the home window given in DIPs, "r g b", by the
# origin and scale that `hp shown` printed last.
origin_x=0 origin_y=0 scale=1
read_origin() {
  local line
  line=$(grep -o 'scale [0-9.]*, origin [0-9-]* [0-9-]*' "$work/home_probe.txt" | tail -1)
  scale=$(echo "$line" | awk '{print $2}' | tr -d ,)
  origin_x=$(echo "$line" | awk '{print $4}')
  origin_y=$(echo "$line" | awk '{print $5}')
}
colour_at() {  # x y (DIPs)
  local x y
  x=$(awk -v o="$origin_x" -v s="$scale" -v v="$1" 'BEGIN { printf "%d", o + v * s + 0.5 }')
  y=$(awk -v o="$origin_y" -v s="$scale" -v v="$2" 'BEGIN { printf "%d", o + v * s + 0.5 }')
  xwd -root -silent -display "$DISPLAY" 2>/dev/null | xwdtopnm 2>/dev/null |
    pamcut -left "$x" -top "$y" -width 1 -height 1 2>/dev/null | pamdepth 255 2>/dev/null | pamtopnm -plain 2>/dev/null | tail -n +4 | tr -s ' \n' ' ' | sed 's/ $//'
}
# Whether the switch of a settings row (its top in DIPs at scroll 0) shows on: its track's
# left part is the accent there, and the knob's light grey when off.
switch_shows() {  # row top, on|off
  local want got i
  [ "$2" = on ] && want="102 217 89" || want="230 230 232"
  for ((i = 0; i < 20; i++)); do
    got=$(colour_at 446 $(($1 + 22)))
    [ "$got" = "$want" ] && return 0
    sleep 0.1
  done
  echo "       the switch shows $got, not $want"
  return 1
}
key_is() {  # key value
  grep -qx "$1=$2" "$settings" 2>/dev/null
}

rm -rf "$work/appdata/Verdel" "$work/appdata/Quenra"
if start_home "--world verdel --home"; then
  hp shown
  read_origin
  sleep 0.3
  shot home-toast-100
  sleep 1.3
  shot home-settings-100
  # No display is made while the world waits for Start.
  sleep 2
  log_since | grep -q "overlay of" && fail "the world made displays before Start" ||
    pass "the world waits for Start: no display is made"

  # "Surprise events", the second switch, 22 DIPs below its row's top.
  hp click 100 380
  wait_for_line_file() { local i; for ((i = 0; i < 30; i++)); do key_is "$1" "$2" && return 0; sleep 0.1; done; return 1; }
  wait_for_line_file events 0 && pass "a switch in the window rewrites settings.txt (events=0)" ||
    fail "the switch: $(tr '\n' ' ' <"$settings" 2>/dev/null)"
  switch_shows 358 off && pass "and the page, rebuilt from the tray menu, shows its check mark gone" ||
    fail "the switch after the click"
  hp click 100 380
  wait_for_line_file events 1 && pass "and again (events=1)" || fail "the switch again: $(tr '\n' ' ' <"$settings" 2>/dev/null)"
  switch_shows 358 on && pass "and shows it set again" || fail "the switch after the second click"

  # The Weather row is below the panel's edge: the wheel brings it up, then its third entry.
  hp wheel -720
  sleep 0.3
  shot home-settings-scrolled-100
  hp choose 380 456 3
  wait_for_line_file weather 2 && pass "a choice's popup sets the value (weather=2, always clear)" ||
    fail "the choice: $(tr '\n' ' ' <"$settings" 2>/dev/null)"

  hp click 72 284  # the Plays tab
  sleep 0.4
  shot home-plays-100

  # Start: the starting toast, then the window hides and the world makes its displays.
  hp click 437 704
  sleep 0.5
  shot home-starting-100
  hp hidden
  wait_for_line "overlay of a 1280 x 800 monitor could not be made \(0x80004001\)" 5 &&
    pass "after Start the world begins (it tries to make its displays)" || fail "no display after Start"
  # None can be made here: the start's box, once, while the world waits with its icon.
  "$wine" "$build/tests/wine/world_probe.exe" failurebox VerdelTray Verdel "Verdel could not start:|no displays" \
    "Verdel: no displays" 2500 >"$work/failure_box.txt" 2>/dev/null &
  box_pid=$!
  sleep 1.5
  shot home-start-without-displays
  wait "$box_pid"; probe_report "$work/failure_box.txt" $? "world_probe failurebox"

  # The tray icon's click shows it again, on the Plays page, reading Done; the switch off and
  # Done write the marker and hide it.
  "$wine" "$build/tests/wine/world_probe.exe" post VerdelTray 0x8001 0 0x202 >/dev/null 2>&1
  hp shown
  read_origin
  sleep 0.3
  shot home-done-100
  # The first toast is the process's only one, and a started world's window opens on Plays.
  [ "$(colour_at 40 284)" = "102 217 89" ] && pass "shown again it opens on the Plays page, without a toast" ||
    fail "shown again: $(colour_at 40 284) at the Plays tab"
  hp click 40 704
  wait_for "$marker" "launch 0" 3 && pass "the show-at-launch switch writes the marker: launch 0" ||
    fail "marker: $(cat "$marker" 2>/dev/null)"
  hp click 437 704
  hp hidden
  "$wine" "$build/tests/wine/world_probe.exe" post VerdelTray 0x111 13 0 >/dev/null 2>&1
  home_ends "Quit ends the started world" 8
fi
rm -f "$marker"

# Closing the window before Start ends the process.
if start_home "--world verdel, closed before Start"; then
  hp shown
  "$wine" "$build/tests/wine/world_probe.exe" post QuenraHome 0x10 0 0 >/dev/null 2>&1
  home_ends "closing the home window before Start ends the world process" 8
fi

# The help box of a probe, centred on the work area, closed by its button and by Escape.
"$wine" "$home_probe" help button "How to build a snowman" \
  "Scoop snow from a window top with the mouse and drop it on the ground. Three scoops make a snowman." \
  >"$work/help_probe.txt" 2>/dev/null &
help_pid=$!
sleep 1.2
shot help-box-100
wait "$help_pid"; probe_report "$work/help_probe.txt" $? "home_probe help button"
hp help escape "Meet the ninjas" "Ninjas run along the window tops and leap between them."
hp help home "Meet the ninjas" "Ninjas run along the window tops and leap between them."

# 150 %: a display tall enough for the window at that scale, and the system's DPI at 144.
if command -v Xvfb >/dev/null; then
  "$wineserver" -k >/dev/null 2>&1; "$wineserver" -w 2>/dev/null
  big=$((display + 1))
  while [ -e "/tmp/.X11-unix/X$big" ] || [ -e "/tmp/.X$big-lock" ]; do big=$((big + 1)); done
  Xvfb ":$big" -screen 0 2048x1536x24 -nolisten tcp >/dev/null 2>&1 &
  big_pid=$!
  small_display=$DISPLAY
  export DISPLAY=":$big"
  sleep 1
  "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
  "$wineserver" -k >/dev/null 2>&1; "$wineserver" -w 2>/dev/null
  if start_home "--world verdel --home at 144 DPI"; then
    hp shown
    grep -q "scale 1.50" "$work/home_probe.txt" && pass "at 144 DPI the window is drawn at 150 %" ||
      fail "scale at 144 DPI: $(grep info "$work/home_probe.txt" | tr -d '\r')"
    sleep 1.4
    shot home-settings-150
    hp click 100 380
    wait_for_line_file events 0 && pass "at 150 % the same click flips the same switch" || fail "the switch at 150 %"
    hp click 72 284
    sleep 0.4
    shot home-plays-150
    "$wine" "$build/tests/wine/world_probe.exe" post QuenraHome 0x10 0 0 >/dev/null 2>&1
    home_ends "and closing it ends the process" 8
  fi
  "$wine" "$home_probe" help button "How to play" \
    "Click a rider to make him jump. Drag the train along the taskbar." >"$work/help_probe.txt" 2>/dev/null &
  help_pid=$!
  sleep 1.2
  shot help-box-150
  wait "$help_pid"; probe_report "$work/help_probe.txt" $? "home_probe help at 150 %"
  "$wine" reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
  "$wineserver" -k >/dev/null 2>&1; "$wineserver" -w 2>/dev/null
  kill "$big_pid" 2>/dev/null; wait "$big_pid" 2>/dev/null
  export DISPLAY=$small_display
fi
