# Helpers shared by the folders of the project.

# The program's modules (platform/programmodule.h) once installed: a folder of the package's own in
# the multiarch library folder, where the dynamic loader's cache (and so ldconfig) never looks.
if(CMAKE_LIBRARY_ARCHITECTURE AND NOT CMAKE_INSTALL_LIBDIR MATCHES "${CMAKE_LIBRARY_ARCHITECTURE}")
  set(DAVARO_MODULE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/${CMAKE_LIBRARY_ARCHITECTURE}/davaro2000)
else()
  set(DAVARO_MODULE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/davaro2000)
endif()

# The page folders in tab order.
set(DAVARO_PAGE_FOLDERS parts pad head fill flange manhole support standards roof stairway sphere)

# Adds the page folders. Each defines a library page_<folder> and calls davaro_register_page.
macro(davaro_add_pages)
  foreach(folder IN LISTS DAVARO_PAGE_FOLDERS)
    add_subdirectory(${CMAKE_SOURCE_DIR}/pages/${folder} ${CMAKE_BINARY_DIR}/pages/${folder})
  endforeach()
endmacro()

# Registers a page library with the sheet, which links every page.
function(davaro_register_page target folder)
  set_property(GLOBAL APPEND PROPERTY DAVARO_PAGE_TARGETS ${target})
endfunction()

# Adds a Qt Test program as one CTest test: offscreen, C locale, settings and ODBC files in a
# temporary folder made by the test itself (tests/common/testenv.h).
function(davaro_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE davaro_testenv Qt6::Test ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;DAVARO_BIN_DIR=${DAVARO_DATA_OUT};DAVARO_SOURCE_DIR=${CMAKE_SOURCE_DIR};DAVARO_MODULE_DIR=${DAVARO_DATA_OUT};ASAN_OPTIONS=detect_leaks=1"
    TIMEOUT 300)
endfunction()

# Builds a small fixture database from CSVs (table name = file name) for tests:
#   davaro_add_fixture_db(<target> OUTPUT <file> CSVS <csv>...)
function(davaro_add_fixture_db target)
  cmake_parse_arguments(ARG "" "OUTPUT" "CSVS" ${ARGN})
  get_filename_component(dir ${ARG_OUTPUT} DIRECTORY)
  add_custom_command(OUTPUT ${ARG_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND davaro-builddb ${ARG_OUTPUT} ${ARG_CSVS}
    DEPENDS davaro-builddb ${ARG_CSVS} VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${ARG_OUTPUT})
endfunction()

# The include fences between the folders (cmake/CheckLayers.cmake), a test so that a new include
# across a fence fails CI. Call after every target exists.
function(davaro_add_layer_check)
  set(calc_files)
  foreach(target davaro_core davaro_filewrite davaro_calc davaro_fillexport davaro_help)
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE absolute)
      list(APPEND calc_files ${absolute})
    endforeach()
  endforeach()
  list(JOIN calc_files "|" calc_list)
  add_test(NAME check_layers COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
    "-DCALC_FILES=${calc_list}" -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake)
endfunction()
