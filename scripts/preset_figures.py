#!/usr/bin/env python3
"""What a preset gives on the corpus, as the table of built-in presets in
README.md shows it: on the N largest movies and on the movies with
pictures, the size ratio and time (bench/corpus_size.py), the frame
fidelity and the sounds of the changed movies (scripts/fidelity.py; with
--threshold 0 --share 0 for a preset that should change no pixel); on the
movies with sounds, the size ratio and the sound figures alone
(scripts/soundcheck.py).

  scripts/preset_figures.py PRESET [--largest N] [--threshold T] [--share S]
                            [--cache DIR] [--corpus DIR] [--cli PATH] [--threads N]

PRESET is a preset file or a preset's name, as trevasse-cli takes it."""
import argparse
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import movierun  # noqa: E402

HERE = Path(__file__).resolve().parent
# The kinds of tag that make a movie one with pictures, or with sounds
# (TAGS.tsv columns).
PICTURE_TAGS = ["DefineBits", "JPEGTables", "DefineBitsJPEG2", "DefineBitsJPEG3", "DefineBitsJPEG4",
                "DefineBitsLossless", "DefineBitsLossless2"]
SOUND_TAGS = ["DefineSound", "SoundStreamBlock"]


def movies_with(corpus, tags):
    """The corpus movies that hold one of the kinds of tag, in TAGS.tsv's
    order."""
    lines = (corpus / "TAGS.tsv").read_text().splitlines()
    columns = lines[0].split("\t")
    wanted = [columns.index(tag) for tag in tags]
    movies = []
    for line in lines[1:]:
        fields = line.split("\t")
        if any(int(fields[i] or 0) > 0 for i in wanted):
            movies.append(corpus / fields[0])
    return [m for m in movies if movierun.is_movie(m)]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("preset")
    parser.add_argument("--largest", type=int, default=40)
    parser.add_argument("--threshold", default="16")
    parser.add_argument("--share", default="1")
    parser.add_argument("--cache", help="picture cache of the fidelity check (see scripts/fidelity.py)")
    parser.add_argument("--corpus", default=str(movierun.ROOT.parent / "shared" / "corpus"))
    parser.add_argument("--cli", default=str(movierun.DEFAULT_CLI))
    parser.add_argument("--threads", help="threads of the cli (default: the machine's cores)")
    args = parser.parse_args()

    corpus = Path(args.corpus)
    with tempfile.TemporaryDirectory(prefix="trevasse-preset-") as tmp:
        fidelity = [sys.executable, str(HERE / "fidelity.py"), "--threshold", args.threshold, "--share", args.share]
        if args.cache:
            fidelity += ["--cache", args.cache]
        sets = [
            (f"the {args.largest} largest movies", movierun.find_movies([corpus], args.largest), fidelity),
            ("the movies with pictures", movies_with(corpus, PICTURE_TAGS), fidelity),
            ("the movies with sounds", movies_with(corpus, SOUND_TAGS), [sys.executable, str(HERE / "soundcheck.py")]),
        ]
        for title, movies, check in sets:
            listing = Path(tmp) / "movies.txt"
            listing.write_text("".join(f"{movie}\n" for movie in movies))
            print(f"== {args.preset} on {title}", flush=True)
            common = ["--preset", args.preset, "--cli", args.cli, str(listing)]
            if args.threads:
                common += ["--threads", args.threads]
            subprocess.run([sys.executable, str(HERE.parent / "bench" / "corpus_size.py")] + common, check=True)
            subprocess.run(check + common, check=True)


if __name__ == "__main__":
    main()
