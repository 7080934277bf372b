#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Builds the catalogue text PAESI from tools/sources/comuni.csv and, with the official names,
the search names NOMI.

    gen_catalogue.py SOURCE_CSV OUTPUT [OFFICIAL_NAMES_CSV NAMES_OUTPUT]

PAESI: records "NAME (PR), lon, lat" each followed by "|", then CR LF NUL NUL; sorted by the bytes
of the name field; names in capitals of A-Z, blank, apostrophe and full stop, cut to 21 characters.

NOMI: UTF-8, one line (LF) per PAESI record in the same order: the comune's full name as written,
then, for a bilingual comune, the names of its official name ("Bolzano/Bozen" gives "Bozen";
"Sgonico-Zgonik" gives "Zgonik"), separated by "|". The list shows the short capitals; the search
also finds a comune by these.
"""
import csv
import sys
import unicodedata
from decimal import Decimal

NAME_WIDTH = 21
VOWELS = set("AEIOU")


def capital_name(name):
    """Italian list capitals: a word-final accented vowel becomes vowel + apostrophe ("Agliè" ->
    "AGLIE'"), other accents drop to the plain letter, any other character becomes a blank. A
    word ends at a blank or at the end of the name; a hyphen joins ("Pré-Saint-Didier" ->
    "PRE SAINT DIDIER")."""
    out = []
    chars = list(unicodedata.normalize("NFC", name))
    for i, ch in enumerate(chars):
        decomposed = unicodedata.normalize("NFD", ch)
        base = decomposed[0].upper()
        accented = len(decomposed) > 1
        if "A" <= base <= "Z":
            out.append(base)
            nxt = chars[i + 1] if i + 1 < len(chars) else ""
            ends_word = nxt in ("", " ")
            if accented and base in VOWELS and ends_word:
                out.append("'")
        elif ch in "'.":
            out.append(ch)
        else:
            out.append(" ")
    text = " ".join("".join(out).split())
    return text


def name_field(name, sigla):
    capitals = capital_name(name)
    if len(capitals) >= NAME_WIDTH:
        # A name that fills the width runs straight into the parenthesis.
        return capitals[:NAME_WIDTH].rstrip(" ") + ("" if capitals[NAME_WIDTH - 1] != " " else " ") + f"({sigla})"
    return f"{capitals} ({sigla})"


def degrees(text):
    value = Decimal(text).quantize(Decimal("0.000001"))
    s = format(value, "f")
    if "." in s:
        s = s.rstrip("0").rstrip(".")
    if s in ("-0", ""):
        s = "0"
    return s


def main(argv):
    if len(argv) not in (3, 5):
        sys.stderr.write(__doc__)
        return 2
    with open(argv[1], encoding="utf-8", newline="") as f:
        rows = list(csv.DictReader(f))

    by_field = {}
    for row in rows:
        field = name_field(row["nome"], row["sigla"])
        by_field.setdefault(field, []).append(row)
    clashes = {k: v for k, v in by_field.items() if len(v) > 1}
    if clashes:
        for field, dup in sorted(clashes.items()):
            who = ", ".join(f"{r['istat']} {r['nome']} ({r['sigla']})" for r in dup)
            sys.stderr.write(f"name field {field!r} is shared by: {who}\n")
        return 1

    records = []
    for field in sorted(by_field, key=lambda s: s.encode("ascii")):
        row = by_field[field][0]
        records.append(f"{field}, {degrees(row['lon'])}, {degrees(row['lat'])}|")
    text = "".join(records) + "\r\n\0\0"
    with open(argv[2], "wb") as out:
        out.write(text.encode("ascii"))

    if len(argv) == 5:
        with open(argv[3], encoding="utf-8", newline="") as f:
            official = {r["istat"]: r["nome_ufficiale"] for r in csv.DictReader(f)}
        lines = []
        for field in sorted(by_field, key=lambda s: s.encode("ascii")):
            row = by_field[field][0]
            names = [unicodedata.normalize("NFC", row["nome"])]
            for other in other_names(official.get(row["istat"], "")):
                if other not in names:
                    names.append(other)
            lines.append("|".join(names) + "\n")
        with open(argv[4], "wb") as out:
            out.write("".join(lines).encode("utf-8"))
    return 0


def other_names(official):
    """The names of a bilingual official name: split at "/" (Italian/German), else at "-"
    (Italian-Ladin, Italian-Slovenian)."""
    if not official:
        return []
    parts = official.split("/") if "/" in official else official.split("-")
    return [unicodedata.normalize("NFC", p.strip()) for p in parts if p.strip()]


if __name__ == "__main__":
    sys.exit(main(sys.argv))
