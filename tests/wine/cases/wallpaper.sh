# The matching wallpaper with the real executable. Wine's imaging component has no WebP
# decoder, so the extracted pictures cannot be used and the painter paints the landscape, as
# on a Windows without the codec. The desktop's wallpaper is read back from the value the
# system keeps (HKCU\Control Panel\Desktop, Wallpaper): the world sets its BMP, a new hour
# sets the other file, unchecking and quitting give the user's own wallpaper back, and after
# a world that was killed the next start gives it back; a remembered file that is stale (the
# user chose another picture since) or of random bytes is never applied.

wp_probe="$build/tests/wine/world_probe.exe"
desk_key='HKCU\Control Panel\Desktop'
wp_verdel="$work/appdata/Verdel"
wp_remembered="$work/appdata/Tessellux/wallpaper-original.txt"
wp_post() { "$wine" "$wp_probe" post VerdelTray "$@" >/dev/null 2>&1; }
desk_wallpaper() { "$wine" reg query "$desk_key" /v Wallpaper 2>/dev/null | tr -d '\r' | sed -n 's/^ *Wallpaper *REG_SZ *//p'; }
# Waits until the desktop's wallpaper matches the extended pattern, for at most the seconds.
wait_wallpaper() {  # pattern seconds
  local i start=$SECONDS
  while [ $((SECONDS - start)) -lt "$2" ]; do
    desk_wallpaper | grep -Eqx "$1" && return 0
    sleep 0.2
  done
  return 1
}
wp_quote() { printf '%s' "$1" | sed 's/[][\\.^$*+?(){}|]/\\&/g'; }

# The user's own wallpaper: a small picture of theirs, set before any world runs.
mkdir -p "$work/user"
printf 'BM\x3a\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00\x01\x00\x18\x00\x00\x00\x00\x00\x04\x00\x00\x00\x13\x0b\x00\x00\x13\x0b\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x80\x40\x20\x00' >"$work/user/lake.bmp"
lake=$(winpath "$work/user/lake.bmp")
"$wine" reg add "$desk_key" /v Wallpaper /t REG_SZ /d "$lake" /f >/dev/null 2>&1
bmp_a="$(winpath "$wp_verdel")\\wallpaper-a.bmp"
bmp_b="$(winpath "$wp_verdel")\\wallpaper-b.bmp"
either_bmp="$(wp_quote "$(winpath "$wp_verdel")")\\\\wallpaper-[ab]\\.bmp"

rm -rf "$wp_verdel" "$work/appdata/Quenra" "$work/appdata/Tessellux/wallpaper-"*
mkdir -p "$wp_verdel"
printf 'time=2\n' >"$wp_verdel/settings.txt"  # always night

wp_start() { start_world verdel "$1"; }  # what
wp_quit() {  # what
  local status
  # Its tray window takes the command once it is made.
  "$wine" "$wp_probe" running VerdelTray >/dev/null 2>&1
  wp_post 0x111 13 0
  finish 10 "$world_pid"; status=$?
  [ "$status" -eq 0 ] && pass "$1" || fail "$1: status $status"
}

