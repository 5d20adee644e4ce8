# cmake -DROOT=<source tree> -P cmake/CheckLayers.cmake
#
# The layering of the code, checked on every #include "..." of a project header in
# every source and header below ROOT. Fails (and lists each fault) when a file includes
# a header of a layer above its own, or a private header (a path with a private/
# folder) of another library.
#
# Layers, each allowed to include itself and the layers listed for it:
#   platform                 -
#   support                  -            (stands beside platform: neither uses the other)
#   model                    platform
#   engine                   platform model
#   document                 platform model engine
#   views (rules: views/<area>/..., outside any wx/ folder)
#                            platform model engine document
#   views_wx (views/**/wx/)  platform model engine document views
#   tools, bench             platform model engine document
#   app_core (app/core)      platform model engine document views support
#   app_automation           platform model engine document views support
#   app_gui (app/gui)        every layer
# Tests (tests/<folder>) take the layer of the folder they mirror (tests/app/rules is
# app_core, tests/app/gui_bus app_gui, tests/automation app_automation) and may include
# test helpers of a layer they may include. tests/layering holds the check's own
# planted faults and is skipped.
#
# Within the views, the areas (views/<area>, rules and wx/ alike) are ordered too: an
# area may include its own files and those of the areas on lower rows, never an area on
# its own row or above:
#   3  output/charts
#   2  input/sections, output/graphics
#   1  input/tables, input/forms, input/explorers, output/report
#   0  common
# A new area goes into view_area_rank below and into this table.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers: give -DROOT=<source tree>")
endif()
# A relative ROOT ("-DROOT=.") is taken from the folder the check runs in.
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

set(allowed_platform platform)
set(allowed_support support)
set(allowed_model platform model)
set(allowed_engine platform model engine)
set(allowed_document platform model engine document)
set(allowed_views platform model engine document views)
set(allowed_views_wx platform model engine document views views_wx)
set(allowed_tools platform model engine document tools)
set(allowed_bench platform model engine document bench)
set(allowed_app_core platform model engine document views support app_core)
set(allowed_app_automation platform model engine document views support app_automation)
set(allowed_app_gui platform model engine document views views_wx support app_core
    app_automation app_gui)

# The layer of a path relative to ROOT ("" for a path outside every layer).
function(layer_of path out)
  set(p "${path}")
  if(p MATCHES "^tests/")
    string(REGEX REPLACE "^tests/" "" p "${p}")
    if(p MATCHES "^automation/")
      set(p "app/automation/${p}")
    elseif(p MATCHES "^app/rules/")
      string(REGEX REPLACE "^app/rules/" "app/core/" p "${p}")
    elseif(p MATCHES "^app/gui_bus/")
      string(REGEX REPLACE "^app/gui_bus/" "app/gui/" p "${p}")
    endif()
  endif()
  if(p MATCHES "^(platform|support|model|engine|document|tools|bench)/")
    set(layer "${CMAKE_MATCH_1}")
  elseif(p MATCHES "^views/")
    if(p MATCHES "(^|/)wx/")
      set(layer views_wx)
    else()
      set(layer views)
    endif()
  elseif(p MATCHES "^app/(core|automation|gui)/")
    set(layer "app_${CMAKE_MATCH_1}")
  else()
    set(layer "")
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

# The view area of a path relative to ROOT ("common", "input/tables", ...; "" outside
# the views) and its rank in the order of the areas (-1 for an unknown area).
function(view_area_of path out_area out_rank)
  string(REGEX REPLACE "^tests/" "" p "${path}")
  set(area "")
  set(rank -1)
  if(p MATCHES "^views/(common|input/[^/]+|output/[^/]+)/")
    set(area "${CMAKE_MATCH_1}")
    if(area STREQUAL "common")
      set(rank 0)
    elseif(area MATCHES "^(input/tables|input/forms|input/explorers|output/report)$")
      set(rank 1)
    elseif(area MATCHES "^(input/sections|output/graphics)$")
      set(rank 2)
    elseif(area STREQUAL "output/charts")
      set(rank 3)
    endif()
  endif()
  set(${out_area} "${area}" PARENT_SCOPE)
  set(${out_rank} "${rank}" PARENT_SCOPE)
endfunction()

# The library folder that owns a path ("support" for support/... and tests/support/...).
function(owner_of path out)
  string(REGEX REPLACE "^tests/" "" p "${path}")
  string(REGEX MATCH "^[^/]+" top "${p}")
  set(${out} "${top}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/*.h" "${ROOT}/*.hpp" "${ROOT}/*.cpp")
set(faults "")
set(checked 0)
foreach(f IN LISTS files)
  if(f MATCHES "^(build[^/]*|tests/layering)/" OR f MATCHES "(^|/)\\.")
    continue()
  endif()
  layer_of("${f}" from)
  if(from STREQUAL "")
    continue()
  endif()
  owner_of("${f}" from_owner)
  view_area_of("${f}" from_area from_rank)
  if(NOT from_area STREQUAL "" AND from_rank EQUAL -1)
    list(APPEND faults "${f}: views area ${from_area} has no place in the order of the areas")
  endif()
  math(EXPR checked "${checked} + 1")
  file(STRINGS "${ROOT}/${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" inc "${line}")
    layer_of("${inc}" to)
    if(to STREQUAL "")
      continue() # a header beside the file, or not of the project
    endif()
    view_area_of("${inc}" to_area to_rank)
    if(NOT to IN_LIST allowed_${from})
      list(APPEND faults "${f}: ${from} includes ${to}: \"${inc}\"")
    elseif(NOT from_area STREQUAL "" AND NOT to_area STREQUAL ""
           AND NOT from_area STREQUAL to_area AND NOT to_rank LESS from_rank)
      list(APPEND faults "${f}: views area ${from_area} includes area ${to_area}: \"${inc}\"")
    elseif(inc MATCHES "(^|/)private/")
      owner_of("${inc}" to_owner)
      if(NOT to_owner STREQUAL from_owner)
        list(APPEND faults "${f}: includes a private header of ${to_owner}: \"${inc}\"")
      endif()
    endif()
  endforeach()
endforeach()

if(faults)
  list(LENGTH faults n)
  string(REPLACE ";" "\n  " text "${faults}")
  message("Includes against the layering (${n}):\n  ${text}")
  message(FATAL_ERROR "layering check failed")
endif()
if(checked EQUAL 0)
  # A check that looked at nothing proves nothing (ROOT pointing at the wrong folder).
  message(FATAL_ERROR "layering check read no file below ${ROOT}")
endif()
message(STATUS "layering check: ${checked} files, every include points down or sideways")
