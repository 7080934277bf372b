# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file states its licence in its first lines.
#   cmake -DROOT=<source root> -P check_spdx.cmake
file(GLOB_RECURSE files RELATIVE ${ROOT}
  ${ROOT}/core/* ${ROOT}/data/* ${ROOT}/engine/* ${ROOT}/map/* ${ROOT}/ui/* ${ROOT}/catalogue/* ${ROOT}/console/* ${ROOT}/tests/*
  ${ROOT}/tools/* ${ROOT}/scripts/* ${ROOT}/cmake/* ${ROOT}/packaging/*)
# The CI's scripts have no extension: every file there is one.
file(GLOB_RECURSE ci_files RELATIVE ${ROOT} ${ROOT}/.ci/*)
list(APPEND files CMakeLists.txt)
set(missing "")
foreach(f ${files} ${ci_files})
  if(f MATCHES "\\.(cpp|h|py|sh|cmake|rc\\.in)$" OR f MATCHES "CMakeLists\\.txt$" OR f MATCHES "^\\.ci/")
    file(STRINGS ${ROOT}/${f} head LIMIT_COUNT 3)
    if(NOT head MATCHES "SPDX-License-Identifier: GPL-3\\.0-or-later")
      string(APPEND missing "  ${f}\n")
    endif()
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "no SPDX licence line:\n${missing}")
endif()
