#!/usr/bin/env bash
# Counts the optimised game's allocations per main-loop pass while it runs a level, from outside:
# the game runs under the allocation census (AllocationCensus.cpp, loaded with LD_PRELOAD), and an
# input script takes a new player to a level, lets it run, then marks a window of UPDATES updates
# (one main-loop pass each at normal speed). Prints the allocations per pass, ours apart from the
# libraries', and the stacks of ours.
#
#   tools/alloc-census/count-game-allocations.sh [idle|play|belt] [UPDATES]
#
# idle (the default) leaves level 30 to itself once its customers sit: customers arrive, wait,
# lose patience and leave; play has the script's player serve them, each ordered item dropped on
# its customer. belt plays level 45 (the third restaurant's last) as a person does: the script's
# player takes what the orders need off the belt and from the machines with the pointer, its
# clicks going through the window's input, builds the dishes and serves them while the belt's
# robot refills the belt; the window opens after the level's first minute. What the scripted
# player allocates while it looks and thinks (it stands for the person, who allocates nothing in
# the game) is counted apart; what the game does with its clicks is the game's. GAME names the
# program (default build/rel/bin/quorvane2, made by tools/run-game.sh); the window opens on
# DISPLAY, offscreen without one. DEPTH is how many functions of each stack of ours are named
# (default 4).
set -euo pipefail
cd "$(dirname "$0")/../.."
mode=${1:-idle}
# The belt's level lasts about 80 s: its window after the first minute holds 1500 passes.
updates=${2:-$([ "$mode" = belt ] && echo 1500 || echo 3000)}
game=$(realpath "${GAME:-build/rel/bin/quorvane2}")
[ -x "$game" ] || { echo "no $game: build the game first (tools/run-game.sh builds build/rel)" >&2; exit 2; }

work=$(mktemp -d /tmp/alloc-census-XXXXXX)
trap 'rm -rf "$work"' EXIT
${CXX:-c++} -std=c++17 -O2 -g -fPIC -shared -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion -Werror -o "$work/census.so" \
  -I. tools/alloc-census/AllocationCensus.cpp -ldl

# The seeds 867531 and 867532 are the census's markers; the belt's player plays on across them.
level="30 29"
before="updates 1500"
case "$mode" in
idle) run="updates $updates" ;;
play) run="play $updates 40" ;;
belt) level="45 44" before="play 6000 40 pointer" run="play $updates 40 pointer" ;;
*) echo "mode: idle, play or belt" >&2; exit 2 ;;
esac
cat >"$work/script.txt" <<EOF
wait mainmenu
wait dialog 1
chars Census
key 13
wait nodialog
updates 70
level $level
wait beginlevel
updates 30
click 690 560
wait board
$before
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

python3 - "$work/census.txt" "$game" "$updates" "$mode" "${DEPTH:-4}" "${level%% *}" <<'PY'
import collections
import re
import subprocess
import sys

report, game, updates, mode, depth, level = (sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4],
                                             int(sys.argv[5]), sys.argv[6])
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


def chain(frame):
    """The functions of a frame, inlined ones included, innermost first."""
    if not frame.startswith("program+"):
        return [frame]
    return names.get(int(frame.split("+")[1], 16)) or [frame]


def ours(frame):
    """The program's functions of a frame without the standard library's."""
    return [name[:90] for name in chain(frame)
            if not name.startswith(("std::", "void std::", "__gnu_cxx", "operator new"))]


def players(frames):
    """Whether the scripted player asked for it while it looked and thought: walking outward, its
    own code comes before the window input that carries its clicks to the game."""
    for frame in frames:
        for name in chain(frame):
            if "InputScript::PostPointerClick" in name:
                return False
            if "ScriptedPlayer::" in name:
                return True
    return False


def describe(frames, limit):
    """The first functions of the stack, innermost first, each called from the next."""
    words = []
    for frame in frames:
        words += ours(frame) if frame.startswith("program+") else [frame]
    return " < ".join(words[:limit])


OURS = ("program", "runtime", "unwalked")
player = collections.Counter()
for count, thread, owner, frames in sites:
    if owner in OURS and players(frames):
        player[thread] += count

print(f"level {level}, {mode}, {updates} main-loop passes (one update each) in {header['seconds']:.1f} s, "
      f"{int(header['presents'])} frames presented")
for name, tally in tallies.items():
    own = player["main" if name == "main thread" else "other"]
    print(f"{name}: ours {(tally['ours'] - own) / updates:.3f} a pass ({tally['ours'] - own}), "
          f"libraries {tally['libraries'] / updates:.3f} a pass ({tally['libraries']})"
          + (f"; the scripted player's {own / updates:.3f} a pass ({own})" if own else ""))
    for library, count in sorted(tally["by"], key=lambda row: -row[1]):
        print(f"    {library}: {count / updates:.3f} a pass ({count})")

print("\nthe program's own (count, thread: the innermost functions, each called from the next):")
for count, thread, owner, frames in sorted(sites, key=lambda row: -row[0]):
    if owner in OURS and not players(frames):
        print(f"{count:7d} {thread}: " + describe(frames, depth))
if player:
    print("\nthe scripted player's (count, thread: the innermost functions):")
    for count, thread, owner, frames in sorted(sites, key=lambda row: -row[0])[:40]:
        if owner in OURS and players(frames):
            print(f"{count:7d} {thread}: " + describe(frames, depth))
print("\nthe libraries' (count, thread, library: the stack from it outward):")
for count, thread, owner, frames in sorted(sites, key=lambda row: -row[0])[:60]:
    if owner not in OURS:
        print(f"{count:7d} {thread} {owner}: " + describe(frames, 6))
PY
