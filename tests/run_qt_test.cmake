# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Qt Test program through the cross build's emulator and shows its report: under Wine a
# Qt program's standard output does not reach the terminal, so the report goes through a file.
#   cmake -DEMULATOR=wine -DPROGRAM=x.exe -DREPORT=x.txt -P run_qt_test.cmake
file(REMOVE ${REPORT})
execute_process(COMMAND ${EMULATOR} ${PROGRAM} -o ${REPORT},txt RESULT_VARIABLE rc)
if(EXISTS ${REPORT})
  file(READ ${REPORT} report)
  message("${report}")
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${rc}")
endif()
