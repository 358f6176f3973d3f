"""The pack check: the point reader's own (`pointreader --check-pack FOLDER`),
the very checks a pack gets when the program opens it, so the builder and the
program cannot disagree about a pack. The builder has no copy of them.

The program used is the one given (--program), else the one installed beside
the builder (PREFIX/bin/pointreader for a builder in
PREFIX/share/pointreader/builder), else, in a checkout, the one built in
build/.
"""
import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
PLACES = (os.path.join(HERE, "..", "..", "..", "bin", "pointreader"),
          os.path.join(HERE, "..", "..", "build", "src", "app", "main", "pointreader"))
TIMEOUT = 300


def _runnable(path):
    return os.path.isfile(path) and os.access(path, os.X_OK)


def find_program(given=None):
    """The program's path, or None when there is none to run."""
    if given:
        return os.path.abspath(given) if _runnable(given) else None
    for path in PLACES:
        if _runnable(path):
            return os.path.abspath(path)
    return None


def missing_program(given=None):
    """Why no program can be used, for the builder's list of what it needs."""
    if given:
        return "the point reader program %s (--program), which is not there or cannot be run" % given
    return ("the point reader program (pointreader), installed beside the builder, or built in build/ in a "
            "checkout; or give it with --program PATH")


def check_folder(program, folder):
    """The program's faults of the pack in folder, one line each ("FILE: what is wrong");
    an empty list when it passes."""
    try:
        r = subprocess.run([program, "--check-pack", folder], capture_output=True, timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        return ["%s: the program's check did not end within %d s" % (program, TIMEOUT)]
    except OSError as e:
        return ["%s: the program's check could not be started (%s)" % (program, e.strerror or e)]
    out = r.stdout.decode("utf-8", "replace").splitlines()
    if r.returncode == 0 and out == ["ok"]:
        return []
    if r.returncode == 1 and out:
        return out
    err = r.stderr.decode("utf-8", "replace").strip().splitlines()
    how = "ended by signal %d" % -r.returncode if r.returncode < 0 else "exit status %d" % r.returncode
    return ["%s: the program's check gave no answer (%s)%s" % (program, how, ": " + err[-1] if err else "")]
