#!/usr/bin/env bash
# Runs a command on a private X server with two screens side by side, as Qt sees them through
# RandR: 1920x1080 at (0, 0), the primary, and 1280x720 at (1920, 0), top-aligned, so that the
# two differ in height. Xvfb cannot show Qt two screens; Xorg's dummy driver with two outputs
# can (each output has its own CRTC, so the pointer can go onto both). Exits 77 (skipped) when
# no such server can start here.
set -u
dir="$(mktemp -d)"
cleanup() {
  [ -n "${command_pid:-}" ] && kill "$command_pid" 2>/dev/null
  [ -n "${server:-}" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# No input devices and no console of its own: the server must not take the machine's keyboard
# and mouse or switch the active console when the tests run on a workstation.
cat >"$dir/xorg.conf" <<'CONF'
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0 - 1000.0
  VertRefresh 5.0 - 200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 3200 1080
  EndSubSection
EndSection
CONF

if ! command -v Xorg >/dev/null || [ ! -e /usr/lib/xorg/modules/drivers/dummy_drv.so ]; then
  echo "with_two_screens: Xorg with the dummy driver is not installed" >&2
  exit 77
fi
# The server writes its display number to this file once it is ready.
exec {display_fd}>"$dir/display"
Xorg -noreset -nolisten tcp -novtswitch -sharevts -config "$dir/xorg.conf" -configdir "$dir" -logfile "$dir/xorg.log" \
  -displayfd "$display_fd" >"$dir/out.log" 2>&1 &
server=$!
exec {display_fd}>&-
number=""
for _ in $(seq 100); do
  number="$(tr -d '[:space:]' <"$dir/display")"
  [ -n "$number" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$number" ]; then
  echo "with_two_screens: the X server did not start:" >&2
  tail -5 "$dir/xorg.log" >&2 2>/dev/null
  exit 77
fi
export DISPLAY=":$number"
xrandr --fb 3200x1080 --output DUMMY0 --mode 1920x1080 --pos 0x0 --primary &&
  xrandr --addmode DUMMY1 1280x720 &&
  xrandr --output DUMMY1 --mode 1280x720 --pos 1920x0 || {
  echo "with_two_screens: the screens could not be set up" >&2
  exit 77
}
"$@" &
command_pid=$!
wait "$command_pid"
