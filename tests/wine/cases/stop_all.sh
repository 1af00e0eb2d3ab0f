# --stop-all asks every world's tray window to quit and ends the ones that hang.

probe="$build/tests/wine/tray_probe.exe"
obey_mark="$work/obey.txt"; hang_mark="$work/hang.txt"
rm -f "$obey_mark" "$hang_mark"
"$wine" "$probe" VerdelTray obey "$(winpath "$obey_mark")" >/dev/null 2>&1 &
obey_pid=$!
"$wine" "$probe" PetaluneTray hang "$(winpath "$hang_mark")" >/dev/null 2>&1 &
hang_pid=$!
if wait_for "$obey_mark" ready 20 && wait_for "$hang_mark" ready 20; then
  run_exe "$exe" --stop-all
  wait "$obey_pid"; obey_status=$?
  [ "$(cat "$obey_mark")" = quit ] && [ "$obey_status" -eq 7 ] && pass "a world that obeys quits on its own" ||
    fail "obeying probe: marker $(cat "$obey_mark"), status $obey_status"
  # The hanging one was terminated with exit code 0 by the straggler thread.
  wait "$hang_pid"; hang_status=$?
  [ "$(cat "$hang_mark")" = ready ] && [ "$hang_status" -eq 0 ] && pass "a hanging world is ended by its noted handle" ||
    fail "hanging probe: marker $(cat "$hang_mark"), status $hang_status"
else
  fail "tray probes did not start"
  kill "$obey_pid" "$hang_pid" 2>/dev/null
fi