if wp_start "verdel with the matching wallpaper"; then
  if wait_wallpaper "$(wp_quote "$bmp_a")" 60; then
    pass "the world sets its picture as the desktop wallpaper: $(desk_wallpaper)"
  else
    fail "the desktop wallpaper is '$(desk_wallpaper)', not $bmp_a; log: $(log_since | grep -v overlay | tr '\n' '|')"
  fi
  [ "$(cat "$wp_remembered" 2>/dev/null)" = "$lake" ] && pass "and remembers the user's wallpaper first" ||
    fail "remembered: '$(cat "$wp_remembered" 2>/dev/null)', not $lake"
  head -c 54 "$wp_verdel/wallpaper-a.bmp" | od -An -tu4 -j18 -N8 | tr -s ' ' | grep -qx ' 1280 800' &&
    pass "a 24-bit BMP of the screen's size" || fail "the BMP's header: $(head -c 54 "$wp_verdel/wallpaper-a.bmp" | od -An -tx1)"
  # For a reviewer to look at: the painted night.
  cp "$wp_verdel/wallpaper-a.bmp" "$build/wine-wallpaper-night.bmp" 2>/dev/null

  # Another hour: the other file.
  wp_post 0x111 60 0  # always day
  if wait_wallpaper "$(wp_quote "$bmp_b")" 60; then
    pass "a change of hour sets the other picture"
    cp "$wp_verdel/wallpaper-b.bmp" "$build/wine-wallpaper-day.bmp" 2>/dev/null
  else
    fail "after the change of hour the wallpaper is '$(desk_wallpaper)'"
  fi
  [ "$(cat "$wp_remembered" 2>/dev/null)" = "$lake" ] && pass "the remembered wallpaper stays the user's" ||
    fail "remembered after the second picture: '$(cat "$wp_remembered" 2>/dev/null)'"

  # Unchecked: the user's wallpaper comes back and nothing is remembered any more.
  wp_post 0x111 903 0
  if wait_wallpaper "$(wp_quote "$lake")" 20; then pass "unchecking gives the user's wallpaper back"
  else fail "after unchecking the wallpaper is '$(desk_wallpaper)'"; fi
  sleep 1
  [ ! -e "$wp_remembered" ] && [ "$(cat "$wp_verdel/wallpaper.txt" 2>/dev/null)" = 0 ] &&
    pass "the remembered file is gone and the switch file says 0" ||
    fail "remembered file: $(cat "$wp_remembered" 2>/dev/null); switch: $(cat "$wp_verdel/wallpaper.txt" 2>/dev/null)"

  # Checked again, then quit: the user's wallpaper comes back at the exit.
  wp_post 0x111 903 0
  wait_wallpaper "$either_bmp" 60 && pass "checked again, the world's picture is back" ||
    fail "after checking again the wallpaper is '$(desk_wallpaper)'"
  wp_quit "Quit ends the world"
  [ "$(desk_wallpaper)" = "$lake" ] && [ ! -e "$wp_remembered" ] && pass "and its exit gives the user's wallpaper back" ||
    fail "after Quit the wallpaper is '$(desk_wallpaper)', remembered: $(cat "$wp_remembered" 2>/dev/null)"
fi

# A world killed while it shows its picture: nothing is lost, the next start with the switch
# off gives the user's wallpaper back before anything else.
if wp_start "verdel to be killed"; then
  wait_wallpaper "$either_bmp" 60 || fail "the world to be killed set no picture: '$(desk_wallpaper)'"
  win_pid=$(log_since | grep -E "^${stamp}world verdel started\$" | sed -nE 's/^[^[]*\[([0-9]+)\].*/\1/p' | tail -n 1)
  if [ -n "$win_pid" ] && "$wine" taskkill /f /pid "$win_pid" >/dev/null 2>&1; then
    finish 10 "$world_pid"
    "$wine" "$wp_probe" gone VerdelTray >/dev/null 2>&1 && pass "the world is killed (process $win_pid)" ||
      fail "the killed world is still there"
    desk_wallpaper | grep -Eqx "$either_bmp" && [ "$(cat "$wp_remembered" 2>/dev/null)" = "$lake" ] &&
      pass "its picture stays and the user's wallpaper stays remembered" ||
      fail "after the kill: wallpaper '$(desk_wallpaper)', remembered '$(cat "$wp_remembered" 2>/dev/null)'"
    printf '0' >"$wp_verdel/wallpaper.txt"
    if wp_start "verdel after the kill, its switch off"; then
      wait_wallpaper "$(wp_quote "$lake")" 10 && [ ! -e "$wp_remembered" ] &&
        pass "the next start gives the user's wallpaper back" ||
        fail "after the next start the wallpaper is '$(desk_wallpaper)', remembered: $(cat "$wp_remembered" 2>/dev/null)"
      wp_quit "and it quits"
      [ "$(desk_wallpaper)" = "$lake" ] && pass "the user's wallpaper stays" || fail "after its quit: '$(desk_wallpaper)'"
    fi
  else
    fail "could not kill the world (process '$win_pid')"
    wp_quit "the world that could not be killed quits"
  fi
