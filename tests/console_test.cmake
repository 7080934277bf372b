# SPDX-License-Identifier: GPL-3.0-or-later
# solmira-tabella: invocations, their exit status and the first line they print.
#   cmake -DTOOL=solmira-tabella [-DEMULATOR=wine] -P console_test.cmake
set(problems "")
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
expect(0 "<BOM>\"Roma (RM), latitudine 41.8919 N, longitudine 12.5113 E\"" --csv "ROMA (RM)" 2025)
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
expect(2 "solmira-tabella: il comune e' vuoto (solmira-tabella --help per l'uso)" " " 2025)
expect(2 "solmira-tabella: opzione sconosciuta --orologi (solmira-tabella --help per l'uso)" --orologi roma 2025)
expect(2 "solmira-tabella: opzione sconosciuta -x (solmira-tabella --help per l'uso)" -x roma 2025)
expect(0 "Uso: solmira-tabella [--orologio] [--orizzonte] [--csv] COMUNE ANNO" --help)
expect(0 "Roma (RM), anno 2025" --orologio roma 2025)
expect(0 "<BOM>\"Roma (RM), latitudine 41.8919 N, longitudine 12.5113 E\"" --csv --orologio roma 2025)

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
set(partial "orizzonte dal modello del terreno \\(SRTM\\) – orizzonte parziale: i dati arrivano a meno di 40 km verso 99°–249° \\(6,2–39,0 km\\)<sc> lì l'orizzonte vero può essere più alto")
set(ARGS --orizzonte borgomezzavalle 2026)
expect_lines(0 "Borgomezzavalle \\(VB\\), anno 2026" "${partial}"
  ".*Altezza a    Primo sole           Ultimo sole  Ore di sole"
  "ven 04/12  .*  [0-9][0-9]:[0-9][0-9]  +[0-9][0-9]:[0-9][0-9]  +00:[0-9][0-9]"
  "sab 05/12  .*  nessun sole diretto  --:--        00:00"
  "lun 21/12  .*  nessun sole diretto  --:--        00:00")
set(ARGS --orizzonte borgomezzavalle 2027)
expect_lines(0 "gio 07/01  .*  nessun sole diretto  --:--        00:00"
  "ven 08/01  .*  [0-9][0-9]:[0-9][0-9]  +[0-9][0-9]:[0-9][0-9]  +00:[0-9][0-9]"
  "lun 21/06  .*  67,4°        05:08                17:44        12:36")
set(ARGS --orizzonte --orologio borgomezzavalle 2027)
expect_lines(0 "lun 21/06  .*  67,4°        06:08                18:44        12:36")
set(ARGS --csv --orizzonte borgomezzavalle 2026)
expect_lines(0 "\"${partial}\"" "solmira-tabella: ${partial}"
  ".*<sc>Altezza a mezzogiorno \\(gradi\\)<sc>Primo sole diretto \\(ora solare UTC\\+1\\)<sc>Ultimo sole diretto \\(ora solare UTC\\+1\\)<sc>Ore di sole diretto \\(ore:minuti\\)"
  "2026-12-21<sc>.*<sc>nessun sole diretto<sc>--:--<sc>00:00")
set(ARGS --orizzonte roma 2025)
expect_lines(0 "orizzonte piatto: nessun dato del terreno per questo comune"
  ".*Azimut      Azimut      Altezza a"
  "sab 21/06  .*  56,8° ENE   303,2° WNW  71,5°")
set(ARGS --csv --orizzonte roma 2025)
expect_lines(0 "solmira-tabella: orizzonte piatto: nessun dato del terreno per questo comune"
  ".*<sc>Altezza a mezzogiorno \\(gradi\\)" "2025-06-21<sc>.*<sc>56,8<sc>303,2<sc>71,5")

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
