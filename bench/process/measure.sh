#!/usr/bin/env bash
# Whole-process figures as a user sees them, under Xvfb, medians of 7 runs taken in turns,
# for the editor, a bare Qt window with a QPlainTextEdit (the floor) and whichever peer
# editors are installed: the time from exec to the first mapped window and the resident memory (the
# process and its helpers) two seconds later; the memory with a 57 KB Japanese file; the
# time from exec with a 20 MB UTF-8 Japanese file as the argument until it is open and the
# program idle, and its memory; the CPU time of the whole process per typed key and per
# Page Down in that file, and its memory after 20 keys; the CPU of a cold Ctrl+End and End
# in that file just opened; the same keys and moves in 100 lines of 200,000 characters (the
# editor only: Qt's own control takes seconds a key there); the time from the key press of
# replace all (101,796 hits in the 20 MB file) until idle.
# Prints a markdown table.
#   bench/process/measure.sh [build folder, default: build] [build folder of an earlier version]
# The earlier build, when given, is measured in the same turns as a row of its own.
# Needs xvfb-run (Debian's xvfb) and xdotool, which types into the programs as a user would.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
earlier=${2:+$(realpath "$2")}
if [ -n "$earlier" ] && [ ! -x "$earlier/src/mizuhane" ]; then
  echo "no program at $earlier/src/mizuhane" >&2
  exit 2
fi
runs=${RUNS:-7}
extra_documents=10
hits=101796
search=鰻丼
replacement=天丼

if [ -z "${MEASURE_IN_XVFB:-}" ]; then
  for tool in xvfb-run xdotool; do
    command -v $tool > /dev/null || { echo "needs $tool: apt-get install xvfb xdotool" >&2; exit 2; }
  done
  cmake --build "$build" --target mizuhane bench_bareqt bench_mapwait bench_untilidle > /dev/null
  # A desktop session has its bus; without one each program would start its own.
  session=()
  command -v dbus-run-session > /dev/null && session=(dbus-run-session --)
  # The table comes through a file: helpers the session bus starts write to its output.
  table=$(mktemp)
  trap 'rm -f "$table"' EXIT
  # The programs read the locale as on a desktop; xvfb-run -a picks a free display.
  env LANG=C.UTF-8 LC_ALL= MEASURE_IN_XVFB=1 MEASURE_TABLE="$table" xvfb-run -a -s "-screen 0 1280x1024x24" "${session[@]}" "$0" "$@" >&2
  cat "$table"
  exit
fi
exec > "$MEASURE_TABLE"

tools=$build/bench/process
# Nothing of the user's own settings is read or written.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch/runtime XDG_STATE_HOME=$scratch/state \
       QT_QPA_PLATFORM=xcb
# The settings service the bus starts has the user's own home; GTK programs keep their
# settings in memory instead, so every run starts from the defaults.
export GSETTINGS_BACKEND=memory
mkdir -p "$XDG_CONFIG_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"

# 20 MB of Japanese prose in CR LF lines of about 40 characters, the search word at
# the end of 101,796 lines spread evenly; and its first 57 KB in whole lines.
make_texts() {
  LC_ALL=C awk -v hits=$hits -v word="$search" 'BEGIN {
    split("今日は 天気が よいので 散歩に 出かけた。 カタカナ ガイド 日記を 書く 、 川沿いの 道を 歩いて 桜が 咲いていた。 帰りに 店で", piece, " ")
    n = length(piece); srand(7); target = 20000000 - hits * length(word)
    for (bytes = 0; bytes < target; bytes += length(line) + 2) {
      line = ""
      while (length(line) < 114) line = line piece[int(rand() * n) + 1]
      lines[count++] = line
    }
    for (i = 0; i < count; i++)
      printf "%s%s\r\n", lines[i], (int((i + 1) * hits / count) > int(i * hits / count)) ? word : ""
  }' > "$scratch/20mb.txt"
  head -c 57000 "$scratch/20mb.txt" | LC_ALL=C awk '{ if (NR > 1) print previous; previous = $0 }' > "$scratch/57kb.txt"
  # 100 lines of 200,000 characters (of three bytes each in UTF-8), without a space.
  LC_ALL=C awk 'BEGIN {
    split("今日は 天気が よいので 散歩に 出かけた。 日記を 書く 、 川沿いの 道を 歩いて 桜が 咲いていた。 帰りに 店で", piece, " ")
    n = length(piece); srand(11)
    for (i = 0; i < 100; i++) {
      for (bytes = 0; bytes < 600000; bytes += length(p)) {
        p = piece[int(rand() * n) + 1]
        if (bytes + length(p) > 600000) p = substr(p, 1, 600000 - bytes)
        printf "%s", p
      }
      printf "\r\n"
    }
  }' > "$scratch/longlines.txt"
}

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

