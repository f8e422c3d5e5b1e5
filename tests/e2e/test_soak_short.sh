# A minute of random keys at 80x24 and 200x60, a new game after each game
# over: every run ends with status 0 and the world stays within its bound.
# scripts/soak does the work; the long run is the same script for longer.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
report=$("$root/scripts/soak" "${SOAK_MINUTES:-1}" "$1" 2>&1)
status=$?
echo "$report"
[ "$status" = 0 ] || { echo "FAIL: the soak run failed (status $status)" >&2; exit 1; }
echo "PASS: a short soak at 80x24 and 200x60"
