# The launcher: tessellux.exe without switches shows its window; Open on the verdel card
# (a real click) starts "--world verdel --home", whose tray window shows and the card says
# it runs; Stop asks it to quit and it ends by itself; a world stopped outside the launcher
# leaves nothing the launcher would end later; a hung world is ended by the handle noted for
# it. Pictures of the screen are left in the build folder.

lprobe_exe="$build/tests/wine/launcher_probe.exe"
tray_probe="$build/tests/wine/tray_probe.exe"
lprobe() { "$wine" "$lprobe_exe" "$@" 2>/dev/null | tr -d '\r'; }
# A real click at the centre of a launcher control (by id).
click() {
  local xy
  xy=$(lprobe where "$1")
  [ -n "$xy" ] || return 1
  # shellcheck disable=SC2086
  xdotool mousemove $xy click 1
}
launcher_shot() {  # file name in the build folder, what it shows
  rm -f "$build/$1"
  if lprobe screenshot "$(winpath "$build/$1")" >/dev/null && [ -s "$build/$1" ]; then
    pass "screenshot of $2: $build/$1"
  else
    fail "no screenshot of $2"
  fi
}
card_is() { run_probe launcher_probe card "$1" "$2"; }

rm -rf "$work/appdata/Verdel" "$work/appdata/Quenra"
log_mark
if launch "$exe"; then
  launcher_pid=$launched_pid
  run_probe launcher_probe open
  wait_for_line "launcher 1\.0\.2 started" 10 && pass "the launcher logs its start" ||
    fail "no start line: $(log_since | tr '\n' '|')"
  card_is 0 idle
  sleep 1
  launcher_shot launcher.png "the launcher"

  # Open on the verdel card starts the world as a child with --home.
  log_mark
  click 200 || fail "no Open button of verdel"
  wait_for_line "start verdel: ok" 10 && pass "Open on the verdel card starts it" ||
    fail "no start: $(log_since | tr '\n' '|')"
  wait_for_line "world verdel started" 20 || fail "the child logged no start"
  line=$(lprobe cmdline VerdelTray)
  case "$line" in
    *'tessellux.exe" --world verdel --home') pass "its command line: $line" ;;
    *) fail "the world's command line: '$line'" ;;
  esac
  card_is 0 running
  sleep 1
  launcher_shot launcher-running.png "the launcher with verdel running"

  # Open on a running world brings its home window up again, and starts nothing.
  if lprobe hide-home; then
    log_mark
    click 200 || fail "no Open button of verdel"
    run_probe launcher_probe home-shown
    sleep 1
    log_since | grep -q "start verdel" && fail "Open on the running world started another" ||
      pass "and starts no second process"
  else
    fail "no home window of verdel to hide"
  fi

  # A click on the snowleaf card (its picture) starts that world while verdel runs: one world
  # at a time, so snowleaf waits to start and verdel to stop. Open on verdel's card then brings
  # verdel back, closing snowleaf.
  log_mark
  xy=$(lprobe picture 3)
  # shellcheck disable=SC2086
  [ -n "$xy" ] && xdotool mousemove $xy click 1
  wait_for_line "start snowleaf: ok" 10 && pass "a click on the snowleaf card starts it" ||
    fail "no start of snowleaf: $(log_since | grep -v overlay | tr '\n' '|')"
  card_is 3 starting
  card_is 0 stopping
  launcher_shot launcher-starting.png "the launcher starting snowleaf while verdel runs"
  wait_for_line "world verdel ended" 10 && pass "verdel quits for it" ||
    fail "verdel did not quit for snowleaf: $(log_since | grep -v overlay | tr '\n' '|')"
  wait_for_line "world snowleaf started" 20 && pass "and snowleaf starts once verdel has ended" ||
    fail "snowleaf did not start: $(log_since | grep -v overlay | tr '\n' '|')"
  card_is 0 idle
  card_is 3 running
  log_mark
  click 200 || fail "no Open button of verdel"
  wait_for_line "world snowleaf ended" 10 && pass "Open on verdel closes snowleaf" ||
    fail "snowleaf did not end for verdel: $(log_since | grep -v overlay | tr '\n' '|')"
  wait_for_line "world verdel started" 20 && pass "and starts verdel again" ||
    fail "verdel did not start again: $(log_since | grep -v overlay | tr '\n' '|')"
  card_is 3 idle
  card_is 0 running

  # Stop: the world is asked to quit and ends by itself.
  log_mark
  click 300 || fail "no Stop button of verdel"
  wait_for_line "stop verdel" 5 || fail "no stop line"
  if wait_for_line "world verdel ended" 8; then
    pass "Stop: verdel quits by itself"
  else
    fail "verdel did not end after Stop: $(log_since | grep -v overlay | tr '\n' '|')"
  fi
  # Its orderly exit is what saves its gardens (Wine makes no displays, so there are none
  # here): neither its watchdog nor the launcher cut it short.
  log_since | grep -Eq "ended by its watchdog|did not quit and was ended" &&
    fail "the stopped world was cut short: $(log_since | grep -v overlay | tr '\n' '|')" ||
    pass "and nothing cut its exit short"
  card_is 0 idle
  run_probe world_probe gone VerdelTray

  # Started again and quit from its own menu: the launcher lets go of the process that ended.
  # A stand-in started afterwards (an unrelated program, which may get the ended one's id) is
  # never ended by a later Stop.
  log_mark
  click 200 || fail "no Open button of verdel"
  if wait_for_line "world verdel started" 20; then
    first=$(lprobe pid VerdelTray)
    "$wine" "$build/tests/wine/world_probe.exe" post VerdelTray 0x111 13 0 >/dev/null 2>&1
    wait_for_line "world verdel ended" 8 || fail "verdel did not quit from its menu"
    sleep 2  # a refresh of the rows
    "$wine" "$lprobe_exe" sleeper 90 >"$work/sleeper.txt" 2>/dev/null &
    sleeper_pid=$!
    # A new Wine process can take many seconds to start on a loaded machine; the stand-in's
    # id is only known once it has printed it.
    for ((i = 0; i < 600; i++)); do grep -q '[0-9]' "$work/sleeper.txt" 2>/dev/null && break; sleep 0.1; done
    sleeper=$(tr -dc '0-9' <"$work/sleeper.txt")
    if [ -z "$sleeper" ]; then
      fail "the stand-in printed no process id within 60 s"
    elif [ "$sleeper" = "$first" ]; then
      echo "       the stand-in has the ended world's id $first"
    else
      echo "       the stand-in has id $sleeper (Wine did not reuse $first)"
    fi
    # A world of the class that obeys, so that the card runs and Stop can be pressed.
    obey_mark="$work/launcher-obey.txt"; rm -f "$obey_mark"
    "$wine" "$tray_probe" VerdelTray obey "$(winpath "$obey_mark")" >/dev/null 2>&1 &
    obey_pid=$!
    wait_for "$obey_mark" ready 20 || fail "the obeying stand-in did not start"
    card_is 0 running
    click 300 || fail "no Stop button of verdel"
    wait "$obey_pid"
    [ "$(cat "$obey_mark")" = quit ] && pass "Stop of a world the launcher did not start asks it to quit" ||
      fail "the obeying stand-in: $(cat "$obey_mark")"
    sleep 9  # past the time after which a stopped world that still runs is ended
    if [ -n "$sleeper" ]; then
      lprobe alive "$sleeper" && pass "a process started after the world ended is never ended by the Stop" ||
        fail "the stand-in $sleeper was ended"
    fi
    log_since | grep -q "did not quit and was ended" && fail "the launcher ended a process" ||
      pass "and the launcher ended nothing"
    kill "$sleeper_pid" 2>/dev/null; wait "$sleeper_pid" 2>/dev/null
  else
    fail "verdel did not start again"
  fi

  # A world of the launcher's that hangs (its process held still) is ended, not left: once
  # it may run again it ends at once, without its own "ended" line. The process is found by
  # this build's own path, which only this test runs.
  log_mark
  click 200 || fail "no Open button of verdel"
  if wait_for_line "world verdel started" 20 && card_is 0 running; then
    own=$(printf '%s' "$(winpath "$exe") --world verdel --home" | sed 's/[][\\.^$*]/\\&/g')
    child=$(pgrep -f -x -- "$own" | head -1)
    if [ -n "$child" ]; then
      kill -STOP "$child"
      click 300 || fail "no Stop button of verdel"
      card_is 0 stopping
      sleep 9
      kill -CONT "$child" 2>/dev/null
      for ((i = 0; i < 30; i++)); do kill -0 "$child" 2>/dev/null || break; sleep 0.1; done
      ! kill -0 "$child" 2>/dev/null && ! log_since | grep -Eq "^${stamp}world verdel ended\$" &&
        pass "a hung world of the launcher's is ended by its handle" ||
        fail "the hung world: $(ps -o stat= -p "$child") $(log_since | grep -v overlay | tr '\n' '|')"
      card_is 0 idle
    else
      fail "the world's process was not found"
    fi
  fi

  # A world that hangs on its way out is ended by the handle noted when it was asked to quit.
  hang_mark="$work/launcher-hang.txt"; rm -f "$hang_mark"
  "$wine" "$tray_probe" PetaluneTray hang "$(winpath "$hang_mark")" >/dev/null 2>&1 &
  hang_pid=$!
  if wait_for "$hang_mark" ready 20; then
    card_is 5 running
    started_at=$(date +%s%3N)
    click 305 || fail "no Stop button of petalune"
    card_is 5 stopping
    finish 12 "$hang_pid"; status=$?
    took=$(( $(date +%s%3N) - started_at ))
    [ "$status" -eq 0 ] && [ "$took" -ge 6000 ] && pass "a hung world is ended after its own time to quit ($took ms)" ||
      fail "the hung stand-in: status $status after $took ms"
    card_is 5 idle
  else
    fail "the hanging stand-in did not start"
    kill "$hang_pid" 2>/dev/null
  fi

  # WM_CLOSE_LAUNCHER (a world started from its home window) closes it without a word.
  "$wine" "$build/tests/wine/world_probe.exe" post TesselluxLauncher 0x804F 0 0 >/dev/null 2>&1
  finish 10 "$launcher_pid"; status=$?
  [ "$status" -eq 0 ] && pass "a world's request closes the launcher (status 0)" || fail "the launcher: status $status"
else
  fail "Wine could not start the launcher (no run of the program to judge)"
fi

# Started from inside a zip archive (a folder whose name ends in .zip, as the Explorer shows
# one) it says to extract first, and opens no window.
mkdir -p "$work/Tessellux.zip"
cp "$exe" "$work/Tessellux.zip/tessellux.exe"
log_mark
if launch "$work/Tessellux.zip/tessellux.exe"; then
  zip_pid=$launched_pid
  run_probe world_probe errorbox TesselluxNoTray Tessellux \
    'Please unzip Tessellux first.||Right-click Tessellux.zip, choose "Extract All...", then open Tessellux.exe from the folder it creates.'
  finish 10 "$zip_pid"; status=$?
  [ "$status" -eq 0 ] && [ -z "$(lprobe where 111)" ] && pass "and ends with status 0 without a window" ||
    fail "from the archive: status $status"
else
  fail "Wine could not start the launcher from the archive folder (no run of the program to judge)"
fi
rm -rf "$work/Tessellux.zip"
