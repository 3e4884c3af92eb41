#!/usr/bin/env python3
"""How much smaller trevasse-cli makes a set of movies, and at what cost.

  bench/corpus_size.py [--preset P] [--largest N | --stride K] [--passes] [--threads N,...] MOVIES...

MOVIES are files, folders (searched for *.swf) or .txt lists of paths. It
prints, for the preset and for a run with every pass off (recompression by
zlib level 9 alone, which is also the time to read and write the movies),
the bytes before and after, the ratio, the wall time and the peak memory.
With --passes it also runs each pass alone (every other pass off) so the
saving of each is seen. With --threads the preset runs once for each
thread count given (1,8: on one thread, then on eight), every other run on
the first. Build trevasse-cli first (./trevasse.sh --help does, into
build-release/), or name it with --cli."""
import argparse
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "scripts"))
import movierun  # noqa: E402


def report(name, run, baseline_seconds=None):
    before, after = run.sizes()
    ratio = after / before if before else 0.0
    line = f"{name:<22} {before:>13,} {after:>13,} {ratio:>7.4f} {run.seconds:>9.2f}s {run.peak_kib / 1024:>9.1f}"
    if baseline_seconds:
        line += f" {run.seconds / baseline_seconds:>6.2f}x"
    failed = run.failed()
    if failed:
        line += f"  ({len(failed)} not optimised)"
    print(line, flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("movies", nargs="+")
    parser.add_argument("--preset", help="preset file or name (default: the built-in default)")
    parser.add_argument("--set", "-D", action="append", default=[], help="KEY=VALUE on top of the preset")
    parser.add_argument("--largest", type=int, default=0, help="only the N largest movies")
    parser.add_argument("--stride", type=int, default=1, help="every K-th movie")
    parser.add_argument("--passes", action="store_true", help="also run each pass alone")
    parser.add_argument("--threads", help="thread counts of the preset runs, comma-separated "
                        "(default: the command line's own, the machine's cores)")
    parser.add_argument("--cli", default=str(movierun.DEFAULT_CLI))
    args = parser.parse_args()
    counts = [int(n) for n in args.threads.split(",")] if args.threads else [None]

    movies = movierun.find_movies(args.movies, args.largest, args.stride)
    if not movies:
        sys.exit("corpus_size: no movies")
    with tempfile.TemporaryDirectory(prefix="trevasse-size-") as tmp:
        tmp = Path(tmp)
        staged = movierun.stage(movies, tmp / "in")
        print(f"{len(movies)} movies")
        print(f"{'run':<22} {'bytes before':>13} {'bytes after':>13} {'ratio':>7} {'wall':>10} {'peak MiB':>9} {'time':>7}")
        off = movierun.all_passes_off()
        baseline = movierun.run_cli(staged, tmp / "out", args.preset, off + args.set, args.cli, counts[0])
        report("every pass off (zlib)", baseline)
        for count in counts:
            preset = movierun.run_cli(staged, tmp / "out", args.preset, args.set, args.cli, count)
            report("preset" + (f", {count} thread{'s' * (count > 1)}" if count else ""), preset, baseline.seconds)
        if args.passes:
            for flag in movierun.PASS_FLAGS:
                alone = off + [f"{flag}=true"] + (["SoundsStreaming=true"] if flag == "Sounds" else [])
                run = movierun.run_cli(staged, tmp / "out", args.preset, alone + args.set, args.cli, counts[0])
                report(flag + " alone", run, baseline.seconds)


if __name__ == "__main__":
    main()
