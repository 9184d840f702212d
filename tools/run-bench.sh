#!/usr/bin/env bash
# Builds the benchmarks optimised (no sanitizers), runs them, and ends with one table of every
# side-by-side row: ours, the reference, their speed ratio (above 1: ours is faster), the goal the
# row sets and whether it is met. A row sets a goal for one ratio counter X with a counter named
# "goal:X", or for all of them with "goal". The allocation counts of the rows that keep them follow.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN_TESTS=OFF
cmake --build build/bench -j "$(nproc)" --target vorn_bench
results=build/bench/bench-results.json
# The rows that draw text find the shipped fonts' configuration in the source tree.
VORN_SOURCE_ROOT="$PWD" build/bench/bench/vorn_bench --benchmark_out="$results" --benchmark_out_format=json "$@"

python3 - "$results" <<'PY'
import json
import re
import sys

# Counters that hold a speed ratio: the reference's time over ours, measured interleaved, with
# the row's own time being ours alone. The pak rows name their two ways of reading (open_per_*,
# whole_per_*); any counter a row sets a goal for is a ratio too.
RATIO = re.compile(r"^ours_per_|_per_ours$|/ours$|_time_per_cache$|^(open|whole)_per_")
UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def readable(seconds):
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6)):
        if seconds >= scale:
            return f"{seconds / scale:.3g} {unit}"
    return f"{seconds / 1e-9:.3g} ns"


with open(sys.argv[1]) as f:
    benchmarks = [b for b in json.load(f)["benchmarks"]
                  if b.get("run_type") != "aggregate" or b.get("aggregate_name") == "mean"]
rows = []
for b in benchmarks:
    ours = b["real_time"] * UNITS.get(b.get("time_unit", "ns"), 1e-9)
    for name, value in b.items():
        if isinstance(value, (int, float)) and not name.startswith("goal") and (
                RATIO.search(name) or "goal:" + name in b):
            goal = b.get("goal:" + name, b.get("goal"))
            met = "-" if goal is None else ("yes" if value >= goal else "NO")
            rows.append((f"{b['name']} [{name}]", readable(ours), readable(ours * value), f"{value:.2f}",
                         "-" if goal is None else f"{goal:.2f}", met))
# Allocation counters ("allocs_per_<unit>") are listed after the ratios, one line each.
counts = []
for b in benchmarks:
    for name, value in b.items():
        if name.startswith("allocs_per_") and isinstance(value, (int, float)):
            counts.append((f"{b['name']} [{name}]", f"{value:.1f}"))


def table(header, lines):
    widths = [max(len(r[i]) for r in lines + [header]) for i in range(len(header))]
    print()
    for r in [header] + lines:
        print("  ".join(cell.ljust(widths[i]) if i == 0 else cell.rjust(widths[i]) for i, cell in enumerate(r)))


if rows:
    table(("row", "ours", "reference", "ratio", "goal", "met"), rows)
if counts:
    table(("row", "allocations"), counts)
PY
