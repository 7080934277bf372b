# SPDX-License-Identifier: GPL-3.0-or-later
# The plain layers name no Qt, and each folder includes only its own headers and those of the
# layers below it. The catalogue, the horizon's source and the console tool are Qt Core alone:
# they name nothing of Qt Widgets, which the window system would bring into the console tool.
# With COMPILER and ENGINE_INCLUDES (the engine library's include folders), also checks that the
# build enforces it: through the engine's include path an engine header is found, a window
# header is not; likewise the catalogue's, the console tool's and the shared window library's
# include paths (CATALOGUE_INCLUDES, CONSOLE_INCLUDES, UI_INCLUDES) reach no header of a window.
# WIDGETS_INCLUDES (Qt Widgets' include folders) gives the class names that count as Widgets;
# without it a short list of the common ones is used.
#   cmake -DROOT=<source root> [-DCOMPILER=c++ "-DENGINE_INCLUDES=a;b"] ["-DCATALOGUE_INCLUDES=..."]
#         ["-DCONSOLE_INCLUDES=..."] ["-DUI_INCLUDES=..."] ["-DWIDGETS_INCLUDES=..."] -P check_layers.cmake
# Each folder and the folders it may include, bottom layer first.
set(allowed_core core)
set(allowed_data core data)
set(allowed_engine core data engine)
set(allowed_terrain core terrain)
set(allowed_sky core data engine terrain sky)
set(allowed_almanac core data engine terrain sky almanac)
set(allowed_map core map)  # the plain part: the address
set(allowed_catalogue core data catalogue)
set(allowed_terrain/source ${allowed_almanac} catalogue terrain/source)
set(allowed_terrain/download core terrain terrain/download)
set(allowed_console ${allowed_almanac} catalogue terrain/source terrain/download)
set(allowed_ui ${allowed_almanac} catalogue terrain/source terrain/download ui)
set(allowed_ui/pictures ${allowed_ui} ui/pictures)
set(allowed_ui/year_window ${allowed_ui/pictures} ui/year_window)
set(allowed_ui/main_window ${allowed_ui/year_window} map ui/main_window)
set(allowed_program ${allowed_ui/main_window})  # ui/main.cpp, the program's start

set(problems "")

# The lines of a layer's files that name what the pattern matches (saying what it is), or
# include a folder the layer may not use.
function(check_files layer pattern what)
  foreach(f ${ARGN})
    file(STRINGS ${f} lines)
    set(n 0)
    foreach(line IN LISTS lines)
      math(EXPR n "${n} + 1")
      if(pattern AND line MATCHES "${pattern}")
        string(APPEND problems "${f}:${n}: names ${what}: ${line}\n")
      endif()
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([a-z_/]+)/[A-Za-z0-9_.]+\"")
        list(FIND allowed_${layer} "${CMAKE_MATCH_1}" found)
        if(found EQUAL -1)
          string(APPEND problems "${f}:${n}: ${layer}/ includes ${CMAKE_MATCH_1}/\n")
        endif()
      endif()
    endforeach()
  endforeach()
  set(problems "${problems}" PARENT_SCOPE)
endfunction()

