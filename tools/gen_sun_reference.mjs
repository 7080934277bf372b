// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the sun's positions and daily events from an ephemeris independent of the program's
// (the npm package astronomy-engine), for the tests to compare with. Run it where the package is
// installed, from a folder outside the source tree:
//
//   (cd SCRATCH && npm install astronomy-engine@2.1.19)
//   NODE_PATH=SCRATCH/node_modules node tools/gen_sun_reference.mjs > tests/data/sun_reference.csv
//
// Rows (semicolons, '#' lines are comments):
//   day;COMMUNE;LAT;LON;YYYY-MM-DD;RISE_H;RISE_AZ;TRANSIT_H;TRANSIT_ALT;SET_H;SET_AZ
//     hours after the date's midnight in UTC+1; the centre crossing 50' below the horizon,
//     airless, seen from the surface; azimuth from north through east
//   instant;COMMUNE;LAT;LON;JD_UT;AZ;ALT;APPARENT_ALT
//     an instant (Julian day, UT) and the sun then; APPARENT_ALT with the package's normal
//     refraction
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';

const require = createRequire(import.meta.url);
const Astronomy = require('astronomy-engine');
const packageFolder = dirname(require.resolve('astronomy-engine'));
const version = JSON.parse(readFileSync(join(packageFolder, 'package.json'), 'utf8')).version;

// Catalogue coordinates: the extremes of the country and a few cities between them.
const communes = [
  ['PREDOI', 47.04031, 12.10663],
  ['LAMPEDUSA E LINOSA', 35.50142, 12.60964],
  ['BARDONECCHIA', 45.07462, 6.69888],
  ['OTRANTO', 40.14789, 18.48682],
  ['ROMA', 41.89193, 12.51133],
  ['MILANO', 45.46427, 9.18951],
  ['CAGLIARI', 39.23054, 9.11917],
  ['PALERMO', 38.1166, 13.3636],
];

// Every year of one leap-year cycle, its turning points and the days around the leap day, and the
// century years that are (2000) and are not (1900, 2100) leap years.
const days = [];
for (const year of [2024, 2025, 2026, 2027]) {
  for (const md of ['01-01', '02-28', '03-01', '03-20', '05-15', '06-21', '08-10', '09-23', '11-05', '12-21', '12-31'])
    days.push(`${year}-${md}`);
}
days.push('2024-02-29', '2028-02-29', '2000-02-29', '2000-03-01', '1900-03-01', '2100-03-01', '2100-06-21');

const zoneHours = 1;
const riseSetAltitude = -50 / 60;
const f = (x, digits) => x.toFixed(digits);

function horizontal(time, observer, refraction) {
  const equ = Astronomy.Equator(Astronomy.Body.Sun, time, observer, true, true);
  return Astronomy.Horizon(time, observer, equ.ra, equ.dec, refraction);
}

function hoursAfter(midnightMs, time) {
  return (time.date.getTime() - midnightMs) / 3600000;
}

const out = [];
out.push(`# The sun from astronomy-engine ${version} (npm), written by tools/gen_sun_reference.mjs.`);
out.push('# Observers at sea level; positions topocentric, of date, with aberration; see the generator.');
for (const [name, lat, lon] of communes) {
  const observer = new Astronomy.Observer(lat, lon, 0);
  for (const day of days) {
    const [y, m, d] = day.split('-').map(Number);
    const midnightMs = Date.UTC(y, m - 1, d) - zoneHours * 3600000;
    const start = new Date(midnightMs);
    const rise = Astronomy.SearchAltitude(Astronomy.Body.Sun, observer, +1, start, 1, riseSetAltitude);
    const set = Astronomy.SearchAltitude(Astronomy.Body.Sun, observer, -1, start, 1, riseSetAltitude);
    const transit = Astronomy.SearchHourAngle(Astronomy.Body.Sun, observer, 0, start).time;
    out.push(['day', name, lat, lon, day,
      f(hoursAfter(midnightMs, rise), 6), f(horizontal(rise, observer).azimuth, 5),
      f(hoursAfter(midnightMs, transit), 6), f(horizontal(transit, observer).altitude, 5),
      f(hoursAfter(midnightMs, set), 6), f(horizontal(set, observer).azimuth, 5)].join(';'));
  }
}

// Instants spread over 1950-2080 and over the hours, by a fixed sequence so that the file is
// made again the same.
let seed = 20240229;
const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
const jd1950 = 2433282.5, jd2080 = 2480765.5;
for (const [name, lat, lon] of communes) {
  const observer = new Astronomy.Observer(lat, lon, 0);
  for (let i = 0; i < 40; ++i) {
    const jd = Math.round((jd1950 + next() * (jd2080 - jd1950)) * 1e6) / 1e6;
    const time = Astronomy.MakeTime(new Date((jd - 2440587.5) * 86400000));
    const airless = horizontal(time, observer);
    const apparent = horizontal(time, observer, 'normal');
    out.push(['instant', name, lat, lon, f(jd, 6), f(airless.azimuth, 5), f(airless.altitude, 5),
      f(apparent.altitude, 5)].join(';'));
  }
}
process.stdout.write(out.join('\n') + '\n');
