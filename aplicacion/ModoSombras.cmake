# The "--sombras" mode as a library of its own, for the program and the model tests to link.
if(TARGET modo_sombras)
    return()
endif()
add_library(modo_sombras STATIC ${CMAKE_CURRENT_LIST_DIR}/ModoSombras.cpp)
target_link_libraries(modo_sombras PUBLIC modelo)
