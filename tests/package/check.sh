#!/usr/bin/env bash
# The Debian package of a build tree as an administrator and a desk's user meet it: lintian, the
# desktop entry and the metainfo; then installed, used by an unprivileged user with a home of its
# own, and removed again, leaving nothing behind.
#
#   tests/package/check.sh BUILD_DIR      (as root; made by: cd BUILD_DIR && cpack -G DEB)
set -euo pipefail
build=$(cd "$1" && pwd)
package=davaro2000

if [ "$(id -u)" -ne 0 ]; then
    echo "package test: skipped (installing a package needs root)"
    exit 0
fi

failures=0
pass() { echo "package test: ok: $*"; }
fail() {
    echo "package test: FAILED: $*" >&2
    failures=$((failures + 1))
}

# The package carries the one version the build's davaro-calc prints.
version=$("$build/bin/davaro-calc" --version | sed -n '1s/^davaro-calc //p')
deb=$build/${package}_${version}_$(dpkg --print-architecture).deb
if [ ! -f "$deb" ]; then
    echo "package test: FAILED: no $deb (the package must carry davaro-calc's version $version)" >&2
    exit 1
fi
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] && pass "version $version" || fail "version $(dpkg-deb -f "$deb" Version), davaro-calc says $version"

work=$(mktemp -d)
chmod 755 "$work"
home=$work/home
started=""
cleanup() {
    [ -n "$started" ] && kill -KILL "$started" 2>/dev/null || true
    if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
        dpkg -r "$package" >/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# lintian with every tag it knows (-I --pedantic): a tag is allowed only by an override the package
# ships, each override with its reason on the comment lines above it.
lintian -I --pedantic --show-overrides "$deb" >"$work/lintian" 2>&1 || true
grep -v "^running with root privileges" "$work/lintian" | sed 's/^/    /' || true
if grep -q "^[EWIPX]: " "$work/lintian"; then
    fail "lintian -I --pedantic: tags without an override: $(grep -c "^[EWIPX]: " "$work/lintian")"
else
    pass "lintian -I --pedantic: no tag without an override"
fi
dpkg-deb -x "$deb" "$work/shipped"
overrides=$work/shipped/usr/share/lintian/overrides/$package
if [ -f "$overrides" ]; then
    unreasoned=$(awk '/^#/ { reason = 1; next } /^[ \t]*$/ { reason = 0; next } { if (!reason) print; reason = 0 }' "$overrides")
    [ -z "$unreasoned" ] && pass "every lintian override gives its reason" || fail "lintian overrides without a reason: $unreasoned"
fi
# Both programs built with Debian's hardening flags. Control-flow protection is compiled in
# (-fcf-protection), but the linker marks a program only when every object in it is marked, and the C
# start files of Debian 12 (crt1.o, crti.o) are not: no program of this release carries the mark, so
# hardening-check asks for it only where the start files have the mark.
cfprotection=--nocfprotection
readelf -n /usr/lib/"$(dpkg-architecture -qDEB_HOST_MULTIARCH)"/Scrt1.o 2>/dev/null | grep -q "IBT, SHSTK" && cfprotection=""
for program in davaro-calc davaro2000; do
    if hardening-check $cfprotection "$work/shipped/usr/bin/$program" >"$work/hardening" 2>&1; then
        pass "hardening-check $program"
    else
        fail "hardening-check $program: $(grep -v ": yes$" "$work/hardening" | tr '\n' ' ')"
    fi
    sed 's/^/    /' "$work/hardening"
done

# The desktop entry and the metainfo as shipped.
dpkg-deb -x "$deb" "$work/unpacked"
desktop=$(find "$work/unpacked/usr/share/applications" -name '*.desktop')
metainfo=$(find "$work/unpacked/usr/share/metainfo" -name '*.metainfo.xml')
desktop-file-validate "$desktop" && pass "desktop-file-validate" || fail "desktop-file-validate $desktop"
appstreamcli validate --no-net "$metainfo" >"$work/appstream" 2>&1 && pass "appstreamcli validate" || fail "appstreamcli validate: $(cat "$work/appstream")"
[ "$(basename "$desktop" .desktop)" = "$(basename "$metainfo" .metainfo.xml)" ] || fail "desktop entry and metainfo named apart"

# A copy left installed by a run that was killed goes first.
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
    echo "package test: removing the $package installed before"
    dpkg -r "$package" >/dev/null
fi
if ! dpkg -i "$deb" >"$work/dpkg-i" 2>&1; then
    cat "$work/dpkg-i" >&2
    echo "package test: FAILED: dpkg -i" >&2
    exit 1
fi
pass "dpkg -i"
dpkg -L "$package" | sort >"$work/installed"
odbcinst -q -d -n SQLite3 >/dev/null && pass "ODBC driver SQLite3 registered" || fail "no ODBC driver SQLite3 after install"

# A plain user: nobody, with a home of its own and nothing of root's environment.
mkdir -p "$home/tmp"
chown -R nobody: "$home"
as_user() {
    setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups \
        env -i HOME="$home" TMPDIR="$home/tmp" ODBCINI="$home/.odbc.ini" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"
}
# The same in place of the calling shell: started in the background, $! is then the program itself,
# so a signal sent to it reaches the program and not a shell around it.
as_user_exec() {
    exec setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups \
        env -i HOME="$home" TMPDIR="$home/tmp" ODBCINI="$home/.odbc.ini" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"
}

for program in davaro-calc davaro2000; do
    said=$(as_user "/usr/bin/$program" --version | head -1)
    [ "$said" = "$program $version" ] && pass "$program --version" || fail "/usr/bin/$program --version: $said"
done
# An unknown option is refused in one line, before any window (there is no display here).
rc=0
as_user /usr/bin/davaro2000 -v >"$work/option.out" 2>"$work/option.err" || rc=$?
if [ "$rc" -eq 2 ] && [ ! -s "$work/option.out" ] && [ "$(wc -l <"$work/option.err")" -eq 1 ]; then
    pass "davaro2000 -v refused: $(cat "$work/option.err")"
else
    fail "davaro2000 -v: exit $rc, said: $(cat "$work/option.out" "$work/option.err")"
fi

# A saved job is a file type of its own, and the program's desktop entry opens it.
as_user /usr/bin/davaro-calc job init "$home/job.davaro" >/dev/null 2>&1 || true
type=$(as_user xdg-mime query filetype "$home/job.davaro" 2>&1 || true)
[ "$type" = "application/x-davaro-job" ] && pass "xdg-mime: a job is $type" || fail "xdg-mime query filetype of a job: $type"
opener=$(as_user xdg-mime query default application/x-davaro-job 2>&1 || true)
[ "$opener" = "$(basename "$desktop")" ] && pass "xdg-mime: jobs open with $opener" || fail "xdg-mime query default application/x-davaro-job: $opener"

if as_user /usr/bin/davaro-calc verify >"$work/verify" 2>&1; then
    pass "davaro-calc verify: $(tail -1 "$work/verify")"
else
    fail "davaro-calc verify: $(tail -3 "$work/verify")"
fi

# The manual beside the package's documents, and as text from davaro-calc.
if [ -s "/usr/share/doc/$package/manual.html" ] && as_user /usr/bin/davaro-calc help fill | grep -qx "充满系数 (fill)"; then
    pass "manual installed; davaro-calc help fill"
else
    fail "no /usr/share/doc/$package/manual.html, or davaro-calc help fill prints no fill chapter"
fi

# The manual pages are found, and the one of davaro-calc has a heading for every command it has.
for page in davaro-calc davaro2000; do
    found=$(as_user man -w "$page" 2>&1) && pass "man -w $page: $found" || fail "man -w $page: $found"
done
as_user env MANWIDTH=100 man -P cat davaro-calc >"$work/man" 2>/dev/null || true
missing=""
for command in $(as_user /usr/bin/davaro-calc --help | awk '/^commands:$/ { on = 1; next } /^$/ { on = 0 } on { print $1 }'); do
    grep -qx "   $command" "$work/man" || missing+=" $command"
done
[ -z "$missing" ] && pass "man davaro-calc: every command" || fail "man davaro-calc lacks:$missing"

# Completion: commands, then a command's input names.
complete_line() { # the line typed so far
    as_user bash --norc --noprofile -c 'source /usr/share/bash-completion/completions/davaro-calc
        COMP_LINE=$1 COMP_POINT=${#1}; read -ra COMP_WORDS <<<"$1"; [[ $1 == *" " ]] && COMP_WORDS+=("")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _davaro_calc; echo "${COMPREPLY[*]}"' _ "$1"
}
[ "$(complete_line "davaro-calc fil")" = "fill fill-level" ] && pass "completion of commands" || fail "completion of 'davaro-calc fil': $(complete_line "davaro-calc fil")"
[ "$(complete_line "davaro-calc import na")" = "name=" ] && pass "completion of inputs" || fail "completion of 'davaro-calc import na': $(complete_line "davaro-calc import na")"

# Both manual pages have the sections a reader looks for; davaro-calc's synopsis has --version.
for page in davaro-calc davaro2000; do
    as_user env MANWIDTH=100 man -P cat "$page" >"$work/man-$page" 2>/dev/null || true
    absent=""
    for section in SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT "EXIT STATUS" "SEE ALSO"; do
        grep -qx "$section" "$work/man-$page" || absent+=" '$section'"
    done
    [ -z "$absent" ] && pass "man $page: every section" || fail "man $page lacks:$absent"
done
sed -n '/^SYNOPSIS$/,/^DESCRIPTION$/p' "$work/man-davaro-calc" | grep -q -- "--version" && pass "man davaro-calc: --version in the synopsis" || fail "man davaro-calc: no --version in the synopsis"
# Completion of a choice input's values and of help's pages, from the file bash-completion loads.
[ "$(complete_line "davaro-calc fill heads=")" = "elliptical hemispherical" ] && pass "completion of a choice's values" || fail "completion of 'davaro-calc fill heads=': $(complete_line "davaro-calc fill heads=")"
pages=$(as_user /usr/bin/davaro-calc help | awk '/^  [a-z]/ { print $1 }' | tr '\n' ' ')
[ "$(complete_line "davaro-calc help ")" = "--help ${pages% }" ] && pass "completion of help's pages" || fail "completion of 'davaro-calc help ': $(complete_line "davaro-calc help ")"
[ -f /usr/share/bash-completion/completions/davaro2000 ] && pass "completion of davaro2000 installed" || fail "no completion for davaro2000"

# The program starts offscreen on the shipped data, adds its data source to the user's ODBC file,
# and takes it out again when it ends.
as_user_exec env QT_QPA_PLATFORM=offscreen /usr/bin/davaro2000 >"$work/program" 2>&1 &
started=$!
for _ in $(seq 100); do
    grep -qs '^\[flange\]' "$home/.odbc.ini" && break
    kill -0 "$started" 2>/dev/null || break
    sleep 0.2
done
if grep -qs '^\[flange\]' "$home/.odbc.ini"; then
    pass "davaro2000 started as nobody"
    grep -qs "^Database *= */usr/share/davaro2000/flange.dat" "$home/.odbc.ini" && pass "data source on /usr/share/davaro2000/flange.dat" || fail "data source: $(cat "$home/.odbc.ini")"
else
    fail "davaro2000 did not start: $(cat "$work/program")"
fi
# A desktop logging out ends the program with SIGTERM.
kill -TERM "$started" 2>/dev/null || true
for _ in $(seq 50); do
    kill -0 "$started" 2>/dev/null || break
    sleep 0.2
done
if kill -0 "$started" 2>/dev/null; then
    fail "davaro2000 still running 10 s after SIGTERM"
fi
wait "$started" 2>/dev/null || true
started=""
if grep -qs '^\[flange\]' "$home/.odbc.ini"; then
    fail "the data source stays in the user's ODBC file after SIGTERM"
else
    pass "data source removed at the end"
fi

# An office table lands in the user's own data folder; the shipped files stay as they were.
printf '公称直径DN,外径D\n100,108\n150,159\n' >"$home/table.csv"
chown nobody: "$home/table.csv"
userdb=$home/.local/share/davaro2000/flange.dat
if as_user /usr/bin/davaro-calc import name=PKGTEST file="$home/table.csv" >"$work/import" 2>&1 &&
    [ -f "$userdb" ] && as_user /usr/bin/davaro-calc table name=PKGTEST >"$work/table" 2>&1 &&
    [ "$(grep -c . "$work/table")" -ge 3 ]; then
    pass "import into $userdb"
else
    fail "import: $(cat "$work/import")"
fi
dpkg --verify "$package" >"$work/verify-files" 2>&1 && pass "installed files unchanged" || fail "installed files changed: $(cat "$work/verify-files")"

# Removed: every file it installed is gone; a folder stays only when it is another package's or
# holds what others put there.
dpkg -r "$package" >/dev/null
left=""
while read -r path; do
    if [ -d "$path" ] && [ ! -L "$path" ]; then
        if [ -z "$(ls -A "$path")" ] && ! dpkg -S "$path" >/dev/null 2>&1; then
            left+=" $path/"
        fi
    elif [ -e "$path" ] || [ -L "$path" ]; then
        left+=" $path"
    fi
done <"$work/installed"
for folder in /usr/share/davaro2000 /usr/share/doc/davaro2000; do
    [ -e "$folder" ] && left+=" $folder"
done
[ -z "$left" ] && pass "dpkg -r left nothing behind ($(wc -l <"$work/installed") paths)" || fail "left after dpkg -r:$left"

if [ "$failures" -ne 0 ]; then
    echo "package test: $failures check(s) failed" >&2
    exit 1
fi
echo "package test: passed"
