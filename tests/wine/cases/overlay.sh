# The overlay renderer on Wine's Direct3D 11: the probe draws with the real pipeline into an
# off-screen 4-sample target and checks what it reads back; its pictures stay in the build
# folder. Each of its "ok"/"FAIL" lines is one result here.

pictures="$build/tests/wine/pictures"
mkdir -p "$pictures"
run_probe gpu_probe "$(winpath "$pictures")"
run_probe overlay_probe
