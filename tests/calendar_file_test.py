#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""solmira-tabella --ics read back by a real iCalendar parser (python3-icalendar): one event a
phase, and with --sole a rising and a setting a day, each at its UTC instant, with UIDs that stay
the same from one run to the next; skipped where the parser is missing.
   calendar_file_test.py TOOL [EMULATOR]"""
import datetime
import subprocess
import sys

try:
    import icalendar
except ImportError:
    print("skipped: python3-icalendar is not installed")
    sys.exit(77)

tool = sys.argv[1:]


def calendar(*args):
    out = subprocess.run(tool + list(args), check=True, capture_output=True).stdout
    assert b"\n" not in out.replace(b"\r\n", b""), "a line end that is not CR LF"
    return out, icalendar.Calendar.from_ical(out)


failures = []
raw, cal = calendar("--ics", "roma", "2026")
events = cal.walk("VEVENT")
if str(cal["VERSION"]) != "2.0":
    failures.append("VERSION %s" % cal["VERSION"])
# 2026: as many principal phases as the independent ephemeris finds (tests/data/moon_reference.csv).
if len(events) != 50:
    failures.append("%d phases, want 50" % len(events))
utc = datetime.timezone.utc
for e in events:
    start = e.decoded("DTSTART")
    if start.tzinfo is None or start.utcoffset() != datetime.timedelta(0):
        failures.append("%s not in UTC" % e["UID"])
full = [e for e in events if str(e["SUMMARY"]) == "Luna piena" and e.decoded("DTSTART").date() == datetime.date(2026, 1, 3)]
# astronomy-engine, apparent longitudes: 2026-01-03T10:02:49.985Z
if not full or abs((full[0].decoded("DTSTART") - datetime.datetime(2026, 1, 3, 10, 2, 50, tzinfo=utc)).total_seconds()) > 60:
    failures.append("the full moon of 3 January: %s" % [e.decoded("DTSTART") for e in full])

raw_sun, cal_sun = calendar("--ics", "--sole", "roma", "2026")
sun = [e for e in cal_sun.walk("VEVENT") if str(e["SUMMARY"]).endswith("il sole a Roma (RM)")]
if len(sun) != 2 * 365:
    failures.append("%d risings and settings, want 730" % len(sun))
uids = [str(e["UID"]) for e in cal_sun.walk("VEVENT")]
if len(set(uids)) != len(uids):
    failures.append("UIDs repeat")
# The table's sunrise on 1 January (standard time, UTC+1) is the event's, an hour earlier in UTC.
table = subprocess.run(tool + ["roma", "2026"], check=True, capture_output=True, text=True).stdout
row = next(line for line in table.splitlines() if line.startswith("gio 01/01"))
sunrise = row.split()[3]
first = min((e for e in sun if str(e["SUMMARY"]).startswith("Sorge")), key=lambda e: e.decoded("DTSTART"))
local = (first.decoded("DTSTART") + datetime.timedelta(hours=1)).strftime("%H:%M")
if local != sunrise:
    failures.append("sunrise of 1 January %s in the calendar, %s in the table" % (local, sunrise))
# Made again, the same bytes: importing again replaces rather than doubles.
if calendar("--ics", "--sole", "roma", "2026")[0] != raw_sun:
    failures.append("a second run differs")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
