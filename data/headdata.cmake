# The elliptical head page's lookups in the standards database. The series rule lives in core/.
target_sources(davaro_data PRIVATE ${CMAKE_CURRENT_LIST_DIR}/headdata.cpp ${CMAKE_CURRENT_LIST_DIR}/headdata.h)
target_link_libraries(davaro_data PRIVATE davaro_core)
