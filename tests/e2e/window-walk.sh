#!/usr/bin/env bash
# Runs the real app in a virtual X display (Xvfb) with SDL's X11 video driver and walks it with
# real input through xdriver (see XDriver.cpp). Exits 77 (skipped) when Xvfb or the driver is
# missing.
#   window-walk.sh APP XDRIVER
set -u
app=$1
driver=$2
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIPPED: Xvfb is not installed (scripts/install-deps.sh installs the xvfb package)"
  exit 77
fi
if [ ! -x "$driver" ]; then
  echo "SKIPPED: the X input driver was not built (it needs libxtst-dev)"
  exit 77
fi
work=$(mktemp -d)
xpid=""
cleanup() {
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# -displayfd picks a free display and writes its number once the server is ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xpid=$!
for _ in $(seq 1 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xpid" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "Xvfb did not start:"
  cat "$work/xvfb.log"
  exit 1
fi
display=$(head -n1 "$work/display")
echo "Xvfb on :$display"
DISPLAY=":$display" timeout 50 "$driver" "$app"
