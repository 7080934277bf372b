# SPDX-License-Identifier: GPL-3.0-or-later
# solmira-tabella: invocations, their exit status and the first line they print.
# Its values are compared with the reference files of tests/data, made apart from the program.
#   cmake -DTOOL=solmira-tabella -DDATA=tests/data -DWORK=<scratch folder> [-DEMULATOR=wine] [-DPYTHON=python3]
#         -P console_test.cmake
cmake_policy(VERSION 3.25)  # a list keeps its empty fields
set(problems "")
# The user's data folder, where the window and the tool look for terrain tiles, is one of the
# test's own (on Linux; under Wine it is the test prefix's).
file(REMOVE_RECURSE "${WORK}")
set(ENV{XDG_DATA_HOME} "${WORK}/data")
set(terrain "${WORK}/data/solmira/Terreno")
# With OUTPUT_TO set, standard output goes to that file and the line is standard error's.
function(expect status first_line)
  if(OUTPUT_TO)
    execute_process(COMMAND ${EMULATOR} ${TOOL} ${ARGN} RESULT_VARIABLE rc OUTPUT_FILE ${OUTPUT_TO} ERROR_VARIABLE err)
    set(out "")
  else()
    execute_process(COMMAND ${EMULATOR} ${TOOL} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  endif()
  string(REPLACE "\r" "" out "${out}")
  string(REPLACE "\r" "" err "${err}")
  set(text "${out}${err}")
  string(REGEX REPLACE "\n.*" "" line "${text}")
  # "<BOM>" stands for the byte-order mark, EF BB BF.
  if(first_line MATCHES "^<BOM>")
    string(HEX "${line}" hex)
    if(hex MATCHES "^efbbbf")
      string(SUBSTRING "${hex}" 6 -1 hex)
      set(line "<BOM>")
      string(LENGTH "${hex}" n)
      math(EXPR last "${n} - 2")
      foreach(i RANGE 0 ${last} 2)
        string(SUBSTRING "${hex}" ${i} 2 byte)
        math(EXPR code "0x${byte}")
        string(ASCII ${code} c)
        string(APPEND line "${c}")
      endforeach()
    endif()
  endif()
  if(NOT rc EQUAL status OR NOT line STREQUAL first_line)
    string(APPEND problems "  ${ARGN}: status ${rc} (want ${status}), first line \"${line}\" (want \"${first_line}\")\n")
  endif()
  set(problems "${problems}" PARENT_SCOPE)
endfunction()

expect(0 "Roma (RM), anno 2025" "ROMA (RM)" 2025)
expect(0 "Forlì (FC), anno 2024" forli 24)
expect(0 "Bolzano (BZ), anno 1999" bozen 99)
expect(0 "Castelletto sopra Ticino (NO), anno 2026" "castelletto sopra ticino" 2026)
expect(0 "<BOM>\"Roma (RM), latitudine 41,8919 N, longitudine 12,5113 E\"" --csv "ROMA (RM)" 2025)
expect(1 "solmira-tabella: nessun comune corrisponde a \"xyzzy\"" xyzzy 2025)
expect(1 "solmira-tabella: \"castro\" indica 21 comuni: CASTRO (BG), CASTRO (LE), CASTRO DEI VOLSCI (FR), CASTROCARO TERME E TE(FC), CASTROCIELO (FR), CASTROFILIPPO (AG), CASTROLIBERO (CS), CASTRONNO (VA), CASTRONOVO DI SICILIA(PA), CASTRONUOVO DI SANT'A(PZ), ..." castro 2025)
expect(0 "Roma (RM), anno 2025" "roma(rm)" 2025)
expect(0 "Castelletto sopra Ticino (NO), anno 2026" "castelletto sopra ticino (no)" 2026)
expect(0 "Roma (RM), anno 2025" -- roma 2025)
expect(2 "solmira-tabella: anno \"20251\" non valido: l'anno va da 100 a 9999 (solmira-tabella --help per l'uso)" roma 20251)
expect(2 "solmira-tabella: anno \"099\" non valido: con tre o quattro cifre l'anno va da 100 a 9999 (solmira-tabella --help per l'uso)" roma 099)
expect(2 "solmira-tabella: anno \"0\" non valido: servono due cifre (00-29: 2000-2029, 30-99: 1930-1999) o l'anno intero da 100 a 9999 (solmira-tabella --help per l'uso)" roma 0)
expect(2 "solmira-tabella: anno \"2025x\" non valido: sono ammesse solo cifre (solmira-tabella --help per l'uso)" roma 2025x)
expect(2 "solmira-tabella: manca l'anno dopo il comune (solmira-tabella --help per l'uso)" roma)
expect(2 "solmira-tabella: manca il comune prima dell'anno (solmira-tabella --help per l'uso)" 2025)
expect(2 "solmira-tabella: mancano il comune e l'anno (solmira-tabella --help per l'uso)")
expect(2 "solmira-tabella: troppi argomenti (3): un nome con spazi va tra virgolette, come \"castelletto sopra ticino\" (solmira-tabella --help per l'uso)" castelletto sopra 2026)
expect(2 "solmira-tabella: il comune è vuoto (solmira-tabella --help per l'uso)" " " 2025)
expect(2 "solmira-tabella: opzione sconosciuta --orologi (solmira-tabella --help per l'uso)" --orologi roma 2025)
expect(2 "solmira-tabella: opzione sconosciuta -x (solmira-tabella --help per l'uso)" -x roma 2025)
expect(0 "Uso: solmira-tabella [--luna] [--orologio] [--orizzonte] [--csv] COMUNE ANNO" --help)
expect(0 "Roma (RM), anno 2025" --orologio roma 2025)
expect(0 "<BOM>\"Roma (RM), latitudine 41,8919 N, longitudine 12,5113 E\"" --csv --orologio roma 2025)

# Lines further down: every line given (a regular expression, whole) must be among those
# printed, standard error's after standard output's.
function(expect_lines status)
  execute_process(COMMAND ${EMULATOR} ${TOOL} ${ARGS} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REPLACE "\r" "" text "${out}${err}")
  string(REPLACE ";" "<sc>" text "${text}")
  string(REPLACE "\n" ";" printed "${text}")
  if(NOT rc EQUAL status)
    string(APPEND problems "  ${ARGS}: status ${rc} (want ${status})\n")
  endif()
  foreach(wanted IN LISTS ARGN)
    set(found FALSE)
    foreach(line IN LISTS printed)
      if(line MATCHES "^${wanted}$")
        set(found TRUE)
        break()
      endif()
    endforeach()
    if(NOT found)
      string(APPEND problems "  ${ARGS}: no line \"${wanted}\"\n")
    endif()
  endforeach()
  set(problems "${problems}" PARENT_SCOPE)
endfunction()

# The direct sun over the valley's horizon (the tile ends 6.2 km south of the point): weeks
# without any around the winter solstice, twelve and a half hours at the summer one; a comune
# without terrain data is said to have a flat horizon and gets no direct-sun columns.
set(partial "orizzonte dal modello del terreno SRTM, 90 m – orizzonte parziale: i dati arrivano a meno di 40 km verso 99°–249° \\(6,2–39,0 km\\)<sc> lì l'orizzonte vero può essere più alto")
set(ARGS --orizzonte borgomezzavalle 2026)
expect_lines(0 "Borgomezzavalle \\(VB\\), anno 2026" "${partial}"
  ".*Altezza a    Primo sole           Ultimo sole  Ore di sole"
  "ven 04/12  .*  [0-9][0-9]:[0-9][0-9]  +[0-9][0-9]:[0-9][0-9]  +00:[0-9][0-9]"
  "sab 05/12  .*  nessun sole diretto               00:00"
  "lun 21/12  .*  nessun sole diretto               00:00")
set(ARGS --orizzonte borgomezzavalle 2027)
expect_lines(0 "gio 07/01  .*  nessun sole diretto               00:00"
  "ven 08/01  .*  [0-9][0-9]:[0-9][0-9]  +[0-9][0-9]:[0-9][0-9]  +00:[0-9][0-9]"
  "lun 21/06  .*  [0-9][0-9],[0-9]°        [0-9][0-9]:[0-9][0-9]                [0-9][0-9]:[0-9][0-9]        [0-9][0-9]:[0-9][0-9]")
set(ARGS --csv --orizzonte borgomezzavalle 2026)
expect_lines(0 "\"${partial}\"" "solmira-tabella: ${partial}"
  ".*<sc>Altezza a mezzogiorno \\(gradi\\)<sc>Primo sole diretto \\(ora solare UTC\\+1\\)<sc>Ultimo sole diretto \\(ora solare UTC\\+1\\)<sc>Ore di sole diretto \\(ore:minuti\\)"
  "2026-12-21<sc>.*<sc>20,5<sc><sc><sc>00:00")
set(ARGS --orizzonte roma 2025)
expect_lines(0 "orizzonte piatto: nessun dato del terreno per questo comune"
  ".*Azimut      Azimut      Altezza a"
  "sab 21/06  .*  [0-9][0-9],[0-9]° [A-Z]+ +[0-9][0-9][0-9],[0-9]° [A-Z]+ +[0-9][0-9],[0-9]°")
set(ARGS --csv --orizzonte roma 2025)
expect_lines(0 "solmira-tabella: orizzonte piatto: nessun dato del terreno per questo comune"
  ".*<sc>Altezza a mezzogiorno \\(gradi\\)" "2025-06-21<sc>.*<sc>[0-9][0-9],[0-9]<sc>[0-9][0-9][0-9],[0-9]<sc>[0-9][0-9],[0-9]")

# The values against the reference files the almanac's own tests compare with.
# A decimal text ("56.81145", "56,8") as a whole number of units of 10^-digits, cut beyond.
function(fixed_point out text digits)
  string(REPLACE "," "." text "${text}")
  if(NOT text MATCHES "^(-?)([0-9]+)(\\.([0-9]*))?$")
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  set(sign "${CMAKE_MATCH_1}")
  set(number "${CMAKE_MATCH_2}${CMAKE_MATCH_4}000000000")
  string(LENGTH "${CMAKE_MATCH_2}" whole)
  math(EXPR length "${whole} + ${digits}")
  string(SUBSTRING "${number}" 0 ${length} number)
  # No leading zeros: they are not decimal to every reader of numbers.
  string(REGEX REPLACE "^0+([0-9])" "\\1" number "${number}")
  math(EXPR value "${sign}${number}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()
# "05:08" as minutes after midnight.
function(minutes_of out hhmm)
  if(NOT hhmm MATCHES "^([0-9]+):([0-9][0-9])$")
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  fixed_point(h "${CMAKE_MATCH_1}" 0)
  fixed_point(m "${CMAKE_MATCH_2}" 0)
  math(EXPR value "${h} * 60 + ${m}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()
# Whether value is within tolerance of want; else a problem naming what.
function(expect_near what value want tolerance)
  if(value STREQUAL "")
    string(APPEND problems "  ${what}: not a number\n")
  else()
    math(EXPR off "${value} - ${want}")
    if(off GREATER ${tolerance} OR off LESS -${tolerance})
      string(APPEND problems "  ${what}: ${value}, want ${want} within ${tolerance}\n")
    endif()
  endif()
  set(problems "${problems}" PARENT_SCOPE)
endfunction()
# The tool's CSV table: row_<date> the fields of each day (a list), and column_<i> the index of the
# first column whose heading starts with each of ARGN's texts (i from 0).
function(read_table)
  execute_process(COMMAND ${EMULATOR} ${TOOL} ${ARGS} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_QUIET)
  if(NOT rc EQUAL 0)
    string(APPEND problems "  ${ARGS}: status ${rc}\n")
  endif()
  string(REPLACE ";" "<sc>" out "${out}")
  string(REPLACE "\r\n" "\n" out "${out}")
  string(REPLACE "\n" ";" lines "${out}")
  set(i 0)
  foreach(heading IN LISTS ARGN)
    set(column_${i} -1 PARENT_SCOPE)
    math(EXPR i "${i} + 1")
  endforeach()
  foreach(line IN LISTS lines)
    if(line STREQUAL "")
      continue()
    endif()
    string(REPLACE "<sc>" ";" fields "${line}")
    list(GET fields 0 first)
    if(first STREQUAL "Data")
      set(i 0)
      foreach(heading IN LISTS ARGN)
        set(k 0)
        foreach(field IN LISTS fields)
          string(FIND "${field}" "${heading}" at)
          if(at EQUAL 0)
            set(column_${i} ${k} PARENT_SCOPE)
            break()
          endif()
          math(EXPR k "${k} + 1")
        endforeach()
        math(EXPR i "${i} + 1")
      endforeach()
    elseif(first MATCHES "^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
      set(row_${first} "${fields}" PARENT_SCOPE)
    endif()
  endforeach()
  set(problems "${problems}" PARENT_SCOPE)
endfunction()

# The direct sun at Borgomezzavalle as astronomy-engine counts it minute by minute: none on the
# days it counts none; else the first and the last moment within two minutes of its first and
# last minute, and the hours within the almanac's own test's tolerance. In clock time the June
# days are an hour later still (summer time, UTC+2).
file(STRINGS "${DATA}/borgomezzavalle_sun.csv" direct_days REGEX "^[0-9]")
if(NOT direct_days)
  string(APPEND problems "  no reference days in ${DATA}/borgomezzavalle_sun.csv\n")
endif()
foreach(clock "" --orologio)
  foreach(year 2026 2027)
    set(ARGS --csv --orizzonte ${clock} borgomezzavalle ${year})
    read_table("Primo sole diretto" "Ultimo sole diretto" "Ore di sole diretto")
    foreach(reference IN LISTS direct_days)
      string(REPLACE "," ";" reference "${reference}")
      list(GET reference 0 date)
      if(NOT date MATCHES "^${year}-")
        continue()
      endif()
      set(zone 60)
      if(clock AND date MATCHES "-06-")
        set(zone 120)
      elseif(clock)
        continue()
      endif()
      list(GET reference 3 counted)
      list(GET reference 4 first_minute)
      list(GET reference 5 last_minute)
      if(NOT DEFINED row_${date} OR column_0 LESS 0)
        string(APPEND problems "  ${ARGS}: no row or column for ${date}\n")
        continue()
      endif()
      list(GET row_${date} ${column_0} first)
      list(GET row_${date} ${column_1} last)
      list(GET row_${date} ${column_2} hours)
      if(counted EQUAL 0)
        if(NOT "${first};${last};${hours}" STREQUAL ";;00:00")
          string(APPEND problems "  ${ARGS} ${date}: ${first} ${last} ${hours}, want no direct sun\n")
        endif()
        continue()
      endif()
      minutes_of(first "${first}")
      minutes_of(last "${last}")
      minutes_of(hours "${hours}")
      math(EXPR first_minute "${first_minute} + ${zone}")
      math(EXPR last_minute "${last_minute} + ${zone}")
      math(EXPR within "3 + ${counted} / 100")
      expect_near("${ARGS} ${date} first direct sun (min)" "${first}" ${first_minute} 2)
      expect_near("${ARGS} ${date} last direct sun (min)" "${last}" ${last_minute} 2)
      expect_near("${ARGS} ${date} direct sun (min)" "${hours}" ${counted} ${within})
    endforeach()
  endforeach()
endforeach()

# The sun's directions at Roma in 2025 as astronomy-engine has them, within the almanac's 0.05°
# and the printed tenth.
file(STRINGS "${DATA}/sun_reference.csv" rome_days REGEX "^day;ROMA;[^;]*;[^;]*;2025-")
if(NOT rome_days)
  string(APPEND problems "  no reference days for Roma in ${DATA}/sun_reference.csv\n")
endif()
set(ARGS --csv roma 2025)
read_table("Azimut alba" "Azimut tramonto" "Altezza a mezzogiorno")
foreach(reference IN LISTS rome_days)
  list(GET reference 4 date)
  if(NOT DEFINED row_${date} OR column_0 LESS 0)
    string(APPEND problems "  ${ARGS}: no row or column for ${date}\n")
    continue()
  endif()
  set(i 0)
  foreach(truth 6 10 8)
    list(GET reference ${truth} want)
    list(GET row_${date} ${column_${i}} shown)
    fixed_point(want "${want}" 2)
    fixed_point(shown "${shown}" 2)
    expect_near("${ARGS} ${date} column ${i} (0.01 deg)" "${shown}" ${want} 10)
    math(EXPR i "${i} + 1")
  endforeach()
endforeach()

# A locality, found by its name where no comune has it, is answered for at its own point and
# named with its comune. Lido di Ostia lies 0.235° west of Rome's point: its true noon comes
# 56 s later (astronomy-engine on 21 March 2026: 12:18:02 there, 12:17:06 in Rome).
# The Moon: the Sun's heading lines, then its own header; Rome, 3 January 2026, whose rising
# (16:45:52), setting (07:57:36) and full moon (11:02:50, on the apparent longitudes) astronomy-engine
# gives in UTC+1, with no transit that day (the next is at 00:51 on the 4th).
expect(0 "<BOM>\"Roma (RM), latitudine 41,8919 N, longitudine 12,5113 E\"" --luna --csv roma 2026)
set(ARGS --luna --csv roma 2026)
expect_lines(0 "Data<sc>Giorno della settimana<sc>Sorge la luna \\(ora solare UTC\\+1\\)<sc>Culmina la luna \\(ora solare UTC\\+1\\)<sc>Tramonta la luna \\(ora solare UTC\\+1\\)<sc>Luna illuminata \\(%\\)<sc>Fase lunare \\(ora solare UTC\\+1\\)<sc>Ascendente/discendente<sc>.*"
  "2026-01-03<sc>sabato<sc>16:46<sc><sc>07:58<sc>100<sc>Luna piena 11:03<sc>discendente<sc>.*")
set(ARGS --luna roma 2026)
expect_lines(0 "sab 03/01  16:46  –        07:58     100 calante    Luna piena 11:03 .*")
# Over Borgomezzavalle's horizon the Moon's first and last moment above the mountains follow; its
# columns are checked against an independent ephemeris in moon_test.
set(ARGS --luna --orizzonte --csv borgomezzavalle 2026)
expect_lines(0 "Data<sc>.*<sc>Sorge sopra i monti \\(ora solare UTC\\+1\\)<sc>Tramonta dietro i monti \\(ora solare UTC\\+1\\)")
expect(0 "Viganella (Borgomezzavalle, VB), anno 2026" viganella 2026)
expect(0 "<BOM>\"Viganella (Borgomezzavalle, VB), latitudine 46,0517 N, longitudine 8,1937 E\"" --csv viganella 2026)
# A frazione the program's tiles cover: the horizon embedded for its own point, not the comune's.
set(ARGS --orizzonte viganella 2026)
expect_lines(0 "Viganella \\(Borgomezzavalle, VB\\), anno 2026"
  "orizzonte dal modello del terreno SRTM, 90 m – orizzonte parziale: i dati arrivano a meno di 40 km verso 98°–249° \\(5,7–38,5 km\\)<sc> lì l'orizzonte vero può essere più alto"
  "mer 04/02  .*  nessun sole diretto               00:00"
  "gio 05/02  .*  [0-9][0-9]:[0-9][0-9]  +[0-9][0-9]:[0-9][0-9]  +00:[0-9][0-9]")
expect(0 "Breuil-Cervinia (Valtournenche, AO), anno 2026" cervinia 2026)
expect(1 "solmira-tabella: \"fornaci\" indica 7 localita': BARGA (LU) – Fornaci di Barga, BEINASCO (TO) – Fornaci, BRIOSCO (MB) – Fornaci, MONASTIER DI TREVISO (TV) – Fornaci, OLEGGIO (NO) – Fornaci, TERRANOVA DEI PASSERI(LO) – Fornaci, TORGIANO (PG) – Fornaci" fornaci 2026)
set(ARGS "lido di ostia" 2026)
expect_lines(0 "Lido di Ostia \\(Roma, RM\\), anno 2026" "latitudine 41,7321 N, longitudine 12,2765 E"
  "sab 21/03  [0-9:]+   [0-9:]+  12:18  .*")
set(ARGS roma 2026)
expect_lines(0 "sab 21/03  [0-9:]+   [0-9:]+  12:17  .*")
# Another name of a comune's own point: the comune's point, under the name asked for.
set(ARGS seppiana 2026)
expect_lines(0 "Seppiana \\(Borgomezzavalle, VB\\), anno 2026" "latitudine 46,0583 N, longitudine 8,2166 E")

# Any point: the heading names the comune of the nearest point, a comune's or a locality's
# (GeoNames puts Lido di Ostia in Roma, though Fiumicino's point is nearer). A point is never given
# the comune's embedded horizon, computed for another point, not even at that very point.
expect(0 "punto 46,0517 N 8,1937 E (vicino a Borgomezzavalle, VB), anno 2026" --punto 46.05173,8.19374 2026)
expect(0 "Casa Rossi (vicino a Borgomezzavalle, VB), anno 2026" --punto 46.05173,8.19374 --nome "Casa Rossi" 2026)
expect(0 "punto 41,7321 N 12,2765 E (vicino a Roma, RM), anno 2026" --punto 41.73212,12.27654 2026)
expect(0 "Casa Rossi (vicino a Borgomezzavalle, VB), anno 2026" --nome=Casa\ Rossi --punto=46.05173,8.19374 2026)
set(ARGS --punto "41°53'31\"N 12°30'41\"E" 2026)
expect_lines(0 "punto 41,8919 N 12,5114 E \\(vicino a Roma, RM\\), anno 2026" "sab 21/03  [0-9:]+   [0-9:]+  12:17  .*")
set(ARGS --orizzonte --punto 46.0583,8.2166 2026)
expect_lines(0 "orizzonte piatto: nessun dato del terreno per questo luogo")
set(ARGS --ics --punto 46.05173,8.19374 2026)
expect_lines(0 "BEGIN:VCALENDAR")
expect(2 "solmira-tabella: punto \"51.5,-0.12\" non valido: il punto 51,5000 N 0,1200 O è fuori dall'Italia (latitudine da 35 a 47,5 N, longitudine da 6 a 19 E): gli orari sono quelli degli orologi italiani (solmira-tabella --help per l'uso)" --punto 51.5,-0.12 2026)
expect(2 "solmira-tabella: punto \"46,8\" non valido: coordinate non riconosciute: si leggono i gradi decimali (\"46.0517, 8.1937\" o \"46,0517 8,1937\"), gradi, primi e secondi (\"46°03'06\"N 8°11'37\"E\") o gradi e primi (\"N 46° 3.1' E 8° 11.6'\"), prima la latitudine e poi la longitudine (solmira-tabella --help per l'uso)" --punto 46,8 2026)
expect(2 "solmira-tabella: --punto senza coordinate (solmira-tabella --help per l'uso)" --punto " " 2026)
expect(2 "solmira-tabella: --punto senza valore (solmira-tabella --help per l'uso)" 2026 --punto)
expect(2 "solmira-tabella: manca l'anno dopo il punto (solmira-tabella --help per l'uso)" --punto 46.05,8.19)
expect(2 "solmira-tabella: con --punto si indica il solo anno, non il comune (solmira-tabella --help per l'uso)" --punto 46.05,8.19 roma 2026)
expect(2 "solmira-tabella: --nome vale solo con --punto (solmira-tabella --help per l'uso)" --nome Casa roma 2026)
expect(2 "solmira-tabella: il nome del punto è vuoto (solmira-tabella --help per l'uso)" --punto 46.05,8.19 --nome " " 2026)

# The user's own tiles, as the window reads them (Linux only: under Wine the tool's data folder
# is not the test's). A tile of 1201 x 1201 posts at 257 m (bytes 01 01), with a ridge at 1285 m
# (05 05) on rows 184 to 190, 5.0 km south of Roma: at the winter solstice the sun's apparent
# centre clears it from 08:30 to 15:46 (astronomy-engine, the ridge's altitude worked by hand);
# a quarter degree a direction follows the ridge's altitude at each azimuth, 7 h 17 min in all.
if(NOT EMULATOR)
  string(ASCII 1 low)
  string(ASCII 5 high)
  string(REPEAT "${low}" 2402 low_row)
  string(REPEAT "${high}" 2402 high_row)
  string(REPEAT "${low_row}" 184 north)
  string(REPEAT "${high_row}" 7 ridge)
  string(REPEAT "${low_row}" 1010 south)
  file(MAKE_DIRECTORY "${terrain}")
  file(WRITE "${terrain}/N41E012.hgt" "${north}${ridge}${south}")
  set(ARGS --orizzonte roma 2025)
  expect_lines(0 "orizzonte dal modello del terreno SRTM, 90 m, dai file dell'utente – orizzonte parziale: i dati arrivano a meno di 40 km verso .*"
    "dom 21/12  .*  24,7°        08:30       15:46        07:17")
  # A point is given a horizon from them too: Roma's point, given as a point.
  set(ARGS --orizzonte --punto 41.8919,12.5113 2025)
  expect_lines(0 "orizzonte dal modello del terreno SRTM, 90 m, dai file dell'utente – orizzonte parziale: i dati arrivano a meno di 40 km verso .*"
    "dom 21/12  .*  24,7°        08:30       15:46        07:17")
  # Data that stop 0.8 km north of Triora, too close for a horizon: flat, and why. The reach
  # 0.77 km / cos(azimuth) is under 5 km within 81.1° of north, 4.9 km at 81°.
  file(RENAME "${terrain}/N41E012.hgt" "${terrain}/N43E007.hgt")
  set(ARGS --orizzonte triora 2026)
  expect_lines(0 "orizzonte piatto: i dati del terreno sono troppo pochi per questo comune: i file dell'utente arrivano a meno di 5 km verso 279°–81° \\(0,7–4,9 km\\), e per un orizzonte servono almeno 5 km in ogni direzione")
  # A folder named like a tile is named, once, on standard error.
  file(MAKE_DIRECTORY "${terrain}/N41E012.hgt")
  set(ARGS --orizzonte roma 2025)
  expect_lines(0 "orizzonte piatto: nessun dato del terreno per questo comune"
    "solmira-tabella: La cartella \"N41E012.hgt\" non è una tessera del terreno SRTM: una tessera è un file"
    "solmira-tabella: i file della cartella \"${terrain}\" che non sono tessere valide restano da parte<sc> gli altri si usano")
endif()

# A reader that has closed the pipe before a byte is written: status 3, and not a word.
if(PYTHON)
  foreach(args "roma;2025" "--help")
    execute_process(COMMAND ${PYTHON} -c [[
import os, subprocess, sys
read, write = os.pipe()
os.close(read)
done = subprocess.run(sys.argv[1:], stdout=write, stderr=subprocess.PIPE)
sys.stdout.write("%d|%s" % (done.returncode, done.stderr.decode()))
]] ${EMULATOR} ${TOOL} ${args} OUTPUT_VARIABLE got)
    if(NOT got STREQUAL "3|")
      string(APPEND problems "  ${args} into a closed pipe: status and standard error \"${got}\" (want \"3|\")\n")
    endif()
  endforeach()
endif()

# A full disk: the table and the help alike.
if(NOT EMULATOR AND EXISTS /dev/full)
  set(OUTPUT_TO /dev/full)
  expect(3 "solmira-tabella: impossibile scrivere l'uscita: spazio esaurito sul dispositivo" roma 2025)
  expect(3 "solmira-tabella: impossibile scrivere l'uscita: spazio esaurito sul dispositivo" --help)
  unset(OUTPUT_TO)
endif()

if(problems)
  message(FATAL_ERROR "solmira-tabella:\n${problems}")
endif()
