# The embedded pictures: a start in a fresh APPDATA writes all 28 wallpapers with their sizes,
# and a later start mends a file of the wrong length (each start names no world, so that it
# ends once they are written).

pictures="$build/assets/pictures/wallpapers"
walls="$work/appdata/Tessellux/Wallpapers"
rm -rf "$walls"
log_mark
run_exe "$exe" --world nosuch
if ran_no_world "a start in a fresh APPDATA" $? nosuch; then
  expected=0
  missing=""
  for want in $(cd "$pictures" && find . -name '*.webp' | sort); do
    expected=$((expected + 1))
    size_want=$(stat -c %s "$pictures/$want")
    size_got=$(stat -c %s "$walls/$want" 2>/dev/null || echo none)
    [ "$size_got" = "$size_want" ] || missing="$missing $want($size_got/$size_want)"
  done
  if [ "$expected" -eq 28 ] && [ -z "$missing" ]; then
    pass "a fresh APPDATA gets all 28 wallpapers with their sizes"
  else
    fail "wallpapers: $expected expected, wrong or missing:$missing"
  fi
  [ "$(find "$walls" -type f | wc -l)" -eq 28 ] && pass "no other files beside the wallpapers" ||
    fail "extra files: $(find "$walls" -type f ! -name '*.webp')"
  if head -c 16 "$walls/snowleaf/winter/night.webp" 2>/dev/null | grep -q 'WEBPVP8 '; then
    pass "a wallpaper is a lossy WebP picture"
  else
    fail "snowleaf/winter/night.webp is not RIFF/WEBP/VP8"
  fi
fi

truncate -s 1000 "$walls/verdel/day.webp" 2>/dev/null
log_mark
run_exe "$exe" --world nosuch
if ran_no_world "a start with a wallpaper of the wrong length" $? nosuch; then
  [ "$(stat -c %s "$walls/verdel/day.webp")" = "$(stat -c %s "$pictures/verdel/day.webp")" ] &&
    cmp -s "$walls/verdel/day.webp" "$pictures/verdel/day.webp" &&
    pass "a wallpaper of the wrong length is written again" || fail "verdel/day.webp was not mended"
fi

# The icon groups at the sizes the shell asks for, and the previews as baseline JPEGs.
probe_out="$work/pictures_probe.txt"
"$wine" "$build/tests/wine/pictures_probe.exe" "$(winpath "$exe")" 2>/dev/null | tr -d '\r' >"$probe_out"
icons_ok=$(grep -c '^icon .* ok' "$probe_out")
[ "$icons_ok" -eq 28 ] && pass "seven icon groups load at 16, 32, 48 and 256 pixels" ||
  fail "icons: $(grep -v ' ok' "$probe_out" | grep icon | tr '\n' ' ')"
[ "$(grep -c '^preview [0-9]* [0-9]* 960x500$' "$probe_out")" -eq 6 ] && pass "six 960 x 500 baseline JPEG previews" ||
  fail "previews: $(grep preview "$probe_out" | tr '\n' ' ')"

# The painter in the Windows build: the same bytes on 1 and 4 threads, and the native build's
# reference pictures within their tolerance.
painter_out="$work/painter_probe.txt"
refs=$(cd "$(dirname "$0")/../data/painter" && pwd)
"$wine" "$build/tests/wine/painter_probe.exe" "$(winpath "$refs")" 2>/dev/null | tr -d '\r' >"$painter_out"
if [ "$(grep -c ' ok$' "$painter_out")" -eq 7 ]; then
  pass "the painter paints the seven reference pictures under Windows"
else
  fail "painter: $(grep -v ' ok$' "$painter_out" | tr '\n' ' ')"
fi
