# SPDX-License-Identifier: GPL-3.0-or-later
# How the folders of src/ become libraries: one static library per folder.

# foldrune_logic_library(NAME SOURCES...): a static library of logic. It sees QtCore only, so a
# widget header included by mistake does not compile.
function(foldrune_logic_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC foldrune_options Qt6::Core)
endfunction()

# foldrune_logic_folder(NAME [LINKS library...]): the logic library foldrune_NAME of the current
# folder, from every .cpp below it except those in its ui/ and qt/ folders, linking the libraries
# given; in a widget build it then adds the folder's qt/ and ui/ folders, where there are such.
function(foldrune_logic_folder name)
  cmake_parse_arguments(arg "" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/(ui|qt)/")
  foldrune_logic_library(foldrune_${name} ${sources})
  if(arg_LINKS)
    target_link_libraries(foldrune_${name} PUBLIC ${arg_LINKS})
  endif()
  if(FOLDRUNE_GUI)
    foreach(widgets qt ui)
      if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${widgets}/CMakeLists.txt)
        add_subdirectory(${widgets})
      endif()
    endforeach()
  endif()
endfunction()

# foldrune_widget_folder(NAME LINKS library...): the library foldrune_NAME of the current folder of
# windows (a ui/ or qt/ folder, the application context), from every .cpp in it, with Qt Widgets.
function(foldrune_widget_folder name)
  cmake_parse_arguments(arg "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(foldrune_${name} STATIC ${sources})
  target_include_directories(foldrune_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(foldrune_${name} PUBLIC foldrune_options ${arg_LINKS} Qt6::Widgets)
endfunction()
