#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// Reference sun times from an ephemeris independent of the program: the npm package
// astronomy-engine. Writes tests/data/sky_times.csv from the committed catalogue's coordinates:
//
//   npm install astronomy-engine   (in a folder of its own, outside the tree)
//   NODE_PATH=that/node_modules node tools/sky_reference.mjs resources/PAESI > tests/data/sky_times.csv
//
// With --day-table it prints instead, for the year 2007 the day texts were made for, the sun's
// declination at 12:00 UT and its transit over 15 E, the rows the loader test checks against.

import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';

const require = createRequire(import.meta.url);
const Astronomy = require('astronomy-engine');
const version = JSON.parse(readFileSync(require.resolve('astronomy-engine').replace(/[^/]*$/, '') + 'package.json')).version;

// Rise and set: the centre of the sun 50' below the horizon, with no refraction model of its own
// (the 50' are the usual 34' of refraction plus the sun's 16' half-disc). True noon: the transit,
// hour angle 0. Times in hours of UTC+1.
const DEPRESSION_DEG = -50 / 60;
const ZONE_HOURS = 1;

const rows = [
  ['AOSTA (AO)', '2025-12-21'], ['AOSTA (AO)', '2026-06-21'],
  ['PREDOI (BZ)', '2025-06-21'], ['PREDOI (BZ)', '2026-02-09'],
  ['BOLZANO (BZ)', '2024-02-29'], ['BOLZANO (BZ)', '2026-10-26'],
  ['TRIESTE (TS)', '2026-03-20'], ['TRIESTE (TS)', '2025-11-03'],
  ['MILANO (MI)', '2026-01-01'], ['MILANO (MI)', '2025-07-26'],
  ['GENOVA (GE)', '2024-12-31'], ['GENOVA (GE)', '2026-05-15'],
  ['FIRENZE (FI)', '2025-04-10'], ['FIRENZE (FI)', '2026-09-23'],
  ['ROMA (RM)', '2025-06-21'], ['ROMA (RM)', '2026-01-01'],
  ['NAPOLI (NA)', '2024-03-01'], ['NAPOLI (NA)', '2026-08-15'],
  ['BARI (BA)', '2025-02-14'], ['BARI (BA)', '2026-11-11'],
  ['OTRANTO (LE)', '2026-06-21'], ['OTRANTO (LE)', '2025-12-21'],
  ['CAGLIARI (CA)', '2025-10-05'], ['CAGLIARI (CA)', '2026-04-25'],
  ['PALERMO (PA)', '2026-07-04'], ['PALERMO (PA)', '2025-03-08'],
  ['LAMPEDUSA E LINOSA (AG)', '2024-12-31'], ['LAMPEDUSA E LINOSA (AG)', '2026-06-21'],
];

function coordinates(paesi) {
  const found = new Map();
  for (const record of readFileSync(paesi, 'latin1').split('|')) {
    const [name, lon, lat] = record.split(',').map((s) => s.trim());
    if (lat !== undefined) found.set(name, { lon: Math.abs(Number(lon)), lat: Number(lat) });
  }
  return found;
}

// Hours of UTC+1 since the start of that day in UTC+1.
function clock_hours(time, dayStartUtc) { return (time.date.getTime() - dayStartUtc.getTime()) / 3600000; }

function sky_times(paesiPath) {
  const places = coordinates(paesiPath);
  const out = [
    `# Sun times from astronomy-engine ${version} (npm), an ephemeris independent of the program.`,
    '# Coordinates: the committed catalogue\'s for each entry. Rise and set: the sun\'s centre 50\'',
    '# below the horizon, ascending and descending; noon: the transit (hour angle 0). Times in',
    '# decimal hours of UTC+1 on the date, five decimals. Made by tools/sky_reference.mjs.',
    'entry,date,sunrise,noon,sunset',
  ];
  for (const [entry, date] of rows) {
    const p = places.get(entry);
    if (!p) throw new Error(`no entry ${entry}`);
    const observer = new Astronomy.Observer(p.lat, p.lon, 0);
    const start = new Date(`${date}T00:00:00Z`);
    start.setTime(start.getTime() - ZONE_HOURS * 3600000);
    const rise = Astronomy.SearchAltitude(Astronomy.Body.Sun, observer, +1, start, 1, DEPRESSION_DEG);
    const noon = Astronomy.SearchHourAngle(Astronomy.Body.Sun, observer, 0, start, +1);
    const set = Astronomy.SearchAltitude(Astronomy.Body.Sun, observer, -1, start, 1, DEPRESSION_DEG);
    const h = [rise, noon.time, set].map((t) => clock_hours(t, start).toFixed(5));
    out.push([entry, date, ...h].join(','));
  }
  return out.join('\n') + '\n';
}

function day_table() {
  const out = [];
  const observer = new Astronomy.Observer(0, 15, 0);
  for (const day of [1, 2, 32, 40, 59, 60, 79, 80, 91, 121, 152, 172, 182, 213, 244, 266, 274, 305, 335, 355, 365]) {
    const noonUt = new Date(Date.UTC(2007, 0, day, 12));
    const eq = Astronomy.Equator(Astronomy.Body.Sun, noonUt, observer, true, true);
    const start = new Date(Date.UTC(2007, 0, day) - ZONE_HOURS * 3600000);
    const transit = Astronomy.SearchHourAngle(Astronomy.Body.Sun, observer, 0, start, +1);
    out.push(`{${day}, ${eq.dec.toFixed(3)}, ${clock_hours(transit.time, start).toFixed(4)}},`);
  }
  return `// astronomy-engine ${version}, 2007\n` + out.join(' ') + '\n';
}

const args = process.argv.slice(2);
process.stdout.write(args[0] === '--day-table' ? day_table() : sky_times(args[0]));
