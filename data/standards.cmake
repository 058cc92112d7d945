# The standards tables of flange.dat: the pipe flange tables and the standards index made from the
# transcribed sources in standards/sources (the index notes in Chinese from standards/index_notes_zh.csv), the elliptical head tables and ft.lib computed from the
# head geometry. Each table's origin is in tables/provenance.csv.
set(DAVARO_STANDARDS_DIR ${CMAKE_CURRENT_LIST_DIR}/standards)
set(DAVARO_STANDARDS_OUT ${CMAKE_CURRENT_BINARY_DIR}/standards)

add_library(davaro_headgen STATIC ${DAVARO_STANDARDS_DIR}/headgen.cpp ${DAVARO_STANDARDS_DIR}/headgen.h)
target_include_directories(davaro_headgen PUBLIC ${CMAKE_SOURCE_DIR})

add_executable(davaro-makeheads ${DAVARO_STANDARDS_DIR}/makeheads.cpp)
target_link_libraries(davaro-makeheads PRIVATE davaro_headgen)
# The CSV reader alone: the tables do not wait for the rest of the data layer.
add_executable(davaro-maketables ${DAVARO_STANDARDS_DIR}/maketables.cpp ${CMAKE_CURRENT_LIST_DIR}/csv.cpp)
target_include_directories(davaro-maketables PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(davaro-maketables PRIVATE davaro_filewrite Qt6::Core)
set_target_properties(davaro-makeheads davaro-maketables PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

# The tables made from the sources; davaro-maketables refuses to run if its own list differs.
set(DAVARO_SOURCED_TABLES
  PLPN0_6 PLPN1_0 PLPN1_6 PLPN2_5
  SOPN0_6 SOPN1_0 SOPN1_6 SOPN2_5 SOPN4_0
  WNPN1_0 WNPN1_6 WNPN2_5 WNPN4_0 WNPN6_3 WNPN10_0
  BLPN0_6 BLPN1_0 BLPN1_6 BLPN2_5 BLPN4_0 BLPN6_3 BLPN10_0
  standard_GB standard_HG standard_JB standard_)
set(DAVARO_SOURCED_CSVS ${DAVARO_SOURCED_TABLES})
list(TRANSFORM DAVARO_SOURCED_CSVS PREPEND ${DAVARO_STANDARDS_OUT}/)
list(TRANSFORM DAVARO_SOURCED_CSVS APPEND .csv)
file(GLOB DAVARO_STANDARDS_SOURCES CONFIGURE_DEPENDS ${DAVARO_STANDARDS_DIR}/sources/*.csv)
add_custom_command(
  OUTPUT ${DAVARO_SOURCED_CSVS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DAVARO_STANDARDS_OUT}
  COMMAND davaro-maketables ${DAVARO_STANDARDS_DIR}/sources ${DAVARO_STANDARDS_DIR}/index_notes_zh.csv
    ${DAVARO_STANDARDS_OUT} ${DAVARO_SOURCED_TABLES}
  DEPENDS davaro-maketables ${DAVARO_STANDARDS_SOURCES} ${DAVARO_STANDARDS_DIR}/index_notes_zh.csv
  COMMENT "Making the pipe flange tables and the standards index"
  VERBATIM)

set(DAVARO_HEAD_CSVS ${DAVARO_STANDARDS_OUT}/EHA1.csv ${DAVARO_STANDARDS_OUT}/EHA2.csv ${DAVARO_STANDARDS_OUT}/EHB.csv)
add_custom_command(
  OUTPUT ${DAVARO_HEAD_CSVS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DAVARO_STANDARDS_OUT}
  COMMAND davaro-makeheads tables ${DAVARO_STANDARDS_OUT}
  DEPENDS davaro-makeheads
  COMMENT "Computing the elliptical head tables"
  VERBATIM)

# ft.lib has a command and a target of its own: the flange.dat target owns the CSV commands, and a
# command shared by two targets could run twice at once.
add_custom_command(
  OUTPUT ${DAVARO_DATA_OUT}/ft.lib
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DAVARO_DATA_OUT}
  COMMAND davaro-makeheads ftlib ${DAVARO_DATA_OUT}/ft.lib
  DEPENDS davaro-makeheads
  COMMENT "Computing the head side file ft.lib"
  VERBATIM)
add_custom_target(davaro_ftlib ALL DEPENDS ${DAVARO_DATA_OUT}/ft.lib)
install(FILES ${DAVARO_DATA_OUT}/ft.lib DESTINATION ${CMAKE_INSTALL_DATADIR}/davaro2000)

set_property(GLOBAL APPEND PROPERTY DAVARO_GENERATED_TABLES ${DAVARO_SOURCED_CSVS} ${DAVARO_HEAD_CSVS})
