#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// The sky from an ephemeris independent of the program, the npm package astronomy-engine, for the
// tests to compare with. Run it where the package is installed, from a folder outside the tree:
//
//   (cd SCRATCH && npm install astronomy-engine@2.1.19)
//   export NODE_PATH=SCRATCH/node_modules
//   node tools/sky_reference.mjs times resources/PAESI > tests/data/sky_times.csv
//   node tools/sky_reference.mjs year BOLZANO 46.490669 11.339820 2024 2025 2026 > tests/data/sky_bolzano.txt
//   node tools/sky_reference.mjs sun > tests/data/sun_reference.csv
//   node tools/sky_reference.mjs far > tests/data/sun_far_years.csv
//   node tools/sky_reference.mjs direct tests/data/borgomezzavalle_horizon.csv > tests/data/borgomezzavalle_sun.csv
//   node tools/sky_reference.mjs day-table
//   node tools/sky_reference.mjs moon > tests/data/moon_reference.csv
//   node tools/sky_reference.mjs moon-direct tests/data/borgomezzavalle_horizon.csv > tests/data/borgomezzavalle_moon.csv
//   node tools/sky_reference.mjs moon-path > tests/data/moon_path.csv
//
// times:     sunrise, true noon and sunset of a dozen comuni on two dates each
// year:      every day of some years at one place, with the twilights
// sun:       rising and setting azimuths, noon altitude, and positions at instants
// far:       the same days' rows in the years 1 to 9999
// direct:    the minutes of direct sun over a horizon given as a table of altitudes, the first
//            and the last of them
// moon:      the Moon's risings, transits and settings over a few days at a far-north, a
//            far-south and three other comuni from 1900 to 2100; its quarters and its perigees
//            and apogees in some of those years
// moon-path: the Moon's centre, topocentric, airless and with refraction, every three hours of
//            a few days at two comuni, as the sun's path picture shows it
// day-table: the year 2007 the day texts were made for, the sun's declination at 12:00 UT and
//            its transit over 15 E, the rows the loader test checks against
//
// Rise and set, where not said otherwise, are the centre 50' below the horizon (the usual 34' of
// refraction plus the sun's 16' half-disc), with no refraction model of the package's own. Times
// are hours of UTC+1 after the date's midnight in UTC+1.

import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';

const require = createRequire(import.meta.url);
const Astronomy = require('astronomy-engine');
// The package exports no package.json: read it beside the module.
const version = JSON.parse(readFileSync(join(dirname(require.resolve('astronomy-engine')), 'package.json'), 'utf8')).version;

const ZONE_HOURS = 1;
const DEPRESSION_DEG = -50 / 60;
const two = (v) => String(v).padStart(2, '0');

// 00:00 UTC+1 of a day, in milliseconds (years below 100 too).
function dayStart(y, m, d) {
  const t = new Date(0);
  t.setUTCFullYear(y, m - 1, d);
  return t.getTime() - ZONE_HOURS * 3600e3;
}

const hoursAfter = (startMs, time) => (time.date.getTime() - startMs) / 3600e3;

function horizontal(time, observer, refraction) {
  const equ = Astronomy.Equator(Astronomy.Body.Sun, time, observer, true, true);
  return Astronomy.Horizon(time, observer, equ.ra, equ.dec, refraction);
}

function times(paesi) {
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
  const places = new Map();
  for (const record of readFileSync(paesi, 'latin1').split('|')) {
    const [name, lon, lat] = record.split(',').map((s) => s.trim());
    if (lat !== undefined) places.set(name, { lon: Math.abs(Number(lon)), lat: Number(lat) });
  }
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
    const [y, m, d] = date.split('-').map(Number);
    const startMs = dayStart(y, m, d);
    const start = new Date(startMs);
    const rise = Astronomy.SearchAltitude(Astronomy.Body.Sun, observer, +1, start, 1, DEPRESSION_DEG);
    const noon = Astronomy.SearchHourAngle(Astronomy.Body.Sun, observer, 0, start, +1);
    const set = Astronomy.SearchAltitude(Astronomy.Body.Sun, observer, -1, start, 1, DEPRESSION_DEG);
    out.push([entry, date, ...[rise, noon.time, set].map((t) => hoursAfter(startMs, t).toFixed(5))].join(','));
  }
  return out.join('\n') + '\n';
}

