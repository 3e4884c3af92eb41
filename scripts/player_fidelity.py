#!/usr/bin/env python3
"""How close is our player to the reference player? Renders movies at the
same frames with trevasse-render and with the reference renderer, compares
each pair of pictures and prints the share of pairs within a bound, per kind
of content, with the worst movies.

  scripts/player_fidelity.py LIST.tsv WORKDIR [--frames f1,f10]
                             [--threshold 32] [--max-share 0.02] [--limit N] [--cached]

LIST.tsv is what bench's player_corpus_list prints (path, size, frame rate,
frames, kinds); movies without content are left out. The reference pictures
are kept in WORKDIR/ref and rendered only when missing, so a run can be
repeated after a change to the player at the cost of our renders alone.
A developer's tool, kept out of CI: it needs the reference renderer
(SWF_RENDER, default ~/.cache/swf-render/render.sh)."""
import argparse
import json
import os
import subprocess
import sys
from collections import defaultdict
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
RENDER = Path(os.environ.get("SWF_RENDER", Path.home() / ".cache" / "swf-render" / "render.sh"))
OURS = Path(os.environ.get("TREVASSE_RENDER", ROOT / "build" / "bin" / "trevasse-render"))
# The build's comparer when there is one: imgdiff.py takes seconds a picture.
DIFF = Path(os.environ.get("PLAYER_IMAGE_DIFF", ROOT / "build" / "bench" / "player_image_diff"))


def read_list(path, limit):
    movies = []
    for line in Path(path).read_text().splitlines()[1:]:
        fields = line.split("\t")
        if len(fields) < 6 or fields[5] == "-":
            continue
        movies.append((fields[0], fields[5].split(",")))
    return movies[:limit] if limit else movies


def render_reference(movies, frames, ref):
    listing = ref / "missing.tsv"
    lines = [f"{movie}\t{ref}/m{i}.png\t{frames}\n" for i, (movie, _) in enumerate(movies, 1)
             if not all((ref / f"m{i}_{f}.png").exists() for f in frames.split(","))]
    if lines:
        listing.write_text("".join(lines))
        subprocess.run([str(RENDER), "--batch", str(listing)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def share_over(a, b, threshold):
    if DIFF.exists():
        result = subprocess.run([str(DIFF), str(a), str(b), str(threshold)], capture_output=True, text=True)
        try:
            return float(result.stdout)
        except ValueError:
            return None
    result = subprocess.run([sys.executable, str(RENDER.parent / "imgdiff.py"), str(a), str(b), "--threshold",
                             str(threshold), "--json"], capture_output=True, text=True)
    try:
        return json.loads(result.stdout)["share_over"]
    except (json.JSONDecodeError, KeyError):
        return None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("list")
    parser.add_argument("workdir")
    parser.add_argument("--frames", default="f1,f10")
    parser.add_argument("--threshold", type=int, default=32)
    parser.add_argument("--max-share", type=float, default=0.02)
    parser.add_argument("--limit", type=int, default=0)
    parser.add_argument("--cached", action="store_true", help="compare only movies whose reference pictures exist")
    args = parser.parse_args()
    work = Path(args.workdir)
    (work / "ref").mkdir(parents=True, exist_ok=True)
    (work / "ours").mkdir(parents=True, exist_ok=True)
    movies = read_list(args.list, args.limit)
    if not args.cached:
        render_reference(movies, args.frames, work / "ref")

    pairs = 0
    within = 0
    by_kind = defaultdict(lambda: [0, 0])
    worst = []
    for i, (movie, kinds) in enumerate(movies, 1):
        frames = args.frames.split(",")
        if not all((work / "ref" / f"m{i}_{f}.png").exists() for f in frames):
            continue  # the reference player could not render it
        subprocess.run([str(OURS), movie, str(work / "ours" / f"m{i}.png"), args.frames],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        for f in frames:
            ours = work / "ours" / f"m{i}_{f}.png"
            share = share_over(work / "ref" / f"m{i}_{f}.png", ours, args.threshold) if ours.exists() else None
            good = share is not None and share <= args.max_share
            pairs += 1
            within += good
            for kind in kinds:
                by_kind[kind][0] += 1
                by_kind[kind][1] += good
            worst.append((1.0 if share is None else share, movie, f, i))

    print(f"{within} of {pairs} frame pairs within {args.max_share:.0%} of pixels at threshold {args.threshold}: "
          f"{within / max(pairs, 1):.1%}")
    for kind, (count, good) in sorted(by_kind.items()):
        print(f"  {kind:10s} {good:4d} of {count:4d}  {good / max(count, 1):.1%}")
    print("worst:")
    for share, movie, frame, i in sorted(worst, reverse=True)[:25]:
        print(f"  {share:6.1%}  {frame:4s} m{i}  {movie}")


if __name__ == "__main__":
    main()
