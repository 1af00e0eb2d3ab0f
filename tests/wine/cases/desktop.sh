# Every world on the Wine desktop, seen: the Wine desktop build (tessellux_wine_desktop.exe,
# whose overlays and lift window are colour-key layered windows) runs each world with real
# windows, the real mouse and real screenshots. For each world: Start in its home window;
# three windows of windows_probe opened, one moved, one resized and one closed with the
# world judged by pixels after each step (its colours along the visible window tops and the
# ground line, none inside a window); a real press, drag and release on something it carries,
# aimed where the world's tray window says a press takes something (the lift window shown
# over a window, then hidden, and no click reaching the window: every world's); a play
# chosen in the tray menu or pressed on its hotkey (the worlds take turns), judged by how much
# more of the picture changes over it; Quit, and the world's file written per display.
# Pictures in <build>/screens/desktop-<world>-*.png; DESKTOP_WORLDS="id ..." runs only those.

desk_exe="$build/tests/wine/tessellux_wine_desktop.exe"
desk_pixels="$(dirname "$0")/desk_pixels.py"
wprobe="$build/tests/wine/world_probe.exe"
clicks="$work/desk_clicks.txt"

# The windows as X shows them, topmost first (xwininfo lists the root's children so): the
# probe's as x,y,w,h,r,g,b with windows_probe's fills, and every other one that shows and
# does not cover the screen (Wine's tray, a balloon, a menu: not the world's overlay or lift)
# with the fill -1,-1,-1. Wine's own stacking is not always what the screen shows, so the
# screen is asked.
declare -A desk_fill=([1]=208,208,208 [2]=176,176,200 [3]=200,176,176)
desk_windows() {
  local id name size x y w h
  xwininfo -root -children 2>/dev/null |
    sed -n 's/^ *\(0x[0-9a-f]*\) \(.*\): .*  \([0-9]*x[0-9]*+-*[0-9]*+-*[0-9]*\)  .*/\1 \3 \2/p' |
    while read -r id size name; do
      IFS='x+' read -r w h x y <<<"$size"
      if [[ "$name" =~ ^\"Window\ ([0-9])\"$ ]]; then
        printf '%s,%s,%s,%s,%s ' "$x" "$y" "$w" "$h" "${desk_fill[${BASH_REMATCH[1]}]}"
      elif [ "$w" -gt 1 ] && [ "$h" -gt 1 ] && { [ "$w" -lt 1280 ] || [ "$h" -lt 800 ]; } &&
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
        printf '%s,%s,%s,%s,-1,-1,-1 ' "$x" "$y" "$w" "$h"
      fi
    done
}
# A picture of the desktop and the world's pixels in it (desk_pixels.py check), in desk_seen.
# The picture is also left in $work/desk-<name>.ppm (through the PNG, which gives one 8-bit
# form whatever xwdtopnm writes for the windows' visuals).
desk_look() {  # world, picture name
  shot "desktop-$1-$2"
  pngtopnm "$screens/desktop-$1-$2.png" >"$work/desk-$2.ppm" 2>/dev/null
  desk_now=$(desk_windows)
  # shellcheck disable=SC2086
  desk_seen=$(python3 "$desk_pixels" check $desk_now <"$work/desk-$2.ppm")
}
# How many pixels outside the windows changed from an earlier look to the last one, and how
# many of them in the sky: "<all> <sky>".
desk_changed() {  # earlier picture name, last picture name
  # shellcheck disable=SC2086
  python3 "$desk_pixels" changed "$work/desk-$1.ppm" $desk_now <"$work/desk-$2.ppm" | awk '{printf "%s ", $2}'
}
# Judges the last look: nothing of the world inside a window, and its pixels along every
# window top that shows 100 columns or more and along the ground (desk_ground columns at
# least: a world may leave its ground bare at first).
desk_judge() {  # world, what
  local dirty tops bare ground
  dirty=$(echo "$desk_seen" | awk '$1 == "inside" && $3 > 0 {printf "window %s: %s pixels; ", $2, $3}')
  tops=$(echo "$desk_seen" | awk '$1 == "top" && $3 >= 100 {printf "%s of %s, ", $4, $3}')
  bare=$(echo "$desk_seen" | awk '$1 == "top" && $3 >= 100 && $4 < 3 {printf "window %s ", $2}')
  ground=$(echo "$desk_seen" | awk '$1 == "ground" {print $2}')
  if [ -z "$desk_seen" ]; then
    fail "$1 $2: no picture to judge"
  elif [ -z "$dirty" ] && [ -z "$bare" ] && [ "${ground:-0}" -ge "$desk_ground" ]; then
    pass "$1 $2: on the window tops (${tops%, } columns) and the ground ($ground), none over a window"
  else
    fail "$1 $2: ${dirty:+over windows: $dirty}${bare:+bare tops: $bare}ground $ground; $(echo "$desk_seen" | tr '\n' ' ')"
  fi
}
desk_window_id() { xdotool search --name "^Window $1\$" 2>/dev/null | head -1; }
# Waits up to 5 s until the screen shows the probe's window gone.
desk_window_gone() {  # number
  local i
  for ((i = 0; i < 50; i++)); do
    xwininfo -root -children 2>/dev/null | grep -q "\"Window $1\": " || return 0
    sleep 0.1
  done
  return 1
}
# Looks until the world stands on every window top that shows (its first frames come a
# moment after the windows, and snow or sand takes a while to settle), at most six times.
desk_first_look() {  # world, picture name
  local i
  for ((i = 0; i < 6; i++)); do
    desk_look "$1" "$2"
    echo "$desk_seen" | awk '$1 == "top" && $3 >= 100 && $4 < 3 {bare = 1} $1 == "sky" || $1 == "ground" {n += $2}
      END {exit n > 0 && !bare ? 0 : 1}' && return 0
    sleep 1
  done
}

# Where the world's tray window says a press would take something now (the test build's
# probe): "x y" a line, one a body, the nearest to (x, y) first when given.
desk_targets() {  # tray class [x y]
  "$wine" "$wprobe" targets "$@" 2>/dev/null </dev/null | tr -d '\r' | sed -n 's/^info target \(-*[0-9]*\) \(-*[0-9]*\)$/\1 \2/p'
}
# Presses on a body of the world where the probe says a press takes something, at the pixel
# drawn nearest to the point it names (a press lands on an overlay under Wine only where it
# draws: elsewhere X gives it to the root, and not even the world's mouse hook hears of it),
# asked once more with the cursor there just before the press (a creature walks on, and the
# press follows it by as much), and drags it to the middle of window 2: the lift window shows
# and the carried thing is drawn over the window, then the release hides the lift and no click
# reaches the window. The lift probe is started before the aim, since it can take a while to
# start and a creature walks on meanwhile. The cursor comes to a body that stays where it was
# from 60 pixels above it at a hand's pace, since one that jumps there is a fast one to the
# world, and a fast cursor brushes a thin pile away before the press; a creature that walks on
# is followed in jumps, the sooner the press. The press waits for the world's window scans to
# have seen the cursor on the body, at the first place (the first ask after a pause reads the
# desktop's icons anew, and a press before that reading falls through to the desktop) and at the
# aim's last (a frame under Wine comes a quarter of a second late at times). A place where a
# press took nothing to carry (a kennel, the saloon's doors, a mask poked, a body that walked
# off before the press) is not pressed again, nor anything within two cursor widths of it, and
# the next try waits a second for the world to move on: which bodies stand where at this moment
# depends on the run's timing. A world none of whose bodies is carried within sixteen tries
# fails.
# A play's effect comes in its own time, so one world's play may show nothing now and then:
# such a miss is noted, and the case fails only when no play shows (the path from the menu or
# the hotkey to a play is the same in every world).
desk_plays=0 desk_plays_shown=0 desk_plays_missed=""
desk_miss() { echo "  miss $1"; }
# Moves the cursor in steps of at most 10 pixels, 25 a second (250 pixels a second at most).
desk_glide() {  # from x y, to x y
  local n i
  n=$(awk -v dx=$(($3 - $1)) -v dy=$(($4 - $2)) 'BEGIN {d = sqrt(dx * dx + dy * dy); print int((d + 9) / 10)}')
  for ((i = 1; i <= n; i++)); do
    xdotool mousemove $(($1 + ($3 - $1) * i / n)) $(($2 + ($4 - $2) * i / n))
    sleep 0.04
  done
}
desk_carry() {  # world, tray class, overlay class
  local x y ox oy sx sy moved above targets aim tries=0 before cx=900 cy=560 lift_pid s carried tried=""
  while [ "$tries" -lt 16 ]; do
    tries=$((tries + 1))
    # The bodies away from every place pressed before, the first with a drawn pixel near it.
    targets=$(desk_targets "$2" | awk -v tried="$tried" 'BEGIN {n = split(tried, t, " ")}
      {for (i = 1; i < n; i += 2) if (($1 - t[i])^2 + ($2 - t[i + 1])^2 < 2304) next; print $1 "," $2}')
    aim=
    if [ -n "$targets" ] && shot "desktop-$1-aim"; then
      # shellcheck disable=SC2086
      aim=$(pngtopnm "$screens/desktop-$1-aim.png" 2>/dev/null | python3 "$desk_pixels" drawn $targets $(desk_windows) | head -n 1)
    fi
    x=; y=
    read -r x y ox oy <<<"$aim"
    if [ -z "$x" ]; then
      sleep 1  # nothing to take just now, or only what was pressed in vain
      continue
    fi
    before=$(grep -c '^click 2' "$clicks")
    rm -f "$work/desk_lift_ready" "$work/desk_released"
    "$wine" "$wprobe" lift "$3" "$(winpath "$work/desk_lift_ready")" "$(winpath "$work/desk_released")" \
      >"$work/desk_lift.txt" 2>/dev/null </dev/null &
    lift_pid=$!
    wait_for "$work/desk_lift_ready" ready 10  # the probe watches before the press (a loaded run starts it slowly)
    # Where the body is now: one that walks on is followed in jumps, one that stays is come to
    # slowly.
    moved=0
    read -r sx sy < <(desk_targets "$2" "$x" "$y") && [ $(( (sx - x) * (sx - x) + (sy - y) * (sy - y) )) -lt 2304 ] &&
      { [ "$sx $sy" = "$x $y" ] || moved=1; x=$sx; y=$sy; }
    if [ "$moved" = 1 ]; then
      xdotool mousemove $((x + ox)) $((y + oy))
    else
      above=$((y + oy > 60 ? y + oy - 60 : 0))
      xdotool mousemove $((x + ox)) "$above"
      sleep 0.3  # the world sees the cursor at rest
      desk_glide $((x + ox)) "$above" $((x + ox)) $((y + oy))
    fi
    sleep 0.3  # the scans see the cursor there and the desktop's icons are read
    read -r sx sy < <(desk_targets "$2" "$x" "$y") && [ $(( (sx - x) * (sx - x) + (sy - y) * (sy - y) )) -lt 2304 ] &&
      { x=$sx; y=$sy; xdotool mousemove $((x + ox)) $((y + oy)); }
    x=$((x + ox)) y=$((y + oy))
    tried="$tried $x $y"
    sleep 0.3  # a scan sees the cursor on the body where it is now
    xdotool mousedown 1
    for s in 1 2 3 4 5 6 7 8 9 10; do
      xdotool mousemove $((x + (cx - x) * s / 10)) $((y + (cy - y) * s / 10))
      sleep 0.05
    done
    sleep 0.5
    desk_look "$1" carried
    carried=$(echo "$desk_seen" | awk -v n="$(desk_number_at "$cx" "$cy")" '$1 == "inside" && $2 == n {print $3}')
    xdotool mouseup 1
    touch "$work/desk_released"
    wait "$lift_pid"
    if grep -q '^ok the lift window shows' "$work/desk_lift.txt"; then
      probe_report "$work/desk_lift.txt" 0 "world_probe lift"
      if [ "${carried:-0}" -gt 0 ]; then
        pass "$1: pressed at ($x, $y) and carried over window 2 ($carried pixels over it)"
      else
        fail "$1: pressed at ($x, $y), the lift showed, but nothing was drawn over window 2"
      fi
      [ "$(grep -c '^click 2' "$clicks")" -eq "$before" ] && pass "$1: and window 2 got no click" ||
        fail "$1: window 2 got a click while carrying: $(tail -n 2 "$clicks" | tr '\n' ' ')"
      return 0
    fi
    sleep 1
  done
  fail "$1: nothing was carried in $tries tries, pressed at${tried:- no place the probe named}"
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
# A play, after a look (the one before): more of the picture, or of its sky (away from the
# window tops and the ground), changes over the play than over as long a time before it (the
# world moves all the time; a play adds a crowd, a storm, or a sky full of light or confetti).
desk_play() {  # world, picture name, the last look's name, what, the command that plays
  local world=$1 name=$2 before=$3 what=$4 calm sky_calm busy sky_busy
  shift 4
  sleep 2.5
  desk_look "$world" "$name-calm"
  read -r calm sky_calm <<<"$(desk_changed "$before" "$name-calm")"
  "$@"
  sleep 3
  desk_look "$world" "$name"
  read -r busy sky_busy <<<"$(desk_changed "$name-calm" "$name")"
  desk_plays=$((desk_plays + 1))
  if [ "${busy:-0}" -gt $(( ${calm:-0} * 5 / 4 + 1000 )) ] ||
    [ "${sky_busy:-0}" -gt $(( ${sky_calm:-0} * 3 / 2 + 200 )) ]; then
    pass "$world: $what plays (changed over it: $busy pixels, $sky_busy in the sky; before: $calm, $sky_calm)"
    desk_plays_shown=$((desk_plays_shown + 1))
  else
    desk_miss "$world: $what shows nothing new (changed over it: $busy pixels, $sky_busy in the sky; before: $calm, $sky_calm)"
    desk_plays_missed="$desk_plays_missed $world"
  fi
}
desk_menu_play() {  # tray class, submenu row
  "$wine" "$build/tests/wine/menu_probe.exe" playmenu "$1" 5 300 "$2" >"$work/desk_menu.txt" 2>/dev/null
  probe_report "$work/desk_menu.txt" $? "menu_probe playmenu"
}
desk_hotkey() {  # hotkey number
  "$wine" "$wprobe" hotkey "$1" >"$work/desk_hotkey.txt" 2>/dev/null
  probe_report "$work/desk_hotkey.txt" $? "world_probe hotkey"
}

# id, name, Play submenu row chosen from the menu or the play hotkey's number (Ctrl+Alt+Shift
# with 1 to 9, 0, F1...; "-" for the other: the worlds take the two ways in turn, which are the
# shell's own), the world's file per display ("-" none), the least ground judged,
# a play that brings something to carry ("-" none), settings beside autoplay=0 ("," between
# them; "-" none).
while read -r id name row key file desk_ground bring settings <&3; do
  [ -z "${DESKTOP_WORLDS:-}" ] || [[ " $DESKTOP_WORLDS " == *" $id "* ]] || continue
  folder="$work/appdata/$name"
  rm -rf "$folder"
  mkdir -p "$folder"
  # No random plays: the plays judged are the test's.
  { printf 'autoplay=0\n'; [ "$settings" = - ] || echo "$settings" | tr ',' '\n'; } >"$folder/settings.txt"
  : >"$clicks"
  # The world before may still be on its way out (its process ends after its ended line).
  for _ in $(seq 20); do pgrep -f tessellux_wine_desktop.exe >/dev/null || break; sleep 0.5; done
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
  sleep 3
  desk_first_look "$id" windows
  desk_judge "$id" "with three windows"
  if [ "$bring" != - ]; then
    "$wine" "$wprobe" post "${name}Tray" 0x111 $((100 + bring)) 0 >/dev/null 2>&1
    sleep 3
  fi
  desk_carry "$id" "${name}Tray" "${name}Overlay"
  if [ "$key" != - ]; then
    desk_look "$id" carried-down
    desk_play "$id" hotkey-play carried-down "play hotkey $key" desk_hotkey "$key"
  fi

  xdotool windowmove "$(desk_window_id 2)" 760 380
  sleep 2.5
  desk_look "$id" moved
  desk_judge "$id" "after window 2 moved"
  xdotool windowsize "$(desk_window_id 1)" 380 220
  sleep 2.5
  desk_look "$id" resized
  desk_judge "$id" "after window 1 shrank"
  "$wine" "$wprobe" post TesselluxWindow3 0x10 0 0 >/dev/null 2>&1
  desk_window_gone 3 || fail "$id: window 3 did not close"
  sleep 2.5
  desk_look "$id" closed
  desk_judge "$id" "after window 3 closed"

  [ "$row" = - ] || desk_play "$id" menu-play closed "the menu's play $row" desk_menu_play "${name}Tray" "$row"

  log_mark
  "$wine" "$wprobe" post "${name}Tray" 0x111 13 0 >/dev/null 2>&1
  world_ends "desktop $id: Quit from the menu ends it" 12 "$pid" "$id"
  if [ "$file" != - ]; then
    written=$(find "$folder" -maxdepth 1 -name "$file" -size +0 | wc -l)
    [ "$written" -eq 1 ] && pass "desktop $id: and writes its file of the one display ($(cd "$folder" && ls $file))" ||
      fail "desktop $id: $written files $file after Quit: $(ls "$folder" | tr '\n' ' ')"
  fi
  "$wine" "$wprobe" post TesselluxWindow1 0x10 0 0 >/dev/null 2>&1
  "$wine" "$wprobe" post TesselluxWindow2 0x10 0 0 >/dev/null 2>&1
  finish 5 "$windows_pid"
done 3<<'WORLDS'
verdel Verdel 8 - garden-*.bin 3 - -
fernith Fernith - 5 - 3 - -
cindral Cindral 9 - - 3 - -
snowleaf Snowleaf - 2 - 3 15 season=2,xmas=2,speed=lively,intensity=2
petalune Petalune 2 - - 0 3 ninjas=1
dustmere Dustmere - 4 - 3 - -
WORLDS

if [ "$desk_plays" -gt 0 ]; then
  [ "$desk_plays_shown" -gt 0 ] && pass "desktop: $desk_plays_shown of $desk_plays plays showed${desk_plays_missed:+ (missed:$desk_plays_missed)}" ||
    fail "desktop: none of the $desk_plays plays showed (missed:$desk_plays_missed)"
fi
