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
cli). With --cache DIR the pictures are kept there under a digest of the
movie's bytes, so a movie already rendered (an input, or an output that
another setting gave the same) is not rendered again: for comparing
settings.
A developer's tool: it needs the renderer (SWF_RENDER, default
~/.cache/swf-render/render.sh, set up by ../shared/tools/swf-render/setup.sh)."""
import argparse
import hashlib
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
    """Renders every (movie, picture stem) at the frames, in one browser.
    Returns the stems that are settled: every frame rendered, or the
    movie failed for a reason of its own rather than running out of time
    on a busy machine."""
    listing = folder / "renders.tsv"
    listing.write_text("".join(f"{movie}\t{stem}.png\t{frames}\n" for movie, stem in pairs))
    result = subprocess.run([str(RENDER), "--batch", str(listing), "--json"], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    rendered, failed = {}, set()
    for line in result.stdout.splitlines():
        try:
            picture = json.loads(line)
        except json.JSONDecodeError:
            continue
        if "error" not in picture:
            stem = picture["out"].rsplit("_", 1)[0]
            rendered[stem] = rendered.get(stem, 0) + 1
        elif "Timeout" not in picture["error"]:
            failed.add(picture["out"][:-len(".png")])
    count = len(frames.split(","))
    return {stem for _, stem in pairs if rendered.get(str(stem), 0) == count or str(stem) in failed}


def picture_stem(movie, pictures, name, cached):
    """Where the pictures of a movie go: under a digest of its bytes in a
    cache, else under the name given."""
    if cached:
        name = hashlib.sha256(movie.read_bytes()).hexdigest()[:32]
    return pictures / name


def compare(a, b, threshold, cached):
    """imgdiff's figures for two pictures; in a cache, kept beside them."""
    kept = a.parent / f"{a.stem}-{b.stem}-{threshold}.json" if cached else None
    if kept and kept.exists():
        return json.loads(kept.read_text())
    result = subprocess.run([sys.executable, str(RENDER.parent / "imgdiff.py"), str(a), str(b), "--threshold",
                             str(threshold), "--json"], capture_output=True, text=True)
    try:
        figures = json.loads(result.stdout)
    except json.JSONDecodeError:
        return None
    if kept:
        kept.write_text(result.stdout)
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    movierun.add_run_options(parser, "keep outputs and pictures in this folder")
    parser.add_argument("--frames", default="f1,f10,f50")
    parser.add_argument("--threshold", type=int, default=16)
    parser.add_argument("--share", type=float, default=1.0, help="bound in percent of pixels")
    parser.add_argument("--worst", type=int, default=10)
    parser.add_argument("--cache", help="keep the pictures here by the movies' contents, and reuse them")
    soundcheck.add_bound_options(parser)
    args = parser.parse_args()
    if not RENDER.exists():
        sys.exit(f"fidelity: no renderer at {RENDER} (set SWF_RENDER)")

    with tempfile.TemporaryDirectory(prefix="trevasse-fidelity-") as tmp:
        work = Path(args.keep) if args.keep else Path(tmp)
        movies, staged, run = movierun.optimise(args, work)
        pictures = Path(args.cache) if args.cache else work / "pictures"
        pictures.mkdir(parents=True, exist_ok=True)
        changed, unchanged = [], 0
        jobs = {}  # picture stem: the movie to render there
        for movie, link in staged:
            out = run.output_of(link)
            if not out.exists():
                continue
            if out.read_bytes() == movie.read_bytes():
                unchanged += 1
                continue
            stem_in = picture_stem(movie, pictures, f"{link.stem}_in", args.cache)
            stem_out = picture_stem(out, pictures, f"{link.stem}_out", args.cache)
            changed.append((movie, out, stem_in, stem_out))
            jobs.setdefault(stem_in, movie)
            jobs.setdefault(stem_out, out)
        if args.cache:
            # A movie settled once with these frames is not rendered again,
            # also when it failed to render.
            tried = {stem: stem.parent / f"{stem.name}.{args.frames}.tried" for stem in jobs}
            jobs = {stem: movie for stem, movie in jobs.items() if not tried[stem].exists()}
        settled = render([(movie, stem) for stem, movie in jobs.items()], args.frames, work) if jobs else set()
        if args.cache:
            for stem in settled:
                tried[stem].touch()

        frames = args.frames.split(",")
        within = compared = skipped = 0
        worst = []
        for movie, _, stem_in, stem_out in changed:
            for frame in frames:
                a = stem_in.parent / f"{stem_in.name}_{frame}.png"
                b = stem_out.parent / f"{stem_out.name}_{frame}.png"
                if not a.exists():
                    skipped += 1
                    continue
                result = compare(a, b, args.threshold, args.cache) if b.exists() else None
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
        tallies = []
        for frame in frames:
            shares = [entry[0] for entry in worst if entry[2] == frame]
            tallies.append(f"{frame} {sum(share <= args.share for share in shares) + unchanged} of "
                           f"{len(shares) + unchanged}")
        print("per frame: " + ", ".join(tallies))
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
            pairs = [(movie, out) for movie, out, _, _ in changed]
            soundcheck.report(soundcheck.check(pairs, tool, soundcheck.bound_arguments(args)), args.worst)
        else:
            print(f"sounds not checked: no {tool}")


if __name__ == "__main__":
    main()
