# The other worlds whose cores are built, with the real executable: each starts from its home
# window's Start, shows its tray window, answers a menu command by rewriting its own settings
# file, and Quit from the menu ends it with its settings written.

probe="$build/tests/wine/world_probe.exe"
# Waits up to 3 s for a line of a file.
wait_for_grep() {  # line file
  local i
  for ((i = 0; i < 30; i++)); do grep -qx "$1" "$2" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}
for id_name in fernith:Fernith cindral:Cindral petalune:Petalune; do
  id=${id_name%%:*}
  name=${id_name#*:}
  tray="${name}Tray"
  folder="$work/appdata/$name"
  rm -rf "$folder"
  if ! start_world "$id" "--world $id"; then
    [ -n "$world_pid" ] && finish 1 "$world_pid"
    continue
  fi
  pid=$world_pid
  run_probe world_probe running "$tray"
  # Pause (11) on a fresh settings file: the whole file is written with paused=1.
  "$wine" "$probe" post "$tray" 0x111 11 0 >/dev/null 2>&1
  if wait_for_grep "paused=1" "$folder/settings.txt"; then
    pass "--world $id: Pause rewrites $name/settings.txt ($(wc -l <"$folder/settings.txt") keys)"
  else
    fail "--world $id: Pause wrote: $(tr '\n' ' ' <"$folder/settings.txt" 2>/dev/null)"
  fi
  rm -f "$folder/settings.txt"
  "$wine" "$probe" post "$tray" 0x111 13 0 >/dev/null 2>&1
  world_ends "--world $id: Quit from the menu ends it" 7 "$pid" "$id"
  grep -qx "paused=1" "$folder/settings.txt" 2>/dev/null && pass "and Quit writes its settings" ||
    fail "settings after Quit: $(tr '\n' ' ' <"$folder/settings.txt" 2>/dev/null)"
  run_probe world_probe gone "$tray"
done
