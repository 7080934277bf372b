# SPDX-License-Identifier: GPL-3.0-or-later
# Each library reaches headers as "<folder>/<file>.h" through an include folder of its own in the
# build tree that holds links to its own folder's headers alone (not its subfolders', which are
# libraries of their own). A library thus sees its own headers and those of the libraries it
# links, nothing else: an include of an upper layer does not compile.
function(solmira_expose_headers target folder)
  string(REPLACE "/" "_" name ${folder})
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${folder})
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${SOLMIRA_SOURCE_ROOT}/${folder} ${SOLMIRA_SOURCE_ROOT}/${folder}/*.h)
  foreach(h ${headers})
    file(CREATE_LINK ${SOLMIRA_SOURCE_ROOT}/${folder}/${h} ${root}/${folder}/${h} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
