# Every world on the Wine desktop, seen: the Wine desktop build (tessellux_wine_desktop.exe,
# whose overlays and lift window are colour-key layered windows) runs each world with real
# windows, the real mouse and real screenshots. For each world: Start in its home window;
# three windows of windows_probe opened, one moved, one resized and one closed with the
# world judged by pixels after each step (its colours along the visible window tops and the
# ground line, none inside a window); a real press, drag and release on something it carries
# (the lift window shown over a window, then hidden, and no click reaching the window); a play
# chosen in the tray menu and one from its hotkey (the sky busier after each); Quit, and the
# world's file written per display. Pictures in <build>/screens/desktop-<world>-*.png.

desk_exe="$build/tests/wine/tessellux_wine_desktop.exe"
desk_pixels="$(dirname "$0")/desk_pixels.py"
wprobe="$build/tests/wine/world_probe.exe"
clicks="$work/desk_clicks.txt"

# The probe's windows as X shows them, topmost first (xwininfo lists the root's children so):
# x,y,w,h,r,g,b each, the fills windows_probe's. Wine's own stacking is not always what the
# screen shows, so the screen is asked.
declare -A desk_fill=([1]=208,208,208 [2]=176,176,200 [3]=200,176,176)
desk_windows() {
  local size x y w h number
  xwininfo -root -children 2>/dev/null |
    sed -n 's/^ *0x[0-9a-f]* "Window \([0-9]\)": .*  \([0-9]*x[0-9]*+[0-9]*+[0-9]*\)  .*/\1 \2/p' |
    while read -r number size; do
      IFS='x+' read -r w h x y <<<"$size"
      printf '%s,%s,%s,%s,%s ' "$x" "$y" "$w" "$h" "${desk_fill[$number]}"
    done
}
# A picture of the desktop and the world's pixels in it (desk_pixels.py check), in desk_seen.
desk_look() {  # world, picture name
  shot "desktop-$1-$2"
  desk_now=$(desk_windows)
  # shellcheck disable=SC2086
  desk_seen=$(pngtopnm "$screens/desktop-$1-$2.png" 2>/dev/null | python3 "$desk_pixels" check $desk_now)
}
# Judges the last look: nothing of the world inside a window, and its pixels along every
# window top that shows 100 columns or more and along the ground.
desk_judge() {  # world, what
  local dirty tops bare ground
  dirty=$(echo "$desk_seen" | awk '$1 == "inside" && $3 > 0 {printf "window %s: %s pixels; ", $2, $3}')
  tops=$(echo "$desk_seen" | awk '$1 == "top" && $3 >= 100 {printf "%s of %s, ", $4, $3}')
  bare=$(echo "$desk_seen" | awk '$1 == "top" && $3 >= 100 && $4 < 3 {printf "window %s ", $2}')
  ground=$(echo "$desk_seen" | awk '$1 == "ground" {print $2}')
  if [ -z "$desk_seen" ]; then
    fail "$1 $2: no picture to judge"
  elif [ -z "$dirty" ] && [ -z "$bare" ] && [ "${ground:-0}" -ge 3 ]; then
    pass "$1 $2: on the window tops (${tops%, } columns) and the ground ($ground), none over a window"
  else
    fail "$1 $2: ${dirty:+over windows: $dirty}${bare:+bare tops: $bare}ground $ground; $(echo "$desk_seen" | tr '\n' ' ')"
  fi
}
desk_sky() { echo "$desk_seen" | awk '$1 == "sky" {print $2}'; }
desk_window_id() { xdotool search --name "^Window $1\$" 2>/dev/null | head -1; }

