# The snowleaf world with the real executable, the first world of two seasons: its tray menu
# and help box in autumn and in winter while its home window waits for Start (the season
# from the settings file, Christmas forced on), the settings file rewritten whole in its
# fixed order by a settings command and by "Blow everything off" but not by a play, Quit; and
# after Start, with no display (no DirectComposition here), the winter menu without the
# sleigh. Pictures of the menus (the Play submenu open) and of both help boxes are left in
# <build>/screens for a reviewer to open: under Wine the menus are read from the pictures.

probe="$build/tests/wine/world_probe.exe"
menus="$build/tests/wine/menu_probe.exe"
folder="$work/appdata/Snowleaf"
settings="$folder/settings.txt"
# The menu opened and its Play submenu too (the fifth row: Down passes the two grey lines), a
# picture taken while both are up.
snow_menu() {  # picture name
  "$wine" "$menus" playmenu SnowleafTray 5 2500 >"$work/snow_menu.txt" 2>/dev/null &
  local pid=$!
  sleep 3
  shot "$1"
  wait "$pid"
  probe_report "$work/snow_menu.txt" $? "world_probe playmenu"
}
snow_help() {  # title, picture name
  "$wine" "$probe" post SnowleafTray 0x111 95 0 >/dev/null 2>&1
  "$wine" "$menus" helpbox "$1" 3000 >"$work/snow_help.txt" 2>/dev/null &
  local pid=$!
  sleep 2.5
  shot "$2"
  wait "$pid"
  probe_report "$work/snow_help.txt" $? "world_probe helpbox"
}
snow_settings() {  # season xmas paused
  printf 'speed=natural\npaused=%s\nseason=%s\nxmas=%s\nintensity=1\nevents=1\nautoplay=1\ntime=0\nreact=1\n' "$3" "$1" "$2"
}

rm -rf "$folder" "$work/appdata/Quenra"
mkdir -p "$folder"
printf 'season=1\r\nxmas=1\nunknown=5\n' >"$settings"
if start_world snowleaf "--world snowleaf in autumn" no-home; then
  pid=$world_pid
  run_probe world_probe running SnowleafTray
  snow_menu snowleaf-menu-autumn
  snow_help "How to move the leaves" snowleaf-help-autumn-over-home

  # A play and the help write nothing; "Blow everything off" and a settings command write the
  # whole file in its order, the unknown key gone.
  for id in 106 116 117 95; do "$wine" "$probe" post SnowleafTray 0x111 "$id" 0 >/dev/null 2>&1; done
  "$wine" "$menus" helpbox "How to move the leaves" 0 >/dev/null 2>&1
  sleep 1
  if [ "$(tr -d '\r' <"$settings")" != "$(snow_settings 1 1 0)" ] && grep -q unknown "$settings"; then
    pass "plays 106, 116, 117 and the help leave settings.txt alone"
  else
    fail "settings.txt after plays: $(tr '\n' ' ' <"$settings")"
  fi
  "$wine" "$probe" post SnowleafTray 0x111 12 0 >/dev/null 2>&1
  wait_for "$settings" "$(snow_settings 1 1 0)" 3 && pass "Blow everything off (12) rewrites settings.txt whole, in order" ||
    fail "settings.txt after 12: $(tr '\n' ' ' <"$settings")"
  "$wine" "$probe" post SnowleafTray 0x111 72 0 >/dev/null 2>&1
  wait_for "$settings" "$(snow_settings 2 1 0)" 3 && pass "Winter (72) rewrites it with season=2" ||
    fail "settings.txt after 72: $(tr '\n' ' ' <"$settings")"
  # Before Start the season in force is still the first one: the menu keeps the autumn plays.
  snow_menu snowleaf-menu-autumn-after-winter-chosen
  "$wine" "$probe" post SnowleafTray 0x111 13 0 >/dev/null 2>&1
  world_ends "Quit ends it before Start" 7 "$pid" snowleaf
  run_probe world_probe gone SnowleafTray
fi

if start_world snowleaf "--world snowleaf in winter" no-home; then
  pid=$world_pid
  run_probe world_probe running SnowleafTray
  snow_menu snowleaf-menu-winter
  snow_help "How to build a snowman" snowleaf-help-winter-over-home

  # Started, with no display: the season in force is winter and Christmas off.
  log_mark
  if press_start snowleaf "--world snowleaf in winter"; then
    wait_for_line "overlay of a 1280 x 800 monitor could not be made \(0x80004001\)" 15 &&
      pass "Start makes the world try its displays" || fail "no display tried after Start: $(log_since | tr '\n' '|')"
    sleep 0.5
    snow_menu snowleaf-menu-started-no-display
    snow_help "How to build a snowman" snowleaf-help-winter
  fi
  rm -f "$settings"
  "$wine" "$probe" post SnowleafTray 0x111 13 0 >/dev/null 2>&1
  world_ends "Quit from the menu ends it" 7 "$pid" snowleaf
  [ "$(tr -d '\r' <"$settings" 2>/dev/null)" = "$(snow_settings 2 1 0)" ] && pass "and Quit writes its settings" ||
    fail "settings after Quit: $(tr '\n' ' ' <"$settings" 2>/dev/null)"
  run_probe world_probe gone SnowleafTray
fi
