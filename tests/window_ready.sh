#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the screen of DISPLAY until the program's window shows its ready state: the instruction
# line at its foot, shown by the last start-up step, drawn as dark text over the light sky (an
# empty screen is all dark, a window still loading has no text there).
#   window_ready.sh WORK_DIR TENTHS
work=$1
tries=$2
while [ "$tries" -gt 0 ]; do
  if import -window root "$work/shot.png" 2>/dev/null; then
    # lbl_info: client 72,504, 657 x 57; the client area starts at 145,29.
    line="-crop 657x57+217+533 +repage -colorspace Gray"
    dark=$(convert "$work/shot.png" $line -threshold 25% -negate -format "%[fx:mean]" info:)
    light=$(convert "$work/shot.png" $line -threshold 60% -format "%[fx:mean]" info:)
    if awk -v d="$dark" -v l="$light" 'BEGIN { exit !(d > 0.01 && l > 0.5) }'; then
      echo "instruction line: dark share $dark, light share $light"
      exit 0
    fi
  fi
  tries=$((tries - 1))
  sleep 0.1
done
echo "instruction line: dark share ${dark:-none}, light share ${light:-none}"
exit 1
