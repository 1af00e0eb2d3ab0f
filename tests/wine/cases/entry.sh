# Program entry: dispatch, an id that is no world's, stop-all's wait, and the crash line.

# An id that is no world's says so and exits with a status that is not 0, without the lines
# of a world that ran.
no_world() {  # id, what
  rm -f "$log"
  log_mark
  run_exe "$exe" --world $1
  ran_no_world "$2" $? "$1" && pass "$2 exits with status 2 and logs that there is no such world"
}
no_world verdl "--world verdl"
no_world "" "--world without an id"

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
