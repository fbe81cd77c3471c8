# mizuhane_library(<name> [DEPENDS <libs>...])
# One static library per source folder; its link line states which layers it may use.
# Its headers are included as "<folder>/x.h" (the folder under src/) by the library itself and
# by what links it, and by nothing else: each library exports an include folder of its own in
# the build tree that holds only a link to its sources, never src/ as a whole, so an include of
# a library one may not use fails to compile.
function(mizuhane_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(exported ${CMAKE_BINARY_DIR}/include/${name})
  get_filename_component(parent ${exported}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${exported}/${folder} SYMBOLIC)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
                                      ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(NOT sources)
    add_library(mz_${name} INTERFACE)
    target_include_directories(mz_${name} INTERFACE ${exported})
    target_link_libraries(mz_${name} INTERFACE ${ARG_DEPENDS})
    return()
  endif()
  add_library(mz_${name} STATIC ${sources})
  target_include_directories(mz_${name} PUBLIC ${exported})
  target_link_libraries(mz_${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# mizuhane_test(<name> [X11] SOURCES <files>... LIBS <libs>...)
# A QtTest executable run headless, with its own empty configuration folder so that
# QSettings and QFileDialog never touch the user's files, and a CUPS server address that
# leads nowhere, so that no test reaches the machine's printers, and likewise a session bus
# address, so that no editor a test starts serves on the desktop's bus.
function(mizuhane_test name)
  # X11: the test needs a real window system (drag and drop, the primary selection); it
  # runs under a private Xvfb that xvfb-run starts and stops, never the machine's display.
  cmake_parse_arguments(ARG "X11" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  set(platform offscreen)
  if(ARG_X11)
    add_test(NAME ${name} COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${name}>)
    set(platform xcb)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set(home ${CMAKE_BINARY_DIR}/test-home/${name})
  file(MAKE_DIRECTORY ${home}/config)
  set_tests_properties(${name} PROPERTIES
    TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=${platform};XDG_CONFIG_HOME=${home}/config;HOME=${home};CUPS_SERVER=${home}/no-cups.sock;DBUS_SESSION_BUS_ADDRESS=unix:path=${home}/no-bus.sock;QTEST_FUNCTION_TIMEOUT=60000;MIZUHANE_FIXTURES=${PROJECT_SOURCE_DIR}/tests/fixtures")
  if(ARG_X11)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
                 "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan-x11.supp")
  endif()
endfunction()
