# Helpers every subsystem folder uses, so targets look alike.

# taldrix_library(<name> SOURCES ... [QT <components>] [DEPENDS <targets>] [LIBS <libs>])
# One static library per subsystem; includes are written from the project root
# ("engine/ecMemoStrings.h").
function(taldrix_library name)
  cmake_parse_arguments(A "" "" "SOURCES;QT;DEPENDS;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  foreach(c IN LISTS A_QT)
    target_link_libraries(${name} PUBLIC Qt6::${c})
  endforeach()
  target_link_libraries(${name} PUBLIC ${A_DEPENDS} ${A_LIBS})
  target_compile_definitions(${name} PUBLIC QT_NO_KEYWORDS)
  # One header image for every library (taldrix_pch below): an image of its own per
  # library cost some ten seconds each, a fifth of a cold build of the program.
  target_precompile_headers(${name} REUSE_FROM taldrix_pch)
endfunction()

# taldrix_pch_library()
# The library whose precompiled header (cmake/pch.h) every taldrix_library reuses. It is
# built with the fewest definitions of any library (Qt Core's and QT_NO_KEYWORDS): the
# compiler takes an image when the definitions a user adds are ones its headers never read.
function(taldrix_pch_library)
  add_library(taldrix_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
  target_link_libraries(taldrix_pch PRIVATE Qt6::Core)
  target_compile_definitions(taldrix_pch PRIVATE QT_NO_KEYWORDS)
  target_precompile_headers(taldrix_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch.h)
  set_target_properties(taldrix_pch PROPERTIES AUTOMOC OFF)
endfunction()

# What every test runs with: a Polish user's locale, so locale-bound code shows up as a
# failure; under the thread checker, its list of races inside Qt's own uninstrumented code,
# and leave to let a worker thread start a program (the checker ends a child forked from a
# process with threads unless told not to).
set(TALDRIX_TEST_ENVIRONMENT "LANG=pl_PL.UTF-8;LC_ALL=pl_PL.UTF-8")
if(TALDRIX_SANITIZE MATCHES "thread")
  list(APPEND TALDRIX_TEST_ENVIRONMENT "TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/tsan.supp:die_after_fork=0")
endif()

# taldrix_test(<name> LABELS <labels> SOURCES ... [LIBS <targets>])
# A GoogleTest executable with the shared main (offscreen Qt, private folders);
# each test case becomes a CTest test carrying the labels.
function(taldrix_test name)
  if(NOT TALDRIX_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "" "LABELS;SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE taldrix_testmain ${A_LIBS})
  # One header image for all tests, built with the shared main: a copy per test target
  # made a fifth of a cold build and gigabytes of build folder and cache.
  target_precompile_headers(${name} REUSE_FROM taldrix_testmain)
  # With TALDRIX_UNITY_TESTS the test files of a target are compiled a few at a time in
  # one translation unit: each pays for the headers once. Names local to a file must
  # therefore differ between the files of one target.
  if(TALDRIX_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
    # Fixtures in a file's unnamed namespace are right there; the warning is about headers.
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  # Decided once the folder is read: files may join the target later (target_sources).
  # (A deferred call's arguments are read when it runs, so the name goes in as text.)
  cmake_language(EVAL CODE "cmake_language(DEFER CALL taldrix_moc_only_if_needed [[${name}]])")
  taldrix_label_targets(${name} "${A_LABELS}")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST)
  # Labels and environment are set by a script CTest runs after discovery: given to
  # gtest_discover_tests, a list value (two labels, two variables) is cut into separate
  # arguments on its way to set_tests_properties.
  set(_properties "${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake")
  file(WRITE "${_properties}"
    "if(${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${A_LABELS}\"\n"
    "    ENVIRONMENT \"${TALDRIX_TEST_ENVIRONMENT}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_properties}")
endfunction()

# taldrix_moc_only_if_needed(<target>)
# The meta-object compiler runs for a target only when one of its own files (or the header
# of the same name beside one) declares a meta-object: otherwise its scan and the empty
# file it compiles are work for nothing.
function(taldrix_moc_only_if_needed target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  set(files "")
  foreach(source IN LISTS sources)
    get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${folder}")
    # The meta-object compiler also reads the header of the same name beside a source.
    get_filename_component(stem "${source}" NAME_WLE)
    get_filename_component(dir "${source}" DIRECTORY)
    list(APPEND files "${source}" "${dir}/${stem}.h")
  endforeach()
  foreach(source IN LISTS files)
    if(EXISTS "${source}")
      file(STRINGS "${source}" meta REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|\\.moc\"" LIMIT_COUNT 1)
      if(meta)
        return()
      endif()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# taldrix_label_targets(<target> <labels>)
# Puts a test executable into the build targets tests-<label>, one per label, so the tests
# of one subsystem build alone (cmake --build build --target tests-engine) for a
# sanitizer or a quick pass, without the rest of the suite.
function(taldrix_label_targets target labels)
  foreach(label IN LISTS labels)
    if(NOT TARGET tests-${label})
      add_custom_target(tests-${label})
    endif()
    add_dependencies(tests-${label} ${target})
  endforeach()
endfunction()

# taldrix_fuzzer(<name> SOURCES ... LIBS ... [CORPUS <folders>])
# A libFuzzer target, built only with TALDRIX_FUZZ (clang). With the tests, the corpus
# folders are replayed as the test <name>.CorpusReplay: the empty input and every file
# once, labelled "fuzz" and with the subsystem's folder name. In a normal build the same
# entry function is linked with a small replay main (<name>_replay), so the committed
# inputs keep passing without clang; in a fuzz build the fuzzer itself replays them.
function(taldrix_fuzzer name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;CORPUS" ${ARGN})
  if(TALDRIX_FUZZ)
    add_executable(${name} ${A_SOURCES})
    target_link_libraries(${name} PRIVATE ${A_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  endif()
  if(NOT TALDRIX_TESTS)
    return()
  endif()
  set(corpus "")
  foreach(folder IN LISTS A_CORPUS)
    get_filename_component(folder "${folder}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT IS_DIRECTORY "${folder}")
      message(FATAL_ERROR "taldrix_fuzzer(${name}): no corpus folder ${folder}")
    endif()
    list(APPEND corpus "${folder}")
  endforeach()
  file(RELATIVE_PATH subsystem ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" subsystem "${subsystem}")
  if(TALDRIX_FUZZ)
    set(replay ${name})
    set(replay_options -runs=0)
  else()
    set(replay ${name}_replay)
    set(replay_options "")
    # The replay main is compiled once for every replay program.
    if(NOT TARGET taldrix_fuzz_replay)
      add_library(taldrix_fuzz_replay STATIC ${PROJECT_SOURCE_DIR}/platform/testing/FuzzReplay.cpp)
      set_target_properties(taldrix_fuzz_replay PROPERTIES AUTOMOC OFF)
    endif()
    add_executable(${replay} ${A_SOURCES})
    target_link_libraries(${replay} PRIVATE ${A_LIBS} taldrix_fuzz_replay)
  endif()
  add_test(NAME ${name}.CorpusReplay COMMAND ${replay} ${replay_options} ${corpus})
  set_tests_properties(${name}.CorpusReplay PROPERTIES
    LABELS "${subsystem};fuzz"
    ENVIRONMENT "${TALDRIX_TEST_ENVIRONMENT}")
  taldrix_label_targets(${replay} "${subsystem};fuzz")
endfunction()

# taldrix_test_server(<name>)
# The loopback test server scripts/servers/<name>.sh as the CTest fixture <name>: started
# once before the first test that needs it and stopped after the last, with its state
# (endpoint file, logs, served folders) in <build>/servers/<name>. Label "server".
function(taldrix_test_server name)
  if(NOT TALDRIX_TESTS OR TEST server.${name}.start)
    return()
  endif()
  set(script ${PROJECT_SOURCE_DIR}/scripts/servers/${name}.sh)
  set(state ${PROJECT_BINARY_DIR}/servers/${name})
  add_test(NAME server.${name}.start COMMAND bash ${script} start ${state})
  add_test(NAME server.${name}.stop COMMAND bash ${script} stop ${state})
  set_tests_properties(server.${name}.start PROPERTIES FIXTURES_SETUP ${name} LABELS server TIMEOUT 120)
  set_tests_properties(server.${name}.stop PROPERTIES FIXTURES_CLEANUP ${name} LABELS server TIMEOUT 60)
endfunction()

# taldrix_tests_require(<test target> <fixtures>...)
# Every test of a taldrix_test executable needs these fixtures (set by a script CTest runs
# after discovery, like the labels). They also take the fixtures as a lock: a test that
# stalls or drops a shared server on purpose must not do so under another one's transfer.
function(taldrix_tests_require name)
  set(_fixtures "${CMAKE_CURRENT_BINARY_DIR}/${name}_fixtures.cmake")
  file(WRITE "${_fixtures}"
    "if(${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES FIXTURES_REQUIRED \"${ARGN}\" RESOURCE_LOCK \"${ARGN}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_fixtures}")
endfunction()
