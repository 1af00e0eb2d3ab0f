# Desktop sensing and input: the window tracker and the PC signals on Wine's desktop, the
# hotkeys and the mouse-hook thread, and real clicks from the display server through the hook.

echo "  desktop probe:"
run_probe desktop_probe
echo "  input probe:"
run_probe input_probe

# Clicks that the display server makes are real input for the hook, unlike SendInput's.
mark="$work/clicks.txt"
rm -f "$mark"
"$wine" "$build/tests/wine/input_probe.exe" real "$(winpath "$mark")" >"$work/clicks_out.txt" 2>/dev/null &
clicks_pid=$!
if wait_for "$mark" armed 20; then
  xdotool mousemove 350 300 click 1
  wait_for "$mark" passive 10 && xdotool mousemove 360 310 click 1
fi
wait "$clicks_pid"
probe_report "$work/clicks_out.txt" $? "input probe with real clicks"