// One line a day: "NAME YYYY-MM-DD SUNRISE NOON SUNSET" and then the start and end of the civil,
// nautical and astronomical twilights (the centre 6, 12 and 18 degrees down), seven decimals,
// "nan" for none, on the proleptic Gregorian calendar; sunrise and sunset here are the upper
// limb's with the package's standard refraction, at sea level.
function year(args) {
  const [name, lat, lon, ...years] = args;
  if (!name || years.length === 0) throw new Error('usage: sky_reference.mjs year NAME LATITUDE LONGITUDE YEAR...');
  const observer = new Astronomy.Observer(Number(lat), Number(lon), 0);
  const leap = (y) => (y % 4 === 0 && y % 100 !== 0) || y % 400 === 0;
  const monthDays = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];
  const out = [`# Sky reference: astronomy-engine ${version} (npm), tools/sky_reference.mjs year ${args.join(' ')}`];
  for (const y of years.map(Number))
    for (let m = 1; m <= 12; ++m)
      for (let d = 1; d <= monthDays[m - 1] + (m === 2 && leap(y) ? 1 : 0); ++d) {
        const startMs = dayStart(y, m, d);
        const from = Astronomy.MakeTime(new Date(startMs));
        const hours = (t) => (t ? hoursAfter(startMs, t).toFixed(7) : 'nan');
        const rise = Astronomy.SearchRiseSet(Astronomy.Body.Sun, observer, +1, from, 1);
        const noon = Astronomy.SearchHourAngle(Astronomy.Body.Sun, observer, 0, from).time;
        const set = Astronomy.SearchRiseSet(Astronomy.Body.Sun, observer, -1, from, 1);
        const twilights = [];
        for (const depression of [6, 12, 18])
          for (const direction of [+1, -1])
            twilights.push(hours(Astronomy.SearchAltitude(Astronomy.Body.Sun, observer, direction, from, 1, -depression)));
        const date = `${String(y).padStart(4, '0')}-${two(m)}-${two(d)}`;
        out.push(`${name} ${date} ${[hours(rise), hours(noon), hours(set), ...twilights].join(' ')}`);
      }
  return out.join('\n') + '\n';
}

// A "day" row of the sun mode: rising, transit and setting of the date (YYYY-MM-DD) at a place.
function dayRow(name, lat, lon, day) {
  const f = (x, digits) => x.toFixed(digits);
  const observer = new Astronomy.Observer(lat, lon, 0);
  const [y, m, d] = day.split('-').map(Number);
  const startMs = dayStart(y, m, d);
  const start = new Date(startMs);
  const rise = Astronomy.SearchAltitude(Astronomy.Body.Sun, observer, +1, start, 1, DEPRESSION_DEG);
  const set = Astronomy.SearchAltitude(Astronomy.Body.Sun, observer, -1, start, 1, DEPRESSION_DEG);
  const transit = Astronomy.SearchHourAngle(Astronomy.Body.Sun, observer, 0, start).time;
  return ['day', name, lat, lon, day,
    f(hoursAfter(startMs, rise), 6), f(horizontal(rise, observer).azimuth, 5),
    f(hoursAfter(startMs, transit), 6), f(horizontal(transit, observer).altitude, 5),
    f(hoursAfter(startMs, set), 6), f(horizontal(set, observer).azimuth, 5)].join(';');
}

