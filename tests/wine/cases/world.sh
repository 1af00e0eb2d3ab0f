# The verdel world process with the real executable: its start-up (log line, tray window,
# icon, mutex, the 21 hotkeys), its Start without displays (Wine cannot compose the overlays:
# the start's box once, the failure logged once over a minute of tries), the tray menu's
# commands and the settings file, the menu and the quick menu opened and closed, autostart,
# the hand-over to a running copy, and each way it ends: another world's start, --stop-all and
# Quit.

probe="$build/tests/wine/world_probe.exe"
settings="$work/appdata/Verdel/settings.txt"
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
keys=(speed focus paused pet wildlife weather events time react autoplay)
declare -A value
post() { "$wine" "$probe" post VerdelTray "$@" >/dev/null 2>&1; }
# The settings file as the world writes it from `value`, in key order.
settings_text() {
  local k
  for k in "${keys[@]}"; do printf '%s=%s\n' "$k" "${value[$k]}"; done
}
# Posts a menu command and checks that the file then holds the values, whole, and that no
# temporary file is left beside it.
command_writes() {  # id, what
  post 0x111 "$1" 0
  if wait_for "$settings" "$(settings_text)" 3 && [ ! -e "${settings%.txt}.tmp" ]; then
    pass "command $1 ($2) rewrites settings.txt"
  else
    fail "command $1 ($2): $(tr '\n' ' ' <"$settings" 2>/dev/null)"
  fi
}
start_verdel() { start_world verdel "$@"; }  # what, optionally "no-home"
verdel_ends() { world_ends "$1" "$2" "$world_pid" verdel; }  # what, seconds

rm -rf "$work/appdata/Verdel" "$work/appdata/Quenra"
"$wine" reg delete "$run_key" /v Tessellux /f >/dev/null 2>&1
# The world starts from the settings it finds.
mkdir -p "$work/appdata/Verdel"
printf 'pet=2\nweather=1\nspeed=fast\n' >"$settings"
value=([speed]=fast [focus]=1 [paused]=0 [pet]=2 [wildlife]=1 [weather]=1 [events]=1 [time]=0 [react]=1 [autoplay]=1)

no_overlay="overlay of a 1280 x 800 monitor could not be made \(0x80004001\)"
if start_verdel "--world verdel"; then
  # Its Start made no overlay (start_world saw the box and closed it).
  first_at=$log_at
  first_ms=$(date +%s%3N)
  pass "--world verdel starts and logs its line"
  run_probe world_probe running VerdelTray

  # No DirectComposition here: the world waits, trying again less and less often, and the log
  # has each failure once: the overlay's, and the box's words.
  sleep 4.5
  failed=$(log_since | grep -Ec "^${stamp}${no_overlay}\$")
  told=$(log_since | grep -Ec "^${stamp}Verdel could not start: no displays\$")
  [ "$failed" -eq 1 ] && [ "$told" -eq 1 ] && pass "without displays the log says so once, and the box's words once" ||
    fail "without displays: $failed overlay lines and $told of the box in 4.5 s"
  # Beside them only the process's DPI awareness and where its overlays would lie (Wine's
  # desktop has no shell window).
  others=$(log_since | grep -Ev "^${stamp}(world verdel started|${no_overlay}|Verdel could not start: no displays|DPI awareness: per-monitor \(v1\)|the desktop has no shell window: the overlays lie at the bottom of the windows)\$")
  [ -z "$others" ] && pass "and nothing else fails" || fail "other log lines: $(echo "$others" | tr '\n' '|')"

  # The menu's commands, each by its id: the value it sets ("-" none), then what it is.
  while read -r id key val what; do
    [ "$key" = - ] || value[$key]=$val
    command_writes "$id" "$what"
  done <<'COMMANDS'
