#!/usr/bin/env bash
# Builds the benchmarks optimised (no sanitizers), runs them, and ends with one table of every
# side-by-side row: ours, the reference, their speed ratio (above 1: ours is faster), the goal the
# row sets and whether it is met. A row sets a goal for one ratio counter X with a counter named
# "goal:X", or for all of them with "goal".
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN_TESTS=OFF
cmake --build build/bench -j "$(nproc)" --target vorn_bench
results=build/bench/bench-results.json
build/bench/bench/vorn_bench --benchmark_out="$results" --benchmark_out_format=json "$@"

python3 - "$results" <<'PY'
import json
import re
import sys

# Counters that hold a speed ratio: the reference's time over ours, measured interleaved, with
# the row's own time being ours alone.
RATIO = re.compile(r"^ours_per_|_per_ours$|/ours$|_time_per_cache$")
UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def readable(seconds):
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6)):
        if seconds >= scale:
            return f"{seconds / scale:.3g} {unit}"
    return f"{seconds / 1e-9:.3g} ns"


with open(sys.argv[1]) as f:
    benchmarks = json.load(f)["benchmarks"]
rows = []
for b in benchmarks:
    if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "mean":
        continue
    ours = b["real_time"] * UNITS.get(b.get("time_unit", "ns"), 1e-9)
    for name, value in b.items():
        if isinstance(value, (int, float)) and RATIO.search(name) and not name.startswith("goal"):
            goal = b.get("goal:" + name, b.get("goal"))
            met = "-" if goal is None else ("yes" if value >= goal else "NO")
            rows.append((f"{b['name']} [{name}]", readable(ours), readable(ours * value), f"{value:.2f}",
                         "-" if goal is None else f"{goal:.2f}", met))
if not rows:
    sys.exit(0)
header = ("row", "ours", "reference", "ratio", "goal", "met")
widths = [max(len(r[i]) for r in rows + [header]) for i in range(len(header))]
print()
for r in [header] + rows:
    print("  ".join(cell.ljust(widths[i]) if i == 0 else cell.rjust(widths[i]) for i, cell in enumerate(r)))
PY
