# Installs the build into WORK/prefix, then runs the installed davaro-calc with a home of its own and
# compares its output with the build tree's davaro-calc.
file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
file(MAKE_DIRECTORY ${WORK}/home/config ${WORK}/home/tmp)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "install failed: ${errors}")
endif()

foreach(file bin/davaro-calc bin/davaro2000 share/davaro2000/flange.dat share/davaro2000/ft.lib
    share/man/man1/davaro-calc.1.gz share/man/man1/davaro2000.1.gz share/bash-completion/completions/davaro-calc
    share/icons/hicolor/scalable/apps/davaro2000.svg share/icons/hicolor/48x48/apps/davaro2000.png)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
# The installed program finds its data in share/davaro2000, not beside itself.
if(EXISTS ${prefix}/bin/flange.dat)
  message(FATAL_ERROR "flange.dat installed beside the program")
endif()

set(ENV{HOME} ${WORK}/home)
set(ENV{XDG_CONFIG_HOME} ${WORK}/home/config)
set(ENV{TMPDIR} ${WORK}/home/tmp)
set(ENV{ODBCINI} ${WORK}/home/odbc.ini)
unset(ENV{DAVARO_DATABASE})

function(compare)
  execute_process(COMMAND ${prefix}/bin/davaro-calc ${ARGN} RESULT_VARIABLE installed_status
    OUTPUT_VARIABLE installed ERROR_VARIABLE installed_errors)
  execute_process(COMMAND ${BUILD_BIN}/davaro-calc ${ARGN} RESULT_VARIABLE built_status
    OUTPUT_VARIABLE built)
  if(NOT installed_status EQUAL 0)
    message(FATAL_ERROR "installed davaro-calc ${ARGN}: exit ${installed_status}: ${installed_errors}")
  endif()
  if(NOT installed STREQUAL built OR NOT built_status EQUAL 0)
    message(FATAL_ERROR "installed davaro-calc ${ARGN} printed\n${installed}\nthe build tree's\n${built}")
  endif()
  if(installed STREQUAL "")
    message(FATAL_ERROR "installed davaro-calc ${ARGN} printed nothing")
  endif()
endfunction()

compare(table name=WNPN1_6)
compare(table name=EHA1)
compare(head DN=1000 thickness=10)
compare(head DN=159 thickness=8)
compare(head mode=file DN=1000 thickness=8)
compare(verify id=flange-pl-pn16-100-D,head-eha-weight-1000x10,fill-default-rows)
message(STATUS "installed davaro-calc agrees with the build tree's")
