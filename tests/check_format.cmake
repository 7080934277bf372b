# SPDX-License-Identifier: GPL-3.0-or-later
# Every C++ file is formatted as .clang-format says.
#   cmake -DROOT=<source root> -DCLANG_FORMAT=<clang-format> -P check_format.cmake
file(GLOB_RECURSE files RELATIVE ${ROOT}
  ${ROOT}/core/*.h ${ROOT}/core/*.cpp ${ROOT}/data/*.h ${ROOT}/data/*.cpp ${ROOT}/engine/*.h ${ROOT}/engine/*.cpp
  ${ROOT}/catalogue/*.h ${ROOT}/catalogue/*.cpp ${ROOT}/ui/*.h ${ROOT}/ui/*.cpp ${ROOT}/console/*.cpp
  ${ROOT}/map/*.h ${ROOT}/map/*.cpp ${ROOT}/tools/*.cpp ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp
  ${ROOT}/tests/benchmarks/*.cpp ${ROOT}/tests/fuzz/*.cpp ${ROOT}/tests/fuzz/*.h)
# One run for all the files; each one off is named in its messages.
execute_process(COMMAND ${CLANG_FORMAT} --style=file --dry-run --Werror ${files}
                WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE messages)
if(NOT status EQUAL 0)
  string(REGEX MATCHALL "[^\n]*: error: code should be clang-formatted" lines "${messages}")
  set(unformatted "")
  foreach(line ${lines})
    string(REGEX REPLACE ":[0-9]+:[0-9]+: error: code should be clang-formatted$" "" f "${line}")
    list(APPEND unformatted ${f})
  endforeach()
  list(REMOVE_DUPLICATES unformatted)
  list(JOIN unformatted "\n  " listed)
  message(FATAL_ERROR "not formatted (clang-format -i FILE):\n  ${listed}\n${messages}")
endif()