// Rows (semicolons, '#' lines are comments):
//   day;COMMUNE;LAT;LON;YYYY-MM-DD;RISE_H;RISE_AZ;TRANSIT_H;TRANSIT_ALT;SET_H;SET_AZ
//     the centre crossing 50' below the horizon, airless, seen from the surface; azimuth from
//     north through east
//   instant;COMMUNE;LAT;LON;JD_UT;AZ;ALT;APPARENT_ALT
//     an instant (Julian day, UT) and the sun then; APPARENT_ALT with the package's normal
//     refraction
function sun() {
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
  // Every year of one leap-year cycle, its turning points and the days around the leap day, and
  // the century years that are (2000) and are not (1900, 2100) leap years.
  const days = [];
  for (const y of [2024, 2025, 2026, 2027])
    for (const md of ['01-01', '02-28', '03-01', '03-20', '05-15', '06-21', '08-10', '09-23', '11-05', '12-21', '12-31'])
      days.push(`${y}-${md}`);
  days.push('2024-02-29', '2028-02-29', '2000-02-29', '2000-03-01', '1900-03-01', '2100-03-01', '2100-06-21');
  const f = (x, digits) => x.toFixed(digits);

  const out = [];
  out.push(`# The sun from astronomy-engine ${version} (npm), written by tools/sky_reference.mjs sun.`);
  out.push('# Observers at sea level; positions topocentric, of date, with aberration; see the generator.');
  for (const [name, lat, lon] of communes) for (const day of days) out.push(dayRow(name, lat, lon, day));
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
  return out.join('\n') + '\n';
}

// The "day" rows of the sun mode for years far from ours, where the precession's short
// polynomials fail: the solstices, the equinoxes and two days between, at four comuni.
function far() {
  const communes = [
    ['PREDOI', 47.04031, 12.10663],
    ['LAMPEDUSA E LINOSA', 35.50142, 12.60964],
    ['BARDONECCHIA', 45.07462, 6.69888],
    ['ROMA', 41.89193, 12.51133],
  ];
  const out = [
    `# The sun from astronomy-engine ${version} (npm), written by tools/sky_reference.mjs far.`,
    '# Rows as in sun_reference.csv; proleptic Gregorian dates.',
  ];
  for (const y of [1, 1000, 3000, 5000, 7000, 9999])
    for (const md of ['02-05', '03-20', '06-21', '08-10', '09-23', '12-21'])
      for (const [name, lat, lon] of communes) out.push(dayRow(name, lat, lon, `${String(y).padStart(4, '0')}-${md}`));
  return out.join('\n') + '\n';
}

