# Program entry: dispatch, the two log lines, stop-all's wait, and the crash line.

rm -f "$log"
log_mark
run_exe "$exe" --world nosuch
ran "--world nosuch" $? 0 nosuch && pass "--world nosuch exits 0 with its started and ended lines in the log layout"

rm -f "$log"
log_mark
run_exe "$exe" --world
ran "--world without an id" $? 0 "" && pass "--world without an id logs an empty id"

start=$(date +%s%3N)
run_exe "$exe" --world verdel --stop-all
status=$?
elapsed=$(( $(date +%s%3N) - start ))
if [ "$status" -eq 0 ] && [ "$elapsed" -ge 3900 ] && [ "$elapsed" -lt 12000 ]; then
  pass "--stop-all wins and exits 0 after $elapsed ms"
else
  fail "--stop-all: status $status after $elapsed ms"
fi

# Runs the crash probe in a mode; its log must hold one crash line, which matches the pattern.
crash_case() {  # mode, what follows "CRASH in world probe at ", what the case shows
  rm -f "$log"
  run_exe "$build/tests/wine/crash_probe.exe" "$1"
  if grep -Eq "^${stamp}CRASH in world probe at $2" "$log" 2>/dev/null && [ "$(grep -c CRASH "$log")" -eq 1 ]; then
    pass "$3"
  else
    fail "$3: $(cat "$log" 2>/dev/null)"
  fi
}
crash_case access 'crash_probe\.exe:0x[0-9a-f]+: access violation' "an access violation leaves its crash line"
crash_case throw 'main thread: probe threw$' "an escaping exception leaves one crash line with its thread and text"
crash_case thread 'probe worker thread: probe worker threw$' \
  "an exception escaping a named thread leaves one crash line with that thread's name"
