# Writes the desktop entry with the program's path in its Exec lines:
#   cmake -DTEMPLATE=<taldrix.desktop.in> -DPROGRAM=<path> -DOUTPUT=<file> -P MakeDesktopEntry.cmake
# A build folder may hold blanks, quotes or a dollar sign; each of them would split or
# change the command a launcher runs, so the path is quoted by the entry's own rules.
cmake_minimum_required(VERSION 3.25)

foreach(v TEMPLATE PROGRAM OUTPUT)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "MakeDesktopEntry: ${v} is not set")
  endif()
endforeach()

set(exec "${PROGRAM}")
# Reserved characters of an Exec argument: any of them calls for the quoted form.
string(REGEX MATCH "[ \t\n\"'\\\\><~|&;$*?#()`]" reserved "${exec}")
if(reserved)
  # Inside quotes a backslash, quote, dollar and backtick are escaped with a backslash...
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
# ...and the value as a whole then follows the string escapes of the file.
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "\n" "\\n" exec "${exec}")
string(REPLACE "\t" "\\t" exec "${exec}")
string(REPLACE "\r" "\\r" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")

file(READ "${TEMPLATE}" text)
string(REPLACE "@TALDRIX_EXEC@" "${exec}" text "${text}")
file(WRITE "${OUTPUT}.tmp" "${text}")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