10 focus 0 focus garden, on the settings loaded from the file
52 weather 2 always clear
50 weather 0 automatic weather
14 wildlife 0 bugs and birds
15 events 0 surprise events
16 react 0 react to my PC
17 autoplay 0 auto-play
22 speed demo demo speed
20 speed natural natural speed
30 pet 0 no companion
33 pet 3 dog and cat
62 time 2 always night
64 time 4 always dusk
61 time 1 follow my clock
11 paused 1 pause
11 paused 0 pause again
20 - - the speed it has
COMMANDS
  # A play, the home window, the matching wallpaper and unknown ids leave the file alone;
  # Mow writes it although nothing changed.
  rm -f "$settings"
  for id in 110 101 900 903 0 999; do post 0x111 "$id" 0; done
  sleep 1
  [ ! -e "$settings" ] && pass "plays, the home window, the wallpaper switch and unknown ids write nothing" ||
    fail "settings.txt written by a command that writes nothing"
  command_writes 12 "mow, values unchanged"

  # The menu opens on a right click and closes again (that the frames go on while it is open
  # shows where a frame's work reaches the log: the session case).
  run_probe world_probe menu VerdelTray
  run_probe world_probe quick VerdelTray
  value[paused]=1; command_writes 11 "pause, after the menus"
  value[paused]=0; command_writes 11 "pause again"

  # Start with my computer: on, read back by reg.exe, off.
  data="\"$(winpath "$exe")\" --world verdel --login"
  reg_value() { "$wine" reg query "$run_key" /v Tessellux 2>/dev/null | tr -d '\r' | sed -n 's/^ *Tessellux *REG_SZ *//p'; }
  post 0x111 901 0
  for ((i = 0; i < 50; i++)); do [ -n "$(reg_value)" ] && break; sleep 0.1; done
  got=$(reg_value)
  [ "$got" = "$data" ] && pass "autostart writes the Run value: $got" || fail "autostart value: '$got', not '$data'"
  post 0x111 901 0
  for ((i = 0; i < 50; i++)); do [ -z "$(reg_value)" ] && break; sleep 0.1; done
  [ -z "$(reg_value)" ] && pass "and switched off it deletes it" || fail "autostart value left: $(reg_value)"

  # A second start hands over to the running copy and ends; the first runs on.
  log_mark
  started_at=$(date +%s%3N)
  run_exe "$exe" --world verdel
  status=$?
  took=$(( $(date +%s%3N) - started_at ))
  if ran "a second --world verdel" "$status" 0 verdel; then
    [ "$took" -lt 5000 ] && pass "a second --world verdel hands over and ends ($took ms)" ||
      fail "the second copy took $took ms"
  fi
  kill -0 "$world_pid" 2>/dev/null && "$wine" "$probe" running VerdelTray >/dev/null 2>&1 &&
    pass "and the first keeps running" || fail "the first copy is gone after the hand-over"

  # A minute on, with the tries, the commands, the menus and the hand-over between: no second
  # box, and still each failure once.
  left=$(( 61000 - ($(date +%s%3N) - first_ms) ))
  [ "$left" -gt 0 ] && sleep "$(awk -v ms="$left" 'BEGIN { printf "%.1f", ms / 1000 }')"
  run_probe world_probe nobox VerdelTray Verdel
  failed=$(tail -n +"$((first_at + 1))" "$log" | grep -Ec "^${stamp}${no_overlay}\$")
  told=$(tail -n +"$((first_at + 1))" "$log" | grep -Ec "^${stamp}Verdel could not start: no displays\$")
  [ "$failed" -eq 1 ] && [ "$told" -eq 1 ] && pass "over a minute without displays the log has each failure once" ||
    fail "over a minute: $failed overlay lines and $told of the box"

  # Another world's start asks this one to quit (a stand-in of its tray class, claiming as
  # that world's start does).
  log_mark
  "$wine" "$probe" claim CindralTray >/dev/null 2>&1
  verdel_ends "another world's start makes verdel quit" 8
  run_probe world_probe gone VerdelTray
fi

if start_verdel "--world verdel again"; then
  "$wine" "$probe" running VerdelTray >/dev/null 2>&1
  started_at=$(date +%s%3N)
  if launch "$exe" --stop-all; then
    stop_pid=$launched_pid
    # Within its own exit watchdog's time.
    verdel_ends "--stop-all ends it within 6 s" 6
    finish 12 "$stop_pid"; status=$?
    took=$(( $(date +%s%3N) - started_at ))
    [ "$status" -eq 0 ] && [ "$took" -lt 9000 ] && pass "--stop-all returns with status 0 ($took ms)" ||
      fail "--stop-all: status $status after $took ms"
  else
    fail "Wine could not start --stop-all (no run of the program to judge)"
  fi
  [ "$(settings_text)" = "$(cat "$settings" 2>/dev/null)" ] && pass "the settings are as they were" ||
    fail "settings after --stop-all: $(tr '\n' ' ' <"$settings")"
fi

if start_verdel "--world verdel once more"; then
  "$wine" "$probe" running VerdelTray >/dev/null 2>&1
  rm -f "$settings"
  post 0x111 13 0
  verdel_ends "Quit from the menu ends it" 7
  [ "$(settings_text)" = "$(cat "$settings" 2>/dev/null)" ] && pass "and Quit writes the settings, unchanged" ||
    fail "settings after Quit: $(tr '\n' ' ' <"$settings" 2>/dev/null)"
  run_probe world_probe gone VerdelTray
  # No display was ever made here, so no garden either; none is half written.
  [ -z "$(find "$work/appdata/Verdel" -name '*.tmp')" ] && pass "no temporary file is left" ||
    fail "left: $(find "$work/appdata/Verdel" -name '*.tmp')"
fi

# A start without the home window (its marker says start) needs its displays at once; with
# none to make here, the start fails with the error box and a status that is not 0.
mkdir -p "$work/appdata/Quenra"
printf 'launch 0\n' >"$work/appdata/Quenra/Verdel.home"
if start_verdel "--world verdel with the marker that says start" no-home; then
  run_probe world_probe errorbox VerdelTray Verdel "Verdel could not start:|no displays"
  finish 10 "$world_pid"; status=$?
  [ "$status" -ne 0 ] && [ "$status" -ne 124 ] && pass "a failed start exits with status $status" ||
    fail "a failed start exits with status $status"
  log_since | grep -Eq "^${stamp}Verdel could not start: no displays\$" && pass "and logs why" ||
    fail "no line of the failure: $(log_since | grep -v overlay | tr '\n' '|')"
  "$wine" "$probe" gone VerdelTray >/dev/null 2>&1 && pass "and leaves nothing behind" || fail "the failed start left something"
fi
rm -f "$work/appdata/Quenra/Verdel.home"
