# SPDX-License-Identifier: GPL-3.0-or-later
# Sources include each other's headers from the project root ("link/...",
# "meter/window/..."), and a library may include only the headers of the
# libraries it links. So no target gets the project root as an include
# folder: each library gets an include root of its own in the build folder,
# holding links to its own headers under their project paths
# (build/include_roots/toolbox_meter/meter/plan_grid.h), and passes it on to
# whatever links it. A header of a library that is not linked is then not
# found, and the compiler names the include at fault.
#
# toolbox_headers(<target> [HEADERS header...]): the headers of <target>,
# named relative to the current source folder; without HEADERS every *.h of
# the current source folder (not of its subfolders).
function(toolbox_headers target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS")
  if(NOT arg_HEADERS)
    file(GLOB arg_HEADERS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  set(root ${CMAKE_BINARY_DIR}/include_roots/${target})
  # Made afresh, so that a header moved to another library is gone from here.
  file(REMOVE_RECURSE ${root})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(header IN LISTS arg_HEADERS)
    set(link ${root}/${folder}/${header})
    get_filename_component(link_folder ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${link_folder})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${link} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE $<BUILD_INTERFACE:${root}>)
  else()
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
  endif()
endfunction()