# Starts a program; sets ms (to its first window), pid and window.
start() {
  local title=$1; shift
  # A program the script stopped keeps its recovery files, which the next start would
  # offer: every run starts as after a normal exit.
  rm -rf "$XDG_STATE_HOME"
  read -r ms pid window < <("$tools/bench_mapwait" "$title" "$@")
  xdotool windowfocus --sync "$window" 2> /dev/null || xdotool windowfocus "$window"
}

# Milliseconds from pressing the keys given until pid is idle.
timed_keys() {
  local pid=$1; shift
  "$tools/bench_untilidle" "$pid" > "$scratch/idle" &
  local waiter=$!
  xdotool key --clearmodifiers "$@"
  wait $waiter
  cat "$scratch/idle"
}

settle() { "$tools/bench_untilidle" "$1" > /dev/null; }

# Nanoseconds all of pid's threads have run, but Mizuhane's recovery writer (whose work
# nobody waits for; the user-interface thread's part of an autosave is counted).
cpu_ns() {
  local task total=0 ran name
  for task in /proc/"$1"/task/*; do
    read -r name < "$task/comm" 2> /dev/null || continue
    [ "$name" = recovery ] && continue
    read -r ran _ < "$task/schedstat" 2> /dev/null || continue
    total=$((total + ran))
  done
  echo $total
}

# Milliseconds of CPU per key for count presses of key at a writer's pace (seven a
# second, so that Mizuhane's recovery file is taken while the keys go on), until the
# program has done what they made it do.
cpu_per_key() {
  local pid=$1 key=$2 count=$3 before
  before=$(cpu_ns "$pid")
  xdotool key --clearmodifiers --delay 150 $(printf "$key %.0s" $(seq "$count"))
  settle "$pid"
  awk -v a="$before" -v b="$(cpu_ns "$pid")" -v n="$count" 'BEGIN {print (b - a) / n / 1e6}'
}

# The keys of a file just opened in pid's window: "<ms a typed key> <KiB before>
# <KiB after 20 keys> <ms a Page Down>". Keys typed at the start of the first line
# (the widest, once typed into); then End, so that every Page Down lays its lines out
# at their ends; pages as many as the file has below its first.
measure_keys() {
  local pid=$1 pages=$2 typed before after paged
  sleep 1
  before=$(rss_kib "$pid")
  typed=$(cpu_per_key "$pid" a 20)
  sleep 2 # a recovery file written
  after=$(rss_kib "$pid")
  xdotool key --clearmodifiers End && settle "$pid"
  paged=$(cpu_per_key "$pid" Next "$pages")
  echo "$typed $before $after $paged"
}

# The cold moves of a file just opened in pid's window, before anything else was shown:
# "<ms Ctrl+End> <ms End>", End on the first line after Ctrl+Home, so that each of them
# lays out lines never shown there before.
measure_moves() {
  local pid=$1 ctrl_end
  sleep 1
  ctrl_end=$(cpu_per_key "$pid" ctrl+End 1)
  xdotool key --clearmodifiers ctrl+Home && settle "$pid"
  echo "$ctrl_end $(cpu_per_key "$pid" End 1)"
}

type_text() { xdotool type --delay 20 "$1"; }

# Gives the keyboard to pid's visible window whose title matches; a dialog of a program
# without a window manager does not take it by itself.
focus_window() {
  local title=$1 dialog
  for _ in $(seq 50); do
    dialog=$(xdotool search --all --onlyvisible --pid "$pid" --name "$title" 2> /dev/null | head -1 || true)
    if [ -n "$dialog" ]; then
      xdotool windowfocus "$dialog" 2> /dev/null || true
      [ "$(xdotool getwindowfocus)" = "$dialog" ] && { sleep 0.3; return 0; }
    fi
    sleep 0.1
  done
  return 1
}

# Types the search word, the next field's key and the replacement, then waits until the
# program has done what typing made it do (gedit marks every match as it goes).
fill_replace_fields() {
  type_text "$search" && xdotool key Tab && type_text "$replacement"
  settle "$pid"
}

# Starts a program with a file as its argument; sets ms (from exec until the file is
# shown and the program idle), pid and window. Mizuhane asks whether to read the whole
# of a file longer than 57,000 bytes: its figure is the time until it asks plus the time
# from the key that answers "yes" until idle.
open_at_start() {
  local kind=$1 title=$2; shift 2
  local file=${*: -1}
  if [ "$kind" = mizuhane ] && [ "$(stat -c %s "$file")" -gt 57000 ]; then
    start 大きなファイル "$@"
    local asked=$ms
    ms=$(awk -v a="$asked" -v b="$(timed_keys "$pid" Return)" 'BEGIN {print a + b}')
    focus_window "$title"
  else
    start "$title" "$@"
    ms=$(awk -v a="$ms" -v b="$("$tools/bench_untilidle" "$pid")" 'BEGIN {print a + b}')
  fi
}

# How each program replaces all, printing the milliseconds from the last key until idle:
# the one key or button that replaces in the whole document.
replace_mizuhane() {
  xdotool key ctrl+r && sleep 0.7
  fill_replace_fields
  xdotool key Tab Tab Tab Tab Tab && sleep 0.3 # to すべて置換
  timed_keys "$pid" space
}
replace_kwrite() {
  xdotool key ctrl+r && sleep 0.7
  fill_replace_fields
  timed_keys "$pid" alt+a
}
replace_featherpad() {
  xdotool key ctrl+r && sleep 0.7
  fill_replace_fields
  timed_keys "$pid" F10
}
replace_gedit() {
  xdotool key ctrl+h
  focus_window '^Find and Replace$' || { echo -; return; }
  fill_replace_fields
  timed_keys "$pid" alt+a
}
replace_mousepad() {
  xdotool key ctrl+r
  focus_window '^Find and Replace$' || { echo -; return; }
  fill_replace_fields
  xdotool key alt+a && settle "$pid" # "Replace all in: document"
  timed_keys "$pid" alt+r
}

# One row's samples: "<start ms> <empty KiB> <MiB each extra document adds>
# <ms of CPU in the 2 s after the first window>
# <57 KB KiB> <20 MB ms> <20 MB KiB> <replace ms> <ms a key> <KiB before keys> <KiB after>
# <ms a Page Down> <ms Ctrl+End> <ms End> <long lines: ms a key> <ms a Page Down> <ms Ctrl+End>
# <ms End>"; "-" where not measured.
measure_once() {
  local kind=$1 title=$2 extra=$3; shift 3
  local empty per_document=- small=- open_ms=- large=- replace=- keys="- - - -" moves="- -" long="- - - -" after_start
  start "$title" "$@"
  local start_ms=$ms before
  before=$(cpu_ns "$pid")
  sleep 2
  after_start=$(awk -v a="$before" -v b="$(cpu_ns "$pid")" 'BEGIN {print (b - a) / 1e6}')
  empty=$(rss_kib "$pid")
  if [ "$extra" -gt 0 ]; then
    for _ in $(seq "$extra"); do xdotool key --clearmodifiers ctrl+n; done
    sleep 2
    per_document=$(awk -v empty="$empty" -v more="$(rss_kib "$pid")" -v n="$extra" 'BEGIN {print (more - empty) / n / 1024}')
  fi
  stop "$pid"
  [ "$kind" = none ] && { echo "$start_ms $empty $per_document $small $open_ms $large $replace $keys $moves $long $after_start"; return; }

  # A peer's window shows the file's name; the bare window and Mizuhane keep their own title.
  local small_title=57kb.txt large_title=20mb.txt long_title=longlines.txt
  [ "$kind" = bare ] || [ "$kind" = mizuhane ] && small_title=$title large_title=$title long_title=$title
  open_at_start "$kind" "$small_title" "$@" "$scratch/57kb.txt" && sleep 1
  small=$(rss_kib "$pid")
  stop "$pid"
  open_at_start "$kind" "$large_title" "$@" "$scratch/20mb.txt"
  open_ms=$ms
  sleep 1
  large=$(rss_kib "$pid")
  keys=$(measure_keys "$pid" 20)
  if declare -F "replace_$kind" > /dev/null; then replace=$("replace_$kind"); fi
  stop "$pid"
  if [ "$kind" = bare ] || [ "$kind" = mizuhane ]; then
    open_at_start "$kind" "$large_title" "$@" "$scratch/20mb.txt"
    moves=$(measure_moves "$pid")
    stop "$pid"
  fi
  if [ "$kind" = mizuhane ]; then
    open_at_start "$kind" "$long_title" "$@" "$scratch/longlines.txt"
    read -r typed _ _ paged <<< "$(measure_keys "$pid" 3)"
    stop "$pid"
    open_at_start "$kind" "$long_title" "$@" "$scratch/longlines.txt"
    long="$typed $paged $(measure_moves "$pid")"
    stop "$pid"
  fi
  echo "$start_ms $empty $per_document $small $open_ms $large $replace $keys $moves $long $after_start"
}

# A table row's medians from a file of samples:
# name|start ms|empty KiB|per-document MiB|57 KB KiB|20 MB ms|20 MB KiB|replace ms|key ms|
# KiB before keys|KiB after|Page Down ms|Ctrl+End ms|End ms|long lines: key ms|Page Down ms|
# Ctrl+End ms|End ms|CPU ms after start
medians() {
  local name=$1 samples=$2
  local column values=("$name")
  for column in $(seq 18); do
    if awk -v c=$column '$c == "-" {missing = 1} END {exit !missing}' "$samples"; then
      values+=("-")
    else
      values+=("$(awk -v c=$column '{print $c}' "$samples" | median)")
    fi
  done
  (IFS='|'; echo "${values[*]}")
}

make_texts
names=()
programs=() # measure_once's arguments for each row, quoted for eval
add_program() { names+=("$1"); shift; programs+=("$(printf '%q ' "$@")"); }
add_program "bare Qt 6 window with a QPlainTextEdit (the floor)" bare bareqt 0 "$tools/bench_bareqt"
add_program "bare Qt 6 window showing one Japanese word" none bareqt 0 "$tools/bench_bareqt" japanese
add_program "Mizuhane" mizuhane "Mizuhane-Version1.27" $extra_documents "$build/src/mizuhane"
if [ -n "$earlier" ]; then
  add_program "Mizuhane, $(basename "$earlier")" mizuhane "Mizuhane-Version1.27" $extra_documents "$earlier/src/mizuhane"
fi
# Each peer with the title its empty window has.
for peer in "featherpad:Untitled" "gedit:gedit" "mousepad:Mousepad" "kwrite:KWrite"; do
  program=${peer%%:*}
  command -v "$program" > /dev/null && add_program "$program" "$program" "${peer#*:}" 0 "$program"
done
# The programs take turns, run after run, so that a change in the machine's load
# falls on all of them alike and the ratios stay fair.
for _ in $(seq "$runs"); do
  for i in "${!programs[@]}"; do
    eval "measure_once ${programs[$i]}" >> "$scratch/samples.$i"
  done
done
rows=()
for i in "${!programs[@]}"; do rows+=("$(medians "${names[$i]}" "$scratch/samples.$i")"); done

IFS='|' read -r _ floor_ms floor_kib _ floor_small floor_open floor_large _ floor_key _ _ floor_page floor_ctrl_end floor_end _ <<< "${rows[0]}"
hits_shown=$(echo $hits | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta')
echo "| program | start → first window | CPU in the 2 s after it | memory (RSS) with an empty document | each further empty document | with a 57 KB Japanese file | 20 MB UTF-8 file: until idle / RSS | replace all, $hits_shown hits in 20 MB | 20 MB: CPU a typed key / a Page Down | 20 MB: RSS after 20 keys | 20 MB, just opened: CPU Ctrl+End / End | 100 lines of 200,000 characters: CPU a typed key / a Page Down | the same, just opened: CPU Ctrl+End / End |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|"
for row in "${rows[@]}"; do
  IFS='|' read -r name ms kib per_document small open_ms large replace key before after page ctrl_end end long_key long_page long_ctrl_end long_end after_start <<< "$row"
  # The long lines beside the floor's 20 MB figure and the program's own.
  awk -v n="$name" -v ms="$ms" -v kib="$kib" -v pd="$per_document" -v small="$small" -v open_ms="$open_ms" \
      -v large="$large" -v replace="$replace" -v fm="$floor_ms" -v fk="$floor_kib" -v fs="$floor_small" \
      -v fo="$floor_open" -v fl="$floor_large" -v key="$key" -v before="$before" -v after="$after" -v page="$page" \
      -v settling="$after_start" -v lkey="$long_key" -v lpage="$long_page" -v fkey="$floor_key" -v fpage="$floor_page" -v own="the 20 MB file's" \
      -v cend="$ctrl_end" -v end="$end" -v lcend="$long_ctrl_end" -v lend="$long_end" -v fcend="$floor_ctrl_end" -v fend="$floor_end" '
    function mib(k) { return sprintf("%.1f MiB", k / 1024) }
    function ratio(v, f) { return (f == "-" || f == 0) ? "" : sprintf(" (%.2f×)", v / f) }
    function cpu(v, f) { return v == "-" ? "—" : sprintf("%.2f ms%s", v, ratio(v, f)) }
    function own_ratio(v, o) { return (v == "-" || o == "-" || o == 0) ? "" : sprintf(", %.2f× %s", v / o, own) }
    BEGIN {
      printf "| %s | %.0f ms%s | %.1f ms | %s%s | %s |", n, ms, ratio(ms, fm), settling, mib(kib), ratio(kib, fk), pd == "-" ? "—" : sprintf("%.2f MiB", pd)
      printf " %s |", small == "-" ? "—" : mib(small) ratio(small, fs)
      printf " %s |", open_ms == "-" ? "—" : sprintf("%.2f s%s / %s%s", open_ms / 1000, ratio(open_ms, fo), mib(large), ratio(large, fl))
      printf " %s |", replace == "-" ? "—" : sprintf("%.2f s", replace / 1000)
      printf " %s / %s |", cpu(key, fkey), cpu(page, fpage)
      printf " %s |", after == "-" ? "—" : sprintf("%s (%.2f× the %s before)", mib(after), after / before, mib(before))
      printf " %s / %s |", cpu(cend, fcend), cpu(end, fend)
      printf " %s / %s |", cpu(lkey, fkey) own_ratio(lkey, key), cpu(lpage, fpage) own_ratio(lpage, page)
      printf " %s / %s |\n", cpu(lcend, fcend) own_ratio(lcend, cend), cpu(lend, fend) own_ratio(lend, end)
    }'
done
echo
echo "Medians of $runs runs under Xvfb on $(nproc) cores; × is the ratio to the bare Qt window in the same run (on the long lines, to its figure for the 20 MB file, and beside the program's own)."
ours=$(printf '%s\n' "${rows[@]}" | awk -F'|' '$1 == "Mizuhane" {print $8}')
for row in "${rows[@]}"; do
  IFS='|' read -r name _ _ _ _ _ _ replace _ <<< "$row"
  if [ "$name" != Mizuhane ] && [ "$replace" != - ] && [ "$ours" != - ]; then
    awk -v n="$name" -v r="$replace" -v o="$ours" 'BEGIN {printf "Replace all: %s takes %.2f× as long as Mizuhane.\n", n, r / o}'
  fi
done
