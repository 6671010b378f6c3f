# Writes the desktop entry for a program path holding blanks, quotes, a dollar, a percent
# sign and a backslash, and checks that it validates and that its Exec lines
# carry the path as one quoted argument.
#   cmake -DSOURCE_DIR=<shellext/linux> -DWORK_DIR=<folder> -P HostileDesktopEntry.cmake
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY "${WORK_DIR}")
set(program "/opt/moje programy/\"x\" $HOME %u\\Taldrix/taldrix")
set(entry "${WORK_DIR}/taldrix.desktop")
execute_process(COMMAND ${CMAKE_COMMAND} "-DTEMPLATE=${SOURCE_DIR}/taldrix.desktop.in" "-DPROGRAM=${program}"
                        "-DOUTPUT=${entry}" -P "${SOURCE_DIR}/MakeDesktopEntry.cmake"
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "MakeDesktopEntry failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} "-DENTRY=${entry}" -P "${CMAKE_CURRENT_LIST_DIR}/ValidateDesktopEntry.cmake"
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the entry for a hostile program path does not validate")
endif()

# Quoted form: \" \$ \\ inside quotes; then every backslash doubled by the string escapes, % as %%.
set(expected "Exec=\"/opt/moje programy/\\\\\"x\\\\\" \\\\$HOME %%u\\\\\\\\Taldrix/taldrix\" %f")
file(STRINGS "${entry}" exec_lines REGEX "^Exec=")
list(LENGTH exec_lines count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "expected 2 Exec lines, found ${count}")
endif()
foreach(line IN LISTS exec_lines)
  if(NOT line STREQUAL expected)
    message(FATAL_ERROR "Exec line\n  ${line}\nexpected\n  ${expected}")
  endif()
endforeach()
