#!/usr/bin/env bash
# scripts/deps against a fake apt-get that finds the package lock held a number of times:
# it waits while the lock is held and gives up on any other failure or when the wait is over.
#   deps_lock.sh <scripts/deps>
set -uo pipefail
deps=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/bin"
# Every package missing; apt-get fails with $FAIL_TEXT for its first $FAILURES calls.
printf '#!/bin/bash\nexit 1\n' >"$dir/bin/dpkg-query"
printf '#!/bin/bash\nexec "$@"\n' >"$dir/bin/sudo"
cat >"$dir/bin/apt-get" <<'FAKE'
#!/bin/bash
n=$(cat "$COUNT" 2>/dev/null || echo 0)
echo $((n + 1)) >"$COUNT"
if ((n < FAILURES)); then
  echo "$FAIL_TEXT" >&2
  exit 100
fi
FAKE
chmod +x "$dir/bin/"*

failed=0
# name | failures | failure text | wait (s) | expected status (0 or 1 for any failure) | apt-get calls
while IFS='|' read -r name failures text wait expected calls; do
  rm -f "$dir/count"
  status=0
  COUNT="$dir/count" FAILURES=$failures FAIL_TEXT=$text MJ_DEPS_LOCK_WAIT=$wait MJ_DEPS_LOCK_POLL=0 \
    PATH="$dir/bin:$PATH" bash "$deps" >"$dir/out" 2>&1 || status=1
  made=$(cat "$dir/count" 2>/dev/null || echo 0)
  if [[ $status != "$expected" || $made != "$calls" ]]; then
    echo "FAIL $name: status $status (expected $expected), $made apt-get calls (expected $calls)"
    sed 's/^/    /' "$dir/out"
    failed=1
  else
    echo "PASS $name"
  fi
done <<'ROWS'
lock held twice, then free|2|E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)|600|0|4
dpkg frontend lock held once|1|E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?|600|0|3
another failure ends at once|1|E: Unable to locate package qt6-base-dev|600|1|1
lock held past the wait|5|E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt)|0|1|1
ROWS
exit $failed