fi

# A world ended by force left its remembered file, and the user chose a new picture since: the
# file is stale. Neither the next start with the switch off nor a quit after a picture of the
# world's gives the old picture back, and the render remembers the new one in its place.
cp "$work/user/lake.bmp" "$work/user/new.bmp"
new_pic=$(winpath "$work/user/new.bmp")
wp_stale() { printf '%s' "$lake" >"$wp_remembered"; "$wine" reg add "$desk_key" /v Wallpaper /t REG_SZ /d "$new_pic" /f >/dev/null 2>&1; }
wp_gone() {  # seconds: the remembered file is gone within them
  local i
  for ((i = 0; i < $1 * 10; i++)); do [ -e "$wp_remembered" ] || return 0; sleep 0.1; done
  return 1
}
wp_stale
printf '0' >"$wp_verdel/wallpaper.txt"
if wp_start "verdel, its switch off, with a stale remembered file"; then
  wp_gone 10 && [ "$(desk_wallpaper)" = "$new_pic" ] && pass "the start drops the stale file and the user's new picture stays" ||
    fail "after the start the wallpaper is '$(desk_wallpaper)', remembered: $(cat "$wp_remembered" 2>/dev/null)"
  wp_quit "and it quits"
  [ "$(desk_wallpaper)" = "$new_pic" ] && pass "the user's new picture stays after the quit" || fail "after its quit: '$(desk_wallpaper)'"
fi
wp_stale
printf '1' >"$wp_verdel/wallpaper.txt"
if wp_start "verdel with the matching wallpaper and a stale remembered file"; then
  wait_wallpaper "$either_bmp" 60 || fail "the world set no picture: '$(desk_wallpaper)'"
  [ "$(cat "$wp_remembered" 2>/dev/null)" = "$new_pic" ] && pass "its first picture remembers the user's new one in the stale one's place" ||
    fail "remembered: '$(cat "$wp_remembered" 2>/dev/null)', not $new_pic"
  wp_quit "and it quits"
  [ "$(desk_wallpaper)" = "$new_pic" ] && [ ! -e "$wp_remembered" ] && pass "its quit gives the user's new picture back" ||
    fail "after its quit the wallpaper is '$(desk_wallpaper)', remembered: $(cat "$wp_remembered" 2>/dev/null)"
fi

# A remembered file of 300 random bytes while a world's picture shows (as after a crash): the
# bytes never become the wallpaper; the file is dropped and the desktop keeps its picture.
python3 -c 'import random, sys; random.seed(57); sys.stdout.buffer.write(bytes(random.randrange(256) for _ in range(300)))' >"$wp_remembered"
"$wine" reg add "$desk_key" /v Wallpaper /t REG_SZ /d "$bmp_a" /f >/dev/null 2>&1
printf '0' >"$wp_verdel/wallpaper.txt"
if wp_start "verdel, its switch off, with a remembered file of random bytes"; then
  wp_gone 10 && [ "$(desk_wallpaper)" = "$bmp_a" ] && pass "the random bytes never reach the desktop, and the file is dropped" ||
    fail "after the start the wallpaper is '$(desk_wallpaper)'; remembered file there: $([ -e "$wp_remembered" ] && echo yes || echo no)"
  wp_quit "and it quits"
fi
[ -z "$(find "$wp_verdel" -name '*.tmp')" ] && pass "no temporary file is left" || fail "left: $(find "$wp_verdel" -name '*.tmp')"
rm -rf "$wp_verdel"
"$wine" reg delete "$desk_key" /v Wallpaper /f >/dev/null 2>&1
