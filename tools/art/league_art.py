"""League badges 1..11: a shield that grows grander league by league -
wood, bronze, silver, gold, diamond, master, champion - gaining studs,
wings, a crown and rays. Drawn in a 120-unit design space."""

from registry import picture
from svgkit import (
    OUTLINE,
    WHITE,
    Svg,
    circle,
    dark,
    element,
    ellipse,
    glossy,
    group,
    light,
    outline,
    path,
    polygon,
    rounded_star,
    rrect,
    sparkle,
)

# metal, inner field, wings (0..2), crown (0..2), rays, pips, centre mark ("star" or gem colour)
LEAGUES = [
    ("#a27449", "#5e4a2e", 0, 0, False, 1, "star", "wooden shield"),
    ("#ff8f45", "#a3321a", 0, 0, False, 2, "star", "bronze shield"),
    ("#ff8f45", "#a3321a", 1, 0, False, 3, "star", "bronze shield with small wings"),
    ("#c9d3e6", "#5d6d92", 1, 0, False, 1, "#4fb3ff", "silver shield with small wings"),
    ("#c9d3e6", "#5d6d92", 2, 0, False, 2, "#4fb3ff", "silver shield with big wings"),
    ("#ffc82e", "#c0560f", 1, 1, False, 1, "#ff3b55", "gold shield with wings and a crown"),
    ("#ffc82e", "#c0560f", 2, 1, True, 2, "#ff3b55", "gold shield with big wings, crown and rays"),
    ("#6ff0ff", "#1a6fc4", 2, 1, True, 1, "#ffffff", "diamond shield with wings, crown and rays"),
    ("#6ff0ff", "#1a6fc4", 2, 2, True, 2, "#ff5bd0", "diamond shield with a grand crown"),
    ("#d477ff", "#5a1aa8", 2, 2, True, 3, "#ffe14a", "master: purple shield with a grand crown"),
    ("#ffc82e", "#b0102e", 2, 2, True, 3, "#ff4a5a", "champion: gold-and-crimson shield, crimson wings, flames"),
]

SHIELD = "M60 22 C74 28 86 30 94 28 C96 62 88 90 60 106 C32 90 24 62 26 28 C34 30 46 28 60 22 Z"
FIELD = "M60 32 C71 37 80 38 86 37 C87 64 81 84 60 96 C39 84 33 64 34 37 C40 38 49 37 60 32 Z"


def wing(svg, side, size, colour):
    parts = []
    # Kept inside the badge's square so that no feather is cut at the picture's edge.
    for i, (length, angle) in enumerate(((31, -30), (29, -8), (25, 14))):
        length *= size
        feather = ellipse(60 + side * (26 + length / 2), 56 + i * 10, length / 2, 9 - i)
        parts.append(group([feather.el(fill=svg.linear([(0, light(colour, 0.5)), (1, dark(colour, 0.15))]),
                                       stroke=OUTLINE, stroke_width=3.5)],
                           transform=f"rotate({side * angle} {60 + side * 28} {56 + i * 10})"))
    return parts


def crown(svg, grand, colour="#ffd12e"):
    if grand:
        points = [(36, 30), (34, 9), (46, 20), (60, 4), (74, 20), (86, 9), (84, 30)]
    else:
        points = [(42, 28), (40, 10), (51, 19), (60, 8), (69, 19), (80, 10), (78, 28)]
    shape = polygon(points)
    out = glossy(svg, shape, colour, 4.0, drop=False, gloss_size=(0.8, 0.5))
    for x, y in points[1::2]:
        out.append(circle(x, y, 3.6 if grand else 3).el(fill="#ff3b55", stroke=OUTLINE, stroke_width=2.0))
    return out


