# The tests of the Windows server, built with the cross compiler and run under
# Wine: tests/<subsystem>/*_windows_test.cpp, one executable per subsystem. They
# start the real illumtrace-server.exe beside them in folders of their own.
find_program(ILLUMTRACE_WINE NAMES wine64 wine HINTS /usr/lib/wine REQUIRED)
find_program(ILLUMTRACE_WINESERVER NAMES wineserver64 wineserver HINTS /usr/lib/wine REQUIRED)

# One Wine prefix inside the build folder, made once. Wine says nothing, and its
# programs get the display driver that needs no display, so that the server can
# make its hidden window on a machine without one.
set(prefix ${CMAKE_BINARY_DIR}/wine-prefix)
set(wine_environment WINEPREFIX=${prefix} WINEDEBUG=-all)
set(wine ${CMAKE_COMMAND} -E env ${wine_environment})
add_custom_command(
  OUTPUT ${prefix}/user.reg
  COMMAND ${wine} ${ILLUMTRACE_WINE} wineboot --init
  COMMAND ${wine} ${ILLUMTRACE_WINE} reg add "HKCU\\Software\\Wine\\Drivers" /v Graphics /d null /f
  COMMAND ${wine} ${ILLUMTRACE_WINESERVER} --wait
  COMMENT "Making the Wine prefix for the Windows tests"
  VERBATIM)
add_custom_target(wine_prefix ALL DEPENDS ${prefix}/user.reg)

foreach(subsystem control report)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${subsystem}/*_windows_test.cpp)
  set(name ${subsystem}_windows_tests)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE illumtrace_core GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  # Wine shows the machine's root as drive Z:.
  target_compile_definitions(${name} PRIVATE ILLUMTRACE_TEST_DATA="Z:${CMAKE_CURRENT_SOURCE_DIR}")
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${wine};${ILLUMTRACE_WINE}")
  add_dependencies(${name} illumtrace-server wine_prefix)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120)
endforeach()

# The server's mathematics alone, for the Linux build's test that weighs it against
# MPFR (tests/math/windows_math_test.cpp).
add_executable(illumtrace-math-values math/math_values_windows.cpp)
target_link_libraries(illumtrace-math-values PRIVATE illumtrace_model)
