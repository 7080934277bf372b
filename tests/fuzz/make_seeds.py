#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the seed corpora of the fuzz targets from the embedded texts and the known cases.
    make_seeds.py RESOURCES_DIR OUT_DIR"""
import gzip
import os
import sys

res, out = sys.argv[1], sys.argv[2]
SEP = b"\xff"


def write(target, name, data):
    d = os.path.join(out, target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


def read(name):
    with open(os.path.join(res, name), "rb") as f:
        return f.read()


dates = [("1", "1", "2005"), ("7", "10", "2005"), ("31", "12", "2004"), ("29", "2", "2005"), ("31", "4", "2005"),
         ("7", "", "2005"), ("01", "01", "05"), ("-1", "1", "2005"), ("29", "2", "1900"), ("31", "12", "9999")]
for i, (d, m, y) in enumerate(dates):
    write("fuzz_date", f"seed{i}", SEP.join(x.encode() for x in (d, m, y)))

numbers = ["-23.01", "12.058", "-8", "15", " 9.594842", ".5", "5.", "1.2.3", "-", "", "0" * 40, "9" * 320]
for i, n in enumerate(numbers):
    write("fuzz_lenient_number", f"seed{i}", n.encode())

decl, tm12, paesi, ore = read("DECL"), read("TM12"), read("PAESI"), read("ORE")
small_paesi = b"|".join(paesi.split(b"|")[:5]) + b"|\r\n\x00\x00"
# The loader's three texts, then ORE.
loader = {
    "embedded": (decl, tm12, paesi, ore),
    "small": (decl, tm12, small_paesi, ore),
    "short_record": (decl, tm12, b"A (AA), 1|B (BB), 2, 3|\r\n", ore),
    "empty": (b"", b"", b"", b""),
    "ore_rule_only": (b"", b"", b"", b"3600\nRULE CET-1CEST,M3.5.0,M10.5.0/3\n"),
    "ore_long_number": (b"", b"", b"", b"3600\n" + b"9" * 30 + b" 7200\n"),
    "ore_largest_rule_time": (b"", b"", b"", b"3600\nRULE CET-1CEST,M3.5.0/167:59:59,M10.5.0/-167\n"),
}
for name, texts in loader.items():
    write("fuzz_loader", name, SEP.join(texts))

# Tiles: the body's first byte odd repeats the rest to a whole tile.
hgt_seeds = {
    "plain": (b"N46E008.hgt", b"\x01\x01\xf4"),
    "voids": (b"N46E008.hgt", b"\x01\x80\x00\x80\x00\x02\x00\x80\x00\x05\x00"),
    "all_void": (b"S01W001.HGT", b"\x01\x80\x00"),
    "extremes": (b"N00E000.hgt", b"\x01\x7f\xff\x80\x01\x00\x00"),
    "wrong_size": (b"N46E008.hgt", b"\x00" + b"\x00\x10" * 100),
    "bad_name": (b"N46E008.tif", b"\x01\x00\x10"),
}
for name, (tile_name, body) in hgt_seeds.items():
    write("fuzz_hgt", name, tile_name + SEP + body)

localities = read("LOCALITA")
write("fuzz_localities", "embedded", localities)
write("fuzz_localities", "cut", localities[:600])
for i, line in enumerate([b"818|Viganella|46.05173|8.19374|582|s\n", b"818|Seppiana||||p\n", b"1|A|-90|180|-4|l",
                          b"1|A|45.|9||l\n", b"7897|A|45|9||l\n", b"1|A|45|9|||l\n"]):
    write("fuzz_localities", f"line{i}", line)
# Compressed tiles: whole ones (a tile of one height packs small), a cut one and a short stream.
tile_side = 1201 * 1201
level = gzip.compress(b"\x01\xf4" * tile_side, mtime=0)
slope = gzip.compress(b"".join((i % 3000).to_bytes(2, "big") for i in range(tile_side)), mtime=0)
gzip_seeds = {
    "level": (b"N46E008.hgt.gz", level),
    "slope": (b"N45E007.HGT.GZ", slope),
    "voids": (b"N46E008.hgt.gz", gzip.compress(b"\x80\x00\x00\x10" * (tile_side // 2) + b"\x00\x10", mtime=0)),
    "cut": (b"N46E008.hgt.gz", slope[: len(slope) // 3]),
    "small": (b"N46E008.hgt.gz", gzip.compress(b"\x00\x10" * 100, mtime=0)),
    "plain": (b"N46E008.hgt.gz", b"\x00\x10" * 100),
}
for name, (tile_name, body) in gzip_seeds.items():
    write("fuzz_hgt_gzip", name, tile_name + SEP + body)

horizons = read("ORIZZONTI")
write("fuzz_horizon_store", "embedded", horizons)
write("fuzz_horizon_store", "cut", horizons[:700])
write("fuzz_horizon_store", "cut_in_localities", horizons[:-300])

points = ["46.0517, 8.1937", "46,0517 8,1937", "46°03'06\"N 8°11'37\"E", "N 46° 3.1' E 8° 11.6'",
          "46°03′06″N 8°11′37″E", "46°03’06”N 8°11’37”E", "8°11'37\"E 46°03'06\"N", "-46.05 N, 8.19",
          "51.5007, -0.1246", "46°60'00\"N 8°11'37\"E", "46.0517N8.1937E", "46,8"]
for i, p in enumerate(points):
    write("fuzz_point_text", f"seed{i}", p.encode())
