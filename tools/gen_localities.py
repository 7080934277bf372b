#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Builds the localities text LOCALITA from tools/sources/localita.csv and
tools/sources/nomi_punti_comuni.csv, for the comuni of tools/sources/comuni.csv.

    gen_localities.py COMUNI_CSV LOCALITA_CSV POINT_NAMES_CSV OUTPUT

LOCALITA: UTF-8, one line (LF) a name, "RECORD|NAME|LAT|LON|HEIGHT|KIND":
- RECORD the comune's record in PAESI (1 the first), as gen_catalogue.py orders them;
- NAME the GeoNames name as written (NFC);
- LAT, LON the GeoNames degrees as written; HEIGHT metres, empty when unknown;
- KIND "l" a locality (frazione), "s" the seat of a former comune (or another seat GeoNames keeps
  for the comune), "p" another name of the comune's own point, which has no LAT, LON or HEIGHT
  of its own.
Sorted by record, then by name (code points), then by kind. The search offers a locality after
the comuni; its comune is the one the main window takes.
"""
import csv
import os
import re
import sys
import unicodedata

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_catalogue import name_field  # noqa: E402  (the same order as PAESI)

DEGREES = re.compile(r"-?[0-9]{1,3}(\.[0-9]{1,6})?$")
HEIGHT = re.compile(r"-?[0-9]{1,4}$")
SEATS = {"PPLA3"}


def records_of(comuni_csv):
    with open(comuni_csv, encoding="utf-8", newline="") as f:
        rows = list(csv.DictReader(f))
    fields = sorted(((name_field(r["nome"], r["sigla"]), r["istat"]) for r in rows), key=lambda p: p[0].encode("ascii"))
    return {istat: k + 1 for k, (_, istat) in enumerate(fields)}


def checked_name(name, where):
    name = unicodedata.normalize("NFC", name.strip())
    if not name or "|" in name or "\n" in name:
        raise ValueError(f"{where}: name {name!r} cannot be written")
    return name


def main(argv):
    if len(argv) != 5:
        sys.stderr.write(__doc__)
        return 2
    record = records_of(argv[1])
    lines = []
    try:
        with open(argv[2], encoding="utf-8", newline="") as f:
            for n, row in enumerate(csv.DictReader(f), start=2):
                where = f"{argv[2]}:{n}"
                if row["istat"] not in record:
                    raise ValueError(f"{where}: no comune {row['istat']}")
                lat, lon, height = row["lat"], row["lon"], row["quota"]
                if not DEGREES.match(lat) or not DEGREES.match(lon) or (height and not HEIGHT.match(height)):
                    raise ValueError(f"{where}: coordinates {lat}, {lon}, height {height!r}")
                kind = "s" if row["codice"] in SEATS else "l"
                lines.append((record[row["istat"]], checked_name(row["nome"], where), kind, lat, lon, height))
        with open(argv[3], encoding="utf-8", newline="") as f:
            for n, row in enumerate(csv.DictReader(f), start=2):
                where = f"{argv[3]}:{n}"
                if row["istat"] not in record:
                    raise ValueError(f"{where}: no comune {row['istat']}")
                lines.append((record[row["istat"]], checked_name(row["nome"], where), "p", "", "", ""))
    except ValueError as e:
        sys.stderr.write(f"{e}\n")
        return 1
    lines.sort(key=lambda t: (t[0], t[1], t[2]))
    text = "".join(f"{r}|{name}|{lat}|{lon}|{height}|{kind}\n" for r, name, kind, lat, lon, height in lines)
    with open(argv[4], "wb") as out:
        out.write(text.encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
