#!/usr/bin/env python3
"""Writes the gallery's played profiles: a mid-game one (half the roster, the road and the pass under
way) and a late-game one (all 45 fighters, billions of tokens, a long name, the pass near its end,
doublers held). Usage: make_profiles.py OUT_DIR  (writes OUT_DIR/mid.db and OUT_DIR/late.db)."""
import os
import sqlite3
import sys

TIERS = [("НачалВоин", 12), ("РедкийВоин", 4), ("СверхВоин", 5), ("ЭпикВоин", 7), ("МифичВоин", 7),
         ("ЛегенВоин", 5), ("ХромВоин", 5)]
SEASON = 4  # the season the game forces at start


def fighter_rows(owned_per_tier, level, rank, trophies):
    """Rows of the owned fighters: `owned_per_tier[t]` of tier t+1, all at `level` and `rank`."""
    rows = []
    for t, (prefix, size) in enumerate(TIERS):
        for n in range(1, owned_per_tier[t] + 1):
            fid = f"{prefix}_{n}"
            maxed = level >= 10
            rows += [
                (fid + "Activate", "int", 1),
                (fid + "Lvl", "float", level),
                (fid + "Rang", "float", rank),
                (fid + "Trofei", "float", trophies + 7 * n),
                (fid + "LvlTrofei", "float", 3),
                (fid + "RealOpet", "float", 0 if maxed else 12),
                (fid + "MaxOpet", "float", 0 if maxed else 80),
                (fid + "MAXopet", "float", 1410 if maxed else 300),
                (fid + "Jet", "float", 0.1 * (t + 1) * level),
                (fid + "Man", "float", 0.05 * (t + 1) * level),
                (fid + "Gem", "float", 0.01 * (t + 1) * level if t >= 3 else 0),
            ]
    for t, (_, size) in enumerate(TIERS):
        owned = owned_per_tier[t]
        rows.append((f"Rare{t + 1}", "float", 0 if level >= 10 else owned))
        rows.append((f"StarRars{t + 1}", "float", 0))
    return rows


def pass_rows(level, bought):
    rows = [("LvlGrumbPass", "int", SEASON), ("LvlRewardPass", "int", level), ("FreeAnims", "int", level),
            ("PassAnims", "int", level if bought else 0), ("PassCoin", "int", 9),
            (f"GrumbPass{SEASON}Gold", "int", 1 if bought else 0), ("Pods1", "int", 1)]
    for l in range(level):
        rows.append((f"Point{l}GP{SEASON}Free", "int", 2))
        rows.append((f"Point{l}GP{SEASON}Pass", "int", 2 if bought else 0))
    return rows


def common(name, tokens, coins, gems, stars, doublers, road, player_level, icon, colour, day):
    return [
        ("StartGame", "float", 1), ("PlayerName", "string", name), ("ColorName", "string", colour),
        ("IdIconsTaps", "int", icon), ("RealJeton", "float", tokens), ("RealMani", "float", coins),
        ("RealGems", "float", gems), ("RealStarJeton", "float", stars), ("2xJeton", "float", doublers),
        ("LvlReawerd", "float", road), ("Lvl", "float", player_level), ("Opet", "float", 10),
        ("maxOpet", "float", 26 + 4 * (player_level - 1)), ("DayRewordes", "int", day),
        ("Statistika_1", "float", 40 * road), ("Statistika_2", "float", 9 * road), ("Statistika_3", "float", road),
        ("Statistika_4", "float", 3 * road), ("Statistika_5", "float", coins * 3), ("Statistika_6", "float", gems * 2),
        ("Statistika_7", "float", tokens * 1.5), ("Statistika_8", "float", stars),
    ]


def write(path, rows):
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute("CREATE TABLE profile (key TEXT PRIMARY KEY, kind TEXT NOT NULL "
               "CHECK (kind IN ('int','float','string')), value NOT NULL)")
    db.executemany("INSERT OR REPLACE INTO profile VALUES (?, ?, ?)", rows)
    db.commit()
    db.close()


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(out, exist_ok=True)
    mid = common("Гроза Арены", 184500, 6200, 340, 3, 0, 41, 23, 7, "7fd3ff", 12)
    mid += fighter_rows([12, 3, 2, 1, 0, 0, 0], 5, 9, 120) + pass_rows(21, False)
    write(os.path.join(out, "mid.db"), mid)
    late = common("Повелитель Грумбов Великий", 3_480_000_000, 2_450_000, 45_600, 128, 350, 152, 96, 40, "ffcc33", 27)
    late += fighter_rows([size for _, size in TIERS], 10, 34, 780) + pass_rows(68, True)
    write(os.path.join(out, "late.db"), late)


if __name__ == "__main__":
    main()
