#!/usr/bin/env python3
"""Rewrites scene JSON files in the house style: two-space indent, and every array of numbers (or of
arrays of numbers, such as animation keys) on one line, so that positions, sizes and slices read as
one value. Usage: tools/scene/format_scene.py FILE...  (or --check FILE... to only report)."""
import json
import sys


def is_flat(value):
    def scalar(v):
        return not isinstance(v, (list, dict))
    return isinstance(value, list) and all(scalar(v) or (isinstance(v, list) and all(scalar(w) for w in v))
                                           for v in value) and all(not isinstance(v, str) for v in value)


def dump(value, indent=0):
    pad = "  " * indent
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [f'{pad}  {json.dumps(k, ensure_ascii=False)}: {dump(v, indent + 1)}' for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if not value:
            return "[]"
        if is_flat(value):
            return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
        items = [pad + "  " + dump(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value, ensure_ascii=False)


def main(argv):
    check = argv[:1] == ["--check"]
    files = argv[1:] if check else argv
    unformatted = []
    for path in files:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        formatted = dump(json.loads(text)) + "\n"
        if formatted != text:
            unformatted.append(path)
            if not check:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(formatted)
    if check and unformatted:
        print("not in the scene style (run tools/scene/format_scene.py):", *unformatted, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
