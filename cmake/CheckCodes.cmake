# cmake -DROOT=<source tree> -P cmake/CheckCodes.cmake
#
# Stored codes are tested by name (model/Codes.h, the records' named constants), never
# by their numbers. Checked on every source and header of platform/, model/, engine/,
# document/, views/ and app/ below ROOT; fails (and lists each line) on
#   - a switch label that is a bare number (the word case, digits, a colon);
#   - a comparison of a code with a bare number: "kind == 0", "type != 2",
#     "m_nDrained.Value() == 1", where the left-hand side names a code (its last name
#     ends in type, mode, kind, code, item, shape, look, material, termination,
#     selector, drained, drainage, word, command or defn, or is a stored member m_n...);
#   - an ordering of a code against a bare number: "soilType <= 6", "code < 0",
#     "m_nTermination.Value() > 0", where the left-hand side's last name ends in one of
#     those words (a stored member m_n... that is no code, a count or a depth, may be
#     ordered). A range of codes is a list of them: name the codes, or ask their table.
# A line that compares a number that is no code may carry the mark "not-a-code" in a
# comment; the allow-list below holds the files where such numbers are many.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "CheckCodes: give -DROOT=<source tree>")
endif()
# A relative ROOT ("-DROOT=.") is taken from the folder the check runs in.
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

# Files whose numbers are no codes (path relative to ROOT).
set(allowed_files
    "views/input/tables/TableCore.cpp" # heading rows and script order of the grid's header
    "model/sections/XebReinfGen.cpp" # geometric switch indices: corners, faces, bar rows
    "platform/sections/Bars.cpp" # geometric switch indices of the bar layout
    "platform/sections/ReinfGen.cpp" # geometric switch indices of the bar layout
    "platform/core/KeyParam.cpp" # counts of leading key characters
    "platform/undo/UndoRedoManager.h" # the depth of nested batches
    "platform/core/Storage.h" # name ids (0: none)
    "model/PlatformRecords.h" # record ids (0: none)
)

set(code_words "(type|mode|kind|code|item|shape|look|material|termination|selector|drained|drainage|word|command|defn)$")

# The first name in `code` that names a code and stands before one of the operators `ops`
# and a bare number (with stored members m_n... when `stored_members` is true), or empty.
function(code_against_number code ops stored_members result)
  set(rest "${code}")
  while(rest MATCHES "([A-Za-z_][A-Za-z0-9_]*)(\\(\\))?(\\.Value\\(\\))?[ \t]*(${ops})[ \t]*-?[0-9]+([^0-9.eE]|$)")
    set(name "${CMAKE_MATCH_1}")
    set(whole "${CMAKE_MATCH_0}")
    string(TOLOWER "${name}" lower)
    if(lower MATCHES "${code_words}" OR (stored_members AND name MATCHES "^m_n[A-Z]"))
      set(${result} "${name}" PARENT_SCOPE)
      return()
    endif()
    string(FIND "${rest}" "${whole}" at)
    string(LENGTH "${whole}" len)
    math(EXPR at "${at} + ${len}")
    string(SUBSTRING "${rest}" ${at} -1 rest)
  endwhile()
  set(${result} "" PARENT_SCOPE)
endfunction()

set(globs "")
foreach(layer IN ITEMS platform model engine document views app)
  list(APPEND globs "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.cpp")
endforeach()
file(GLOB_RECURSE files RELATIVE "${ROOT}" ${globs})
set(faults "")
set(checked 0)
foreach(f IN LISTS files)
  if(f IN_LIST allowed_files)
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  # The lines as a list (semicolons and brackets, which a list would take for its own,
  # shown as commas and parentheses); only those with a label or a comparison with a
  # number are looked at.
  file(READ "${ROOT}/${f}" content)
  string(REPLACE ";" "," content "${content}")
  string(REPLACE "[" "(" content "${content}")
  string(REPLACE "]" ")" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  list(FILTER lines INCLUDE REGEX "(case|[!=<>]=|[^<>-][<>])[ \t]*-?[0-9]")
  foreach(line IN LISTS lines)
    if(line MATCHES "not-a-code")
      continue()
    endif()
    string(REGEX REPLACE "//.*$" "" code "${line}")
    string(REGEX REPLACE "\"([^\"\\\\]|\\\\.)*\"" "\"\"" code "${code}")
    if(code MATCHES "(^|[^A-Za-z0-9_])case[ \t]+-?[0-9]+[ \t]*:")
      list(APPEND faults "${f}: a number as a switch label: ${line}")
      continue()
    endif()
    code_against_number("${code}" "[!=]=" TRUE name)
    if(name)
      list(APPEND faults "${f}: ${name} compared with a number: ${line}")
    endif()
    # Orderings: "<" or ">" not part of "<<", ">>", "->" or a template's brackets
    # ("array<int, 3>" has no name before its "<" followed by a number).
    code_against_number("${code}" "<=|>=|<|>" FALSE name)
    if(name)
      list(APPEND faults "${f}: ${name} ordered against a number: ${line}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(LENGTH faults count)
  string(REPLACE ";" "\n  " text "${faults}")
  message("Stored codes tested by number (${count}):\n  ${text}")
  message(FATAL_ERROR "named-code check failed")
endif()
if(checked EQUAL 0)
  # A check that looked at nothing proves nothing (ROOT pointing at the wrong folder).
  message(FATAL_ERROR "named-code check read no file below ${ROOT}")
endif()
message(STATUS "named-code check: ${checked} files, every stored code tested by name")
