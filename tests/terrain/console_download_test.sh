#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# solmira-tabella --scarica-terreno against a web server of the test's own on the loopback
# address: the comune's tiles fetched into the user's tile folder (the rest is open sea), and a
# damaged file refused with status 5, nothing of it left in the folder.
#   console_download_test.sh TOOL
set -eu
tool=$1
work=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/site/skadi/N46" "$work/site/skadi/N45"
python3 - "$work/site/skadi" <<'PY'
import gzip, struct, sys
heights = struct.pack('>1201h', *[(i * 7) % 2500 for i in range(1201)]) * 1201
with gzip.open(sys.argv[1] + '/N46/N46E008.hgt.gz', 'wb') as f:
    f.write(heights)
# Cut short: not a whole gzip file.
whole = gzip.compress(heights)
open(sys.argv[1] + '/N45/N45E008.hgt.gz', 'wb').write(whole[: len(whole) // 2])
PY
python3 - "$work/site" "$work/port" <<'PY' &
import http.server, functools, sys
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
handler.log_message = lambda *a: None
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
open(sys.argv[2], 'w').write(str(server.server_address[1]))
server.serve_forever()
PY
server=$!
for i in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
export SOLMIRA_TERRAIN_ADDRESS="http://127.0.0.1:$(cat "$work/port")/skadi"
export XDG_DATA_HOME="$work/data"
fail() { echo "FAIL: $*"; exit 1; }

# Borgomezzavalle, 46.05 N 8.20 E: its own tile and those around, N45E008 among them.
rc=0
"$tool" --scarica-terreno borgomezzavalle 2>"$work/err" || rc=$?
cat "$work/err"
[ $rc -eq 5 ] || fail "status $rc, want 5 (a damaged tile)"
grep -q '^solmira-tabella: N46E008: scaricato$' "$work/err" || fail "N46E008 not fetched"
grep -q '^solmira-tabella: N46E007: mare aperto, nessun dato$' "$work/err" || fail "a missing tile is not sea"
grep -q '^solmira-tabella: N45E008: non scaricato: il file scaricato per N45E008 è incompleto$' "$work/err" ||
  fail "the damaged tile is not named"
[ "$(ls "$work/data/solmira/Terreno")" = "N46E008.hgt" ] || fail "the tile folder holds $(ls "$work/data/solmira/Terreno")"
cmp -s "$work/data/solmira/Terreno/N46E008.hgt" /dev/null && fail "empty tile"
[ "$(wc -c <"$work/data/solmira/Terreno/N46E008.hgt")" -eq 2884802 ] || fail "the tile's size"

# Once the mirror's copy is whole, only that tile is fetched again.
python3 -c "
import gzip, struct
heights = struct.pack('>1201h', *[(i * 7) % 2500 for i in range(1201)]) * 1201
open('$work/site/skadi/N45/N45E008.hgt.gz', 'wb').write(gzip.compress(heights))"
"$tool" --scarica-terreno borgomezzavalle 2>"$work/err" || fail "status $? after the mend"
grep -q '^solmira-tabella: N46E008: c.era gia.$' "$work/err" || fail "N46E008 fetched twice"
grep -q '^solmira-tabella: N45E008: scaricato$' "$work/err" || fail "N45E008 not fetched"

# Usage.
rc=0; "$tool" --scarica-terreno 2>/dev/null || rc=$?
[ $rc -eq 2 ] || fail "no comune: status $rc"
