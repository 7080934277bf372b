#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Horizon rays along the meridian worked apart from the program, for its tests to compare with:
the highest angle atan((h - h0 - eye - d^2 (1 - k) / 2R) / d) over the bilinear heights where the
ray crosses each row of posts, due south and due north, up to 40 km or where the tiles end.
    ray_reference.py TILE_FOLDER LAT,LON ...       (tiles N46E008.hgt.gz and the like)"""
import gzip
import math
import os
import struct
import sys

R = 6371000.0  # the sphere the program's horizons use
K = 0.13  # refraction: the line of sight curves with radius R / k
EYE = 1.6
SIDE = 1201
CELLS = SIDE - 1
folder = sys.argv[1]
tiles = {}


def tile(lat0, lon0):
    if (lat0, lon0) not in tiles:
        path = os.path.join(folder, f"N{lat0:02d}E{lon0:03d}.hgt.gz")
        data = gzip.open(path).read() if os.path.exists(path) else None
        tiles[(lat0, lon0)] = data and struct.unpack(f">{SIDE * SIDE}h", data)
    return tiles[(lat0, lon0)]


def height(lat, lon):
    lat0, lon0 = math.floor(lat), math.floor(lon)
    t = tile(lat0, lon0)
    if t is None:
        return None
    row, col = (lat0 + 1 - lat) * CELLS, (lon - lon0) * CELLS
    r, c = min(int(row), CELLS - 1), min(int(col), CELLS - 1)
    fr, fc = row - r, col - c
    at = lambda rr, cc: t[rr * SIDE + cc]
    north = at(r, c) + (at(r, c + 1) - at(r, c)) * fc
    south = at(r + 1, c) + (at(r + 1, c + 1) - at(r + 1, c)) * fc
    return north + (south - north) * fr


def ray(lat, lon, step):
    eye = height(lat, lon) + EYE
    best, best_d = -90.0, 0.0
    k = math.floor(lat * CELLS) if step < 0 else math.ceil(lat * CELLS)
    if k == lat * CELLS:
        k += step
    while True:
        d = abs(lat - k / CELLS) * math.pi / 180 * R
        h = height(k / CELLS, lon)
        if d > 40000 or h is None:
            return best, best_d
        a = math.degrees(math.atan((h - eye - d * d * (1 - K) / (2 * R)) / d))
        if a > best:
            best, best_d = a, d
        k += step


for point in sys.argv[2:]:
    lat, lon = map(float, point.split(","))
    south, north = ray(lat, lon, -1), ray(lat, lon, 1)
    print(f"{lat},{lon}: ground {height(lat, lon):.2f} m; south {south[0]:.3f} deg at {south[1]:.0f} m; "
          f"north {north[0]:.3f} deg at {north[1]:.0f} m")
