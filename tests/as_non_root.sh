#!/usr/bin/env bash
# as_non_root.sh <command> [args...]: runs a test that needs an ordinary user, such as one
# that relies on permissions the super-user is not bound by. Run by the super-user (as CI
# is), it drops to "nobody" first; where it cannot, the test is skipped (status 77).
set -euo pipefail
if [ "$(id -u)" != 0 ]; then exec "$@"; fi
if ! command -v setpriv >/dev/null || ! id -u nobody >/dev/null 2>&1; then
  echo "skipped: no unprivileged user to run the test as"
  exit 77
fi
exec setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups "$@"
