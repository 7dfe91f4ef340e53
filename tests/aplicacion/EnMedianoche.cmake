# Runs every test of the build in CARPETA again with the local clock just after midnight, to show
# that none leans on the time of day: a POSIX zone "NOCHE+h" is h hours behind UTC, and h is the
# present UTC hour, so the local time is 00:mm whenever this runs. CTEST is the ctest to use.
string(TIMESTAMP hora "%H" UTC)
math(EXPR desfase "${hora}")
set(ENV{TZ} "NOCHE+${desfase}")
string(TIMESTAMP local "%H:%M")
# A run that starts in the last second of an hour sees 01:00.
if(NOT local MATCHES "^0[01]:")
    message(FATAL_ERROR "Con TZ=$ENV{TZ} la hora local es ${local}, no la medianoche")
endif()
message("TZ=$ENV{TZ}: hora local ${local}")

cmake_host_system_information(RESULT nucleos QUERY NUMBER_OF_LOGICAL_CORES)
if(nucleos GREATER 6)
    set(nucleos 6)
endif()
execute_process(COMMAND ${CTEST} --test-dir ${CARPETA} --exclude-regex "^aplicacion_medianoche$"
                        --output-on-failure -j ${nucleos}
    RESULT_VARIABLE estado)
if(NOT estado EQUAL 0)
    message(FATAL_ERROR "Con la hora local ${local} (TZ=$ENV{TZ}) fallan pruebas: ${estado}")
endif()
