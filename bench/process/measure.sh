#!/usr/bin/env bash
# Whole-process figures as a user sees them, under Xvfb: the time from exec to the first
# mapped window, and the resident memory (the process and its helpers) two seconds later;
# medians of 7 runs. For the editor, a bare Qt window with a QPlainTextEdit (the floor) and
# whichever peer editors are installed. Prints a markdown table.
#   bench/process/measure.sh [build folder, default: build]
# Needs xvfb-run (Debian's xvfb) and, for the extra-document figure, xdotool.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
runs=${RUNS:-7}
extra_documents=10

if [ -z "${MEASURE_IN_XVFB:-}" ]; then
  for tool in xvfb-run xdotool; do
    command -v $tool > /dev/null || { echo "needs $tool: apt-get install xvfb xdotool" >&2; exit 2; }
  done
  cmake --build "$build" --target mizuhane bench_bareqt bench_mapwait > /dev/null
  # A desktop session has its bus; without one each program would start its own.
  session=()
  command -v dbus-run-session > /dev/null && session=(dbus-run-session --)
  exec env MEASURE_IN_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" "${session[@]}" "$0" "$@"
fi

# Nothing of the user's own settings is read or written.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch/runtime QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_CONFIG_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"

# KiB resident in pid and every process below it.
rss_kib() {
  local pids=" $1 " changed=1
  while [ $changed -eq 1 ]; do
    changed=0
    for stat in /proc/[0-9]*/stat; do
      read -r child _ _ parent _ < "$stat" 2> /dev/null || continue
      if [[ "$pids" == *" $parent "* && "$pids" != *" $child "* ]]; then pids+="$child "; changed=1; fi
    done
  done
  local total=0 pid kib
  for pid in $pids; do
    kib=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2> /dev/null || true)
    total=$((total + ${kib:-0}))
  done
  echo $total
}

stop() {
  kill "$1" 2> /dev/null || return 0
  for _ in $(seq 50); do kill -0 "$1" 2> /dev/null || return 0; sleep 0.1; done
  kill -9 "$1" 2> /dev/null || true
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# One start: "<ms> <KiB>" and, with extra documents, "<KiB after them>".
measure_once() {
  local title=$1 extra=$2; shift 2
  local ms pid window
  read -r ms pid window < <("$build/bench/process/bench_mapwait" "$title" "$@")
  sleep 2
  local empty more=""
  empty=$(rss_kib "$pid")
  if [ "$extra" -gt 0 ]; then
    xdotool windowfocus --sync "$window" 2> /dev/null || xdotool windowfocus "$window"
    for _ in $(seq "$extra"); do xdotool key --clearmodifiers ctrl+n; done
    sleep 2
    more=$(rss_kib "$pid")
  fi
  stop "$pid"
  echo "$ms $empty $more"
}

# A table row: program, median start, median RSS, and the per-document cost if measured.
measure() {
  local name=$1 title=$2 extra=$3; shift 3
  local samples=()
  for _ in $(seq "$runs"); do samples+=("$(measure_once "$title" "$extra" "$@")"); done
  local ms kib per_document="—"
  ms=$(printf '%s\n' "${samples[@]}" | awk '{print $1}' | median)
  kib=$(printf '%s\n' "${samples[@]}" | awk '{print $2}' | median)
  if [ "$extra" -gt 0 ]; then
    per_document=$(printf '%s\n' "${samples[@]}" | awk -v n="$extra" '{print ($3 - $2) / n / 1024}' | median)
    per_document=$(printf '%.2f MiB' "$per_document")
  fi
  echo "$name|$ms|$kib|$per_document"
}

rows=()
rows+=("$(measure "bare Qt 6 window with a QPlainTextEdit (the floor)" bareqt 0 "$build/bench/process/bench_bareqt")")
rows+=("$(measure "bare Qt 6 window showing one Japanese word" bareqt 0 "$build/bench/process/bench_bareqt" japanese)")
rows+=("$(measure "Mizuhane" "Mizuhane-Version1.27" $extra_documents "$build/src/mizuhane")")
for peer in "featherpad:FeatherPad" "gedit:gedit" "mousepad:Mousepad" "kwrite:KWrite"; do
  program=${peer%%:*}
  command -v "$program" > /dev/null && rows+=("$(measure "$program" "${peer#*:}" 0 "$program")")
done

floor_ms=$(echo "${rows[0]}" | cut -d'|' -f2)
floor_kib=$(echo "${rows[0]}" | cut -d'|' -f3)
echo "| program | start → first window | memory (RSS) with an empty document | each further empty document |"
echo "|---|---|---|---|"
for row in "${rows[@]}"; do
  IFS='|' read -r name ms kib per_document <<< "$row"
  awk -v n="$name" -v ms="$ms" -v kib="$kib" -v fm="$floor_ms" -v fk="$floor_kib" -v pd="$per_document" \
    'BEGIN {printf "| %s | %.0f ms (%.2f×) | %.1f MiB (%.2f×) | %s |\n", n, ms, ms / fm, kib / 1024, kib / fk, pd}'
done
echo
echo "Medians of $runs runs under Xvfb on $(nproc) cores; × is the ratio to the bare Qt window in the same run."
