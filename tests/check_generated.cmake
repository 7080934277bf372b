# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates generated files and fails when one differs from the committed one.
#   cmake -DGENERATOR=... -DARGS=... -DOUTPUTS=a;b -DCOMMITTED=dir -DWORK=dir -P check_generated.cmake
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${GENERATOR} ${ARGS} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "generator failed (${rc})")
endif()
foreach(name IN LISTS OUTPUTS)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${name} ${COMMITTED}/${name} RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    message(FATAL_ERROR "${name} regenerated differs from the committed ${COMMITTED}/${name}: run the generator and commit")
  endif()
endforeach()
