# SPDX-License-Identifier: GPL-3.0-or-later
# A platform Qt cannot start: status 1 and Qt's reason under the Italian heading, not the
# no-display line (that one is only for a missing display).
#   cmake -DPROGRAM=solmira -P startup_message.cmake
set(ENV{QT_QPA_PLATFORM} nosuchplatform)
execute_process(COMMAND ${PROGRAM} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REPLACE "\r" "" err "${err}")
message("${err}")
set(problems "")
if(NOT rc EQUAL 1)
  string(APPEND problems "status ${rc}, want 1\n")
endif()
if(NOT err MATCHES "^solmira: il programma non può partire\\. Qt riferisce:\n")
  string(APPEND problems "no Italian heading first\n")
endif()
# Qt's own words: the plugin it could not find, and that no platform could be started.
if(NOT err MATCHES "\n  [^\n]*\"nosuchplatform\"" OR NOT err MATCHES "\n  [^\n]*no Qt platform plugin could be initialized")
  string(APPEND problems "Qt's reason is missing\n")
endif()
if(err MATCHES "schermo grafico")
  string(APPEND problems "says there is no display\n")
endif()
if(problems)
  message(FATAL_ERROR "${problems}")
endif()
