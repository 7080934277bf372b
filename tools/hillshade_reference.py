#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Hill shading of a patch of real ground by GDAL's gdaldem, for the relief's test to compare with.

    hillshade_reference.py TILE.hgt OUTPUT

Takes 24 x 16 posts of the tile around Viganella (rows 1130-1145, columns 216-239 of N46E008),
lays them on a grid of 90 m cells (about the posts' spacing), and has `gdaldem hillshade -alg Horn -az 315 -alt 45`
(Debian's gdal-bin) shade it. OUTPUT holds the heights, then gdaldem's shade, row by row from the
north (1 dark to 255 facing the light; 0 on the edge, which gdaldem leaves out).
"""
import os
import struct
import subprocess
import sys
import tempfile

FIRST_ROW, ROWS, FIRST_COLUMN, COLUMNS, SIDE, CELL = 1130, 16, 216, 24, 1201, 90


def read_grid(path):
    with open(path) as f:
        lines = f.read().split("\n")
    body = [line for line in lines if line.strip() and not line.split()[0][0].isalpha()]
    return [[round(float(v)) for v in line.split()] for line in body]


def main():
    tile, output = sys.argv[1], sys.argv[2]
    with open(tile, "rb") as f:
        data = f.read()
    if len(data) != SIDE * SIDE * 2:
        sys.exit("not a 3-second tile")
    heights = []
    for r in range(FIRST_ROW, FIRST_ROW + ROWS):
        row = struct.unpack_from(">%dh" % COLUMNS, data, (r * SIDE + FIRST_COLUMN) * 2)
        if -32768 in row:
            sys.exit("a void in the patch")
        heights.append(list(row))
    with tempfile.TemporaryDirectory() as work:
        grid = os.path.join(work, "heights.asc")
        with open(grid, "w") as f:
            f.write("ncols %d\nnrows %d\nxllcorner 0\nyllcorner 0\ncellsize %d\n" % (COLUMNS, ROWS, CELL))
            for row in heights:
                f.write(" ".join(str(v) for v in row) + "\n")
        shaded = os.path.join(work, "shade.asc")
        subprocess.run(["gdaldem", "hillshade", "-q", "-alg", "Horn", "-az", "315", "-alt", "45", "-of", "AAIGrid",
                        grid, shaded], check=True)
        shade = read_grid(shaded)
        version = subprocess.run(["gdalinfo", "--version"], capture_output=True, text=True, check=True).stdout.strip()
    with open(output, "w") as f:
        f.write("# gdaldem hillshade -alg Horn -az 315 -alt 45 (%s) over N46E008's posts rows %d-%d, columns\n"
                "# %d-%d laid on %d m cells; heights, then shade, row by row from the north; tools/hillshade_reference.py\n"
                % (version, FIRST_ROW, FIRST_ROW + ROWS - 1, FIRST_COLUMN, FIRST_COLUMN + COLUMNS - 1, CELL))
        f.write("%d %d %d\n" % (COLUMNS, ROWS, CELL))
        for row in heights + shade:
            f.write(" ".join(str(v) for v in row) + "\n")


if __name__ == "__main__":
    main()
