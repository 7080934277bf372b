# SPDX-License-Identifier: GPL-3.0-or-later
# Each library reaches headers as "<folder>/<file>.h" through an include folder of its own in the
# build tree that holds only its own source folder. A library thus sees its own headers and those
# of the libraries it links, nothing else: an include of an upper layer does not compile.
function(solmira_expose_headers target folder)
  set(root ${CMAKE_BINARY_DIR}/include/${folder})
  if(NOT EXISTS ${root}/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${SOLMIRA_SOURCE_ROOT}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
