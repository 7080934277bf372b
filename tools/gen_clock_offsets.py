#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Builds the clock offsets of Italy, ORE, from the tz database's compiled zone Europe/Rome.

    gen_clock_offsets.py ZONE_FILE OUTPUT

ZONE_FILE is a TZif file (tools/sources/Europe_Rome.tzif, copied from Debian's tzdata). ORE is
ASCII text, LF: first the offset from UTC in seconds before the first transition, then one line
"UNIX_TIME OFFSET" for each transition in order, then "RULE <POSIX TZ string>", the zone's rule
after its last transition.
"""
import struct
import sys


def read_tzif(data):
    def header(at):
        if data[at:at + 4] != b"TZif":
            raise ValueError("not a TZif file")
        counts = struct.unpack(">6l", data[at + 20:at + 44])
        return data[at + 4:at + 5], counts

    version, (isutcnt, isstdcnt, leapcnt, timecnt, typecnt, charcnt) = header(0)
    if version < b"2":
        raise ValueError("TZif version 2 or later needed")
    # Skip the 32-bit block to the 64-bit one.
    at = 44 + timecnt * 5 + typecnt * 6 + charcnt + leapcnt * 8 + isstdcnt + isutcnt
    _, (isutcnt, isstdcnt, leapcnt, timecnt, typecnt, charcnt) = header(at)
    at += 44
    times = struct.unpack(f">{timecnt}q", data[at:at + timecnt * 8])
    at += timecnt * 8
    indices = data[at:at + timecnt]
    at += timecnt
    types = [struct.unpack(">lBB", data[at + 6 * i:at + 6 * i + 6]) for i in range(typecnt)]
    at += typecnt * 6 + charcnt + leapcnt * 12 + isstdcnt + isutcnt
    footer = data[at:].strip(b"\n").decode("ascii")
    # Before the first transition: the first type that is not daylight saving time.
    first = next((t[0] for t in types if not t[1]), types[0][0])
    transitions = [(t, types[i][0]) for t, i in zip(times, indices)]
    return first, transitions, footer


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    with open(argv[1], "rb") as f:
        first, transitions, rule = read_tzif(f.read())
    if not rule:
        sys.stderr.write("the zone file has no rule for the time after its last transition\n")
        return 1
    lines = [str(first)] + [f"{t} {o}" for t, o in transitions] + [f"RULE {rule}"]
    with open(argv[2], "wb") as out:
        out.write(("\n".join(lines) + "\n").encode("ascii"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
