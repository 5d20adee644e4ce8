# xeb_sees(<target> <folder>...)
# The project headers a target may include: its include root is a folder of the build
# tree that holds links to these source folders only ("platform", "model", "app/core"),
# so an include of any other folder does not compile. Includes stay written from the
# repository root ("model/XebData.h"). The root is PUBLIC: whatever links the target
# sees the same folders (and its own). The layer rules behind the lists are in
# docs/architecture.md; cmake/CheckLayers.cmake (ctest "layering") checks every file,
# headers included, and the finer rules a folder link cannot express (views/**/wx/,
# private/ folders).
function(xeb_sees target)
  set(root ${CMAKE_BINARY_DIR}/include_roots/${target})
  foreach(folder IN LISTS ARGN)
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${root}/${folder})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  elseif(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# xeb_library(<name> DIRS <dir>... [LIBS <lib>...] [SEES <folder>...])
# A static library of every .cpp below the given folders (relative to the
# calling CMakeLists). New files are picked up without touching CMake.
# A library with no sources yet is an INTERFACE library with the same links.
# SEES: the source folders whose headers it may include (xeb_sees).
function(xeb_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;LIBS;SEES" ${ARGN})
  set(srcs "")
  foreach(d IN LISTS ARG_DIRS)
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  endif()
  if(ARG_SEES)
    xeb_sees(${name} ${ARG_SEES})
  endif()
endfunction()

# xeb_test(<name> DIR <dir> LIBS <lib>... [LABELS <label>...] [RESOURCE_LOCK <resource>])
# One GoogleTest executable of every .cpp in the folder; each test is a ctest test. Tests
# that hold the same RESOURCE_LOCK never run at the same time, whatever ctest's -j.
function(xeb_test name)
  cmake_parse_arguments(ARG "" "DIR;RESOURCE_LOCK" "LIBS;LABELS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Tests include their helpers from the root ("tests/document/TempFolder.h"); the
  # layering check holds each test folder to the layer it mirrors.
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  # "if (c) EXPECT_...(...) << ...;" is how tests check under a condition; the warning
  # comes from inside the test macros.
  target_compile_options(${name} PRIVATE -Wno-dangling-else)
  target_compile_definitions(${name} PRIVATE XEB_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set(props LABELS "${ARG_LABELS}" ENVIRONMENT "XEB_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(ARG_RESOURCE_LOCK)
    list(APPEND props RESOURCE_LOCK "${ARG_RESOURCE_LOCK}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()
