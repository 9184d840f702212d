#!/usr/bin/env bash
# Counts the optimised game's allocations per main-loop pass while it runs a level, from outside:
# the game runs under the allocation census (AllocationCensus.cpp, loaded with LD_PRELOAD), and an
# input script takes a new player to level 30, lets the level run until its customers sit, then
# marks a window of UPDATES updates (one main-loop pass each at normal speed). Prints the
# allocations per pass, ours apart from the libraries', and the stacks of ours.
#
#   tools/alloc-census/count-game-allocations.sh [idle|play] [UPDATES]
#
# idle (the default) leaves the level to itself: customers arrive, wait, lose patience and leave;
# play has the script's player serve them. GAME names the program (default build/rel/bin/quorvane2,
# made by tools/run-game.sh); the window opens on DISPLAY, offscreen without one. DEPTH is how many
# functions of each stack of ours are named (default 4).
set -euo pipefail
cd "$(dirname "$0")/../.."
mode=${1:-idle}
updates=${2:-3000}
game=$(realpath "${GAME:-build/rel/bin/quorvane2}")
[ -x "$game" ] || { echo "no $game: build the game first (tools/run-game.sh builds build/rel)" >&2; exit 2; }

work=$(mktemp -d /tmp/alloc-census-XXXXXX)
trap 'rm -rf "$work"' EXIT
${CXX:-c++} -std=c++17 -O2 -g -fPIC -shared -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion -Werror -o "$work/census.so" \
  -I. tools/alloc-census/AllocationCensus.cpp -ldl

case "$mode" in
idle) run="updates $updates" ;;
play) run="play $updates 40" ;;
*) echo "mode: idle or play" >&2; exit 2 ;;
esac
# The seeds 867531 and 867532 are the census's markers.
cat >"$work/script.txt" <<EOF
wait mainmenu
wait dialog 1
chars Census
key 13
wait nodialog
updates 70
level 30 29
wait beginlevel
updates 30
click 690 560
wait board
updates 1500
seed 867531
$run
seed 867532
quit
EOF

# The runtime folder must be closed to others, or the game keeps its one-copy lock in the shared
# fallback folder and a game someone else is running makes this one end at once.
mkdir -m 700 "$work/home" && mkdir "$work/home/config" "$work/home/data"
video=()
[ -n "${DISPLAY:-}" ] || video=(SDL_VIDEODRIVER=offscreen)
(cd "$(dirname "$game")" && env XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" \
   XDG_RUNTIME_DIR="$work/home" SDL_AUDIODRIVER=dummy "${video[@]}" \
   ALLOC_CENSUS_REPORT="$work/census.txt" LD_PRELOAD="$work/census.so" \
   "$game" "-inputscript=$work/script.txt") >"$work/game.log" 2>&1 ||
  { echo "the game failed:" >&2; tail -n 30 "$work/game.log" >&2; exit 1; }
[ -s "$work/census.txt" ] || { echo "the game never reached the census window:" >&2; tail -n 30 "$work/game.log" >&2; exit 1; }

python3 - "$work/census.txt" "$game" "$updates" "$mode" "${DEPTH:-4}" <<'PY'
import collections
import re
import subprocess
import sys

report, game, updates, mode, depth = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], int(sys.argv[5])
lines = open(report).read().splitlines()
header = {}
sites = []
tallies = {}
current = None
for line in lines:
    if line.startswith("site "):
        words = line.split()
        sites.append((int(words[1]), words[2], words[3], words[4:]))
    elif line.startswith(("main thread:", "other threads:")):
        name, rest = line.split(":", 1)
        ours, libraries = re.findall(r"\d+", rest)
        current = tallies[name] = {"ours": int(ours), "libraries": int(libraries), "by": []}
    elif line.startswith("  library ") and current is not None:
        name, count = line[len("  library "):].rsplit(" ", 1)
        current["by"].append((name, int(count)))
    elif line.split(" ")[0] in ("seconds", "presents"):
        header[line.split(" ")[0]] = float(line.split(" ")[1])
    else:
        print(line)

print(f"level 30, {mode}, {updates} main-loop passes (one update each) in {header['seconds']:.1f} s, "
      f"{int(header['presents'])} frames presented")
for name, tally in tallies.items():
    print(f"{name}: ours {tally['ours'] / updates:.3f} a pass ({tally['ours']}), "
          f"libraries {tally['libraries'] / updates:.3f} a pass ({tally['libraries']})")
    for library, count in sorted(tally["by"], key=lambda row: -row[1]):
        print(f"    {library}: {count / updates:.3f} a pass ({count})")

# The program's frames named: function and line of every inlined level, innermost first.
addresses = sorted({frame.split("+")[1] for _, _, _, frames in sites for frame in frames
                    if frame.startswith("program+")})
names = {}
if addresses:
    out = subprocess.run(["addr2line", "-a", "-f", "-C", "-i", "-e", game] + addresses,
                         capture_output=True, text=True).stdout.splitlines()
    # Each address, then a function and its place for every inlined level.
    i = 0
    while i < len(out):
        address = int(out[i], 16)
        names[address] = []
        i += 1
        while i + 1 < len(out) and not re.fullmatch(r"0x[0-9a-f]+", out[i]):
            names[address].append(re.sub(r"\((?!anonymous)[^()]*\)( const)?$", "", out[i]))
            i += 2


def ours(frame):
    """The program's functions of a frame, inlined ones included, innermost first, without the
    standard library's."""
    chain = names.get(int(frame.split("+")[1], 16)) or [frame]
    return [name[:90] for name in chain if not name.startswith(("std::", "void std::", "__gnu_cxx", "operator new"))]


def describe(frames, limit):
    """The first functions of the stack, innermost first, each called from the next."""
    words = []
    for frame in frames:
        words += ours(frame) if frame.startswith("program+") else [frame]
    return " < ".join(words[:limit])


print("\nthe program's own (count, thread: the innermost functions, each called from the next):")
for count, thread, owner, frames in sorted(sites, key=lambda row: -row[0]):
    if owner in ("program", "runtime", "unwalked"):
        print(f"{count:7d} {thread}: " + describe(frames, depth))
print("\nthe libraries' (count, thread, library: the stack from it outward):")
for count, thread, owner, frames in sorted(sites, key=lambda row: -row[0])[:60]:
    if owner not in ("program", "runtime", "unwalked"):
        print(f"{count:7d} {thread} {owner}: " + describe(frames, 6))
PY
