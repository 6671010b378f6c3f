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
# Holds as well that only the program installs the global services: a file under a
# subsystem folder calls none of the registration functions below (tests, their stand-ins
# and fuzz harnesses excepted), so a window takes what it needs when it is made instead of
# putting a service of its own where every other part would find it.
#
# ROOT may be relative to the working folder, as in `cmake -DROOT=. -P cmake/IncludeRules.cmake`.
#
# Every file that breaks a rule is listed and the script fails. With SELF_TEST the files of
# ROOT say what they expect: a file holding the marker "include-rules: refused" must be
# reported, any other must pass; the script fails on every file that differs.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "IncludeRules.cmake: ROOT not set")
endif()
# A script's current source folder is the working folder; globbing relative to "." would
# find nothing.
get_filename_component(ROOT "${ROOT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")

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

# The global registrations: each installs, for the whole process, a service that a higher
# layer answers (the main window's services and hosts, prompts, dialogs the editor opens,
# the settings file, the web view). The program (app/) makes them at its start.
set(_registrations
  # platform/
  RegisterAppServices RegisterUserPrompt RegisterFolderPrompt RegisterSecretStore RegisterWebViewMaker
  RegisterWebEngineView
  # engine/
  RegisterEditingServices RegisterCustomizeAutoReplace
  # editor/
  RegisterEditorServices RegisterIntTypeSelectorService RegisterFormattedHintRender
  # editing/
  RegisterKeyMappingServices RegisterEditingDialogs RegisterEditorDialogWindows RegisterSyntPreviewForm
  RegisterPageSetupDialog RegisterSetupDialogClass RegisterKeyMappingEditor RegisterSyntExporters
  RegisterIntTypeSelector RegisterComplexHintRender RegisterAutoReplaceDialog
  # storage/
  RegisterMainConfig
  # document/
  RegisterFileListDrop RegisterPascalCompileCheck
  # workspace/
  RegisterWorkspaceHost RegisterCompiledHelpScheme RegisterAndroidProjectDialog SetProjectTemplateWriteHook
  # scripting/
  RegisterScriptHost RegisterShellLauncher)

# _bundle(<file> <registrations>...): a registration the program calls that makes the
# others for it, in the layer that implements them (the editing dialogs install themselves
# as the engine's editing services).
set(_bundles "")
macro(_bundle file)
  string(REPLACE ";" "," _b "${ARGN}")
  list(APPEND _bundles "${file}=${_b}")
endmacro()
_bundle(platform/WebEngineView.cpp RegisterWebViewMaker)
_bundle(editing/actions/EditorDialogs.cpp RegisterSyntPreviewForm RegisterPageSetupDialog RegisterKeyMappingEditor)
_bundle(editing/actions/ecKeyMappingEditor.cpp RegisterKeyMappingServices)
_bundle(editing/dialogs/EditingDialogs.cpp RegisterEditingServices)
_bundle(editing/popups/ecHintRender.cpp RegisterFormattedHintRender)
_bundle(editing/popups/ecIntTypeSelector.cpp RegisterIntTypeSelectorService)
_bundle(editing/print/ExportServices.cpp RegisterEditorServices)
_bundle(editing/print/ecPageSetupDlg.cpp RegisterSetupDialogClass)
_bundle(editing/search/ecAutoReplaceDlg.cpp RegisterCustomizeAutoReplace)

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

# The registrations file calls (declaring or defining one is no call): _calls.
function(_registrations_called file)
  set(calls "")
  if(NOT file MATCHES "(^|/)(tests|testing|fuzz)/")
    set(allowed "")
    foreach(bundle IN LISTS _bundles)
      string(FIND "${bundle}" "=" eq)
      string(SUBSTRING "${bundle}" 0 ${eq} bundle_file)
      if(bundle_file STREQUAL file)
        math(EXPR from "${eq} + 1")
        string(SUBSTRING "${bundle}" ${from} -1 allowed)
        string(REPLACE "," ";" allowed "${allowed}")
      endif()
    endforeach()
    string(REPLACE ";" "|" names "${_registrations}")
    file(STRINGS "${ROOT}/${file}" lines REGEX "(${names})[ \t]*\\(")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "//.*$" "" line "${line}")
      foreach(name IN LISTS _registrations)
        if(NOT line MATCHES "(^|[^A-Za-z0-9_])${name}[ \t]*\\(" OR name IN_LIST allowed)
          continue()
        endif()
        # A type before the name at the start of the line declares or defines it.
        if(NOT line MATCHES "^[ \t]*(return|else|do|case|throw|co_return)[^A-Za-z0-9_]"
           AND line MATCHES "^[ \t]*((inline|static|constexpr|extern)[ \t]+)*[A-Za-z_][A-Za-z0-9_:<>,]*[ \t]*[*&]*[ \t]+([A-Za-z_][A-Za-z0-9_]*::)*${name}[ \t]*\\(")
          continue()
        endif()
        list(APPEND calls ${name})
      endforeach()
    endforeach()
    list(REMOVE_DUPLICATES calls)
  endif()
  set(_calls "${calls}" PARENT_SCOPE)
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
  _registrations_called("${file}")
  set(why "")
  if(broken)
    string(REPLACE ";" ", " broken "${broken}")
    list(APPEND why "includes ${broken}")
  endif()
  if(_calls)
    string(REPLACE ";" ", " _calls "${_calls}")
    list(APPEND why "calls ${_calls} (a global registration: the program makes it)")
  endif()
  string(REPLACE ";" "; " why "${why}")
  if(SELF_TEST)
    file(STRINGS "${ROOT}/${file}" marker REGEX "include-rules: refused")
    if(marker AND NOT why)
      list(APPEND _failures "${file}: passes, but should be refused")
    elseif(why AND NOT marker)
      list(APPEND _failures "${file}: refused (${why}), but should pass")
    endif()
  elseif(why)
    list(APPEND _failures "${file} ${why}")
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
