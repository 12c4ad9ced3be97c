# zarvik_add_plugin(<name> SOURCES ... [LIBS ...]): a Qt plugin the program loads on first use,
# so that the libraries it needs (charts, printing, SVG) stay out of the window's start-up.
# Built into <build>/plugins and installed to lib/zarvik, where LoadPlugin looks for it.
# A plugin links Qt only, never the program's static libraries (a second copy of them would keep
# its own process state): everything it needs comes through its interface header in src/ui.
set(ZARVIK_PLUGIN_BUILD_DIR ${CMAKE_BINARY_DIR}/plugins)
function(zarvik_add_plugin name)
  cmake_parse_arguments(PLUGIN "" "" "SOURCES;LIBS" ${ARGN})
  add_library(zarvik_${name} MODULE ${PLUGIN_SOURCES})
  set_target_properties(zarvik_${name} PROPERTIES AUTOMOC ON AUTOUIC ON PREFIX "lib"
                        LIBRARY_OUTPUT_DIRECTORY ${ZARVIK_PLUGIN_BUILD_DIR})
  target_include_directories(zarvik_${name} PRIVATE ${CMAKE_SOURCE_DIR}/src/ui)
  target_link_libraries(zarvik_${name} PRIVATE Qt6::Widgets zarvik_warnings ${PLUGIN_LIBS})
  install(TARGETS zarvik_${name} LIBRARY DESTINATION lib/zarvik)
endfunction()
