# The test cases that start a second process carry the label "processi", so that
# scripts/ripeti.sh repeats each of them on its own many times. Nobody lists them: a case
# is labelled when its source file, or any file that file includes, starts one, however
# deep the include is. A file starts one when it calls fork, vfork, posix_spawn, popen,
# system or an exec function, or uses QProcess or the browser engine (QWebEngine...: every
# page it loads runs in the engine's own process); a header also when the source beside it
# of the same name does (where its routines live). Quoted includes are followed from the
# including file's folder, then from the folders every test reaches (src, tests/support);
# what is found in neither is a library's header and starts nothing of ours.
#
# The sources are read when the test program is linked (this file run as a script), so a
# helper or an include added later, or a new suite, is seen at the next build; ctest
# labels the cases it lists from what that reading wrote.
#
# As a script: cmake -DVORDAN_RADICE=<source tree> -DSORGENTI=<file> -DUSCITA=<file> -P
# Processi.cmake writes into USCITA the suites, one a line, whose cases start a second
# process among those declared in the sources listed in SORGENTI (absolute paths, one a
# line).

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()
if(NOT DEFINED VORDAN_RADICE)
  set(VORDAN_RADICE ${PROJECT_SOURCE_DIR})
endif()
set(VORDAN_SEGNI_PROCESSO
  "[^A-Za-z0-9_](fork|vfork|posix_spawnp?|popen|system|exec[lv]p?e?)[ \t]*\\(|QProcess|QWebEngine")
set(VORDAN_CARTELLE_INCLUSE ${VORDAN_RADICE}/src ${VORDAN_RADICE}/tests/support)

# `segni` (TRUE when `file` itself starts a process) and `inclusi` (the files it reaches
# in one step: its quoted includes found, and a header's source) for the caller; each file
# is read once per reading.
function(_vordan_leggi_sorgente file)
  get_property(letto GLOBAL PROPERTY "VORDAN_LETTO:${file}" SET)
  if(NOT letto)
    file(READ "${file}" testo)
    # A call named in a comment starts nothing.
    string(REGEX REPLACE "//[^\n]*" "" testo "${testo}")
    set(segni FALSE)
    if("\n${testo}" MATCHES "${VORDAN_SEGNI_PROCESSO}")
      set(segni TRUE)
    endif()
    get_filename_component(cartella "${file}" DIRECTORY)
    set(inclusi "")
    string(REGEX MATCHALL "#[ \t]*include[ \t]*\"[^\"]+\"" righe "${testo}")
    foreach(riga IN LISTS righe)
      string(REGEX REPLACE "^#[ \t]*include[ \t]*\"([^\"]+)\"$" "\\1" nome "${riga}")
      foreach(radice IN ITEMS "${cartella}" ${VORDAN_CARTELLE_INCLUSE})
        if(EXISTS "${radice}/${nome}" AND NOT IS_DIRECTORY "${radice}/${nome}")
          get_filename_component(trovato "${radice}/${nome}" ABSOLUTE)
          list(APPEND inclusi "${trovato}")
          break()
        endif()
      endforeach()
    endforeach()
    string(REGEX REPLACE "\\.h$" ".cpp" sorgente "${file}")
    if(NOT sorgente STREQUAL file AND EXISTS "${sorgente}")
      list(APPEND inclusi "${sorgente}")
    endif()
    set_property(GLOBAL PROPERTY "VORDAN_LETTO:${file}" TRUE)
    set_property(GLOBAL PROPERTY "VORDAN_SEGNI:${file}" ${segni})
    set_property(GLOBAL PROPERTY "VORDAN_INCLUSI:${file}" "${inclusi}")
  endif()
  get_property(segni GLOBAL PROPERTY "VORDAN_SEGNI:${file}")
  get_property(inclusi GLOBAL PROPERTY "VORDAN_INCLUSI:${file}")
  set(segni ${segni} PARENT_SCOPE)
  set(inclusi "${inclusi}" PARENT_SCOPE)
endfunction()

