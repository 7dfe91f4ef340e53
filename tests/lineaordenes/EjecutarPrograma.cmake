# Runs PROGRAMA with ARGUMENTOS (none, one, or a list) and checks its exit status against ESTADO
# and its output, stdout and stderr together, against PATRON and, if given, PATRON2.
execute_process(COMMAND ${PROGRAMA} ${ARGUMENTOS}
    RESULT_VARIABLE estado
    OUTPUT_VARIABLE salida
    ERROR_VARIABLE salida)
message("${salida}")
if(NOT estado STREQUAL ESTADO)
    message(FATAL_ERROR "Estado ${estado}; se esperaba ${ESTADO}")
endif()
foreach(patron IN ITEMS "${PATRON}" "${PATRON2}")
    if(NOT patron STREQUAL "" AND NOT salida MATCHES "${patron}")
        message(FATAL_ERROR "La salida no contiene «${patron}»")
    endif()
endforeach()
