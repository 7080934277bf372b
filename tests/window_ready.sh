#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the screen of DISPLAY until the program's window shows its ready state: the instruction
# line at its foot, shown by the last start-up step, drawn as dark text over the light sky (an
# empty screen is all dark, a window still loading has no text there).
#   window_ready.sh WORK_DIR TENTHS
work=$1
tries=$2
. "$(dirname "$0")/window_layout.sh"
# lbl_info on the screen.
line="-crop ${lbl_info_w}x${lbl_info_h}+$((client_x + lbl_info_x))+$((client_y + lbl_info_y)) +repage -colorspace Gray"
while [ "$tries" -gt 0 ]; do
  if import -window root "$work/shot.png" 2>/dev/null; then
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
