#!/usr/bin/env bash
# Load on an office server: N concurrent loops of `davaro-calc table` for S seconds against the server
# named by DAVARO_DATABASE (the reader's password from the Database/Password setting as usual).
# Prints lookups per second, median and 99th-percentile latency, and the number of failures.
#
#   DAVARO_DATABASE='Driver=PostgreSQL Unicode;Servername=…;Database=davaro;Uid=reader' \
#       tools/office-load.sh [build/bin/davaro-calc] [loops=32] [seconds=20] [tables...]
set -euo pipefail
calc=${1:-build/bin/davaro-calc}
loops=${2:-32}
seconds=${3:-20}
shift $(( $# > 3 ? 3 : $# ))
tables=("$@")
[ ${#tables[@]} -gt 0 ] || tables=(PLPN1_6 SOPN1_6 WNPN2_5 standard_GB EHB)
[ -n "${DAVARO_DATABASE:-}" ] || { echo "DAVARO_DATABASE is not set" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
end=$(( $(date +%s%N) + seconds * 1000000000 ))
for ((i = 0; i < loops; i++)); do
  (
    n=0
    while :; do
      start=$(date +%s%N)
      [ "$start" -lt "$end" ] || break
      table=${tables[$(( (i + n) % ${#tables[@]} ))]}
      if "$calc" table name="$table" > /dev/null 2> "$work/err.$i"; then
        echo "$(( ($(date +%s%N) - start) / 1000 ))" >> "$work/times.$i"
      else
        echo "$table: $(head -c 200 "$work/err.$i")" >> "$work/failures"
      fi
      n=$((n + 1))
    done
  ) &
done
wait
cat "$work"/times.* | sort -n > "$work/all"
count=$(wc -l < "$work/all")
failures=$( [ -f "$work/failures" ] && wc -l < "$work/failures" || echo 0)
[ "$count" -gt 0 ] || { echo "no lookup succeeded" >&2; cat "$work/failures" >&2 || true; exit 1; }
median=$(sed -n "$(( (count + 1) / 2 ))p" "$work/all")
p99=$(sed -n "$(( (count * 99 + 99) / 100 ))p" "$work/all")
awk -v n="$count" -v s="$seconds" -v m="$median" -v p="$p99" -v f="$failures" -v l="$loops" 'BEGIN {
  printf "loops=%d seconds=%d lookups=%d lookups_per_s=%.1f median_ms=%.1f p99_ms=%.1f failures=%d\n",
         l, s, n, n / s, m / 1000, p / 1000, f }'
[ "$failures" -eq 0 ] || { head -5 "$work/failures" >&2; exit 1; }