// The minutes of direct sun at Borgomezzavalle over the horizon in HORIZON_CSV (azimuth_deg,
// altitude_deg a whole degree apart, '#' lines are comments), and the first and last of them, for
// the days around the winter solstice and some around the summer one.
function direct(horizonCsv) {
  const horizon = [];
  for (const line of readFileSync(horizonCsv, 'utf8').split('\n')) {
    const [az, alt] = line.split(',');
    if (line.startsWith('#') || !/^[0-9]/.test(line)) continue;
    horizon[Number(az)] = Number(alt);
  }
  if (horizon.length !== 360) throw new Error(`${horizonCsv}: ${horizon.length} directions, not 360`);
  const altitudeAt = (az) => {
    const i = Math.floor(az) % 360, t = az - Math.floor(az);
    return horizon[i] * (1 - t) + horizon[(i + 1) % 360] * t;
  };
  const lat = 46.05828, lon = 8.21661, ground = 537, eye = 1.6;
  const observer = new Astronomy.Observer(lat, lon, ground + eye);
  const days = [];
  for (let t = Date.UTC(2026, 9, 1); t <= Date.UTC(2027, 2, 31); t += 86400e3) days.push(t);
  for (let t = Date.UTC(2027, 5, 15); t <= Date.UTC(2027, 5, 27); t += 86400e3) days.push(t);
  const out = [
    `# Borgomezzavalle (catalogue point ${lat.toFixed(5)} N, ${lon.toFixed(5)} E, ground ${ground} m + eye ${eye} m): the sun by`,
    `# astronomy-engine ${version} (npm), topocentric, apparent with its "normal" refraction.`,
    '# declination_deg and hour_angle_h: the sun at 12:00 UTC of the day. direct_minutes: the minutes',
    '# 00:00-23:59 UTC at which its altitude exceeds the horizon of borgomezzavalle_horizon.csv',
    '# (linear between whole degrees of azimuth), counted by astronomy-engine apart from the program.',
    '# first_minute_utc and last_minute_utc: the first and the last of those minutes, from 00:00 UTC',
    '# (empty on a day without any). Made by tools/sky_reference.mjs direct.',
    'date,declination_deg,hour_angle_h,direct_minutes,first_minute_utc,last_minute_utc',
  ];
  for (const dayMs of days) {
    const noon = Astronomy.MakeTime(new Date(dayMs + 12 * 3600e3));
    const equ = Astronomy.Equator(Astronomy.Body.Sun, noon, observer, true, true);
    const hourAngle = Astronomy.HourAngle(Astronomy.Body.Sun, noon, observer);
    let minutes = 0, first = '', last = '';
    for (let m = 0; m < 1440; ++m) {
      const p = horizontal(Astronomy.MakeTime(new Date(dayMs + m * 60e3)), observer, 'normal');
      if (p.altitude > altitudeAt(p.azimuth)) {
        ++minutes;
        if (first === '') first = m;
        last = m;
      }
    }
    const date = new Date(dayMs).toISOString().slice(0, 10);
    const signed = hourAngle > 12 ? hourAngle - 24 : hourAngle;
    out.push([date, equ.dec.toFixed(5), signed.toFixed(6), minutes, first, last].join(','));
  }
  return out.join('\n') + '\n';
}

function dayTable() {
  const out = [];
  const observer = new Astronomy.Observer(0, 15, 0);
  for (const day of [1, 2, 32, 40, 59, 60, 79, 80, 91, 121, 152, 172, 182, 213, 244, 266, 274, 305, 335, 355, 365]) {
    const noonUt = new Date(Date.UTC(2007, 0, day, 12));
    const eq = Astronomy.Equator(Astronomy.Body.Sun, noonUt, observer, true, true);
    const startMs = Date.UTC(2007, 0, day) - ZONE_HOURS * 3600e3;
    const transit = Astronomy.SearchHourAngle(Astronomy.Body.Sun, observer, 0, new Date(startMs), +1);
    out.push(`{${day}, ${eq.dec.toFixed(3)}, ${hoursAfter(startMs, transit.time).toFixed(4)}},`);
  }
  return `// astronomy-engine ${version}, 2007\n` + out.join(' ') + '\n';
}

// The package's quarters are found on the bodies' longitudes without aberration; an almanac's
// on their apparent longitudes, which puts them some 40 s earlier. From the package's instant, a
// few secant steps on the apparent longitudes.
function apparentQuarter(q) {
  const elongation = (t) => {
    const moon = Astronomy.Ecliptic(Astronomy.GeoVector(Astronomy.Body.Moon, t, true)).elon;
    const sun = Astronomy.Ecliptic(Astronomy.GeoVector(Astronomy.Body.Sun, t, true)).elon;
    let d = (moon - sun - 90 * q.quarter) % 360;
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
  };
  let a = q.time.AddDays(-0.01), b = q.time.AddDays(0.01);
  let fa = elongation(a), fb = elongation(b);
  for (let i = 0; i < 8 && Math.abs(b.ut - a.ut) > 1e-7; ++i) {
    const c = b.AddDays(-fb * (b.ut - a.ut) / (fb - fa));
    a = b; fa = fb; b = c; fb = elongation(c);
  }
  return b;
}

