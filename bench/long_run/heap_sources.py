#!/usr/bin/env python3
"""Splits a heaptrack recording's heap at its peak by who asked for it.

    heap_sources.py RECORDING.zst [EARLIER.zst]

driver:       allocated inside an OpenGL or GLX call (Mesa, its LLVM shader compiler);
scene graph:  Qt Quick's renderer and its RHI outside the driver;
program:      everything else (the program's own objects, QML, Qt's GUI thread).
With an earlier (shorter) recording of the same class, prints how each part grew.
"""
import re
import subprocess
import sys
import tempfile

DRIVER = re.compile(r"(^|;)(gl[A-Z]\w*|glX\w*|QRhiGles2::executeCommandBuffer|QOpenGLContext::makeCurrent|llvm::)")
SCENE_GRAPH = re.compile(r"QSG|QRhi|QQuickWindowPrivate::(syncSceneGraph|renderSceneGraph)")


def parts(recording):
    with tempfile.NamedTemporaryFile(suffix=".stacks") as stacks:
        subprocess.run(["heaptrack_print", "-f", recording, "--flamegraph-cost-type", "peak", "-F", stacks.name],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        totals = {"driver": 0, "scene graph": 0, "program": 0}
        for line in open(stacks.name, errors="replace"):
            stack, _, cost = line.rstrip("\n").rpartition(" ")
            if not cost.isdigit():
                continue
            part = "driver" if DRIVER.search(stack) else "scene graph" if SCENE_GRAPH.search(stack) else "program"
            totals[part] += int(cost)
        return totals


def main():
    later = parts(sys.argv[1])
    earlier = parts(sys.argv[2]) if len(sys.argv) > 2 else None
    for name, size in later.items():
        line = f"{name:12} {size / 2**20:7.1f} MB at the peak"
        if earlier:
            line += f"  ({(size - earlier[name]) / 2**20:+.1f} MB against the earlier recording)"
        print(line)
    print(f"{'all':12} {sum(later.values()) / 2**20:7.1f} MB")


if __name__ == "__main__":
    main()
