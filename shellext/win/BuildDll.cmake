# Configures and builds the shell-extension DLL for one architecture; run by CTest.
#   cmake -DARCH=<i686|x86_64> -DSOURCE_DIR=<shellext/win> -DBINARY_DIR=<folder> -P BuildDll.cmake
cmake_minimum_required(VERSION 3.25)
foreach(v ARCH SOURCE_DIR BINARY_DIR)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "BuildDll: ${v} is not set")
  endif()
endforeach()
if(NOT EXISTS "${BINARY_DIR}/build.ninja")
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${BINARY_DIR}" -G Ninja
                          -DCMAKE_BUILD_TYPE=Release "-DCMAKE_TOOLCHAIN_FILE=${SOURCE_DIR}/mingw-${ARCH}.cmake"
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    file(REMOVE "${BINARY_DIR}/build.ninja")
    message(FATAL_ERROR "configuring the ${ARCH} DLL failed")
  endif()
endif()
# Two jobs: the DLL has a handful of files, and CI machines have two cores.
execute_process(COMMAND ${CMAKE_COMMAND} --build "${BINARY_DIR}" --parallel 2 RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "building the ${ARCH} DLL failed")
endif()
