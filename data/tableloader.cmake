# The table loader and the row reader under it: reading, fill and colour rules in the data layer (no
# display needed, so davaro-calc uses them), the table pages' side in a library of its own.
target_sources(davaro_data PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tableloader.cpp ${CMAKE_CURRENT_LIST_DIR}/tableloader.h
  ${CMAKE_CURRENT_LIST_DIR}/rowreader.cpp ${CMAKE_CURRENT_LIST_DIR}/rowreader.h)
# The row reader reads the rows of the statement QODBC opens through the driver manager itself.
pkg_check_modules(DAVARO_ODBC REQUIRED IMPORTED_TARGET odbc)
target_link_libraries(davaro_data PRIVATE PkgConfig::DAVARO_ODBC)

add_library(davaro_tableloader STATIC ${CMAKE_CURRENT_LIST_DIR}/tableloader.gridctrl.cpp)
target_link_libraries(davaro_tableloader PUBLIC davaro_data PRIVATE davaro_platform Qt6::Widgets)
