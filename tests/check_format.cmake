# SPDX-License-Identifier: GPL-3.0-or-later
# Every C++ file is formatted as .clang-format says.
#   cmake -DROOT=<source root> -DCLANG_FORMAT=<clang-format> -P check_format.cmake
file(GLOB_RECURSE files RELATIVE ${ROOT}
  ${ROOT}/core/*.h ${ROOT}/core/*.cpp ${ROOT}/data/*.h ${ROOT}/data/*.cpp ${ROOT}/engine/*.h ${ROOT}/engine/*.cpp
  ${ROOT}/catalogue/*.h ${ROOT}/catalogue/*.cpp ${ROOT}/ui/*.h ${ROOT}/ui/*.cpp ${ROOT}/console/*.cpp
  ${ROOT}/map/*.h ${ROOT}/map/*.cpp ${ROOT}/tools/*.cpp ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp)
set(unformatted "")
foreach(f ${files})
  execute_process(COMMAND ${CLANG_FORMAT} --style=file --dry-run --Werror ${f}
                  WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(NOT status EQUAL 0)
    string(APPEND unformatted "  ${f}\n")
  endif()
endforeach()
if(unformatted)
  message(FATAL_ERROR "not formatted (clang-format -i FILE):\n${unformatted}")
endif()