# Presses where the last look saw lumps of the world, and drags each to the middle of window 2
# until one is carried: the lift window shows and the carried thing is drawn over the window,
# then the release hides the lift and no click reaches the window.
desk_carry() {  # world, overlay class
  local x y tries=0 before cx=900 cy=560 lift_pid s carried
  # shellcheck disable=SC2086
  pngtopnm "$screens/desktop-$1-windows.png" 2>/dev/null | python3 "$desk_pixels" spots $desk_now >"$work/desk_spots.txt"
  while read -r x y <&4 && [ "$tries" -lt 6 ]; do
    tries=$((tries + 1))
    before=$(grep -c '^click 2' "$clicks")
    "$wine" "$wprobe" lift "$2" 6000 >"$work/desk_lift.txt" 2>/dev/null &
    lift_pid=$!
    xdotool mousemove "$x" "$y"
    sleep 0.4
    xdotool mousedown 1
    for s in 1 2 3 4 5 6 7 8 9 10; do
      xdotool mousemove $((x + (cx - x) * s / 10)) $((y + (cy - y) * s / 10))
      sleep 0.05
    done
    sleep 0.5
    desk_look "$1" carried
    carried=$(echo "$desk_seen" | awk -v n="$(desk_number_at "$cx" "$cy")" '$1 == "inside" && $2 == n {print $3}')
    xdotool mouseup 1
    wait "$lift_pid"
    sleep 0.3
    if grep -q '^ok the lift window shows' "$work/desk_lift.txt"; then
      probe_report "$work/desk_lift.txt" 0 "world_probe lift"
      [ "${carried:-0}" -gt 0 ] && pass "$1: pressed at ($x, $y) and carried over window 2 ($carried pixels over it)" ||
        fail "$1: the lift showed, but nothing was drawn over window 2"
      [ "$(grep -c '^click 2' "$clicks")" -eq "$before" ] && pass "$1: and window 2 got no click" ||
        fail "$1: window 2 got a click while carrying: $(tail -n 2 "$clicks" | tr '\n' ' ')"
      return 0
    fi
  done 4<"$work/desk_spots.txt"
  fail "$1: nothing was carried from any of $tries places pressed"
}
# The number in the last look's list of the window at a point (its order topmost first).
desk_number_at() {  # x y
  local n=0 w x y ww wh
  for w in $desk_now; do
    n=$((n + 1))
    IFS=, read -r x y ww wh _ <<<"$w"
    if [ "$1" -ge "$x" ] && [ "$1" -lt $((x + ww)) ] && [ "$2" -ge "$y" ] && [ "$2" -lt $((y + wh)) ]; then
      echo "$n"
      return
    fi
  done
  echo 0
}
# A play, and the sky busier after it than before.
desk_play() {  # world, picture name, what, the command that plays
  local quiet busy
  desk_look "$1" "$2-before"
  quiet=$(desk_sky)
  "${@:4}"
  sleep 2
  desk_look "$1" "$2"
  busy=$(desk_sky)
  [ "${busy:-0}" -gt $(( ${quiet:-0} + 150 )) ] && pass "$1: $3 plays (sky pixels $quiet, then $busy)" ||
    fail "$1: $3 shows nothing new (sky pixels $quiet, then $busy)"
}
desk_menu_play() {  # tray class, submenu row
  "$wine" "$build/tests/wine/menu_probe.exe" playmenu "$1" 5 300 "$2" >"$work/desk_menu.txt" 2>/dev/null
  probe_report "$work/desk_menu.txt" $? "menu_probe playmenu"
}
desk_hotkey() {  # digit
  # Keys go to the Wine window under the pointer: the one on top.
  xdotool mousemove 300 400 key "ctrl+alt+shift+$1"
}

# id, name, Play submenu row chosen from the menu, digit of the hotkey (Ctrl+Alt+Shift), the
# world's file per display ("-" none).
while read -r id name row digit file <&3; do
  folder="$work/appdata/$name"
  rm -rf "$folder"
  mkdir -p "$folder"
  # No random plays: the plays judged are the test's.
  printf 'autoplay=0\n' >"$folder/settings.txt"
  : >"$clicks"
  world_exe=$desk_exe
  if ! start_world "$id" "desktop $id"; then
    world_exe=
    [ -n "$world_pid" ] && finish 1 "$world_pid"
    continue
  fi
  world_exe=
  pid=$world_pid
  "$wine" "$build/tests/wine/windows_probe.exe" "$(winpath "$clicks")" 100 300 500 300 700 450 400 250 \
    400 150 300 200 >/dev/null 2>&1 &
  windows_pid=$!
  sleep 4
  desk_look "$id" windows
  desk_judge "$id" "with three windows"
  desk_carry "$id" "${name}Overlay"

  xdotool windowmove "$(desk_window_id 2)" 760 380
  sleep 2.5
  desk_look "$id" moved
  desk_judge "$id" "after window 2 moved"
  xdotool windowsize "$(desk_window_id 1)" 380 220
  sleep 2.5
  desk_look "$id" resized
  desk_judge "$id" "after window 1 shrank"
  "$wine" "$wprobe" post TesselluxWindow3 0x10 0 0 >/dev/null 2>&1
  sleep 2.5
  desk_look "$id" closed
  desk_judge "$id" "after window 3 closed"

  desk_play "$id" menu-play "the menu's play $row" desk_menu_play "${name}Tray" "$row"
  desk_play "$id" hotkey-play "Ctrl+Alt+Shift+$digit" desk_hotkey "$digit"

  log_mark
  "$wine" "$wprobe" post "${name}Tray" 0x111 13 0 >/dev/null 2>&1
  world_ends "desktop $id: Quit from the menu ends it" 8 "$pid" "$id"
  if [ "$file" != - ]; then
    written=$(find "$folder" -maxdepth 1 -name "$file" -size +0 | wc -l)
    [ "$written" -eq 1 ] && pass "desktop $id: and writes its file of the one display ($(cd "$folder" && ls $file))" ||
      fail "desktop $id: $written files $file after Quit: $(ls "$folder" | tr '\n' ' ')"
  fi
  "$wine" "$wprobe" post TesselluxWindow1 0x10 0 0 >/dev/null 2>&1
  "$wine" "$wprobe" post TesselluxWindow2 0x10 0 0 >/dev/null 2>&1
  finish 5 "$windows_pid"
done 3<<'WORLDS'
verdel Verdel 8 9 garden-*.bin
WORLDS
