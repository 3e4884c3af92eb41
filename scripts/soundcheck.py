#!/usr/bin/env python3
"""Do the sounds of optimised movies still play as in their inputs?
Optimises the movies with trevasse-cli and runs trevasse-soundcheck over
each input and its output: every DefineSound (paired by id) and every
timeline's stream (paired by timeline) is decoded before and after, aligned
by its stored delay and measured.

  scripts/soundcheck.py [--preset P] [-D KEY=VALUE]... [--largest N | --stride K]
                        [--json] [BOUND OPTIONS] MOVIES...

Prints how many sounds are within the bounds, the worst figure of each kind
and every sound outside the bounds or not measured, with why; --json prints
the tool's line for every sound too, with its movie. The bounds (and what
the tool measures) are trevasse-soundcheck's: see its --help. fidelity.py
reports the same figures beside its pictures."""
import argparse
import json
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import movierun  # noqa: E402

BOUNDS = ["length-frames", "level-db", "distortion-db", "offset-ms"]
STATUSES = ["within", "outside", "same", "not measured", "missing", "added"]
FIGURES = ["length_ms", "level_db", "distortion_db", "offset_ms"]


def tool_beside(cli):
    return Path(cli).parent / "trevasse-soundcheck"


def add_bound_options(parser):
    """The tool's bounds as options of a script: --length-frames and so on."""
    for bound in BOUNDS:
        parser.add_argument(f"--{bound}", help="sound bound (see trevasse-soundcheck --help)")


def bound_arguments(args):
    """The tool's arguments for the bounds given to a script."""
    arguments = []
    for bound in BOUNDS:
        value = getattr(args, bound.replace("-", "_"))
        if value is not None:
            arguments += [f"--{bound}", value]
    return arguments


def check(pairs, tool, bounds=()):
    """The tool's lines for every (movie, output) pair: a list of (movie,
    sound line as a dict); pairs it could not read give a line of status
    "not read"."""
    lines = []
    for movie, output in pairs:
        result = subprocess.run([str(tool), *bounds, str(movie), str(output)], capture_output=True, text=True)
        if result.returncode not in (0, 1):
            lines.append((movie, {"sound": "-", "status": "not read", "reasons": [result.stderr.strip()]}))
            continue
        for text in result.stdout.splitlines():
            line = json.loads(text)
            if "summary" not in line:
                lines.append((movie, line))
    return lines


def report(lines, worst_count=10):
    """Prints the counts, the worst figures and the sounds outside the bounds."""
    counts = {status: 0 for status in STATUSES + ["not read"]}
    for _, line in lines:
        counts[line["status"]] = counts.get(line["status"], 0) + 1
    print(f"sounds: {len(lines)}; " + ", ".join(f"{counts[s]} {s}" for s in STATUSES + ["not read"] if counts[s]
                                               or s in ("within", "outside")))
    measured = [(movie, line) for movie, line in lines if "length_ms" in line]
    for figure in FIGURES:
        if measured:
            movie, line = max(measured, key=lambda entry: abs(entry[1][figure]))
            print(f"  worst {figure}: {line[figure]:+.2f} ({line['sound']} of {movie})")
    shown = 0
    for movie, line in lines:
        if line["status"] in ("outside", "not measured", "not read") and shown < worst_count:
            print(f"  {line['status']}: {line['sound']} of {movie}: {'; '.join(line.get('reasons', []))}")
            shown += 1


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    movierun.add_run_options(parser, "keep the outputs in this folder")
    parser.add_argument("--json", action="store_true", help="print every sound's line")
    parser.add_argument("--shown", type=int, default=20, help="sounds outside the bounds listed")
    parser.add_argument("--tool", help="trevasse-soundcheck (default: beside the cli)")
    add_bound_options(parser)
    args = parser.parse_args()
    tool = Path(args.tool) if args.tool else tool_beside(args.cli)
    if not tool.exists():
        sys.exit(f"soundcheck: no {tool} (build the trevasse-soundcheck target)")

    with tempfile.TemporaryDirectory(prefix="trevasse-soundcheck-") as tmp:
        movies, staged, run = movierun.optimise(args, Path(args.keep) if args.keep else Path(tmp))
        pairs = [(movie, run.output_of(link)) for movie, link in staged if run.output_of(link).exists()]
        lines = check(pairs, tool, bound_arguments(args))
    print(f"{len(movies)} movies: {len(pairs)} optimised")
    if args.json:
        for movie, line in lines:
            print(json.dumps({"movie": str(movie), **line}))
    report(lines, args.shown)


if __name__ == "__main__":
    main()
