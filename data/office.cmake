# The office database: a PostgreSQL server in place of the embedded file, and publishing to it.
target_sources(davaro_data PRIVATE officesource.cpp officesource.h publish.cpp publish.h)
