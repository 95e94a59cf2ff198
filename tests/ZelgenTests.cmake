# zelgen's reactor descriptions: each file in tests/zelgen-errors/ must be
# refused with the message it names, as the build is when a reactor's
# description leaves an attribute out.
file(GLOB ZELGEN_ERROR_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/zelgen-errors/*.zel)
file(GLOB ZELGEN_ENTITIES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/types/*.zel)
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/zelgen-errors)
foreach(f IN LISTS ZELGEN_ERROR_FILES)
  get_filename_component(name ${f} NAME)
  get_filename_component(stem ${f} NAME_WE)
  add_test(NAME zelgen-error.${stem}
           COMMAND ${CMAKE_COMMAND} -DPYTHON=${Python3_EXECUTABLE}
                   -DZELGEN=${CMAKE_SOURCE_DIR}/platform/gen/zelgen.py
                   "-DENTITIES=${ZELGEN_ENTITIES}" -DDIR=${CMAKE_CURRENT_SOURCE_DIR}/zelgen-errors
                   -DDESC=${name} -DOUT=${CMAKE_CURRENT_BINARY_DIR}/zelgen-errors
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/RunZelgen.cmake)
endforeach()
