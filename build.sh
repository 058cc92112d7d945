#!/usr/bin/env bash
# davaro2000: set up, build and run, or build and test, on Debian 12.
#
#   ./build.sh run    install what is missing, build, start davaro2000 on its embedded database
#   ./build.sh test   install what is missing, build, run the whole test suite with no display,
#                     then the end-to-end suite on X servers of its own (Xvfb, openbox, trayer),
#                     then the Debian package installed, used and removed (tests/package, as root),
#                     then the offscreen suite again built with AddressSanitizer and UndefinedBehaviorSanitizer,
#                     then the export's threads under ThreadSanitizer
#   ./build.sh package  install what is missing, build, make build/davaro2000_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake g++ make pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-svg-dev libqt6sql6-odbc libqt6sql6-sqlite
  unixodbc unixodbc-dev odbcinst libsqliteodbc sqlite3
  fonts-wqy-microhei xvfb xauth libbenchmark-dev poppler-utils clang-format
  openbox trayer xdotool xclip x11-utils qt6-translations-l10n
  postgresql odbc-postgresql
  python3-fluids python3-jsonschema locales util-linux scrot
  libxlsxwriter-dev python3-openpyxl libsqlite3-dev time
  dpkg-dev binutils file lintian devscripts desktop-file-utils appstream man-db
  xdg-utils libfile-mimeinfo-perl shared-mime-info)

# Locales the tests run the program in: a Chinese desktop, and a comma-decimal one.
LOCALES=(zh_CN de_DE)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

generate_locales() {
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  for l in "${LOCALES[@]}"; do
    locale -a 2>/dev/null | grep -qix "$l.utf8" || $sudo localedef -i "$l" -f UTF-8 "$l.UTF-8"
  done
}

jobs() { nproc 2>/dev/null || echo 2; }

package_deb() { (cd build && cpack -G DEB); } # the Debian package of the build tree build/

build() { # folder, extra cmake arguments...
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$dir" -j"$(jobs)"
}

case "${1:-}" in
  run)
    install_packages
    build build
    exec build/bin/davaro2000
    ;;
  test)
    install_packages
    generate_locales
    # Release, with warnings as errors: some of the optimiser's warnings show only at -O3; the
    # sanitizer build below stays RelWithDebInfo. Debian's hardening flags (cmake/Hardening.cmake)
    # in this build and the package's, not in the sanitizer builds.
    build build -DCMAKE_BUILD_TYPE=Release -DDAVARO_WERROR=ON -DDAVARO_HARDENING=ON
    # The offscreen suite, then the program on X servers of its own (label x11); the sanitizer
    # build runs the offscreen suite only.
    (cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(jobs)" -LE x11)
    (cd build && ctest --output-on-failure -j"$(jobs)" -L x11)
    package_deb; tests/package/check.sh build
    build build-sanitize -DDAVARO_SANITIZE=ON -DDAVARO_BENCH=OFF -DDAVARO_WERROR=ON
    (cd build-sanitize && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(jobs)" -LE x11)
    # The threads of the gauging table export under ThreadSanitizer: that one test program alone.
    cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDAVARO_TSAN=ON -DDAVARO_BENCH=OFF -DDAVARO_WERROR=ON
    cmake --build build-tsan -j"$(jobs)" --target test_fillexport
    (cd build-tsan && QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="halt_on_error=1 die_after_fork=0" ctest --output-on-failure -R '^test_fillexport$')
    ;;
  package)
    install_packages
    build build -DDAVARO_HARDENING=ON
    package_deb
    ;;
  *)
    echo "usage: $0 run | test | package" >&2
    exit 2
    ;;
esac
