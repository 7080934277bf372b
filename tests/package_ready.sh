#!/bin/sh
# On the X server of DISPLAY: starts PROGRAM and reads the screen until the window shows its
# ready state, for 20 seconds at most.
#   package_ready.sh PROGRAM WORK_DIR
set -u
"$1" &
pid=$!
work=$2
status=1
tries=200
while [ "$tries" -gt 0 ]; do
  if import -window root "$work/shot.png" 2>/dev/null; then
    # lbl_info: client 72,504, 657 x 57; the client area starts at 145,29.
    dark=$(convert "$work/shot.png" -crop 657x57+217+533 +repage -colorspace Gray -threshold 25% -negate \
           -format "%[fx:mean]" info:)
    if awk -v d="$dark" 'BEGIN { exit !(d > 0.01) }'; then status=0; break; fi
  fi
  tries=$((tries - 1))
  sleep 0.1
done
echo "dark share of the instruction line: ${dark:-none}"
kill "$pid"
exit $status
