#!/usr/bin/env python3
"""Fails when a project include runs up the layers, or when two feature folders of one of the
shared layers (engine, core, state) include each other (state/items -> state/storage ->
state/items): those folders are built to be used on their own. Inside a game subsystem
(site/, tenants/, ...) feature folders work together and may name each other.

The allowed table is the one in README.md's layout section (rows "| `folder/` ... | `a/` `b/` |"),
so the rule is written down once; its rows are an order, so a row that allows a later row is a
fault of the table. Tests and benchmarks are left out: they may include any layer.
Usage: check_layers.py SOURCE_ROOT
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
FOLDER = re.compile(r'`([a-z]+)/`')
ALL_ABOVE = "all of the above"


def read_table(readme, faults=None):
    allowed = {}
    order = []
    row_of = {}  # folder -> index of its row
    for line in readme.read_text(encoding="utf-8").splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) != 2 or not line.lstrip().startswith("|"):
            continue
        folders = FOLDER.findall(cells[0])
        if not folders:
            continue
        may = set(FOLDER.findall(cells[1]))
        if "these subsystems" in cells[1]:
            may.update(folders)
        if ALL_ABOVE in cells[1]:
            for f in order:
                may.update(allowed[f])
        row = len(set(row_of.values()))
        for f in folders:
            allowed[f] = set(may)
            order.append(f)
            row_of[f] = row
    if faults is not None:
        for f in order:
            for later in sorted(m for m in allowed[f] if row_of.get(m, -1) > row_of[f]):
                faults.append(f"README.md: the row of {f}/ allows {later}/, a row below it")
    return allowed


SHARED = ("engine", "core", "state")


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = []
    allowed = read_table(root / "README.md", faults)
    if not allowed:
        print("check_layers: no layer table found in README.md", file=sys.stderr)
        return 2
    features = {}  # "state/items" -> {"state/storage": "state/items/X.cpp:3", ...}
    for folder, may in sorted(allowed.items()):
        base = root / folder
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix not in (".h", ".hpp", ".cpp", ".cc") or not path.is_file():
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            for m in INCLUDE.finditer(text):
                target = m.group(1)
                top = target.split("/", 1)[0]
                if "/" not in target or top not in allowed:
                    continue  # a file beside it, or not a layer folder
                line = text.count("\n", 0, m.start()) + 1
                where = f"{path.relative_to(root)}:{line}"
                if top not in may:
                    faults.append(f"{where}: {folder}/ includes \"{target}\" ({top}/ is not below it)")
                rel = path.relative_to(base).parts
                parts = target.split("/")
                if (top == folder and folder in SHARED and len(rel) > 1 and len(parts) > 2
                        and parts[1] != rel[0]):
                    features.setdefault(f"{folder}/{rel[0]}", {}).setdefault(f"{folder}/{parts[1]}", where)
    for a, uses in sorted(features.items()):
        for b, where in sorted(uses.items()):
            if a < b and a in features.get(b, {}):
                faults.append(f"{where}: {a}/ and {b}/ include each other (also {features[b][a]})")
    for f in faults:
        print(f)
    if faults:
        print(f"check_layers: {len(faults)} fault(s): includes run down the layers (README.md, Layout)"
              " and feature folders of a shared layer do not include each other", file=sys.stderr)
        return 1
    print(f"check_layers: {len(allowed)} layer folders, every include runs down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
