# The dustmere world with the real executable, through the generic shell: it starts from the
# settings it finds (a stored 7 horses kept), its home window opens with the town's
# introduction and play tiles, Start starts it, the tray menu and the quick Play menu open,
# the help box shows the town's text and closes, the menu's commands write settings.txt (Blow
# the sand off too) while a play and the help box do not, and Quit ends it with its settings
# written. Pictures of the home pages, the menus by day and at night and the help box are left
# in <build>/screens for a reviewer to open. Wine makes no display (no DirectComposition), so
# the part of the day is the shell's "no display" value, day, whatever the hour: the night's
# Play list is the native tests' to check.

probe="$build/tests/wine/world_probe.exe"
home_probe="$build/tests/wine/home_probe.exe"
folder="$work/appdata/Dustmere"
settings="$folder/settings.txt"
post() { "$wine" "$probe" post "$@" >/dev/null 2>&1; }
hp() { "$wine" "$home_probe" "$@" >"$work/home_probe.txt" 2>/dev/null; probe_report "$work/home_probe.txt" $? "home_probe $1"; }
# Waits up to 3 s for settings.txt to be the text.
settings_become() {  # text
  local i
  for ((i = 0; i < 30; i++)); do [ "$(cat "$settings" 2>/dev/null)" = "$1" ] && return 0; sleep 0.1; done
  return 1
}
# The tray menu and the quick Play menu, each kept open for a picture and closed again.
menus_shot() {  # when
  local mode menu_pid
  for mode in menu quick; do
    "$wine" "$probe" "$mode" DustmereTray 2500 >"$work/menu_probe.txt" 2>/dev/null &
    menu_pid=$!
    sleep 1.5
    [ "$mode" = menu ] && shot "dustmere-menu-$1" || shot "dustmere-play-menu-$1"
    wait "$menu_pid"; probe_report "$work/menu_probe.txt" $? "world_probe $mode ($1)"
  done
}
town_settings() {  # horses, time
  printf 'speed=natural\npaused=0\nhorses=%s\nwind=2\nautoplay=1\ntime=%s\nreact=1' "$1" "$2"
}

rm -rf "$folder" "$work/appdata/Quenra"
mkdir -p "$folder"
printf 'horses=7\r\ntime=1\r\nwind=+2\n' >"$settings"
log_mark
if ! launch "$exe" --world dustmere; then
  fail "Wine could not start --world dustmere (no run of the program to judge)"
elif ! wait_for_line "world dustmere started" 20; then
  fail "--world dustmere logged no start: $(log_since | tr '\n' '|')"
else
  pid=$launched_pid
  pass "--world dustmere starts and logs its line"
  # The first start opens the home window (no marker yet): its Settings page, then Plays.
  hp shown
  sleep 1.6
  shot dustmere-home-settings
  hp click 72 284
  sleep 0.4
  shot dustmere-home-plays
  hp click 437 704  # Start
  hp hidden
  wait_for_line "overlay of a 1280 x 800 monitor could not be made \(0x80004001\)" 6 &&
    pass "after Start the town begins (it tries to make its displays)" || fail "no display after Start"
  failure_box_closes dustmere
  run_probe world_probe running DustmereTray

  # The tray menu and the Play list, kept open for their pictures.
  menus_shot day

  # The help box (18): shown over the desktop, closed again; it writes nothing.
  rm -f "$settings"
  post DustmereTray 0x111 18 0
  sleep 1.5
  shot dustmere-help-box
  if "$wine" "$probe" post TesselluxHelp 0x10 0 0 >/dev/null 2>&1; then
    pass "the help box opens (TesselluxHelp) and closes"
  else
    fail "no help box after command 18"
  fi
  # A play and the help box write nothing; Blow the sand off writes the unchanged settings.
  post DustmereTray 0x111 105 0
  sleep 1
  [ ! -e "$settings" ] && pass "the help box and a play write nothing" || fail "settings.txt written by 18 or 105"
  post DustmereTray 0x111 12 0
  settings_become "$(town_settings 7 1)" && pass "Blow the sand off writes settings.txt, the stored 7 horses kept" ||
    fail "after 12: $(tr '\n' ' ' <"$settings" 2>/dev/null)"

  # Night (62): written, and the menus again.
  post DustmereTray 0x111 62 0
  settings_become "$(town_settings 7 2)" && pass "Night (62) writes time=2" ||
    fail "after 62: $(tr '\n' ' ' <"$settings" 2>/dev/null)"
  sleep 0.5
  menus_shot night

  post DustmereTray 0x111 208 0
  settings_become "$(town_settings 8 2)" && pass "8 horses (208) writes horses=8" ||
    fail "after 208: $(tr '\n' ' ' <"$settings" 2>/dev/null)"
  rm -f "$settings"
  post DustmereTray 0x111 13 0
  world_ends "Quit Dustmere ends it" 7 "$pid" dustmere
  settings_become "$(town_settings 8 2)" && pass "and Quit writes its settings" ||
    fail "settings after Quit: $(tr '\n' ' ' <"$settings" 2>/dev/null)"
  run_probe world_probe gone DustmereTray
fi
