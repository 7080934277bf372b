#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The catalogue generator: name mapping, the record format and the clash check."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(HERE, "..", "tools")
sys.path.insert(0, TOOLS)
import gen_catalogue  # noqa: E402


def run_generator(rows):
    with tempfile.TemporaryDirectory() as d:
        src = os.path.join(d, "comuni.csv")
        out = os.path.join(d, "PAESI")
        with open(src, "w", encoding="utf-8") as f:
            f.write("istat,nome,sigla,lat,lon\n")
            for r in rows:
                f.write(",".join(r) + "\n")
        p = subprocess.run([sys.executable, os.path.join(TOOLS, "gen_catalogue.py"), src, out],
                           capture_output=True, text=True)
        text = None
        if os.path.exists(out):
            with open(out, "rb") as f:
                text = f.read()
        return p.returncode, p.stderr, text


class NameMapping(unittest.TestCase):
    def test_capitals(self):
        cases = [
            ("Agliè", "AGLIE'"),
            ("Città di Castello", "CITTA' DI CASTELLO"),
            ("Pré-Saint-Didier", "PRE SAINT DIDIER"),
            ("Vo'", "VO'"),
            ("Motta de' Conti", "MOTTA DE' CONTI"),
            ("Châtillon", "CHATILLON"),
            ("Jovençan", "JOVENCAN"),
            ("Saint-Rhémy-en-Bosses", "SAINT RHEMY EN BOSSES"),
            ("Forlì", "FORLI'"),
            ("Ne", "NE"),
        ]
        for name, capitals in cases:
            with self.subTest(name=name):
                self.assertEqual(gen_catalogue.capital_name(name), capitals)

    def test_name_fields(self):
        cases = [
            ("Roma", "RM", "ROMA (RM)"),
            ("Abbadia San Salvatore", "SI", "ABBADIA SAN SALVATORE(SI)"),  # exactly 21: no blank
            ("San Valentino in Abruzzo Citeriore", "PE", "SAN VALENTINO IN ABRU(PE)"),  # cut to 21
            ("Sant'Andrea Apostolo dello Ionio", "CZ", "SANT'ANDREA APOSTOLO (CZ)"),  # cut on a blank
        ]
        for name, sigla, field in cases:
            with self.subTest(name=name):
                self.assertEqual(gen_catalogue.name_field(name, sigla), field)

    def test_degrees(self):
        self.assertEqual(gen_catalogue.degrees("45.360000"), "45.36")
        self.assertEqual(gen_catalogue.degrees("16"), "16")
        self.assertEqual(gen_catalogue.degrees("9.5942125"), "9.594212")  # six decimals at most, to even
        self.assertEqual(gen_catalogue.degrees("12.1234565"), "12.123456")


class Generator(unittest.TestCase):
    def test_records_sorted_by_bytes_with_tail(self):
        rc, err, text = run_generator([("1", "Zungri", "VV", "38.65569", "15.983246"),
                                       ("2", "Abano Terme", "PD", "45.360314", "11.789783"),
                                       ("3", "Abano", "PD", "45.0", "11.0")])
        self.assertEqual(rc, 0, err)
        self.assertEqual(text, b"ABANO (PD), 11, 45|ABANO TERME (PD), 11.789783, 45.360314|"
                               b"ZUNGRI (VV), 15.983246, 38.65569|\r\n\x00\x00")

    def test_clash_fails_naming_the_rows(self):
        rc, err, text = run_generator([("001", "Castelnuovo di Val di Cecina", "PI", "43.2", "10.9"),
                                       ("002", "Castelnuovo di Val di Pesa", "PI", "43.3", "11.0")])
        self.assertNotEqual(rc, 0)
        self.assertIn("001 Castelnuovo di Val di Cecina (PI)", err)
        self.assertIn("002 Castelnuovo di Val di Pesa (PI)", err)
        self.assertIsNone(text)

    def test_search_names_follow_the_records(self):
        rows = [("021008", "Bolzano", "BZ", "46.5", "11.35"), ("032006", "Sgonico", "TS", "45.7", "13.7"),
                ("003040", "Castelletto sopra Ticino", "NO", "45.7", "8.6")]
        with tempfile.TemporaryDirectory() as d:
            src = os.path.join(d, "comuni.csv")
            official = os.path.join(d, "official.csv")
            with open(src, "w", encoding="utf-8") as f:
                f.write("istat,nome,sigla,lat,lon\n" + "".join(",".join(r) + "\n" for r in rows))
            with open(official, "w", encoding="utf-8") as f:
                f.write("istat,nome_ufficiale\n021008,Bolzano/Bozen\n032006,Sgonico-Zgonik\n")
            out, names = os.path.join(d, "PAESI"), os.path.join(d, "NOMI")
            p = subprocess.run([sys.executable, os.path.join(TOOLS, "gen_catalogue.py"), src, out, official, names],
                               capture_output=True, text=True)
            self.assertEqual(p.returncode, 0, p.stderr)
            with open(names, "rb") as f:
                # PAESI order: BOLZANO, CASTELLETTO SOPRA T, SGONICO.
                self.assertEqual(f.read().decode("utf-8"), "Bolzano|Bozen\nCastelletto sopra Ticino\nSgonico|Zgonik\n")


if __name__ == "__main__":
    unittest.main()
