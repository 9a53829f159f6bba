# Shared build rules: every target links vordan_options for the language level,
# the warnings-as-errors policy and the include root.
add_library(vordan_options INTERFACE)
target_compile_options(vordan_options INTERFACE -Wall -Wextra -Werror)
target_include_directories(vordan_options INTERFACE
  ${PROJECT_SOURCE_DIR}/src
  ${CMAKE_BINARY_DIR}/generated)

# vordan_library(NAME SOURCES ... [DEPS ...] [QT])
# One static library per source folder. QT turns on moc for folders with Q_OBJECT classes.
# The sources of a folder compile in batches, as the test sources do (see vordan_test): the
# names each file keeps to itself must differ from those of the other files of its folder.
function(vordan_library name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  target_link_libraries(${name} PUBLIC vordan_options ${ARG_DEPS})
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
endfunction()

# Line tables only: enough for stack traces and profiles, a third quicker to compile and
# link than full debug information, and objects a fifth the size (two build trees of a few
# dozen test programs, each linking the static libraries whole, must fit a small disk). The
# Debug build type keeps the debugger's full view.
add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)

# lld links the test programs in a third of the time the default linker takes.
find_program(VORDAN_LLD NAMES ld.lld)
if(VORDAN_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# VORDAN_SANITIZE: every target, the test component included, is built and linked with
# AddressSanitizer and UndefinedBehaviorSanitizer; undefined behaviour stops the program at
# its first report rather than carrying on.
if(VORDAN_SANITIZE)
  set(VORDAN_SANITIZE_FLAGS
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # -O1 (after the build type's -O2, so it wins) builds quicker. GCC's flow-based warnings
  # misread the instrumented code of the standard library (std::variant moves and
  # std::function copies "may be used uninitialized"; at -O2 also a memcpy of 2^63
  # bytes), which -Werror would stop on: the sanitizer tree leaves out the first, the
  # ordinary build keeps every warning.
  add_compile_options(${VORDAN_SANITIZE_FLAGS} -O1 -Wno-maybe-uninitialized)
  add_link_options(${VORDAN_SANITIZE_FLAGS})
endif()

# Build targets for the test executables: vordan_tests builds them all,
# vordan_tests_sanitize only those with cases labelled "sanitize" (see vordan_test).
add_custom_target(vordan_tests)
add_custom_target(vordan_tests_sanitize)

include(GoogleTest)
include(${CMAKE_CURRENT_LIST_DIR}/Processi.cmake)

# vordan_test(NAME SOURCES ... [DEPS ...] [QT] [OWN_MAIN] [SANITIZE] [SANITIZE_FILTER gtest-filter]
#             [LABEL label])
# One test executable per folder; each of its cases is a CTest test of its own, named
# "NAME.Suite.Case", so that cases run in parallel, each in a fresh process.
# SANITIZE labels every case "sanitize"; SANITIZE_FILTER only the cases the filter selects
# (a gtest filter without "-", e.g. "Record.*:Parser.*"). The labelled cases are the ones
# the sanitizer tree runs (scripts/test.sh). LABEL labels every case with a label of the
# test group (e.g. "percorsi"), so that `ctest -L` runs the group alone. Every case that
# starts a second process is labelled "processi" besides (see Processi.cmake).
# EXCLUDE: the cases (a gtest filter without "-") that are not cases of the run: a case that
# runs only inside another case's child process.
# OWN_MAIN: the sources bring their own main() (a process that must be set up before its
# QApplication is made); no main is linked in.
function(vordan_test name)
  cmake_parse_arguments(ARG "QT;SANITIZE;OWN_MAIN" "SANITIZE_FILTER;LABEL;EXCLUDE" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # The test sources of one folder compile in batches: each would otherwise parse the same
  # test framework and toolkit headers again, which is most of its compile time.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  # The test code itself does little work and is long to compile: unoptimised, it builds in
  # half the time or less; the libraries it exercises keep the build type's optimisation.
  target_compile_options(${name} PRIVATE -O0)
  # vordan_test_ambiente gives each test process its own temporary and settings folders.
  target_link_libraries(${name} PRIVATE vordan_options vordan_test_ambiente
    vordan_test_support ${ARG_DEPS} GTest::gtest GTest::gmock)
  # QT: the tests create widgets, so main() makes a QApplication first.
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  if(ARG_QT AND NOT ARG_OWN_MAIN)
    target_link_libraries(${name} PRIVATE vordan_test_main_qt)
  elseif(NOT ARG_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  add_dependencies(vordan_tests ${name})
  # The templates and the help file beside the test program, where the program's code
  # finds them in the build tree.
  vordan_risorse_accanto(${name})

  # Each property takes one value only: gtest_discover_tests splits a list value.
  # A case that hangs (a wait loop whose end never comes) fails after two minutes instead
  # of holding the whole run.
  set(ambiente
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    ENVIRONMENT_MODIFICATION "VORDAN_SORGENTI=set:${PROJECT_SOURCE_DIR}"
    TIMEOUT 120)
  vordan_processi_del_test(${name} "${ARG_SOURCES}")
  if(ARG_LABEL)
    if(ARG_SANITIZE OR ARG_SANITIZE_FILTER)
      message(FATAL_ERROR "vordan_test(${name}): LABEL does not go with SANITIZE")
    endif()
    set(filtro "")
    if(ARG_EXCLUDE)
      set(filtro "-${ARG_EXCLUDE}")
    endif()
    vordan_discover_tests(${name} "${filtro}" "${ARG_LABEL}" ${ambiente})
  elseif(ARG_SANITIZE)
    add_dependencies(vordan_tests_sanitize ${name})
    vordan_discover_tests(${name} "" sanitize ${ambiente})
  elseif(ARG_SANITIZE_FILTER)
    add_dependencies(vordan_tests_sanitize ${name})
    vordan_discover_tests(${name} "${ARG_SANITIZE_FILTER}" sanitize ${ambiente})
    vordan_discover_tests(${name} "-${ARG_SANITIZE_FILTER}" "" ${ambiente})
  else()
    vordan_discover_tests(${name} "" "" ${ambiente})
  endif()
endfunction()

# The cases are listed when ctest starts (PRE_TEST), not after every link: a build
# never runs a test executable. The timeout leaves room for a sanitizer build's start.
# A parameterised case is named by its instance ("Suite/Case/Name"), never by a dump of
# its parameter's bytes, which holds addresses and would change from run to run.
# `etichetta`: the label of every case ("" for none); the cases that start a second
# process are labelled "processi" too. The further arguments are properties.
function(vordan_discover_tests name filter etichetta)
  string(MD5 lista "${filter}")
  set(proprieta ${ARGN})
  if(etichetta)
    list(APPEND proprieta LABELS ${etichetta})
  endif()
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    TEST_FILTER "${filter}"
    TEST_LIST "${name}_${lista}"
    NO_PRETTY_VALUES
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES ${proprieta})
  vordan_etichetta_processi(${name} "${name}_${lista}" "${etichetta}")
endfunction()
