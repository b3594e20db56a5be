#!/usr/bin/env python3
"""Fails when an #include points up the rooms' order.

usage: check_includes.py [SOURCE_DIR]

Every source file in a room may include headers of its own room and of the
rooms listed for it below; nothing else of the project. Prints one line per
offending include (file:line: what and why) and exits 1; exits 0 when all
includes point down.
"""
import pathlib
import re
import sys

# Room -> the rooms below it that it may include. The engine's side and the
# window's side share the rooms up to records; tools and the window never
# include each other. The Python module stands beside tools/, on records/.
ALLOWED = {
    "sample": [],
    "beam": ["sample"],
    "sim": ["beam", "sample"],
    "records": ["sim", "beam", "sample"],
    "tools": ["records", "sim", "beam", "sample"],
    "state": ["records", "sim", "beam", "sample"],
    "view": ["state", "records", "sim", "beam", "sample"],
    "ui": ["view", "state", "records", "sim", "beam", "sample"],
    "app": ["ui", "view", "state", "records", "sim", "beam", "sample"],
    "python": ["records", "sim", "beam", "sample"],
}

# Folders that are not rooms: they may include anything.
NOT_ROOMS = {"tests", "bench", "desktop", "build", "cmake", "docs", "img", "ini", "po", "scripts"}

SOURCE = re.compile(r"\.(h|hpp|cpp|cc)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def problems(root):
    for path in sorted(root.rglob("*")):
        if not path.is_file() or not SOURCE.search(path.name):
            continue
        rel = path.relative_to(root)
        room = rel.parts[0] if len(rel.parts) > 1 else None
        if room is None or room in NOT_ROOMS or room.startswith(("build", ".")):
            continue
        if room not in ALLOWED:
            yield f"{rel}: folder '{room}' is not in the rooms' table of {pathlib.Path(__file__).name}"
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            parts = target.split("/")
            if len(parts) < 2 or parts[0] not in ALLOWED:
                continue  # a header beside the file, or not the project's
            other = parts[0]
            if other == room or other in ALLOWED[room]:
                continue
            yield f"{rel}:{number}: includes {target}, but {room}/ may include only " + (
                ", ".join(f"{r}/" for r in [room] + ALLOWED[room]))


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    found = list(problems(root))
    for p in found:
        print(p)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
