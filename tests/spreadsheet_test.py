# SPDX-License-Identifier: GPL-3.0-or-later
"""The year's CSV as LibreOffice Calc reads it with Italian settings.

    spreadsheet_test.py SOLMIRA_TABELLA

Each of a few tables is imported by a headless Calc (';', UTF-8, Italian) and saved as flat
OpenDocument, whose cells carry the value Calc made of each field: times must be times, the day
after midnight a date and time, the change a number of seconds, degrees numbers, and a field
with no time nothing at all. Exits 77 (skipped) when soffice is not installed.
"""

import csv
import datetime
import io
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

OFFICE = "urn:oasis:names:tc:opendocument:xmlns:office:1.0"
TABLE = "urn:oasis:names:tc:opendocument:xmlns:table:1.0"
TEXT = "urn:oasis:names:tc:opendocument:xmlns:text:1.0"
HEADER_LINE = 5  # the same for every table
FIRST_GREGORIAN_DAY = datetime.date(1582, 10, 15)


def calc_cells(fods_path):
    """Each row's cells as (value type, value) pairs, repeated cells spread out."""
    rows = []
    for row in ET.parse(fods_path).getroot().iter(f"{{{TABLE}}}table-row"):
        cells = []
        for cell in row:
            if cell.tag != f"{{{TABLE}}}table-cell":
                continue
            repeat = min(int(cell.get(f"{{{TABLE}}}number-columns-repeated", "1")), 64)
            kind = cell.get(f"{{{OFFICE}}}value-type")
            value = {
                None: None,
                "string": "".join("".join(p.itertext()) for p in cell.iter(f"{{{TEXT}}}p")),
                "float": cell.get(f"{{{OFFICE}}}value"),
                "time": cell.get(f"{{{OFFICE}}}time-value"),
                "date": cell.get(f"{{{OFFICE}}}date-value"),
            }.get(kind, cell.get(f"{{{OFFICE}}}value"))
            cells.extend([(kind, value)] * repeat)
        rows.append(cells)
    return rows


def iso_duration(text):
    """"PT07H35M00S" -> "07:35"."""
    hours, rest = text[2:].split("H")
    return f"{int(hours):02d}:{int(rest.split('M')[0]):02d}"


def check_table(name, csv_bytes, calc_rows):
    problems = []
    lines = list(csv.reader(io.StringIO(csv_bytes.decode("utf-8-sig")), delimiter=";"))
    header = lines[HEADER_LINE - 1]
    if header[0] != "Data":
        problems.append(f"line {HEADER_LINE} is not the header: {header[:3]}")
        return problems
    for number in range(HEADER_LINE - 1):
        kind, _ = calc_rows[number][0]
        if kind not in (None, "string"):
            problems.append(f"heading line {number + 1} read as {kind}")
    for index, fields in enumerate(lines[HEADER_LINE:], start=HEADER_LINE):
        cells = calc_rows[index]
        day = datetime.date.fromisoformat(fields[0])
        for column, (title, field) in enumerate(zip(header, fields)):
            kind, value = cells[column] if column < len(cells) else (None, None)
            where = f"{name} {fields[0]} \"{title}\" \"{field}\""
            if field == "":
                ok = kind is None
            elif title == "Data (calendario giuliano)":
                # Calc takes a date before 15 October 1582 as a Julian one: this column is the
                # real day, the row's own (proleptic Gregorian) date.
                ok = kind == "date" and value == fields[0]
            elif title == "Data":
                # Before the reform Calc reads it as the Julian date of that name, another day,
                # or as text where there was none (5 to 14 October 1582).
                ok = kind == "date" and value == field if day >= FIRST_GREGORIAN_DAY else kind in ("date", "string")
            elif title == "Giorno della settimana" or title == "Cambio dell'ora":
                ok = kind == "string" and value == field
            elif title.startswith("Variazione"):
                ok = "(secondi)" in title and kind == "float" and int(value) == int(field)
            elif "(gradi" in title:
                ok = kind == "float" and abs(float(value) - float(field.replace(",", "."))) < 1e-9
            elif " " in field:
                # Past midnight: the next day's date and time.
                next_day = (day + datetime.timedelta(days=1)).isoformat()
                time = field.split(" ")[1]
                ok = kind == "date" and value in (f"{next_day}T{time}:00", next_day if time == "00:00" else "")
            else:
                ok = kind == "time" and iso_duration(value) == field
            if not ok:
                problems.append(f"{where} read as {kind} {value!r}")
    return problems


def main():
    tool = sys.argv[1]
    office = shutil.which("soffice")
    if not office:
        print("soffice is missing (Debian: libreoffice-calc-nogui): skipped")
        return 77
    tables = {
        # Twilight past midnight on the clock, days without direct sun, the summer changes.
        "valle": ["--csv", "--orologio", "--orizzonte", "borgomezzavalle", "2026"],
        # Local mean time, the notices and the Julian dates, up to the reform and after it.
        "roma1500": ["--csv", "--orologio", "roma", "1500"],
        "roma1582": ["--csv", "roma", "1582"],
    }
    problems = []
    with tempfile.TemporaryDirectory() as scratch:
        paths = []
        for name, arguments in tables.items():
            path = os.path.join(scratch, name + ".csv")
            with open(path, "wb") as out:
                subprocess.run([tool, *arguments], stdout=out, stderr=subprocess.DEVNULL, check=True)
            paths.append(path)
        # ';', '"', UTF-8 (76), from line 1, Italian (1040); a profile of its own.
        environment = dict(os.environ, HOME=scratch)
        subprocess.run(
            [office, "--headless", f"-env:UserInstallation=file://{scratch}/profile",
             "--infilter=CSV:59,34,76,1,,1040", "--convert-to", "fods", "--outdir", scratch, *paths],
            env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=120)
        for name, path in zip(tables, paths):
            with open(path, "rb") as f:
                csv_bytes = f.read()
            problems += check_table(name, csv_bytes, calc_cells(os.path.join(scratch, name + ".fods")))
            if b" 00:" not in csv_bytes and name == "valle":
                problems.append("valle: no time past midnight to check")
    for p in problems[:40]:
        print(p)
    if problems:
        print(f"{len(problems)} fields Calc reads otherwise")
        return 1
    print("every field read as meant")
    return 0


if __name__ == "__main__":
    sys.exit(main())
