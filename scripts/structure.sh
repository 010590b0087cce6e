#!/usr/bin/env bash
# Draws the structure of the tree: which folder includes which, in layers.
#
#   scripts/structure.sh          the layers as text, each folder with what it includes
#   scripts/structure.sh --dot    the same as a Graphviz graph (dot -Tsvg)
#
# A folder is a subsystem (platform/, gameplay/, play/, app/, ...); the
# backends and the tools count one folder each (platform/sdl/, tools/sim/).
# Each folder is drawn above every folder it includes, so the top layer holds
# the programs and the bottom one the engine layer. Tests and benchmarks are
# left out (they may include anything). An include that runs upwards makes a
# cycle: it is named and the script exits with 1.
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 - "$@" <<'PY'
import os, re, sys

def folder(path):
    parts = path.split("/")
    if parts[0] in ("platform", "tools") and len(parts) > 2:
        return parts[0] + "/" + parts[1]
    return parts[0]

skip = {"tests", "benchmarks", "scripts", "cmake", ".git"}
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
edges = {}
for top in sorted(os.listdir(".")):
    if not os.path.isdir(top) or top in skip or top.startswith("build") or top.startswith("."):
        continue
    for root, dirs, files in os.walk(top):
        dirs[:] = sorted(d for d in dirs if d not in ("site", "webapp"))
        for name in sorted(files):
            if not name.endswith((".cpp", ".h", ".inl")):
                continue
            path = os.path.join(root, name)
            me = folder(path)
            edges.setdefault(me, set())
            with open(path, encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = include.match(line)
                    if not m or "/" not in m.group(1):
                        continue
                    target = m.group(1)
                    if not os.path.exists(target):
                        continue
                    other = folder(target)
                    if other != me:
                        edges[me].add(other)

# Layer = longest include path down to a folder that includes nothing.
layer, cycles = {}, []
def depth(n, seen=()):
    if n in layer:
        return layer[n]
    if n in seen:
        cycles.append(" -> ".join(seen[seen.index(n):] + (n,)))
        return 0
    d = 1 + max((depth(m, seen + (n,)) for m in edges.get(n, ())), default=-1)
    layer[n] = d
    return d
for n in sorted(edges):
    depth(n)

if "--dot" in sys.argv[1:]:
    print("digraph broadside {\n  rankdir=TB; node [shape=box, fontname=\"DejaVu Sans\"];")
    for d in range(max(layer.values()) + 1):
        print("  { rank=same; " + " ".join('"%s";' % n for n in sorted(layer) if layer[n] == d) + " }")
    for n in sorted(edges):
        for m in sorted(edges[n]):
            print('  "%s" -> "%s";' % (n, m))
    print("}")
else:
    print("Broadside's folders, each above what it includes (tests and benchmarks left out):")
    for d in range(max(layer.values()), -1, -1):
        print("layer %d" % d)
        for n in sorted(x for x in layer if layer[x] == d):
            below = sorted(edges[n], key=lambda m: (-layer[m], m))
            print("  %-18s %s" % (n + "/", " ".join(m + "/" for m in below) if below else "(nothing)"))
for c in cycles:
    print("structure: cycle: " + c, file=sys.stderr)
sys.exit(1 if cycles else 0)
PY
