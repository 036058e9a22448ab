#!/usr/bin/env python3
"""Makes bench/README.md's table of cost per minute from bench/results/cost_per_minute.tsv
(written by bench/cost_per_minute.sh), in place, between its two markers.

    bench/readme_tables.py [README]
"""
import csv
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
BEGIN = "<!-- cost-per-minute: made by bench/readme_tables.py -->"
END = "<!-- cost-per-minute: end -->"


def read_results(path):
    with open(path) as f:
        lines = f.read().splitlines()
    note = lines[0].lstrip("# ").strip() if lines and lines[0].startswith("#") else ""
    rows = list(csv.DictReader((line for line in lines if not line.startswith("#")), delimiter="\t"))
    return note, rows


def table(note, rows):
    lengths = sorted({int(r["minutes"]) for r in rows})
    works = list(dict.fromkeys((r["work"], r["tool"]) for r in rows))
    cell = {(r["work"], r["tool"], int(r["minutes"])): r for r in rows}
    head = ["work", "tool"] + [f"ms / min at {m} min" for m in lengths]
    head += [f"{lengths[-1]} min / {lengths[1] if len(lengths) > 1 else lengths[0]} min",
             f"peak anonymous MiB at {lengths[-1]} min", f"peak resident MiB at {lengths[-1]} min"]
    out = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    base = lengths[1] if len(lengths) > 1 else lengths[0]
    for work, tool in works:
        costs = [float(cell[(work, tool, m)]["ms_per_minute"]) if (work, tool, m) in cell else None for m in lengths]
        line = [work, tool] + [f"{c:.1f}" if c is not None else "–" for c in costs]
        last, first = costs[-1], costs[lengths.index(base)]
        line.append(f"{last / first:.2f}" if last and first else "–")
        longest = cell.get((work, tool, lengths[-1]))
        for field in ("peak_anonymous_mib", "peak_resident_mib"):
            line.append(f"{float(longest[field]):.0f}" if longest else "–")
        out.append("| " + " | ".join(line) + " |")
    out.append("")
    out.append(f"({note}; `bench/cost_per_minute.sh`.)")
    return "\n".join(out)


def main():
    readme = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "bench" / "README.md"
    note, rows = read_results(ROOT / "bench" / "results" / "cost_per_minute.tsv")
    text = readme.read_text()
    start, end = text.index(BEGIN) + len(BEGIN), text.index(END)
    readme.write_text(text[:start] + "\n" + table(note, rows) + "\n" + text[end:])


if __name__ == "__main__":
    main()
