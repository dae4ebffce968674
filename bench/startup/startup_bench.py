#!/usr/bin/env python3
"""Start-up benchmark: process start to first frame shown, and resident memory then.

Runs the program and the floor (a minimal Qt Quick window) alternately in one run, so the
figures are compared on the same machine under the same load, never as absolute numbers.
"""
import argparse
import os
import select
import statistics
import subprocess
import sys
import time

MARKER = b"First frame shown"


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
                return elapsed_ms, resident_mb(process.pid)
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
        median = {name: (statistics.median(t for t, _ in runs), statistics.median(m for _, m in runs))
                  for name, runs in samples.items()}
        (p_ms, p_mb), (f_ms, f_mb) = median["program"], median["floor"]
        print(f"[{mode}] floor:   first frame {f_ms:7.1f} ms, resident {f_mb:6.1f} MB (median of {args.runs})")
        print(f"[{mode}] program: first frame {p_ms:7.1f} ms, resident {p_mb:6.1f} MB")
        print(f"[{mode}] program/floor time x{p_ms / f_ms:.2f} (goal <= 1.5), memory +{p_mb - f_mb:.1f} MB (goal <= 40)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
