#!/usr/bin/env python3
"""Writes every picture of the game into assets/pictures/ as SVG, plus the
README table. Usage: make_pictures.py [OUT_DIR] [--only NAME_PART]"""

import os
import sys

import currency_art  # noqa: F401  (registers pictures)
from registry import PICTURES

MODULES = ["ui_art", "background_art", "league_art", "menu_art", "fighter_art", "card_art", "box_art", "road_art", "income_art", "profile_art", "pass_art"]


def load_modules():
    for module in MODULES:
        if os.path.exists(os.path.join(os.path.dirname(__file__), module + ".py")):
            __import__(module)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = os.path.join(here, "..", "..", "assets", "pictures")
    only = None
    args = sys.argv[1:]
    if "--only" in args:
        only = args[args.index("--only") + 1]
        del args[args.index("--only") : args.index("--only") + 2]
    if args:
        out_dir = args[0]
    load_modules()
    os.makedirs(out_dir, exist_ok=True)
    for entry in PICTURES:
        if only and only not in entry["name"]:
            continue
        text = entry["draw"]().text()
        with open(os.path.join(out_dir, entry["name"] + ".svg"), "w", encoding="utf-8") as out:
            out.write(text)
    if not only:
        import readme

        readme.write(os.path.join(out_dir, "README.md"), PICTURES)
    print(f"{len(PICTURES)} pictures")


if __name__ == "__main__":
    main()
