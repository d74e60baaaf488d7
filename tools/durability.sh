#!/usr/bin/env bash
# Kills a process that writes the saved state at random moments (SIGKILL, no clean-up), then
# reopens the save and checks that it is intact (not moved aside as damaged) and that no frame
# whose commit had returned is lost. Usage: tools/durability.sh [KILLS] [BUILD_DIR]
# (CI: 40 kills; a long run: tools/durability.sh 2000).
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-40}"
build="${2:-build/dev}"
writer="$build/tools/durability/store_writer"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
corrupt=0 lost=0
for ((k = 1; k <= kills; k++)); do
  "$writer" "$data" >"$data/printed" 2>"$data/errors" &
  pid=$!
  sleep "0.0$((RANDOM % 90 + 5))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  committed=$(tail -n 2 "$data/printed" | head -n 1)  # the last line may be cut by the kill
  shown=$("$build/steelfall" save show --data-dir "$data" 2>"$data/show-errors" | awk '$1 == "frame" {print $3}')
  if compgen -G "$data/save.db.corrupt-*" >/dev/null || [ -s "$data/show-errors" ]; then
    corrupt=$((corrupt + 1)); cat "$data/show-errors"; rm -f "$data"/save.db.corrupt-*
  fi
  if [ -n "$committed" ] && [ "${shown:-0}" -lt "$committed" ]; then
    lost=$((lost + 1)); echo "kill $k: frame $committed was committed, the save holds ${shown:-nothing}"
  fi
done
echo "durability: $kills kills, $corrupt corrupt, $lost lost"
[ "$corrupt" -eq 0 ] && [ "$lost" -eq 0 ]