// The Moon: rising and setting as the package finds them (the top of the disc at the horizon,
// refraction included, seen from the place), the upper transit (topocentric hour angle 0) with
// the centre's airless altitude; times are UTC as ISO text.
function moon() {
  const places = [
    ['PREDOI (BZ)', 47.04031, 12.10663], ['AOSTA (AO)', 45.73764, 7.31722], ['ROMA (RM)', 41.89193, 12.51133],
    ['PALERMO (PA)', 38.1166, 13.3636], ['LAMPEDUSA E LINOSA (AG)', 35.50142, 12.60964],
  ];
  const starts = [];
  for (const y of [1900, 1950, 2000, 2026, 2050, 2100])
    for (const [m, d] of [[1, 3], [4, 17], [7, 9], [10, 25]]) starts.push(Date.UTC(y, m - 1, d));
  const out = ['# astronomy-engine ' + version + ': kind;place;latitude;longitude;utc;value',
               '# rise/set: value is the azimuth; transit: the airless altitude; window: the span searched'];
  const iso = (t) => t.date.toISOString().replace('.000Z', 'Z');
  for (const [name, lat, lon] of places) {
    const observer = new Astronomy.Observer(lat, lon, 0);
    for (const start of starts) {
      const end = start + 4 * 86400e3;
      out.push(['window', name, lat, lon, new Date(start).toISOString().replace('.000Z', 'Z'),
                new Date(end).toISOString().replace('.000Z', 'Z')].join(';'));
      for (const [kind, dir] of [['rise', +1], ['set', -1]]) {
        let t = Astronomy.MakeTime(new Date(start));
        for (;;) {
          const e = Astronomy.SearchRiseSet(Astronomy.Body.Moon, observer, dir, t, 5);
          if (!e || e.date.getTime() >= end) break;
          const equ = Astronomy.Equator(Astronomy.Body.Moon, e, observer, true, true);
          const hor = Astronomy.Horizon(e, observer, equ.ra, equ.dec, null);
          out.push([kind, name, lat, lon, iso(e), hor.azimuth.toFixed(4)].join(';'));
          t = e.AddDays(0.01);
        }
      }
      let t = Astronomy.MakeTime(new Date(start));
      for (;;) {
        const e = Astronomy.SearchHourAngle(Astronomy.Body.Moon, observer, 0, t, +1);
        if (e.time.date.getTime() >= end) break;
        const equ = Astronomy.Equator(Astronomy.Body.Moon, e.time, observer, true, true);
        const hor = Astronomy.Horizon(e.time, observer, equ.ra, equ.dec, null);
        out.push(['transit', name, lat, lon, iso(e.time), hor.altitude.toFixed(4)].join(';'));
        t = e.time.AddDays(0.5);
      }
    }
  }
  for (const y of [1900, 2000, 2026, 2100]) {
    const end = Date.UTC(y + 1, 0, 1);
    for (let q = Astronomy.SearchMoonQuarter(new Date(Date.UTC(y, 0, 1))); q.time.date.getTime() < end;
         q = Astronomy.NextMoonQuarter(q))
      out.push(['quarter', q.quarter, '', '', iso(apparentQuarter(q)), ''].join(';'));
    for (let a = Astronomy.SearchLunarApsis(new Date(Date.UTC(y, 0, 1))); a.time.date.getTime() < end;
         a = Astronomy.NextLunarApsis(a))
      out.push([a.kind === 0 ? 'perigee' : 'apogee', '', '', '', iso(a.time), a.dist_km.toFixed(1)].join(';'));
  }
  return out.join('\n') + '\n';
}

