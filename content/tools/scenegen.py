"""Shared helpers of the scene generators: where the scene files live and how
they are written (or checked against what is committed)."""
import json
import os
import sys

SCENES = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "scenes")


def scene_path(name):
    return os.path.normpath(os.path.join(SCENES, name))


def load_scene(name):
    with open(scene_path(name), encoding="utf-8") as f:
        return json.load(f)


def render(data):
    # The committed files are written exactly like this: one-space indent, no
    # trailing newline. Changing it rewrites every generated file.
    return json.dumps(data, indent=1)


def emit(name, data, check):
    """Writes scenes/<name>, or with check compares it; returns True when the
    file on disk is (now) what the generator makes."""
    text = render(data)
    path = scene_path(name)
    if check:
        try:
            with open(path, encoding="utf-8") as f:
                same = f.read() == text
        except OSError:
            same = False
        if not same:
            print("%s is not what %s generates" % (path, os.path.basename(sys.argv[0])), file=sys.stderr)
        return same
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return True


def main(generators):
    """Command line of every generator: no argument writes the files,
    --check only compares them (exit status 1 when one differs)."""
    args = sys.argv[1:]
    if args not in ([], ["--check"]):
        print("usage: %s [--check]" % os.path.basename(sys.argv[0]), file=sys.stderr)
        sys.exit(2)
    check = args == ["--check"]
    ok = True
    for name, build in generators:
        ok = emit(name, build(), check) and ok
    sys.exit(0 if ok else 1)
