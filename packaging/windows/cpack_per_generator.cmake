# SPDX-License-Identifier: GPL-3.0-or-later
# The installer is named apart from the portable archive.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
endif()
