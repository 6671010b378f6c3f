# cmake -DROOT=<source tree> [-DSELF_TEST=ON] -P IncludeRules.cmake
#
# Holds the layering: every source file under a subsystem folder includes project headers
# only from the folders that subsystem may lean on, so a lower layer never depends on a
# higher one and each target links only what lies below it. The table follows the layout
# of the architecture notes; for a file the rule with the longest matching folder prefix
# holds. Project headers are the quoted includes (and moc includes) that start with a
# top-level folder name. The program (app/), the tools and the benchmarks may include
# anything.
#
# Every file that breaks a rule is listed and the script fails. With SELF_TEST the files of
# ROOT say what they expect: a file holding the marker "include-rules: refused" must be
# reported, any other must pass; the script fails on every file that differs.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "IncludeRules.cmake: ROOT not set")
endif()

set(_below_window document/ editing/ editor/ engine/ storage/ platform/)
# The tool windows reach the main window through the workspace host alone.
set(_host workspace/WorkspaceHost.h workspace/testing/FakeWorkspaceHost.h)

# _rule(<folder prefix> <what files there may include: prefixes or whole paths>...)
set(_rules "")
macro(_rule prefix)
  string(REPLACE ";" "," _a "${ARGN}")
  list(APPEND _rules "${prefix}=${_a}")
endmacro()
_rule(platform/ platform/)
_rule(engine/ engine/ platform/)
# The regular expressions are a library of their own that storage links: they need the
# character classes only, not the rest of the engine.
_rule(engine/ecZRegExpr engine/ecZRegExpr engine/ecStrUtils_chars.h platform/)
_rule(storage/ storage/ platform/ engine/ecZRegExpr.h)
# The control executes the command table and key maps; the actions sit above it.
_rule(editor/ editor/ engine/ platform/ editing/commands/)
_rule(editing/ editing/ editor/ engine/ storage/ platform/)
_rule(editing/commands/ editing/commands/ engine/ platform/)
_rule(document/ ${_below_window})
_rule(workspace/ workspace/ ${_below_window})
_rule(scripting/ scripting/ ${_host} ${_below_window})
_rule(remote/ remote/ ${_host} ${_below_window})
_rule(calc/ calc/ platform/)
_rule(shellext/ shellext/)

set(_top_folders app bench calc cmake data document editing editor engine platform remote scripting shellext
  storage tools workspace)

# The rule of a file: _ruled is the length of its folder prefix (-1: no rule applies) and
# _allowed what it may include.
function(_rule_of path)
  set(best_length -1)
  set(best "")
  foreach(rule IN LISTS _rules)
    string(FIND "${rule}" "=" eq)
    string(SUBSTRING "${rule}" 0 ${eq} prefix)
    math(EXPR from "${eq} + 1")
    string(SUBSTRING "${rule}" ${from} -1 allowed)
    string(LENGTH "${prefix}" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL prefix AND length GREATER best_length)
      set(best_length ${length})
      string(REPLACE "," ";" best "${allowed}")
    endif()
  endforeach()
  set(_ruled ${best_length} PARENT_SCOPE)
  set(_allowed "${best}" PARENT_SCOPE)
endfunction()

function(_is_allowed include out)
  foreach(a IN LISTS _allowed)
    string(LENGTH "${a}" length)
    string(SUBSTRING "${include}" 0 ${length} head)
    if(head STREQUAL a)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

set(_files "")
foreach(folder IN LISTS _top_folders)
  if(IS_DIRECTORY "${ROOT}/${folder}")
    file(GLOB_RECURSE found RELATIVE "${ROOT}" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp"
      "${ROOT}/${folder}/*.inc")
    list(APPEND _files ${found})
  endif()
endforeach()
# Test fixtures are data, not sources of their folder.
list(FILTER _files EXCLUDE REGEX "/tests/data/")
list(SORT _files)

set(_failures "")
set(_checked 0)
foreach(file IN LISTS _files)
  _rule_of("${file}")
  if(_ruled LESS 0)
    continue()
  endif()
  math(EXPR _checked "${_checked} + 1")
  file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*(#[ \t]*include|Q_MOC_INCLUDE\\()[ \t]*\"")
  set(broken "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "\"([^\"]+)\"")
      continue()
    endif()
    set(include "${CMAKE_MATCH_1}")
    if(NOT include MATCHES "^([a-z]+)/")
      continue()
    endif()
    if(NOT CMAKE_MATCH_1 IN_LIST _top_folders)
      continue()
    endif()
    _is_allowed("${include}" ok)
    if(NOT ok)
      list(APPEND broken "${include}")
    endif()
  endforeach()
  if(SELF_TEST)
    file(STRINGS "${ROOT}/${file}" marker REGEX "include-rules: refused")
    if(marker AND NOT broken)
      list(APPEND _failures "${file}: passes, but should be refused")
    elseif(broken AND NOT marker)
      list(APPEND _failures "${file}: refused (${broken}), but should pass")
    endif()
  elseif(broken)
    string(REPLACE ";" ", " broken "${broken}")
    list(APPEND _failures "${file} includes ${broken}")
  endif()
endforeach()

if(_checked EQUAL 0)
  message(FATAL_ERROR "IncludeRules.cmake: no source files under ${ROOT}")
endif()
if(_failures)
  list(LENGTH _failures count)
  string(REPLACE ";" "\n  " text "${_failures}")
  message(FATAL_ERROR "${count} file(s) break the include rules:\n  ${text}")
endif()
message(STATUS "Include rules hold in ${_checked} files")
