# The overlay renderer on Wine's Direct3D 11: the probe draws with the real pipeline into an
# off-screen 4-sample target and checks what it reads back; its pictures stay in the build
# folder. Each of its "ok"/"FAIL" lines is one result here.

probe_results() {  # probe exe, then its arguments
  local out status line
  out=$("$wine" "$@" 2>/dev/null | tr -d '\r'); status=$?
  while IFS= read -r line; do
    case "$line" in
      "ok "*) pass "${line#ok }" ;;
      "FAIL "*) fail "${line#FAIL }" ;;
    esac
  done <<< "$out"
  [ -n "$out" ] || fail "$(basename "$1") printed nothing (status $status)"
}

pictures="$build/tests/wine/pictures"
mkdir -p "$pictures"
probe_results "$build/tests/wine/gpu_probe.exe" "$(winpath "$pictures")"
probe_results "$build/tests/wine/overlay_probe.exe"
