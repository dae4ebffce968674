#!/usr/bin/env python3
"""Start-up benchmark: process start to first frame shown, and resident memory then.

Runs the program and the floor (a minimal Qt Quick window) alternately in one run, so the
figures are compared on the same machine under the same load, never as absolute numbers.
"""
import argparse
import os
import re
import select
import statistics
import subprocess
import sys
import time

MARKER = b"First frame shown"
CHOICE = re.compile(rb"Drawing (in software|through the graphics API): (.*) \(chosen in ([0-9.]+) ms\)")


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def one_run(program, env, timeout=30.0):
    started = time.monotonic()
    process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    buffer = b""
    try:
        while time.monotonic() - started < timeout:
            ready, _, _ = select.select([process.stderr], [], [], 0.05)
            if not ready:
                if process.poll() is not None:
                    break
                continue
            chunk = os.read(process.stderr.fileno(), 65536)
            if not chunk:
                break
            buffer += chunk
            if MARKER in buffer:
                elapsed_ms = (time.monotonic() - started) * 1000
                return elapsed_ms, resident_mb(process.pid), CHOICE.search(buffer)
        raise RuntimeError(f"{program} showed no first frame: {buffer.decode(errors='replace')[-2000:]}")
    finally:
        process.kill()
        process.wait()


def mode_env(mode):
    env = dict(os.environ, QT_LOGGING_RULES="qb.startup.debug=true", QT_QUICK_CONTROLS_STYLE="Basic")
    if mode == "offscreen":
        env.update(QT_QPA_PLATFORM="offscreen", QT_QUICK_BACKEND="software")
    elif mode == "xvfb":
        if not env.get("DISPLAY"):
            raise SystemExit("xvfb mode needs DISPLAY (run under xvfb-run)")
        env.update(QT_QPA_PLATFORM="xcb")
    return env


def figure(what, value, goal="-", met=None):
    verdict = "-" if met is None else ("met" if met else "NOT met")
    print(f"figure | {what} | {value} | {goal} | {verdict}", flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--floor", required=True)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--modes", default="xvfb,offscreen")
    args = parser.parse_args()

    for mode in args.modes.split(","):
        env = mode_env(mode)
        one_run(args.floor, env)  # warm the file cache once
        one_run(args.program, env)
        samples = {"program": [], "floor": []}
        for _ in range(args.runs):
            samples["floor"].append(one_run(args.floor, env))
            samples["program"].append(one_run(args.program, env))
        median = {name: (statistics.median(r[0] for r in runs), statistics.median(r[1] for r in runs))
                  for name, runs in samples.items()}
        (p_ms, p_mb), (f_ms, f_mb) = median["program"], median["floor"]
        ratio, extra = p_ms / f_ms, p_mb - f_mb
        print(f"[{mode}] floor:   first frame {f_ms:7.1f} ms, resident {f_mb:6.1f} MB (median of {args.runs})")
        print(f"[{mode}] program: first frame {p_ms:7.1f} ms, resident {p_mb:6.1f} MB")
        print(f"[{mode}] program/floor time x{ratio:.2f} (goal <= 1.25), memory {extra:+.1f} MB (goal <= 25)")
        choices = [r[2] for r in samples["program"] if r[2]]
        if choices:
            how = choices[0].group(1).decode()
            chosen_ms = statistics.median(float(c.group(3)) for c in choices)
            print(f"[{mode}] program draws {how}: {choices[0].group(2).decode()}; choosing took {chosen_ms:.1f} ms (median)")
            figure(f"start-up [{mode}]: choosing the renderer", f"{chosen_ms:.1f} ms ({'software' if 'software' in how else 'graphics API'})")
        figure(f"start-up [{mode}]: first frame against the floor", f"{p_ms:.0f} / {f_ms:.0f} ms (x{ratio:.2f})", "<= 1.25x", ratio <= 1.25)
        figure(f"start-up [{mode}]: resident against the floor", f"{p_mb:.1f} / {f_mb:.1f} MB ({extra:+.1f} MB)", "<= +25 MB", extra <= 25)
    return 0


if __name__ == "__main__":
    sys.exit(main())
