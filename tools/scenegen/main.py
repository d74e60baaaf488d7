"""The command line: writes every document, optionally trimmed to what a built game knows, then validates."""
import argparse
import os
import subprocess
import sys
import tempfile

from . import ROOT
from .compare import compare
from .documents import BUILD_LIST, documents
from .probe import probe, prune, wanted
from .writer import GENERATED, dumps, render

CONTENT = os.path.join(ROOT, "content")


def rendered_files(docs, left_out):
    """Every file's text by its path under the content folder, the build list included."""
    files = {key: render(doc, left_out[key]) for key, doc in docs.items()}
    files["build.json"] = "// " + GENERATED + "\n" + dumps({"scenes": BUILD_LIST}) + "\n"
    return files


def write(files, content, left_out, quiet=False):
    for key, body in files.items():
        path = os.path.join(content, key)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(body)
        if not quiet:
            notes = left_out.get(key)
            print("wrote %s%s" % (os.path.relpath(path, ROOT), " (left out: %d)" % len(notes) if notes else ""))


def validate(steelfall, content):
    cmd = [steelfall, "validate"]
    if os.path.abspath(content) != os.path.abspath(CONTENT):
        cmd += ["--content", content]
    run = subprocess.run(cmd, capture_output=True, text=True)
    if run.returncode != 0:
        sys.stderr.write(run.stdout + run.stderr)
        sys.exit("make_play_scenes: the written content does not validate")
    print("validates")


def main(description):
    ap = argparse.ArgumentParser(description=description)
    ap.add_argument("--steelfall", help="a built steelfall binary: leave out what it lacks, then validate")
    ap.add_argument("--content", default=CONTENT, help="content folder to write (default: the repo's)")
    ap.add_argument("--check", action="store_true",
                    help="write nothing: regenerate into a temporary folder and fail, with a diff, where the "
                         "content folder differs")
    args = ap.parse_args()

    docs = documents()
    left_out = {k: [] for k in docs}
    if args.steelfall:
        if not os.access(args.steelfall, os.X_OK):
            sys.exit("make_play_scenes: %s: not an executable" % args.steelfall)
        fields, methods = wanted(docs)
        mt, mf, mm = probe(args.steelfall, fields, methods)
        left_out = prune(docs, mt, mf, mm)
    files = rendered_files(docs, left_out)

    if args.check:
        with tempfile.TemporaryDirectory(prefix="steelfall-scenegen-") as fresh:
            write(files, fresh, left_out, quiet=True)
            problems = compare(fresh, args.content, files)
        if problems:
            sys.stderr.write("\n".join(problems) + "\n")
            sys.exit("make_play_scenes: %s is out of date with the generator (%d file(s)); run "
                     "python3 tools/make_play_scenes.py and commit the result, or fix the generator"
                     % (os.path.relpath(args.content, ROOT), len(problems)))
        print("%s matches the generator (%d files)" % (os.path.relpath(args.content, ROOT), len(files)))
        return

    write(files, args.content, left_out)
    if args.steelfall:
        validate(args.steelfall, args.content)
