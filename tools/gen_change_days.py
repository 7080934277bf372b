#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Lists the days Italy's clocks changed, from the tz database through Python's zoneinfo.

    gen_change_days.py OUTPUT TZDATA_VERSION

For each change of the UTC offset of Europe/Rome from 1866 to 2100:
"YYYY-MM-DD OLD NEW", the day in standard time (UTC+1) whose span holds the change's instant, and
the offsets in seconds east of UTC before and after it. Independent of the program's own reading
of its clock data: the year table's change days are tested against this list.
"""
import datetime
import sys
import zoneinfo

ROME = zoneinfo.ZoneInfo("Europe/Rome")
UTC = datetime.timezone.utc
STANDARD = datetime.timezone(datetime.timedelta(hours=1))


def offset(t):
    return int(t.astimezone(ROME).utcoffset().total_seconds())


def changes(first_year, last_year):
    t = datetime.datetime(first_year, 1, 1, tzinfo=UTC)
    end = datetime.datetime(last_year + 1, 1, 1, tzinfo=UTC)
    step = datetime.timedelta(hours=1)
    before = offset(t)
    while t < end:
        after_t = t + step
        after = offset(after_t)
        if after != before:
            # The first second of the new offset.
            low, high = t, after_t
            while high - low > datetime.timedelta(seconds=1):
                mid = low + (high - low) / 2
                mid = mid.replace(microsecond=0)
                if offset(mid) == before:
                    low = mid
                else:
                    high = mid
            yield high, before, after
            before = after
        t = after_t


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    first, last = 1866, 2100
    with open(argv[1], "w", encoding="ascii", newline="\n") as out:
        out.write(f"# Changes of Europe/Rome's UTC offset {first}-{last}: day (UTC+1), offset before, after.\n")
        out.write("# Made by tools/gen_change_days.py with Python's zoneinfo over the system's tz database\n")
        out.write(f"# ({argv[2]}).\n")
        for instant, before, after in changes(first, last):
            day = instant.astimezone(STANDARD).date()
            out.write(f"{day.isoformat()} {before} {after}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
