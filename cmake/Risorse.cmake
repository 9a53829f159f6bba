# The files the program ships beside itself (core/risorse.h): the report templates and the
# help file. The build copies them next to every program and test program that may use
# them, so that a program of the build tree finds them as an installed one does; no path
# of the source tree is compiled into anything. `cmake --install` lays them out under
# <prefix>/share/vordan, beside <prefix>/bin.
set(VORDAN_RISORSE_PROGRAMMA reports help)
set(VORDAN_FILE_RISORSE)
foreach(tipo IN LISTS VORDAN_RISORSE_PROGRAMMA)
  file(GLOB_RECURSE file_tipo CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/${tipo}/*)
  list(APPEND VORDAN_FILE_RISORSE ${file_tipo})
endforeach()

# vordan_risorse_accanto(TARGET): the resources copied into the folder of TARGET, an
# executable of the current source folder, before it is built; again when one changes.
# The programs of one folder share one copy.
function(vordan_risorse_accanto target)
  file(RELATIVE_PATH nome ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
  string(MAKE_C_IDENTIFIER "risorse_${nome}" copia)
  if(NOT TARGET ${copia})
    set(segno ${CMAKE_CURRENT_BINARY_DIR}/risorse.copiate)
    set(comandi)
    foreach(tipo IN LISTS VORDAN_RISORSE_PROGRAMMA)
      list(APPEND comandi COMMAND ${CMAKE_COMMAND} -E copy_directory
        ${PROJECT_SOURCE_DIR}/resources/${tipo} ${CMAKE_CURRENT_BINARY_DIR}/${tipo})
    endforeach()
    add_custom_command(OUTPUT ${segno} ${comandi}
      COMMAND ${CMAKE_COMMAND} -E touch ${segno}
      DEPENDS ${VORDAN_FILE_RISORSE}
      COMMENT "Copying the program's resources into ${nome}"
      VERBATIM)
    add_custom_target(${copia} DEPENDS ${segno})
  endif()
  add_dependencies(${target} ${copia})
endfunction()

# The installation: the programs in <prefix>/bin, their resources in <prefix>/share/vordan
# (the folder core/risorse.cpp looks in, relative to the executable).
function(vordan_installa)
  install(TARGETS ${ARGN} RUNTIME DESTINATION bin)
  foreach(tipo IN LISTS VORDAN_RISORSE_PROGRAMMA)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/${tipo} DESTINATION share/vordan)
  endforeach()
endfunction()
