# Fails when desktop-file-validate finds an error or a warning in ENTRY.
#   cmake -DENTRY=<file> -P ValidateDesktopEntry.cmake
cmake_minimum_required(VERSION 3.25)
find_program(VALIDATE desktop-file-validate REQUIRED)
if(NOT EXISTS "${ENTRY}")
  message(FATAL_ERROR "no desktop entry at ${ENTRY}")
endif()
execute_process(COMMAND ${VALIDATE} "${ENTRY}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
# Hints are advice about optional keys; errors and warnings mean a launcher may read it otherwise.
if(NOT rc EQUAL 0 OR "${out}${err}" MATCHES "(error|warning):")
  message(FATAL_ERROR "desktop-file-validate ${ENTRY} (exit ${rc}):\n${out}${err}")
endif()
message(STATUS "${ENTRY} is valid ${out}${err}")
