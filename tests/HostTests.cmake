# korvel-host's tests: every scenario in examples/ and tests/scenarios/ must
# pass against the real plug-in; tests/host-errors/ must be refused with the
# message each file names; tests/host-fixture/ runs against a stand-in
# plug-in that has a root, which also tests the plug-in check.
add_library(host-fixture SHARED ${CMAKE_CURRENT_SOURCE_DIR}/fixture/FakeRoot.cpp)
target_link_libraries(host-fixture PRIVATE zelplatform)
add_library(host-noroot SHARED ${CMAKE_CURRENT_SOURCE_DIR}/fixture/NoRoot.cpp)
add_library(host-empty SHARED ${CMAKE_CURRENT_SOURCE_DIR}/fixture/Empty.cpp)

set(HOST_TEST_VARS
  -DHOST=$<TARGET_FILE:korvel-host>
  -DFIXTURE=$<TARGET_FILE:host-fixture>
  -DNOROOT=$<TARGET_FILE:host-noroot>
  -DEMPTY=$<TARGET_FILE:host-empty>
  -DPLATFORM=$<TARGET_FILE:zelplatform>)

function(korvel_host_tests prefix dir)
  file(GLOB files CONFIGURE_DEPENDS ${dir}/*.scn)
  foreach(f IN LISTS files)
    get_filename_component(name ${f} NAME)
    get_filename_component(stem ${f} NAME_WE)
    add_test(NAME ${prefix}.${stem}
             COMMAND ${CMAKE_COMMAND} ${HOST_TEST_VARS} -DDIR=${dir} -DSCENARIO=${name} ${ARGN}
                     -P ${CMAKE_CURRENT_SOURCE_DIR}/RunHost.cmake)
  endforeach()
endfunction()

korvel_host_tests(example ${CMAKE_SOURCE_DIR}/examples)
korvel_host_tests(scenario ${CMAKE_CURRENT_SOURCE_DIR}/scenarios)
korvel_host_tests(host-error ${CMAKE_CURRENT_SOURCE_DIR}/host-errors -DREQUIRE_ERROR=1)
korvel_host_tests(host-fixture ${CMAKE_CURRENT_SOURCE_DIR}/host-fixture)
# The sanitizer build's own checks of a scenario run: leaks once the plug-in
# is unloaded, and undefined behaviour such as a float-to-integer overflow.
if(KORVEL_SANITIZE)
  korvel_host_tests(host-sanitizer ${CMAKE_CURRENT_SOURCE_DIR}/host-sanitizer)
  file(GLOB sanitizerFiles CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/host-sanitizer/*.scn)
  foreach(f IN LISTS sanitizerFiles)
    get_filename_component(stem ${f} NAME_WE)
    set_tests_properties(host-sanitizer.${stem} PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1")
  endforeach()
endif()
