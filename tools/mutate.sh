#!/bin/sh
# davaro2000 - engineering calculator for process plant design.
# The mutation check: builds davaro-calc and its data in build-mutation with every DAVARO_CONSTANT
# scalable (never a shipped build), then runs the verification register once per constant with that
# constant alone scaled by FACTOR (default 1.0001), and prints how many cases fail for each. Exit 1
# when the unscaled build fails its register or some constant makes no case fail.
#
#     tools/mutate.sh [FACTOR]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
factor=${1:-1.0001}
tree=$here/build-mutation
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$here")} CCACHE_NOHASHDIR=1
launcher=
command -v ccache >/dev/null && launcher=-DCMAKE_CXX_COMPILER_LAUNCHER=ccache
cmake -S "$here" -B "$tree" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDAVARO_MUTATION=ON -DDAVARO_BENCH=OFF \
    $launcher >/dev/null
cmake --build "$tree" -j4 --target davaro-calc davaro_database davaro_ftlib >/dev/null
calc=$tree/bin/davaro-calc

failed() { # the number of failing cases with DAVARO_MUTATE=$1
    DAVARO_MUTATE=$1 "$calc" verify | tail -n 1 | sed -n 's/.*), \([0-9]*\) failed.*/\1/p'
}

base=$(failed "")
if [ "$base" != 0 ]; then
    echo "mutate: the unscaled build fails $base cases of its register" >&2
    exit 1
fi
names=$(grep -rhoE 'DAVARO_CONSTANT\("[^"]+"' "$here/pages" | sed 's/.*("//; s/"$//' | sort -u)
silent=0
printf '%-32s %s\n' "constant (x $factor)" "cases failing"
for name in $names; do
    n=$(failed "$name=$factor")
    printf '%-32s %s\n' "$name" "$n"
    [ "$n" != 0 ] || silent=$((silent + 1))
done
if [ "$silent" != 0 ]; then
    echo "mutate: $silent constants make no case fail" >&2
    exit 1
fi
