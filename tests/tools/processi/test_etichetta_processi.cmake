# The label "processi" of the cases that start a second process: the reading of the sources
# on a small invented tree, then the labels ctest gives this build's cases.
#   PROCESSI   the reading script (cmake/Processi.cmake)
#   CARTELLA   an empty folder of the test's own
#   CTEST      ctest, and BUILD the built tree whose labels are checked
cmake_minimum_required(VERSION 3.25)

function(scrivi percorso)
  string(JOIN "\n" testo ${ARGN})
  file(WRITE "${CARTELLA}/albero/${percorso}" "${testo}\n")
endfunction()

# The suites the reading finds among `sorgenti` (relative to tests/x), into `risultato`;
# `errore` gets what the reading said when it failed, "" when it did not.
function(leggi risultato errore)
  set(elenco "")
  foreach(sorgente IN LISTS ARGN)
    string(APPEND elenco "${CARTELLA}/albero/tests/x/${sorgente}\n")
  endforeach()
  file(WRITE "${CARTELLA}/sorgenti.txt" "${elenco}")
  file(REMOVE "${CARTELLA}/suite.txt")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -DVORDAN_RADICE=${CARTELLA}/albero
      -DSORGENTI=${CARTELLA}/sorgenti.txt -DUSCITA=${CARTELLA}/suite.txt -P "${PROCESSI}"
    RESULT_VARIABLE esito ERROR_VARIABLE detto OUTPUT_QUIET)
  set(trovate "")
  if(esito EQUAL 0)
    file(STRINGS "${CARTELLA}/suite.txt" trovate)
    list(SORT trovate)
    set(detto "")
  endif()
  set(${risultato} "${trovate}" PARENT_SCOPE)
  # CMake wraps the lines of its messages: one blank between the words.
  string(REGEX REPLACE "[ \t\n]+" " " detto "${detto}")
  set(${errore} "${detto}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${CARTELLA}")

# A helper of the test support whose header is plain and whose source starts the program.
scrivi(tests/support/aiuto.h "#pragma once" "int avviaAiuto();")
scrivi(tests/support/aiuto.cpp "#include \"aiuto.h\"" "#include <cstdio>"
  "int avviaAiuto() { return pclose(popen(\"true\", \"r\")); }")
# A routine of the program behind a header that includes another, plain one.
scrivi(src/core/finestra.h "#pragma once" "#include \"core/finestra_interna.h\"")
scrivi(src/core/finestra_interna.h "#pragma once" "struct Finestra {};")
scrivi(src/core/finestra.cpp "#include \"core/finestra.h\"" "#include <QProcess>"
  "void apri() { QProcess p; }")
# A page of the browser engine, which runs in the engine's own process: its header names
# only a plain class of ours.
scrivi(src/core/pagina.h "#pragma once" "class Pagina;")
scrivi(src/core/pagina.cpp "#include \"core/pagina.h\"" "#include <QWebEnginePage>"
  "void carica() { QWebEnginePage p; }")
# Two headers that include each other; only the first reaches the helper, after the second.
scrivi(tests/x/giro_a.h "#pragma once" "#include \"giro_b.h\"" "#include \"aiuto.h\"")
scrivi(tests/x/giro_b.h "#pragma once" "#include \"giro_a.h\"")

scrivi(tests/x/test_giro.cpp "#include \"giro_a.h\"" "TEST_F(ConAiuto, A) {}"
  "TEST_P(" "    Parametri, B) {}")
scrivi(tests/x/test_giro_dall_altro_capo.cpp "#include \"giro_b.h\"" "TEST(DallAltroCapo, C) {}")
scrivi(tests/x/test_finestra.cpp "#include \"core/finestra.h\"" "TEST(ConFinestra, D) {}")
scrivi(tests/x/test_pagina.cpp "#include \"core/pagina.h\"" "TEST(ConPagina, H) {}")
scrivi(tests/x/test_diretto.cpp "#include <unistd.h>" "TEST(Diretto, E) { ::fork(); }"
  "TEST(ConShell, F) { std::system(\"true\"); }")
# Names that only look like a start: a comment, a word that holds one, a sibling header.
scrivi(tests/x/test_nessuno.cpp "#include \"core/finestra_interna.h\"" "#include <filesystem>"
  "// fork() and popen( named in a comment only"
  "TEST(SenzaProcessi, G) { std::filesystem::path p; int system_(0); (void)p; }")

leggi(trovate errore test_giro.cpp test_giro_dall_altro_capo.cpp test_finestra.cpp
  test_pagina.cpp test_diretto.cpp test_nessuno.cpp)
set(attese ConAiuto ConFinestra ConPagina ConShell DallAltroCapo Diretto Parametri)
if(NOT trovate STREQUAL attese)
  message(FATAL_ERROR "suites found: '${trovate}' ${errore}\nexpected: '${attese}'")
endif()

# Read from the other end of the circle first: the same answer.
leggi(trovate errore test_giro_dall_altro_capo.cpp test_giro.cpp)
if(NOT trovate STREQUAL "ConAiuto;DallAltroCapo;Parametri")
  message(FATAL_ERROR "suites found from the other end: '${trovate}' ${errore}")
endif()

# A helper source without a header of its name: its callers could not be found.
scrivi(tests/x/solo.cpp "#include <unistd.h>" "int avviaSolo() { return ::fork(); }")
leggi(trovate errore test_nessuno.cpp solo.cpp)
if(NOT errore MATCHES "solo\\.cpp starts a second process")
  message(FATAL_ERROR "a helper without a header was taken: '${trovate}' '${errore}'")
endif()

# This build: the cases that start the stand-in server through a window's helper, through a
# parameterised fixture, those that read a PDF through another program and the browser
# engine's page (whose process the engine starts) carry the label (beside their own); a
# case that starts nothing does not.
execute_process(COMMAND "${CTEST}" --test-dir "${BUILD}" -N -L processi
  OUTPUT_VARIABLE etichettati RESULT_VARIABLE esito)
execute_process(COMMAND "${CTEST}" --test-dir "${BUILD}" -N -L sanitize
  OUTPUT_VARIABLE sanitizzati)
foreach(atteso IN ITEMS "test_scarico.FrmListPratDalServer." "test_scarico.Dossier/ScaricoDemo."
    "test_reports.StampaQuoteParte." "test_platform_report.PdfLayout."
    "test_percorsi.AllineamentoCif." "test_platform_browser.WebPage.")
  string(FIND "${etichettati}" ": ${atteso}" dove)
  if(NOT esito EQUAL 0 OR dove EQUAL -1)
    message(FATAL_ERROR "no case ${atteso}* is labelled processi:\n${etichettati}")
  endif()
endforeach()
string(FIND "${etichettati}" ": test_core.ScomponiRecord." dove)
if(NOT dove EQUAL -1)
  message(FATAL_ERROR "a case that starts nothing is labelled processi")
endif()
string(FIND "${sanitizzati}" ": test_scarico.FrmListPratDalServer." dove)
if(dove EQUAL -1)
  message(FATAL_ERROR "the label processi took the place of the label sanitize")
endif()
