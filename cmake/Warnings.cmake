# Project-wide warning flags; every target of ours calls vello_warnings().
function(vello_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wformat=2 -Wswitch)
  if(VELLO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A gtest program of one area: vello_test(name [SERIAL] LABELS a;b SOURCES ... LIBS ...)
# SERIAL: its tests run alone, for programs that start copies of the simulator on real time (a test run beside
# them takes the processor their timing leans on).
function(vello_test name)
  cmake_parse_arguments(T "SERIAL" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  vello_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Discovered tests take a single label, so several are joined ("framework-threads"); ctest -L matches a
  # regular expression, so -L threads and -L framework both select it.
  list(JOIN T_LABELS "-" label)
  set(serial "")
  if(T_SERIAL)
    set(serial RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${label}" ${serial})
endfunction()
