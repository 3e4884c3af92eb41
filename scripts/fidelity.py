#!/usr/bin/env python3
"""Does an optimised movie still look like its input? Optimises the movies
with trevasse-cli, renders input and output at the same frames with the
reference renderer and compares each pair of pictures.

  scripts/fidelity.sh [--preset P] [-D KEY=VALUE]... [--frames f1,f10,f50]
                      [--largest N | --stride K] MOVIES...

Prints the share of frame pairs whose pictures differ in at most 1 % of
their pixels (by more than 16 of 255 in some channel), and the worst
movies. Movies that the optimisation left as they were count as identical
without being rendered; pairs whose input does not render are left out.
Beside the pictures it reports the sounds of the changed movies, as
scripts/soundcheck.py does (when trevasse-soundcheck is built beside the
cli).
A developer's tool: it needs the renderer (SWF_RENDER, default
~/.cache/swf-render/render.sh, set up by ../shared/tools/swf-render/setup.sh)."""
import argparse
import json
import os
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import movierun  # noqa: E402
import soundcheck  # noqa: E402

RENDER = Path(os.environ.get("SWF_RENDER", Path.home() / ".cache" / "swf-render" / "render.sh"))


def render(pairs, frames, folder):
    """Renders every (movie, picture stem) at the frames, in one browser."""
    listing = folder / "renders.tsv"
    listing.write_text("".join(f"{movie}\t{stem}.png\t{frames}\n" for movie, stem in pairs))
    subprocess.run([str(RENDER), "--batch", str(listing)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def compare(a, b, threshold):
    result = subprocess.run([sys.executable, str(RENDER.parent / "imgdiff.py"), str(a), str(b), "--threshold",
                             str(threshold), "--json"], capture_output=True, text=True)
    try:
        return json.loads(result.stdout)
    except json.JSONDecodeError:
        return None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    movierun.add_run_options(parser, "keep outputs and pictures in this folder")
    parser.add_argument("--frames", default="f1,f10,f50")
    parser.add_argument("--threshold", type=int, default=16)
    parser.add_argument("--share", type=float, default=1.0, help="bound in percent of pixels")
    parser.add_argument("--worst", type=int, default=10)
    soundcheck.add_bound_options(parser)
    args = parser.parse_args()
    if not RENDER.exists():
        sys.exit(f"fidelity: no renderer at {RENDER} (set SWF_RENDER)")

    with tempfile.TemporaryDirectory(prefix="trevasse-fidelity-") as tmp:
        work = Path(args.keep) if args.keep else Path(tmp)
        movies, staged, run = movierun.optimise(args, work)
        pictures = work / "pictures"
        pictures.mkdir(parents=True, exist_ok=True)
        changed, unchanged = [], 0
        for movie, link in staged:
            out = run.output_of(link)
            if not out.exists():
                continue
            if out.read_bytes() == movie.read_bytes():
                unchanged += 1
            else:
                changed.append((movie, link, out))
        jobs = [(m, pictures / f"{l.stem}_in") for m, l, _ in changed]
        jobs += [(o, pictures / f"{l.stem}_out") for _, l, o in changed]
        render(jobs, args.frames, pictures)

        frames = args.frames.split(",")
        within = compared = skipped = 0
        worst = []
        for movie, link, _ in changed:
            for frame in frames:
                a = pictures / f"{link.stem}_in_{frame}.png"
                b = pictures / f"{link.stem}_out_{frame}.png"
                if not a.exists():
                    skipped += 1
                    continue
                result = compare(a, b, args.threshold) if b.exists() else None
                compared += 1
                share = 100.0 * result["share_over"] if result and "share_over" in result else 100.0
                psnr = result.get("psnr", 0) if result else 0
                if share <= args.share:
                    within += 1
                worst.append((share, psnr if isinstance(psnr, (int, float)) else float("inf"), frame, str(movie)))
        pairs = compared + unchanged * len(frames)
        good = within + unchanged * len(frames)
        print(f"{len(movies)} movies: {len(changed)} changed, {unchanged} left as they were, "
              f"{len(movies) - len(changed) - unchanged} not optimised")
        print(f"frame pairs within {args.share:g} % of pixels (threshold {args.threshold}): {good} of {pairs}"
              f" ({100.0 * good / pairs if pairs else 100.0:.1f} %); {skipped} pairs whose input did not render")
        if worst:
            lowest = min(worst, key=lambda entry: entry[1])
            print(f"lowest PSNR of a changed pair: {lowest[1]:.1f} dB ({lowest[2]} of {lowest[3]})")
        worst.sort(key=lambda entry: (entry[0], -entry[1]), reverse=True)
        for share, psnr, frame, movie in worst[:args.worst]:
            if share <= 0:
                break
            print(f"  {share:7.3f} %  PSNR {psnr:.1f} dB  {frame}  {movie}")

        tool = soundcheck.tool_beside(args.cli)
        if tool.exists():
            print("the sounds of the changed movies:")
            pairs = [(movie, out) for movie, _, out in changed]
            soundcheck.report(soundcheck.check(pairs, tool, soundcheck.bound_arguments(args)), args.worst)
        else:
            print(f"sounds not checked: no {tool}")


if __name__ == "__main__":
    main()
