# SPDX-License-Identifier: GPL-3.0-or-later
# What solmira.exe loads, installed beside it: the Qt libraries, the plugins it uses (the
# Windows platform, the picture formats it reads, the style, HTTPS through Schannel for fetching
# the terrain), libnova and the compiler's runtime.
foreach(module Core Gui Widgets PrintSupport Network)
  install(FILES $<TARGET_FILE:Qt6::${module}> DESTINATION .)
endforeach()
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QJpegPlugin> $<TARGET_FILE:Qt6::QGifPlugin> $<TARGET_FILE:Qt6::QICOPlugin>
        DESTINATION imageformats)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
install(FILES $<TARGET_FILE:Qt6::QSchannelBackendPlugin> DESTINATION tls)
# libnova, linked dynamically so that it can be replaced, with its licence.
install(FILES $<TARGET_FILE:Libnova::nova> DESTINATION .)
install(FILES ${LIBNOVA_LICENSE} DESTINATION licenses RENAME libnova-COPYING.txt)
# zlib is linked in (a static library): its licence travels beside the others.
if(NOT ZLIB_LICENSE)
  message(FATAL_ERROR "ZLIB_LICENSE: the licence of the zlib the program links (scripts/build-zlib-windows.sh)")
endif()
install(FILES ${ZLIB_LICENSE} DESTINATION licenses RENAME zlib-LICENSE.txt)

foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "the compiler's ${dll} was not found")
  endif()
  install(FILES ${path} DESTINATION .)
endforeach()

install(FILES ${SOLMIRA_SOURCE_ROOT}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES ${SOLMIRA_SOURCE_ROOT}/packaging/licenses/LGPL-3.txt ${SOLMIRA_SOURCE_ROOT}/packaging/licenses/Qt.txt
        DESTINATION licenses)