# A folder's own files, not its subfolders' (each a layer of its own).
function(layer_files layer out)
  if(layer STREQUAL "map")
    file(GLOB files ${ROOT}/map/map_address.*)
  elseif(layer STREQUAL "program")
    set(files ${ROOT}/ui/main.cpp)
  else()
    file(GLOB files ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
    list(REMOVE_ITEM files ${ROOT}/ui/main.cpp)
  endif()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

foreach(layer core data engine terrain sky almanac map)
  layer_files(${layer} files)
  check_files(${layer} "^[ \t]*#[ \t]*include[ \t]*[<\"]Q|(^|[^A-Za-z0-9_])(Q[A-Z][A-Za-z]+|Q_[A-Z]+|qt_[a-z_]+)" Qt ${files})
endforeach()
# Qt Widgets' class names: its headers without an extension ("QWidget", "QApplication").
set(widgets_names "")
foreach(dir ${WIDGETS_INCLUDES})
  if(dir MATCHES "QtWidgets/?$")
    file(GLOB headers RELATIVE ${dir} ${dir}/Q*)
    foreach(h ${headers})
      if(NOT h MATCHES "\\." AND NOT IS_DIRECTORY ${dir}/${h})
        list(APPEND widgets_names ${h})
      endif()
    endforeach()
  endif()
endforeach()
if(NOT widgets_names)
  set(widgets_names QApplication QWidget QDialog QMainWindow QLabel QComboBox QLineEdit QPushButton QMessageBox
                    QCompleter QAbstractItemView QListView QTableView QStyle QtWidgets)
endif()
list(APPEND widgets_names QtWidgets Widgets)  # the module ("<QtWidgets/...>", "Qt6::Widgets")
list(REMOVE_DUPLICATES widgets_names)
list(JOIN widgets_names "|" widgets_pattern)
foreach(layer catalogue terrain/source terrain/download console)
  layer_files(${layer} files)
  list(APPEND files ${ROOT}/${layer}/CMakeLists.txt)
  check_files(${layer} "(^|[^A-Za-z0-9_])(${widgets_pattern})([^A-Za-z0-9_]|$)" "Qt Widgets" ${files})
endforeach()
# The windows' folders: only the includes.
foreach(layer ui ui/pictures ui/year_window ui/main_window program)
  layer_files(${layer} files)
  check_files(${layer} "" "" ${files})
endforeach()
# A library's include path reaches a folder's headers when one of its folders holds that folder.
foreach(probe "CATALOGUE_INCLUDES;catalogue/commune_search.h;1" "CATALOGUE_INCLUDES;ui/main_window/frm_solmira.h;0"
              "CATALOGUE_INCLUDES;terrain/source/horizon_source.h;0"
              "CONSOLE_INCLUDES;catalogue/commune_search.h;1" "CONSOLE_INCLUDES;ui/main_window/frm_solmira.h;0"
              "UI_INCLUDES;ui/italian.h;1" "UI_INCLUDES;ui/main_window/frm_solmira.h;0"
              "UI_INCLUDES;ui/year_window/table_window.h;0" "UI_INCLUDES;ui/pictures/sky_views.h;0")
  list(GET probe 0 variable)
  list(GET probe 1 header)
  list(GET probe 2 should_reach)
  if(NOT DEFINED ${variable})
    continue()
  endif()
  set(reached 0)
  foreach(dir ${${variable}})
    if(EXISTS ${dir}/${header})
      set(reached 1)
    endif()
  endforeach()
  if(NOT reached EQUAL should_reach)
    string(APPEND problems "${variable}: ${header} reached ${reached}, want ${should_reach}\n")
  endif()
endforeach()
if(COMPILER)
  set(flags "")
  foreach(dir ${ENGINE_INCLUDES})
    list(APPEND flags "-I${dir}")
  endforeach()
  foreach(probe "engine/solar.h;0" "ui/main_window/qt_toolkit.h;1" "sky/sun_position.h;1" "almanac/year_table.h;1")
    list(GET probe 0 header)
    list(GET probe 1 should_fail)
    string(MAKE_C_IDENTIFIER ${header} name)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/layer_probe_${name}.cpp)
    file(WRITE ${source} "#include \"${header}\"\n")
    execute_process(COMMAND ${COMPILER} ${flags} -E ${source} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
    if(should_fail AND rc EQUAL 0)
      string(APPEND problems "the engine's include path reaches ${header}\n")
    elseif(NOT should_fail AND NOT rc EQUAL 0)
      string(APPEND problems "the engine's include path does not reach ${header}\n")
    endif()
  endforeach()
endif()
if(problems)
  message(FATAL_ERROR "layer rules broken:\n${problems}")
endif()
message(STATUS "layers ok")
