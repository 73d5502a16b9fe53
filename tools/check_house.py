#!/usr/bin/env python3
"""The house's rules that a compiler does not check: no screen includes another feature's
screens, no two files include each other, every source file opens with the line that says
what it holds. Prints each breach; exit status 1 when there is one."""
import os
import re
import sys

def self_test():
    """Each rule fails on a small tree made to break it."""
    import subprocess
    import tempfile
    with tempfile.TemporaryDirectory() as tree:
        files = {
            "screens/lens/a.cpp": '// a\n#include "screens/drawing/b.h"\n',
            "screens/drawing/b.h": '// b\n',
            "judge/x.h": '// x\n#include "judge/y.h"\n',
            "judge/y.cpp": '// y\n#include "judge/x.h"\n',
            "surface/z.cpp": '#include "surface/z.h"\n',
        }
        for name, text in files.items():
            os.makedirs(os.path.join(tree, os.path.dirname(name)), exist_ok=True)
            with open(os.path.join(tree, name), "w", encoding="utf-8") as f:
                f.write(text)
        run = subprocess.run([sys.executable, __file__, tree], capture_output=True, text=True)
        expected = ["includes screens/drawing/b.h", "judge/x and judge/y include each other",
                    "surface/z.cpp: the first line"]
        missing = [e for e in expected if e not in run.stdout]
        if run.returncode != 1 or missing:
            print(run.stdout)
            print("house: the check missed", missing)
            sys.exit(1)
        print("house: each rule fails where it is broken")
        sys.exit(0)


if len(sys.argv) > 1 and sys.argv[1] == "--self-test":
    self_test()
root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
folders = ["platform", "lens", "surface", "settings", "glass", "files", "drawing", "graph", "judge", "screens", "app"]
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
breaches = []
includes = {}
for folder in folders:
    for base, _, names in os.walk(os.path.join(root, folder)):
        for name in names:
            if not name.endswith((".cpp", ".h", ".inc")):
                continue
            path = os.path.relpath(os.path.join(base, name), root).replace(os.sep, "/")
            with open(os.path.join(root, path), encoding="utf-8") as f:
                lines = f.read().splitlines()
            if not lines or not lines[0].startswith("//"):
                breaches.append(f"{path}: the first line does not say what the file holds")
            includes[path] = [m.group(1) for m in map(include.match, lines) if m]

# A feature folder of screens/ includes no header of another; headers directly in screens/
# declare the interfaces they share. Tests drive whole screen sets and may.
for path, targets in includes.items():
    parts = path.split("/")
    if parts[0] != "screens" or len(parts) < 3 or "tests" in parts:
        continue
    for target in targets:
        t = target.split("/")
        if t[0] == "screens" and len(t) > 2 and t[1] != parts[1]:
            breaches.append(f"{path}: includes {target}, a screen of another feature")

# Two files that include each other, a header and its source counted as one.
def module(path):
    return os.path.splitext(path)[0]

edges = {}
for path, targets in includes.items():
    for target in targets:
        if module(target) != module(path):
            edges.setdefault(module(path), set()).add(module(target))
for a, targets in sorted(edges.items()):
    for b in sorted(targets):
        if a < b and a in edges.get(b, set()):
            breaches.append(f"{a} and {b} include each other")

for b in breaches:
    print(b)
print(f"house: {len(includes)} files, {len(breaches)} breaches")
sys.exit(1 if breaches else 0)
