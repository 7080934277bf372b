#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The localities generator: each line's comune record in PAESI's order, the kinds, and the rows
it refuses (a refreshed source whose comuni the catalogue no longer has)."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(HERE, "..", "tools")

COMUNI = ["001001,Zeta,TO,45,7", "001002,Alfa,TO,45.5,7.5", "001003,Beta,AO,45.7,7.3"]
LOCALITIES_HEADER = "geonameid,nome,lat,lon,codice,istat,comune,sigla,abitanti,quota"
POINT_NAMES_HEADER = "geonameid,nome,codice,istat,comune,sigla"


def run_generator(localities, point_names=()):
    with tempfile.TemporaryDirectory() as d:
        paths = {n: os.path.join(d, n) for n in ("comuni.csv", "localita.csv", "nomi.csv", "LOCALITA")}
        for name, header, rows in (("comuni.csv", "istat,nome,sigla,lat,lon", COMUNI),
                                   ("localita.csv", LOCALITIES_HEADER, localities),
                                   ("nomi.csv", POINT_NAMES_HEADER, point_names)):
            with open(paths[name], "w", encoding="utf-8") as f:
                f.write("\n".join([header, *rows]) + "\n")
        p = subprocess.run([sys.executable, os.path.join(TOOLS, "gen_localities.py"), paths["comuni.csv"],
                            paths["localita.csv"], paths["nomi.csv"], paths["LOCALITA"]],
                           capture_output=True, text=True)
        text = None
        if os.path.exists(paths["LOCALITA"]):
            with open(paths["LOCALITA"], "rb") as f:
                text = f.read().decode("utf-8")
        return p.returncode, p.stderr, text


class Lines(unittest.TestCase):
    def test_records_kinds_and_order(self):
        rc, err, text = run_generator(
            ["1,Zappa,45.1,7.1,PPL,001001,Zeta,TO,10,",
             "2,Vecchio,45.2,7.2,PPLA3,001001,Zeta,TO,20,300",
             "3,Cà Nova,45.6,7.6,PPL,001002,Alfa,TO,,-4"],
            ["4,Altro Nome,PPLA3,001003,Beta,AO"])
        self.assertEqual(rc, 0, err)
        # PAESI puts ALFA (TO) first, BETA (AO) second, ZETA (TO) third.
        self.assertEqual(text, "1|Cà Nova|45.6|7.6|-4|l\n2|Altro Nome||||p\n"
                               "3|Vecchio|45.2|7.2|300|s\n3|Zappa|45.1|7.1||l\n")

    def test_refused_rows(self):
        cases = [
            ("1,Via,45.1,7.1,PPL,009999,Nessuno,XX,10,", "no comune 009999"),
            ("1,Via,45.1,7.1234567,PPL,001001,Zeta,TO,10,", "coordinates"),
            ("1,Via,45.1,7.1,PPL,001001,Zeta,TO,10,1e3", "height"),
            ("1,Via|Vai,45.1,7.1,PPL,001001,Zeta,TO,10,", "cannot be written"),
        ]
        for row, why in cases:
            with self.subTest(row=row):
                rc, err, text = run_generator([row])
                self.assertEqual(rc, 1)
                self.assertIn(why, err)
                self.assertIn("localita.csv:2", err)
                self.assertIsNone(text)


if __name__ == "__main__":
    unittest.main()
