"""Writes a whole pack folder so that it is either the old one or the new one,
never a mix: the new pack is made in a scratch folder beside the target (same
file system), then put in place by exchanging the two folders in one step
(renameat2 with RENAME_EXCHANGE; where the system lacks it, two renames, with
the old folder kept as TARGET.old until the new one is in place). A file
whose bytes are unchanged is hard-linked from the old pack, so it keeps its
time stamp and the build does not see it as changed.

An interrupted run (a kill, a full disk, an error) leaves the target as it was
and only a scratch folder named TARGET.new-* beside it, which the next run
removes. A check may be run on the scratch folder before it is put in place:
the files checked are the files that are then used.
"""
import ctypes
import errno
import os
import shutil

RENAME_EXCHANGE = 2
AT_FDCWD = -100


class WriteError(Exception):
    """The pack could not be written; the target is unchanged."""


class PackRefused(WriteError):
    """The written pack failed its check and was not put in place; the target is unchanged."""

    def __init__(self, target, problems):
        super().__init__("the pack fails its check (%d problems); the pack in %s is unchanged"
                         % (len(problems), target))
        self.problems = problems


def _exchange(a, b):
    """Swaps the folders a and b in one step; False where the system cannot."""
    try:
        libc = ctypes.CDLL(None, use_errno=True)
        renameat2 = libc.renameat2
    except (OSError, AttributeError):
        return False
    renameat2.argtypes = [ctypes.c_int, ctypes.c_char_p, ctypes.c_int, ctypes.c_char_p, ctypes.c_uint]
    if renameat2(AT_FDCWD, os.fsencode(a), AT_FDCWD, os.fsencode(b), RENAME_EXCHANGE) == 0:
        return True
    e = ctypes.get_errno()
    if e in (errno.ENOSYS, errno.EINVAL, errno.ENOTSUP):
        return False
    raise OSError(e, os.strerror(e), a)


def leftovers(target):
    """Scratch folders of earlier interrupted runs beside target."""
    parent, name = os.path.split(os.path.abspath(target))
    if not os.path.isdir(parent):
        return []
    return [os.path.join(parent, n) for n in os.listdir(parent) if n.startswith(name + ".new-")]


def _same(path, data):
    try:
        if os.path.getsize(path) != len(data):
            return False
        with open(path, "rb") as f:
            return f.read() == data
    except OSError:
        return False


def write_pack(target, files, check=None):
    """Makes target hold exactly files ({relative path: bytes}); returns (written, removed, kept).
    Raises WriteError with a short reason when it cannot, leaving target as it was. check, if
    given, is called with the folder written before it is put in place and returns its
    problems; any problem leaves target as it was and raises PackRefused with them."""
    target = os.path.abspath(target.rstrip("/"))
    parent = os.path.dirname(target)
    for old in leftovers(target):
        shutil.rmtree(old, ignore_errors=True)
    old_tmp = target + ".old"
    if os.path.isdir(old_tmp) and not os.path.isdir(target):
        os.replace(old_tmp, target)  # a run stopped between the two renames of the fallback
    scratch = "%s.new-%d" % (target, os.getpid())
    written = kept = 0
    try:
        os.makedirs(parent, exist_ok=True)
        os.mkdir(scratch)
        for rel, data in sorted(files.items()):
            if rel.startswith("/") or ".." in rel.split("/"):
                raise WriteError("%s: not a path inside the pack" % rel)
            dest = os.path.join(scratch, rel)
            os.makedirs(os.path.dirname(dest), exist_ok=True)
            old = os.path.join(target, rel)
            if _same(old, data):
                try:
                    os.link(old, dest)
                    kept += 1
                    continue
                except OSError:
                    pass
            with open(dest, "wb") as f:
                f.write(data)
            written += 1
        removed = 0
        if os.path.isdir(target):
            for root, _, names in os.walk(target):
                for n in names:
                    rel = os.path.relpath(os.path.join(root, n), target).replace(os.sep, "/")
                    removed += rel not in files
        _fsync_dir(scratch)
        if check is not None:
            problems = check(scratch)
            if problems:
                raise PackRefused(target, problems)
        if os.path.isdir(target):
            if not _exchange(scratch, target):
                shutil.rmtree(old_tmp, ignore_errors=True)
                os.replace(target, old_tmp)
                os.replace(scratch, target)
                scratch = old_tmp
        else:
            os.replace(scratch, target)
            scratch = None
        _fsync_dir(parent)
    except OSError as e:
        if scratch:
            shutil.rmtree(scratch, ignore_errors=True)
        if e.errno == errno.ENOSPC:
            raise WriteError("the disk is full; the pack in %s is unchanged" % target) from None
        raise WriteError("cannot write the pack (%s: %s); the pack in %s is unchanged"
                         % (e.filename or target, e.strerror or e, target)) from None
    except WriteError:
        if scratch:
            shutil.rmtree(scratch, ignore_errors=True)
        raise
    if scratch:
        shutil.rmtree(scratch, ignore_errors=True)  # now the old pack
    return written, removed, kept


def _fsync_dir(path):
    try:
        fd = os.open(path, os.O_RDONLY)
    except OSError:
        return
    try:
        os.fsync(fd)
    except OSError:
        pass
    finally:
        os.close(fd)


def write_file(path, data):
    """Writes one file beside its old self and moves it into place."""
    part = "%s.new-%d" % (path, os.getpid())
    try:
        with open(part, "wb") as f:
            f.write(data)
        os.replace(part, path)
    except OSError as e:
        try:
            os.remove(part)
        except OSError:
            pass
        if e.errno == errno.ENOSPC:
            raise WriteError("the disk is full; %s is unchanged" % path) from None
        raise WriteError("cannot write %s (%s)" % (path, e.strerror or e)) from None
