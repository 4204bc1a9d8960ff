# The build-time settings, as one generated header that every target needing them links to.
configure_file(${CMAKE_CURRENT_LIST_DIR}/Settings.h.in ${CMAKE_BINARY_DIR}/generated/sorvane/Settings.h @ONLY)
add_library(sorvane_settings INTERFACE)
target_include_directories(sorvane_settings INTERFACE ${CMAKE_BINARY_DIR}/generated)
