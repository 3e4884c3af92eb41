"""Runs trevasse-cli over a set of movies, for the size benchmark and the
fidelity check: picks the movies, gives each a name of its own (corpora
hold many files called test.swf), runs the command line once over all of
them and measures the run."""
import os
import subprocess
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
DEFAULT_CLI = ROOT / "build-release" / "bin" / "trevasse-cli"

# The settings that switch a pass on, in the driver's order; "SoundsStreaming"
# rides along with "Sounds".
PASS_FLAGS = ["Pictures", "UseReduceInShapes", "ZBuffer", "Sounds", "Videos", "Shapes", "Zero", "ShapesStyles",
              "Morphs", "UseReduceInFonts", "Fonts", "ZeroInFont", "NotUsedTags", "AllToSprite"]


def is_movie(path):
    try:
        with open(path, "rb") as f:
            return f.read(3) in (b"FWS", b"CWS")
    except OSError:
        return False


def find_movies(inputs, largest=0, stride=1):
    """The SWF movies among `inputs` (files, folders searched for *.swf, or
    lists of paths in a .txt file); the `largest` biggest when given, else
    every `stride`-th in path order."""
    movies = []
    for name in inputs:
        path = Path(name)
        if path.is_dir():
            movies += sorted(p for p in path.rglob("*") if p.suffix.lower() == ".swf")
        elif path.suffix == ".txt":
            movies += [Path(line.strip()) for line in path.read_text().splitlines() if line.strip()]
        else:
            movies.append(path)
    movies = [m for m in dict.fromkeys(movies) if is_movie(m)]
    if largest:
        return sorted(movies, key=lambda m: m.stat().st_size, reverse=True)[:largest]
    return movies[::stride]


def stage(movies, folder):
    """Links each movie into `folder` under a name of its own; returns the
    list of (movie, link)."""
    folder.mkdir(parents=True, exist_ok=True)
    staged = []
    for i, movie in enumerate(movies):
        link = folder / f"{i:05d}_{movie.stem}.swf"
        if not link.exists():
            link.symlink_to(movie.resolve())
        staged.append((movie, link))
    return staged


class Run:
    """One run of the command line: its wall time, its peak memory and the
    sizes of what it was given and what it wrote."""

    def __init__(self, staged, outputs, seconds, peak_kib, status):
        self.staged = staged
        self.outputs = outputs
        self.seconds = seconds
        self.peak_kib = peak_kib
        self.status = status

    def output_of(self, link):
        return self.outputs / f"{link.stem}_opt.swf"

    def sizes(self):
        """(bytes before, bytes after) over the movies that were optimised."""
        before = after = 0
        for movie, link in self.staged:
            out = self.output_of(link)
            if out.exists():
                before += movie.stat().st_size
                after += out.stat().st_size
        return before, after

    def failed(self):
        return [movie for movie, link in self.staged if not self.output_of(link).exists()]


def run_cli(staged, outputs, preset=None, settings=(), cli=DEFAULT_CLI, threads=None):
    """Optimises every staged movie into `outputs` with the preset and the
    KEY=VALUE settings given, on `threads` threads (default: the command
    line's own, the machine's cores)."""
    outputs.mkdir(parents=True, exist_ok=True)
    for old in outputs.glob("*_opt.swf"):
        old.unlink()
    command = [str(cli), "-q", "--filters", "go-on", "-o", str(outputs)]
    if threads:
        command += ["--threads", str(threads)]
    if preset:
        command += ["--preset", str(preset)]
    for setting in settings:
        command += ["-D", setting]
    command += [str(link) for _, link in staged]
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.monotonic() - start
    return Run(staged, outputs, seconds, usage.ru_maxrss, os.waitstatus_to_exitcode(status))


def add_run_options(parser, keep_help):
    """The options of a script that optimises movies and looks at the
    outputs: the movies, the settings, which movies, where to keep what it
    makes, the cli."""
    parser.add_argument("movies", nargs="+")
    parser.add_argument("--preset")
    parser.add_argument("--set", "-D", action="append", default=[])
    parser.add_argument("--largest", type=int, default=0)
    parser.add_argument("--stride", type=int, default=1)
    parser.add_argument("--keep", help=keep_help)
    parser.add_argument("--cli", default=str(DEFAULT_CLI))
    parser.add_argument("--threads", type=int, help="threads of the cli (default: the machine's cores)")


def optimise(args, work):
    """Stages the movies the run options of `args` name below `work` and
    optimises them there; returns (movies, staged, run)."""
    movies = find_movies(args.movies, args.largest, args.stride)
    staged = stage(movies, work / "in")
    return movies, staged, run_cli(staged, work / "out", args.preset, args.set, args.cli, args.threads)


def all_passes_off():
    """Settings that leave only the recompression: every pass off, zlib on."""
    return [f"{flag}=false" for flag in PASS_FLAGS] + ["UseZLib=true", "CompressType=0"]
