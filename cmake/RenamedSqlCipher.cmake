# SQLCipher's static library with every symbol it defines renamed (prefix "taldrix_sc_").
# The program also uses the system SQLite (settings, config.db, the QSQLITE driver), and
# both libraries define the same sqlite3_* names: linked side by side, one would silently
# take the other's functions. Renamed, the copy serves password-protected files only, and
# its own internal calls stay inside it.
#
# Defines the imported target taldrix::sqlcipher and the variable TALDRIX_SQLCIPHER_NAMES,
# the header that maps the sqlite3_* names onto the renamed ones (include it before
# <sqlcipher/sqlite3.h>).
find_library(TALDRIX_SQLCIPHER_ARCHIVE NAMES libsqlcipher.a REQUIRED)
find_path(TALDRIX_SQLCIPHER_INCLUDE sqlcipher/sqlite3.h REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL 3 REQUIRED COMPONENTS Crypto)

set(_sc_dir ${PROJECT_BINARY_DIR}/sqlcipher)
set(_sc_archive ${_sc_dir}/libtaldrix_sqlcipher.a)
set(TALDRIX_SQLCIPHER_NAMES ${_sc_dir}/taldrix_sqlcipher_names.h)
file(MAKE_DIRECTORY ${_sc_dir})

if(NOT EXISTS ${_sc_archive} OR ${TALDRIX_SQLCIPHER_ARCHIVE} IS_NEWER_THAN ${_sc_archive})
  execute_process(COMMAND ${CMAKE_NM} -g --defined-only ${TALDRIX_SQLCIPHER_ARCHIVE}
    OUTPUT_VARIABLE _sc_nm RESULT_VARIABLE _sc_rc)
  if(NOT _sc_rc EQUAL 0)
    message(FATAL_ERROR "nm could not list ${TALDRIX_SQLCIPHER_ARCHIVE}")
  endif()
  string(REGEX MATCHALL "[0-9a-fA-F]+ [A-Za-z] [A-Za-z_][A-Za-z0-9_]*" _sc_lines "${_sc_nm}")
  set(_sc_map "")
  set(_sc_defines "// Generated from the SQLCipher archive: its names as renamed in the copy.\n#pragma once\n")
  foreach(_line IN LISTS _sc_lines)
    string(REGEX REPLACE "^.* " "" _name "${_line}")
    string(APPEND _sc_map "${_name} taldrix_sc_${_name}\n")
    string(APPEND _sc_defines "#define ${_name} taldrix_sc_${_name}\n")
  endforeach()
  if(_sc_map STREQUAL "")
    message(FATAL_ERROR "${TALDRIX_SQLCIPHER_ARCHIVE} defines no symbols")
  endif()
  file(WRITE ${_sc_dir}/names.map "${_sc_map}")
  file(WRITE ${TALDRIX_SQLCIPHER_NAMES} "${_sc_defines}")
  execute_process(COMMAND ${CMAKE_OBJCOPY} --redefine-syms=${_sc_dir}/names.map
    ${TALDRIX_SQLCIPHER_ARCHIVE} ${_sc_archive} RESULT_VARIABLE _sc_rc)
  if(NOT _sc_rc EQUAL 0)
    file(REMOVE ${_sc_archive})
    message(FATAL_ERROR "objcopy could not rename the symbols of ${TALDRIX_SQLCIPHER_ARCHIVE}")
  endif()
endif()

add_library(taldrix::sqlcipher STATIC IMPORTED)
set_target_properties(taldrix::sqlcipher PROPERTIES IMPORTED_LOCATION ${_sc_archive})
target_include_directories(taldrix::sqlcipher INTERFACE ${TALDRIX_SQLCIPHER_INCLUDE})
target_link_libraries(taldrix::sqlcipher INTERFACE OpenSSL::Crypto Threads::Threads ${CMAKE_DL_LIBS} m)
