#!/usr/bin/env python3
"""Gathers the benches' "figure | what | value | goal | met" lines from logs into one table."""
import sys

rows = [[cell.strip() for cell in line.split("|")[1:5]]
        for path in sys.argv[1:] for line in open(path, errors="replace") if line.startswith("figure |")]
head = ["figure", "value", "goal", "met"]
widths = [max(len(row[i]) for row in rows + [head]) for i in range(4)]
for row in [head, ["-" * w for w in widths]] + rows:
    print("| " + " | ".join(cell.ljust(width) for cell, width in zip(row, widths)) + " |")
