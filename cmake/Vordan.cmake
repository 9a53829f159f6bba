# Shared build rules: every target links vordan_options for the language level,
# the warnings-as-errors policy and the include root.
add_library(vordan_options INTERFACE)
target_compile_options(vordan_options INTERFACE -Wall -Wextra -Werror)
target_include_directories(vordan_options INTERFACE
  ${PROJECT_SOURCE_DIR}/src
  ${CMAKE_BINARY_DIR}/generated)

# vordan_library(NAME SOURCES ... [DEPS ...] [QT])
# One static library per source folder. QT turns on moc for folders with Q_OBJECT classes.
function(vordan_library name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC vordan_options ${ARG_DEPS})
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
endfunction()

# vordan_test(NAME SOURCES ... [DEPS ...])
# One test executable per folder, registered with CTest as one test.
function(vordan_test name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE vordan_options vordan_test_support ${ARG_DEPS}
    GTest::gtest GTest::gmock)
  # QT: the tests create widgets, so main() makes a QApplication first.
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE vordan_test_main_qt)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VORDAN_SORGENTI=${PROJECT_SOURCE_DIR}")
endfunction()