// The Moon over Borgomezzavalle's horizon: the minutes of each day of UTC+1 at which its centre,
// apparent with "normal" refraction, stands above the horizon in its direction; the first and the
// last of them, from 00:00 UTC+1.
function moonDirect(horizonCsv) {
  const horizon = [];
  for (const line of readFileSync(horizonCsv, 'utf8').split('\n')) {
    const [az, alt] = line.split(',');
    if (line.startsWith('#') || !/^[0-9]/.test(line)) continue;
    horizon[Number(az)] = Number(alt);
  }
  const altitudeAt = (az) => {
    const i = Math.floor(az) % 360, t = az - Math.floor(az);
    return horizon[i] * (1 - t) + horizon[(i + 1) % 360] * t;
  };
  const lat = 46.05828, lon = 8.21661;
  const observer = new Astronomy.Observer(lat, lon, 0);
  const out = [`# Borgomezzavalle (${lat} N, ${lon} E): the Moon by astronomy-engine ${version}, topocentric,`,
               '# apparent; minutes of each UTC+1 day above borgomezzavalle_horizon.csv; the first minute it is',
               '# above after being behind the mountains and the last minute it is above before going behind',
               '# them, from 00:00 UTC+1 (empty: not that day).',
               'date,minutes,comes_out_minute,goes_behind_minute'];
  for (let t = Date.UTC(2026, 0, 1); t <= Date.UTC(2026, 1, 28); t += 86400e3) {
    const startMs = t - ZONE_HOURS * 3600e3;
    const above = (m) => {
      const time = Astronomy.MakeTime(new Date(startMs + m * 60e3));
      const equ = Astronomy.Equator(Astronomy.Body.Moon, time, observer, true, true);
      const p = Astronomy.Horizon(time, observer, equ.ra, equ.dec, 'normal');
      return p.altitude > altitudeAt(p.azimuth);
    };
    let minutes = 0, first = '', last = '', before = above(-1);
    for (let m = 0; m < 1440; ++m) {
      const now = above(m);
      if (now) ++minutes;
      if (now && !before && first === '') first = m;
      if (!now && before) last = m - 1;
      before = now;
    }
    out.push([new Date(t).toISOString().slice(0, 10), minutes, first, last].join(','));
  }
  return out.join('\n') + '\n';
}

// The Moon's centre seen from a place at every third hour of UTC+1 of some days: azimuth, airless
// altitude and the altitude with the package's "normal" refraction.
function moonPath() {
  const places = [['ROMA (RM)', 41.89193, 12.51133], ['PREDOI (BZ)', 47.04031, 12.10663]];
  const days = [[2026, 1, 3], [2026, 6, 21], [2026, 10, 26]];
  const out = ['# astronomy-engine ' + version + ': place;latitude;longitude;date;hours (UTC+1);azimuth;altitude;apparent'];
  for (const [name, lat, lon] of places) {
    const observer = new Astronomy.Observer(lat, lon, 0);
    for (const [y, m, d] of days)
      for (let h = 0; h < 24; h += 3) {
        const time = Astronomy.MakeTime(new Date(dayStart(y, m, d) + h * 3600e3));
        const equ = Astronomy.Equator(Astronomy.Body.Moon, time, observer, true, true);
        const airless = Astronomy.Horizon(time, observer, equ.ra, equ.dec, null);
        const seen = Astronomy.Horizon(time, observer, equ.ra, equ.dec, 'normal');
        out.push([name, lat, lon, `${y}-${two(m)}-${two(d)}`, h, airless.azimuth.toFixed(4),
                  airless.altitude.toFixed(4), seen.altitude.toFixed(4)].join(';'));
      }
  }
  return out.join('\n') + '\n';
}

const [mode, ...rest] = process.argv.slice(2);
const modes = { times: () => times(rest[0]), year: () => year(rest), sun, far, direct: () => direct(rest[0]), 'day-table': dayTable, moon, 'moon-direct': () => moonDirect(rest[0]), 'moon-path': moonPath };
if (!modes[mode]) {
  process.stderr.write('usage: sky_reference.mjs times PAESI | year NAME LAT LON YEAR... | sun | far | direct HORIZON_CSV | day-table | moon | moon-direct HORIZON_CSV | moon-path\n');
  process.exit(2);
}
process.stdout.write(modes[mode]());