def league(index):
    metal, field, wings, crown_size, rays, pips, mark, _ = LEAGUES[index]
    svg = Svg(120, 120)
    if rays:
        for i in range(12):
            svg.add(group([path("M60 62 L55 2 L65 2 Z").el(fill="#fff2a0", opacity=0.5)],
                          transform=f"rotate({i * 30} 60 62)"))
    if wings:
        wing_colour = "#ff4a5a" if index == 10 else metal
        svg.add(wing(svg, -1, 0.75 if wings == 1 else 1.0, wing_colour))
        svg.add(wing(svg, 1, 0.75 if wings == 1 else 1.0, wing_colour))
    shield = path(SHIELD)
    svg.add(glossy(svg, shield, metal, 5.0, gloss_strength=0.55, gloss_size=(0.8, 0.45)))
    inner = path(FIELD)
    svg.add(inner.el(fill=svg.linear([(0, light(field, 0.25)), (1, dark(field, 0.25))])))
    if index == 0:
        for y in (48, 62, 76):
            svg.add(element("path", d=f"M38 {y} Q60 {y + 5} 82 {y}", fill="none", stroke=dark(field, 0.3),
                            stroke_width=2.5))
    svg.add(outline(inner, 3.5))
    if mark == "star":
        star = rounded_star(60, 60, 18, 8, radius=2.5)
        svg.add(glossy(svg, star, light(metal, 0.2), 3.5, drop=False, gloss_size=(0.6, 0.4)))
    else:
        gem = polygon([(60, 42), (76, 58), (60, 80), (44, 58)])
        svg.add(gem.el(fill=svg.linear([(0, light(mark, 0.6)), (0.5, mark), (1, dark(mark, 0.35))])))
        svg.add(polygon([(60, 42), (76, 58), (60, 58)]).el(fill=WHITE, opacity=0.35))
        svg.add(polygon([(44, 58), (60, 80), (60, 58)]).el(fill=OUTLINE, opacity=0.2))
        svg.add(outline(gem, 3.5))
    for i in range(pips):
        x = 60 + (i - (pips - 1) / 2) * 12
        svg.add(circle(x, 88, 4).el(fill=light(metal, 0.35), stroke=OUTLINE, stroke_width=2.5))
    if index >= 3:
        for x, y in ((34, 34), (86, 34)):
            svg.add(circle(x, y, 3.5).el(fill=light(metal, 0.5), stroke=OUTLINE, stroke_width=2.0))
    if crown_size:
        svg.add(crown(svg, crown_size == 2))
    if index >= 9:
        svg.add(sparkle(20, 24, 7), sparkle(100, 96, 6))
    if index == 10:
        for side in (-1, 1):
            flame = path(f"M{60 + side * 30} 108 C{60 + side * 44} 100 {60 + side * 46} 86 {60 + side * 40} 74 "
                         f"C{60 + side * 52} 82 {60 + side * 56} 98 {60 + side * 44} 112 Z")
            svg.add(flame.el(fill=svg.linear([(0, "#ffe14a"), (1, "#ff6a1a")]), stroke=OUTLINE, stroke_width=3.0,
                             stroke_linejoin="round"))
    return svg


for _index, _entry in enumerate(LEAGUES):
    picture(f"league_{_index + 1}", (120, 120), f"league badge {_index + 1}: {_entry[7]}")(
        lambda index=_index: league(index)
    )


@picture("league_ribbon", (64, 28), "crimson ribbon with gold edges under the league badge, for its numeral")
def league_ribbon():
    svg = Svg(100, 44)
    for side in (-1, 1):
        # Folded tails behind the band, notched at their ends.
        tail = polygon([(50 + side * 30, 14), (50 + side * 48, 14), (50 + side * 40, 26), (50 + side * 48, 38),
                        (50 + side * 30, 38)])
        svg.add(tail.el(fill=dark("#d8324a", 0.35), stroke=OUTLINE, stroke_width=3.0, stroke_linejoin="round"))
    band = rrect(12, 5, 76, 30, 7)
    svg.add(glossy(svg, band, "#d8324a", 3.5, gloss_strength=0.45, gloss_size=(0.85, 0.45)))
    svg.add(rrect(17, 9, 66, 22, 5).el(fill="none", stroke="#ffd86a", stroke_width=2.0, opacity=0.9))
    return svg
