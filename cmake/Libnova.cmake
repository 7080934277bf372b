# SPDX-License-Identifier: GPL-3.0-or-later
# libnova, the ephemeris of the sun's position, as the target Libnova::nova: the installed one
# (Debian's libnova-dev), or in a cross build the one LIBNOVA_INCLUDE_DIR and LIBNOVA_LIBRARY
# name; on Windows LIBNOVA_DLL is the library the program loads, installed beside it with its
# licence, LIBNOVA_LICENSE.
find_path(LIBNOVA_INCLUDE_DIR libnova/libnova.h REQUIRED)
find_library(LIBNOVA_LIBRARY nova REQUIRED)
if(WIN32)
  find_file(LIBNOVA_DLL NAMES libnova.dll liblibnova.dll REQUIRED
            HINTS ${LIBNOVA_INCLUDE_DIR}/../bin PATH_SUFFIXES bin)
  add_library(Libnova::nova SHARED IMPORTED)
  set_target_properties(Libnova::nova PROPERTIES IMPORTED_IMPLIB ${LIBNOVA_LIBRARY} IMPORTED_LOCATION ${LIBNOVA_DLL})
  find_file(LIBNOVA_LICENSE COPYING REQUIRED HINTS ${LIBNOVA_INCLUDE_DIR}/.. NO_CMAKE_FIND_ROOT_PATH)
else()
  add_library(Libnova::nova UNKNOWN IMPORTED)
  set_target_properties(Libnova::nova PROPERTIES IMPORTED_LOCATION ${LIBNOVA_LIBRARY})
endif()
set_target_properties(Libnova::nova PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${LIBNOVA_INCLUDE_DIR})
