# The table loader and the row reader under it: reading, fill and colour rules in the data layer (no
# display needed, so davaro-calc uses them); the table pages' side is in tablegrid/.
target_sources(davaro_data PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tableloader.cpp ${CMAKE_CURRENT_LIST_DIR}/tableloader.h
  ${CMAKE_CURRENT_LIST_DIR}/rowreader.cpp ${CMAKE_CURRENT_LIST_DIR}/rowreader.h)
# The row reader reads the rows of the statement QODBC opens through the driver manager itself.
pkg_check_modules(DAVARO_ODBC REQUIRED IMPORTED_TARGET odbc)
target_link_libraries(davaro_data PRIVATE PkgConfig::DAVARO_ODBC)
