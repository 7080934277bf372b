#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// Sunrise, true noon and sunset of the real sky for one place and some years, from the npm
// package astronomy-engine (an ephemeris independent of the program's day table):
//
//     npm install astronomy-engine   (in a folder of its own, then NODE_PATH=that/node_modules)
//     node gen_sky_reference.js NAME LATITUDE LONGITUDE YEAR... > OUTPUT
//
// One line a day: "NAME YYYY-MM-DD SUNRISE NOON SUNSET" and then the start and end of the civil,
// nautical and astronomical twilights (the sun's centre 6, 12 and 18 degrees below the horizon),
// decimal hours of UTC+1 (seven decimals, "nan" for none) on the proleptic Gregorian calendar;
// sunrise and sunset of the sun's upper limb with standard refraction, at sea level.
'use strict';
const Astronomy = require('astronomy-engine');
const path = require('path');
const fs = require('fs');
// The package exports no package.json: read it beside the module.
const packageFile = path.join(path.dirname(require.resolve('astronomy-engine')), 'package.json');
const version = JSON.parse(fs.readFileSync(packageFile)).version;

const [name, lat, lon, ...years] = process.argv.slice(2);
if (!name || years.length === 0) {
    process.stderr.write('usage: gen_sky_reference.js NAME LATITUDE LONGITUDE YEAR...\n');
    process.exit(2);
}
const observer = new Astronomy.Observer(Number(lat), Number(lon), 0);
const leap = (y) => (y % 4 === 0 && y % 100 !== 0) || y % 400 === 0;
const monthDays = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];
const two = (v) => String(v).padStart(2, '0');

// 00:00 UTC+1 of the day, in milliseconds (years below 100 too).
function dayStart(y, m, d) {
    const t = new Date(0);
    t.setUTCFullYear(y, m - 1, d);
    return t.getTime() - 3600e3;
}

const command = process.argv.slice(2).join(' ');
process.stdout.write(`# Sky reference: astronomy-engine ${version} (npm), tools/gen_sky_reference.js ${command}\n`);
for (const y of years.map(Number))
    for (let m = 1; m <= 12; ++m)
        for (let d = 1; d <= monthDays[m - 1] + (m === 2 && leap(y) ? 1 : 0); ++d) {
            const start = dayStart(y, m, d);
            const from = Astronomy.MakeTime(new Date(start));
            const hours = (t) => (t ? ((t.date.getTime() - start) / 3600e3).toFixed(7) : 'nan');
            const rise = Astronomy.SearchRiseSet(Astronomy.Body.Sun, observer, +1, from, 1);
            const noon = Astronomy.SearchHourAngle(Astronomy.Body.Sun, observer, 0, from).time;
            const set = Astronomy.SearchRiseSet(Astronomy.Body.Sun, observer, -1, from, 1);
            const twilights = [];
            for (const depression of [6, 12, 18])
                for (const direction of [+1, -1])
                    twilights.push(
                        hours(Astronomy.SearchAltitude(Astronomy.Body.Sun, observer, direction, from, 1, -depression)));
            const date = `${String(y).padStart(4, '0')}-${two(m)}-${two(d)}`;
            const times = [hours(rise), hours(noon), hours(set), ...twilights].join(' ');
            process.stdout.write(`${name} ${date} ${times}\n`);
        }