# `avvia` for the caller: TRUE when `file`, or what it reaches, starts a process.
# `profondita` is the file's depth in the walk (1 for its start). Includes may go round in
# a circle (a header and its source include each other): a file met again while its own
# walk is open counts as starting nothing for now, and the answer of a file whose walk met
# such an open file above it is not kept, since it may change when that file's walk ends;
# `minimo` tells the caller the shallowest open file met.
function(_vordan_avvia_processi file profondita)
  get_property(noto GLOBAL PROPERTY "VORDAN_AVVIA:${file}" SET)
  if(noto)
    get_property(avvia GLOBAL PROPERTY "VORDAN_AVVIA:${file}")
    set(avvia ${avvia} PARENT_SCOPE)
    set(minimo ${profondita} PARENT_SCOPE)
    return()
  endif()
  get_property(aperto GLOBAL PROPERTY "VORDAN_APERTO:${file}")
  if(aperto)
    set(avvia FALSE PARENT_SCOPE)
    set(minimo ${aperto} PARENT_SCOPE)
    return()
  endif()
  set_property(GLOBAL PROPERTY "VORDAN_APERTO:${file}" ${profondita})
  _vordan_leggi_sorgente("${file}")
  set(risultato ${segni})
  set(piuAlto ${profondita})
  math(EXPR sotto "${profondita} + 1")
  foreach(incluso IN LISTS inclusi)
    if(risultato)
      break()
    endif()
    _vordan_avvia_processi("${incluso}" ${sotto})
    set(risultato ${avvia})
    if(minimo LESS piuAlto)
      set(piuAlto ${minimo})
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY "VORDAN_APERTO:${file}" "")
  if(risultato OR piuAlto EQUAL profondita)
    set_property(GLOBAL PROPERTY "VORDAN_AVVIA:${file}" ${risultato})
  endif()
  set(avvia ${risultato} PARENT_SCOPE)
  set(minimo ${piuAlto} PARENT_SCOPE)
endfunction()

# `suite` for the caller: the test suites whose cases start a second process, among those
# declared in `sorgenti` (absolute paths). A source that starts one and declares no case is
# a helper: the header beside it, of the same name, is what its callers include and so what
# marks them; a helper without one would leave its callers unmarked, and is an error.
function(_vordan_suite_con_processi sorgenti)
  set(tutte "")
  foreach(file IN LISTS sorgenti)
    _vordan_avvia_processi("${file}" 1)
    if(NOT avvia)
      continue()
    endif()
    file(READ "${file}" testo)
    string(REGEX MATCHALL "(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\([ \t\r\n]*[A-Za-z0-9_]+"
      dichiarate "${testo}")
    if(NOT dichiarate)
      string(REGEX REPLACE "\\.cpp$" ".h" intestazione "${file}")
      if(NOT EXISTS "${intestazione}")
        message(FATAL_ERROR "${file} starts a second process and declares no test case, but "
          "no header of its name stands beside it: the cases that use it cannot be labelled "
          "\"processi\". Declare its routines in ${intestazione}.")
      endif()
    endif()
    foreach(dichiarata IN LISTS dichiarate)
      string(REGEX REPLACE "^[A-Z_]+\\([ \t\r\n]*" "" nome "${dichiarata}")
      list(APPEND tutte "${nome}")
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES tutte)
  set(suite "${tutte}" PARENT_SCOPE)
endfunction()

# The test program `name`, of the sources `sorgenti`, writes the suites whose cases start a
# second process when it is linked.
function(vordan_processi_del_test name sorgenti)
  set(elenco "")
  foreach(sorgente IN LISTS sorgenti)
    get_filename_component(file "${sorgente}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    string(APPEND elenco "${file}\n")
  endforeach()
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${name}_processi")
  file(WRITE "${base}_sorgenti.txt" "${elenco}")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DVORDAN_RADICE=${PROJECT_SOURCE_DIR}
      -DSORGENTI=${base}_sorgenti.txt -DUSCITA=${base}.txt -P ${VORDAN_PROCESSI_SCRIPT}
    VERBATIM)
endfunction()

# The cases of `name` that ctest lists under `lista` (when it starts) take, in the suites
# that start a second process, the labels `etichetta` (their own, or "") and "processi". A
# parameterised case ("Instance/Suite.Case/0") and a typed one ("Suite/0.Case") go by their
# suite too.
function(vordan_etichetta_processi name lista etichetta)
  set(etichette ${etichetta} processi)
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${lista}_processi.cmake")
  file(WRITE "${script}"
    "if(EXISTS \"${CMAKE_CURRENT_BINARY_DIR}/${name}_processi.txt\")\n"
    "  file(STRINGS \"${CMAKE_CURRENT_BINARY_DIR}/${name}_processi.txt\" suite)\n"
    "  list(JOIN suite \"|\" alternative)\n"
    "  foreach(caso IN LISTS ${lista})\n"
    "    if(NOT alternative STREQUAL \"\" AND caso MATCHES \"^${name}\\\\.([^./]*/)?(\${alternative})(/[^.]*)?\\\\.\")\n"
    "      set_tests_properties(\"\${caso}\" PROPERTIES LABELS \"${etichette}\")\n"
    "    endif()\n"
    "  endforeach()\n"
    "endif()\n")
  # Read after the file that lists the cases, which gtest_discover_tests has just added.
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()

set(VORDAN_PROCESSI_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  file(STRINGS "${SORGENTI}" sorgenti)
  _vordan_suite_con_processi("${sorgenti}")
  list(JOIN suite "\n" righe)
  # Whole or not at all: a build stopped half way leaves the last list.
  file(WRITE "${USCITA}.nuovo" "${righe}\n")
  file(RENAME "${USCITA}.nuovo" "${USCITA}")
endif()
