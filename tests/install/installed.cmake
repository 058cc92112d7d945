# Installs the build into WORK/prefix, then runs the installed davaro-calc with a home of its own and
# compares its output with the build tree's davaro-calc; then a plain account adds a table of its own.
# The last run left the installation read-only.
if(EXISTS ${WORK}/prefix)
  execute_process(COMMAND chmod -R u+w ${WORK}/prefix)
endif()
file(REMOVE_RECURSE ${WORK})
# As root the plain account below must reach the installation and its home: the build tree may lie
# in a folder only root can enter (a clone made by mktemp -d), so the work goes to one of its own.
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(uid EQUAL 0)
  execute_process(COMMAND mktemp -d /tmp/davaro-installed.XXXXXX OUTPUT_VARIABLE WORK
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND chmod 0755 ${WORK})
endif()
set(prefix ${WORK}/prefix)
file(MAKE_DIRECTORY ${WORK}/home/config ${WORK}/home/tmp)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "install failed: ${errors}")
endif()

foreach(file bin/davaro-calc bin/davaro2000 share/davaro2000/flange.dat share/davaro2000/ft.lib
    share/man/man1/davaro-calc.1.gz share/man/man1/davaro2000.1.gz share/bash-completion/completions/davaro-calc
    share/icons/hicolor/scalable/apps/davaro2000.svg share/icons/hicolor/48x48/apps/davaro2000.png
    share/mime/packages/davaro2000.xml share/icons/hicolor/scalable/mimetypes/application-x-davaro-job.svg)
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

# A plain account on a read-only installation (nobody, when the test runs as root) adds a table of its
# own from a CSV, sees it, and takes it out again; the shipped flange.dat is never written.
set(user ${WORK}/user)
file(MAKE_DIRECTORY ${user}/config ${user}/tmp)
file(WRITE ${user}/manhole.csv "公称直径DN,人孔筒节外径D,筒节厚度b\n450,480,8\n500,530,8\n")
file(SHA256 ${prefix}/share/davaro2000/flange.dat shipped)
execute_process(COMMAND chmod -R a-w ${prefix})
set(as_user)
if(uid EQUAL 0)
  execute_process(COMMAND chown -R nobody ${user})
  set(as_user setpriv --reuid=nobody --regid=nogroup --clear-groups --)
endif()
set(ENV{HOME} ${user})
set(ENV{XDG_CONFIG_HOME} ${user}/config)
set(ENV{XDG_DATA_HOME} ${user}/data)
set(ENV{TMPDIR} ${user}/tmp)
set(ENV{ODBCINI} ${user}/odbc.ini)

function(as_user_expect status expected)
  execute_process(COMMAND ${as_user} ${prefix}/bin/davaro-calc ${ARGN} RESULT_VARIABLE got
    OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT got EQUAL status)
    message(FATAL_ERROR "as a plain user: davaro-calc ${ARGN}: exit ${got}, expected ${status}: ${err}")
  endif()
  string(FIND "${out}" "${expected}" at)
  if(at LESS 0)
    message(FATAL_ERROR "as a plain user: davaro-calc ${ARGN} printed\n${out}\nwithout\n${expected}")
  endif()
  file(SHA256 ${prefix}/share/davaro2000/flange.dat now)
  if(NOT now STREQUAL shipped)
    message(FATAL_ERROR "davaro-calc ${ARGN} changed the shipped flange.dat")
  endif()
endfunction()

as_user_expect(0 "HG21515_95\t缺\t\t0\t" tables)
as_user_expect(0 "table=HG21515_95\nrows=2\n" import name=HG21515_95 file=${user}/manhole.csv)
as_user_expect(0 "公称直径DN\t人孔筒节外径D\t筒节厚度b\n450\t480\t8\n500\t530\t8\n" table name=HG21515_95)
as_user_expect(0 "HG21515_95\t有\t本机\t2\t" tables)
as_user_expect(2 "" remove name=PLPN1_6)
as_user_expect(0 "removed=HG21515_95\n" remove name=HG21515_95)
as_user_expect(0 "HG21515_95\t缺\t\t0\t" tables)
if(NOT EXISTS ${user}/data/davaro2000/flange.dat)
  message(FATAL_ERROR "the plain user's own tables are not in ${user}/data/davaro2000")
endif()
execute_process(COMMAND chmod -R u+w ${prefix})
if(uid EQUAL 0)
  file(REMOVE_RECURSE ${WORK})
endif()
message(STATUS "a plain user adds and removes a table of its own; the shipped data unchanged")
