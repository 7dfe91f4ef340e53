# The check of the model's includes on a small tree of two folders, a below b, broken one way
# per case: the check must name the fault, and pass the tree left whole.
#   cmake -DCASO=<name> -DCOMPROBAR=<ComprobarCapas.cmake> -DTRABAJO=<dir> -P PruebaCapas.cmake
cmake_minimum_required(VERSION 3.25)

set(raiz ${TRABAJO}/${CASO})
file(REMOVE_RECURSE ${raiz})

function(escribir ruta)
    list(JOIN ARGN "\n" texto)
    file(WRITE ${raiz}/${ruta} "${texto}\n")
endfunction()

# The whole tree: b's header includes a's, so b links a PUBLIC.
escribir(modelo/a/A.h "#pragma once" "#include <vector>")
escribir(modelo/a/A.cpp "#include \"modelo/a/A.h\"")
escribir(modelo/b/B.h "#pragma once" "#include \"modelo/a/A.h\"")
escribir(modelo/b/B.cpp "#include \"modelo/b/B.h\"" "#include <cmath>")
set(carpetas "a;b")
set(publicasA "")
set(privadasA "")
set(fuentesA "A.cpp")
set(publicasB "modelo_a")
set(privadasB "")
set(fuentesB "B.cpp")

# Each case and the text the check must give; none for the whole tree.
set(esperado "")
if(CASO STREQUAL "correcto")
elseif(CASO STREQUAL "sin_declarar")
    set(publicasB "")
    set(esperado "modelo/b/B.h: includes modelo/a/A.h, but modelo_b does not link modelo_a")
elseif(CASO STREQUAL "privada_en_cabecera")
    set(publicasB "")
    set(privadasB "modelo_a")
    set(esperado "modelo/b/B.h: a header includes modelo/a/A.h: modelo_b must link modelo_a PUBLIC")
elseif(CASO STREQUAL "publica_solo_en_fuentes")
    escribir(modelo/b/B.h "#pragma once")
    escribir(modelo/b/B.cpp "#include \"modelo/b/B.h\"" "#include \"modelo/a/A.h\"")
    set(esperado "modelo_b links modelo_a PUBLIC, but only its sources include it: PRIVATE")
elseif(CASO STREQUAL "sobrante")
    set(privadasA "PkgConfig::POLYCLIPPING")
    set(esperado "modelo_a links PkgConfig::POLYCLIPPING, but nothing of modelo/a/ includes it")
elseif(CASO STREQUAL "externa_sin_declarar")
    escribir(modelo/a/A.cpp "#include \"modelo/a/A.h\"" "#include <polyclipping/clipper.hpp>")
    set(esperado "modelo/a/A.cpp: includes polyclipping/clipper.hpp, but modelo_a does not link PkgConfig::POLYCLIPPING")
elseif(CASO STREQUAL "desconocida")
    set(privadasA "Qt6::Core")
    set(esperado "modelo_a links Qt6::Core, which no header of the model asks for")
elseif(CASO STREQUAL "circulo_de_unidades")
    escribir(modelo/a/A.h "#pragma once" "#include \"modelo/a/A2.h\"")
    escribir(modelo/a/A2.h "#pragma once")
    escribir(modelo/a/A2.cpp "#include \"modelo/a/A2.h\"" "#include \"modelo/a/A.h\"")
    set(fuentesA "A.cpp;A2.cpp")
    set(esperado "modelo/a/A2 stands in a circle of includes: it includes a/A")
elseif(CASO STREQUAL "circulo_de_carpetas")
    escribir(modelo/a/A2.cpp "#include \"modelo/b/B.h\"")
    set(fuentesA "A.cpp;A2.cpp")
    set(privadasA "modelo_b")
    set(esperado "modelo_a stands in a circle of libraries")
elseif(CASO STREQUAL "fuera_de_carpeta")
    escribir(modelo/Suelto.h "#pragma once")
    set(esperado "modelo/Suelto.h: every unit lives in a folder of modelo/")
elseif(CASO STREQUAL "carpeta_sin_biblioteca")
    escribir(modelo/c/C.h "#pragma once")
    set(esperado "modelo/c/: a folder that is no library")
elseif(CASO STREQUAL "include_sin_carpeta")
    escribir(modelo/a/A.cpp "#include \"modelo/A.h\"")
    set(esperado "modelo/a/A.cpp: includes modelo/A.h: a model header is modelo/<folder>/<unit>.h")
elseif(CASO STREQUAL "cabecera_inexistente")
    escribir(modelo/a/A.cpp "#include \"modelo/a/Nada.h\"")
    set(esperado "modelo/a/A.cpp: includes modelo/a/Nada.h, which does not exist")
elseif(CASO STREQUAL "capa_de_arriba")
    escribir(modelo/a/A.cpp "#include \"vista/Renderizador.h\"")
    set(esperado "modelo/a/A.cpp: includes vista/Renderizador.h: the model includes nothing outside it")
elseif(CASO STREQUAL "qt")
    escribir(modelo/a/A.cpp "#include <QString>")
    set(esperado "modelo/a/A.cpp: includes <QString>: the model is plain C++, no Qt, no GL")
elseif(CASO STREQUAL "gl")
    escribir(modelo/b/B.cpp "#include <GL/gl.h>")
    set(esperado "modelo/b/B.cpp: includes <GL/gl.h>: the model is plain C++, no Qt, no GL")
elseif(CASO STREQUAL "fuente_sin_compilar")
    escribir(modelo/a/Extra.cpp "#include \"modelo/a/A.h\"")
    set(esperado "modelo/a/Extra.cpp: not among the sources of modelo_a")
else()
    message(FATAL_ERROR "PruebaCapas: no case ${CASO}")
endif()

file(WRITE ${raiz}/Declaradas.cmake
     "set(CAPAS_CARPETAS \"${carpetas}\")\n"
     "set(CAPAS_EXTERNOS \"polyclipping/=PkgConfig::POLYCLIPPING;thread=Threads::Threads\")\n"
     "set(CAPAS_PUBLICAS_a \"${publicasA}\")\n"
     "set(CAPAS_PRIVADAS_a \"${privadasA}\")\n"
     "set(CAPAS_FUENTES_a \"${fuentesA}\")\n"
     "set(CAPAS_PUBLICAS_b \"${publicasB}\")\n"
     "set(CAPAS_PRIVADAS_b \"${privadasB}\")\n"
     "set(CAPAS_FUENTES_b \"${fuentesB}\")\n")
execute_process(
    COMMAND ${CMAKE_COMMAND} -DRAIZ=${raiz} -DDECLARADAS=${raiz}/Declaradas.cmake -P ${COMPROBAR}
    RESULT_VARIABLE estado
    OUTPUT_VARIABLE salida
    ERROR_VARIABLE salida)
if(esperado STREQUAL "")
    if(NOT estado EQUAL 0)
        message(FATAL_ERROR "the whole tree is refused:\n${salida}")
    endif()
else()
    string(FIND "${salida}" "${esperado}" donde)
    if(estado EQUAL 0 OR donde EQUAL -1)
        message(FATAL_ERROR "expected a failure naming\n  ${esperado}\ngot (status ${estado}):\n${salida}")
    endif()
endif()
file(REMOVE_RECURSE ${raiz})
