"""Tells where a content folder differs from freshly generated content, as unified diffs."""
import difflib
import os

# The folders whose every file comes from the generator: a file there that it no longer writes is stale.
GENERATED_FOLDERS = ("scenes", "templates")
MAX_DIFF_LINES = 40  # per file: enough to see what changed without drowning the log


def _read(path):
    with open(path) as f:
        return f.read()


def compare(fresh, committed, files):
    """One message per file that is missing, stale or different in `committed`."""
    problems = []
    for key in sorted(files):
        have = os.path.join(committed, key)
        if not os.path.exists(have):
            problems.append("%s: missing (the generator writes it)" % key)
            continue
        want, got = _read(os.path.join(fresh, key)), _read(have)
        if want != got:
            diff = list(difflib.unified_diff(got.splitlines(), want.splitlines(), "committed/" + key,
                                             "generated/" + key, lineterm=""))
            if len(diff) > MAX_DIFF_LINES:
                diff = diff[:MAX_DIFF_LINES] + ["... (%d more diff lines)" % (len(diff) - MAX_DIFF_LINES)]
            problems.append("%s: differs from the generator's output\n%s" % (key, "\n".join(diff)))
    for folder in GENERATED_FOLDERS:
        root = os.path.join(committed, folder)
        for name in sorted(os.listdir(root)) if os.path.isdir(root) else []:
            key = folder + "/" + name
            if key not in files:
                problems.append("%s: not written by the generator (stale, or hand-made where it should be "
                                "generated)" % key)
    return problems
