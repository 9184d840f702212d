#!/usr/bin/env bash
# Builds the benchmarks optimised (no sanitizers), runs them, and ends with one table of every
# side-by-side row and every goal: ours, the reference, the figure (for a speed ratio above 1: ours
# is faster), the goal and whether it is met. A row sets an at-least goal for one counter X with a
# counter named "goal:X", for all its ratio counters with "goal", and an at-most goal (memory,
# processor time: lower is better) with "goal_at_most:X". A goal row that did not run is in the
# table with its error. The allocation counts of the rows that keep them and any other row that
# did not run follow.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

# Every bench program that bench/CMakeLists.txt makes runs, and every benchmark source must be in
# one of them: a source left out would drop its rows from the table without a word.
programs=($(sed -n 's/^vorn_add_bench(\([A-Za-z0-9_]*\).*/\1/p' bench/CMakeLists.txt))
unbuilt=()
for source in bench/*.cpp; do
  grep -qwF "$(basename "$source")" bench/CMakeLists.txt || unbuilt+=("$source")
done
if [ ${#programs[@]} -eq 0 ] || [ ${#unbuilt[@]} -gt 0 ]; then
  echo "bench/CMakeLists.txt builds no bench program${unbuilt[*]:+ from ${unbuilt[*]}}" >&2
  exit 1
fi

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN_TESTS=OFF
cmake --build build/bench -j "$(nproc)" --target "${programs[@]}"

# The rows that open windows or run the game need an X server; without a display one is started
# for the run, as tools/run-tests.sh does. SDL's offscreen driver would not serve: it never gives
# its window the input focus, and the game's buttons act only in a focused window, so a script's
# clicks would light them without pressing them.
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  # The first display number no other server holds; one taken between the look and the start
  # (a run beside this one) makes the server end at once, and the next number is tried.
  display=97
  xvfbPid=
  for _ in $(seq 20); do
    while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
    # -noreset: by default the server resets itself whenever its last client leaves, and drops the
    # connections that arrive meanwhile; a row that opens its window just after another closed
    # the last one then finds no display (SDL falls back to its window-less driver).
    Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfbPid=$!
    for _ in $(seq 50); do
      { [ -e "/tmp/.X11-unix/X$display" ] || ! kill -0 "$xvfbPid" 2>/dev/null; } && break
      sleep 0.1
    done
    kill -0 "$xvfbPid" 2>/dev/null && break
    xvfbPid=
    display=$((display + 1))
  done
  if [ -n "$xvfbPid" ]; then
    trap 'kill "$xvfbPid" 2>/dev/null || true' EXIT
    export DISPLAY=":$display"
    # Xvfb has OpenGL only from Mesa's software rasteriser, which the 3D path refuses as no 3D
    # card; allowed, as the tests allow it, the 3D rows run there too. The rows that run the game
    # as a process (its start, its memory, its replays) take the allowance from it: they measure
    # the game as it runs on this machine, which has no 3D card, on its 2D path, not Mesa's
    # driver (bench/GameProcessSupport.h).
    export VORN_ALLOW_SOFTWARE_GL=1
  else
    echo "no X server could be started; the rows that need one will say so" >&2
  fi
fi

# The rows that draw text find the shipped fonts' configuration in the source tree.
results=()
for program in "${programs[@]}"; do
  results+=("build/bench/bench/$program-results.json")
  VORN_SOURCE_ROOT="$PWD" "build/bench/bench/$program" --benchmark_out="${results[-1]}" \
    --benchmark_out_format=json "$@"
done

python3 - "${results[@]}" <<'PY'
import json
import re
import sys

# Counters that hold a speed ratio: the reference's time over ours, measured interleaved, with
# the row's own time being ours alone. The pak rows name their two ways of reading (open_per_*,
# whole_per_*); any counter a row sets a goal for is listed too.
RATIO = re.compile(r"^ours_per_|_per_ours$|/ours$|_time_per_cache$|^(open|whole)_per_")
UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
AT_LEAST = "goal:"
AT_MOST = "goal_at_most:"
# A row that skips names the goals it had set in its error, as "{goal:X=1.5}" (BenchSupport.h).
GOAL_IN_ERROR = re.compile(r"\s*\{(goal(?:_at_most)?:[^=}]+|goal)=([^}]*)\}")


def readable(seconds):
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6)):
        if seconds >= scale:
            return f"{seconds / scale:.3g} {unit}"
    return f"{seconds / 1e-9:.3g} ns"


def is_goal(name):
    return name == "goal" or name.startswith(AT_LEAST) or name.startswith(AT_MOST)


benchmarks = []
for path in sys.argv[1:]:
    with open(path) as f:
        benchmarks += [b for b in json.load(f)["benchmarks"]
                       if b.get("run_type") != "aggregate" or b.get("aggregate_name") == "mean"]
rows = []
not_run = []
met_count = 0
goal_count = 0
for b in benchmarks:
    if b.get("error_occurred"):
        message = b.get("error_message", "")
        goals = GOAL_IN_ERROR.findall(message)
        message = GOAL_IN_ERROR.sub("", message).strip()
        if not goals:
            not_run.append((b["name"], message))
        for name, value in goals:
            counter = name.split(":", 1)[1] if ":" in name else "ratios"
            bound = "<=" if name.startswith(AT_MOST) else ">="
            rows.append((f"{b['name']} [{counter}]", "-", "-", "-", f"{bound} {float(value):.2f}",
                         f"NO, did not run: {message}"))
            goal_count += 1
        continue
    ours = b["real_time"] * UNITS.get(b.get("time_unit", "ns"), 1e-9)
    for name, value in b.items():
        if not isinstance(value, (int, float)) or isinstance(value, bool) or is_goal(name):
            continue
        at_most = b.get(AT_MOST + name)
        at_least = b.get(AT_LEAST + name)
        ratio = RATIO.search(name) is not None
        if at_least is None and ratio:
            at_least = b.get("goal")
        if at_most is not None:
            goal, met = f"<= {at_most:.2f}", value <= at_most
        elif at_least is not None:
            goal, met = f">= {at_least:.2f}", value >= at_least
        elif ratio:
            goal, met = "-", None
        else:
            continue
        if met is not None:
            goal_count += 1
            met_count += met
        # A ratio is the reference's time over ours; any other figure has no reference time.
        reference = readable(ours * value) if ratio else "-"
        rows.append((f"{b['name']} [{name}]", readable(ours) if ratio else "-", reference, f"{value:.2f}", goal,
                     "-" if met is None else ("yes" if met else "NO")))
# Allocation counters ("allocs_per_<unit>") are listed after the goals, one line each.
counts = []
for b in benchmarks:
    for name, value in b.items():
        if name.startswith("allocs_per_") and isinstance(value, (int, float)):
            counts.append((f"{b['name']} [{name}]", f"{value:.1f}"))


def table(header, lines):
    widths = [max(len(r[i]) for r in lines + [header]) for i in range(len(header))]
    print()
    for r in [header] + lines:
        print("  ".join(cell.ljust(widths[i]) if i in (0, len(header) - 1) else cell.rjust(widths[i])
                        for i, cell in enumerate(r)).rstrip())


if rows:
    table(("row", "ours", "reference", "figure", "goal", "met"), rows)
    print(f"\ngoals met: {met_count} of {goal_count}")
if counts:
    table(("row", "allocations"), counts)
if not_run:
    table(("row without a goal that did not run", "error"), not_run)
PY
