# The flags Debian builds its packages with: dpkg-buildflags with hardening=+all (stack protector
# strong, fortify, format checks, relro and now), and the two that newer dpkg versions add where the
# architecture has them: stack-clash protection and control-flow protection (CET on x86, branch
# protection on arm64). The optimisation and debug levels stay the build type's. A Debug build
# (fortify needs optimisation) and the sanitizer builds (which check the same calls themselves, and
# whose interceptors the fortified calls would bypass) are built without them.
option(DAVARO_HARDENING "Build with Debian's hardening flags (dpkg-buildflags hardening=+all)" ON)
if(DAVARO_HARDENING AND NOT DAVARO_SANITIZE AND NOT DAVARO_TSAN AND CMAKE_BUILD_TYPE
   AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  if(NOT DPKG_BUILDFLAGS)
    message(FATAL_ERROR "DAVARO_HARDENING needs dpkg-buildflags (package dpkg-dev), or -DDAVARO_HARDENING=OFF")
  endif()
  set(davaro_hardening_compile)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all "DEB_CXXFLAGS_MAINT_STRIP=-g -O2"
        ${DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    # The build's own paths stay as they are: the debug information of a build tree points into it.
    list(FILTER flags EXCLUDE REGEX "^-ffile-prefix-map=")
    if(kind STREQUAL "LDFLAGS")
      add_link_options(${flags})
    else()
      list(APPEND davaro_hardening_compile ${flags})
    endif()
  endforeach()
  include(CheckCXXCompilerFlag)
  check_cxx_compiler_flag(-fstack-clash-protection DAVARO_HAS_STACK_CLASH)
  if(DAVARO_HAS_STACK_CLASH)
    list(APPEND davaro_hardening_compile -fstack-clash-protection)
  endif()
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
    list(APPEND davaro_hardening_compile -fcf-protection)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    list(APPEND davaro_hardening_compile -mbranch-protection=standard)
  endif()
  list(REMOVE_DUPLICATES davaro_hardening_compile)
  add_compile_options(${davaro_hardening_compile})
  message(STATUS "Hardening: ${davaro_hardening_compile}")
endif()
