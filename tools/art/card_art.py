"""Fighter screen pictures: rarity card backgrounds (card and full size),
rank emblems, star-level icons, level plates, lock, power-point bars and icon."""

import math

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
    num,
    outline,
    path,
    polygon,
    rounded_poly,
    rounded_star,
    rrect,
    sparkle,
    thick_line,
)
import grumb_parts as gp
from ui_art import bar_fill_svg

# name stem, what it is, base colour, trim colour
RARITIES = [
    ("Нача", "starting", "#a08a6a", "#e2d0a8"),
    ("Редк", "rare", "#1fb88e", "#c4fbe6"),
    ("Свер", "super rare", "#2f7dff", "#c4e2ff"),
    ("Эпик", "epic", "#9a4dff", "#ffb8f2"),
    ("Мифи", "mythic", "#e8253a", "#ffbf4a"),
    ("Леге", "legendary", "#ffb81f", "#fff3c4"),
    ("Хром", "chromatic", gp.RAINBOW, "#ffffff"),
]


def _between(angle, a, b):
    """Whether `angle` lies on the arc from `a` to `b` (counter-clockwise, less than a turn)."""
    turn = 2 * math.pi
    return (angle - a) % turn < (b - a) % turn


def card(index, width, height):
    """Rarity card background: framed, glowing from the centre, with rays
    and a floor spot where the fighter stands."""
    _, _, base, trim = RARITIES[index]
    svg = Svg(width, height)
    k = width / 300.0  # strokes and ornaments scale with the card
    radius = 28 * k
    rainbow = base == gp.RAINBOW
    frame_colour = "#7a6ae8" if rainbow else base
    svg.add(rrect(3 * k, 8 * k, width - 6 * k, height - 10 * k, radius).el(fill=OUTLINE, opacity=0.3))
    outer = rrect(3 * k, 3 * k, width - 6 * k, height - 8 * k, radius)
    if rainbow:
        svg.add(outer.el(fill=gp.paint(svg, gp.RAINBOW)))
    else:
        svg.add(outer.el(fill=svg.linear([(0, light(base, 0.3)), (1, dark(base, 0.35))])))
    inset = 14 * k
    inner = rrect(inset, inset, width - 2 * inset, height - 2 * inset - 5 * k, radius * 0.7)
    if rainbow:
        svg.add(inner.el(fill=gp.paint(svg, gp.RAINBOW)))
        stops = [(0, "#ffffff", 0.95), (0.45, "#f0e8ff", 0.55), (1, "#3a2a8a", 0.55)]
    else:
        stops = [(0, light(base, 0.6)), (0.4, light(base, 0.15)), (1, dark(base, 0.45))]
    svg.add(inner.el(fill=svg.radial(stops, 0.5, 0.4, 0.75)))
    cx, cy = width / 2, height * 0.42
    # The rays end on the inner panel (drawn inside its rounded corners), so that nothing of them
    # shows as a faint square outside the card.
    edge = inset + radius * 0.3
    left, right, top, bottom = edge, width - edge, edge, height - edge - 5 * k

    def on_panel(angle):
        dx, dy = math.cos(angle), math.sin(angle)
        far = min((right - cx) / dx if dx > 1e-9 else (left - cx) / dx if dx < -1e-9 else 1e9,
                  (bottom - cy) / dy if dy > 1e-9 else (top - cy) / dy if dy < -1e-9 else 1e9)
        return f"{num(cx + far * dx)} {num(cy + far * dy)}"

    rays = []
    count = 8 + index * 2
    for i in range(count):
        a = math.radians(i * 360 / count)
        b = math.radians(i * 360 / count + 360 / count / 2.4)
        corner = [f"{num(x)} {num(y)}" for x, y in ((right, bottom), (left, bottom), (left, top), (right, top))
                  if _between(math.atan2(y - cy, x - cx), a, b)]
        points = " L".join([on_panel(a), *corner, on_panel(b)])
        rays.append(element("path", d=f"M{num(cx)} {num(cy)} L{points} Z", fill=WHITE))
    svg.add(group(rays, opacity=0.1 + 0.02 * index))
    if rainbow:
        for i, colour in enumerate(gp.RAINBOW_STOPS[:6]):
            svg.add(circle(cx, cy, width * (0.42 - i * 0.05)).el(fill="none", stroke=colour, stroke_width=float(3 * k),
                                                                   opacity=0.35))
    svg.add(circle(cx, cy, width * 0.36).el(fill=svg.radial([(0, WHITE, 0.5), (1, WHITE, 0.0)])))
    svg.add(ellipse(cx, height * 0.78, width * 0.34, height * 0.05).el(fill=OUTLINE, opacity=0.25))
    # lower band for the name
    band = rrect(inset, height * 0.82, width - 2 * inset, height * 0.18 - inset - 5 * k, radius * 0.5)
    svg.add(band.el(fill=OUTLINE, opacity=0.35))
    svg.add(rrect(inset + 6 * k, inset + 6 * k, width - 2 * inset - 12 * k, height * 0.16, radius * 0.5)
            .el(fill=svg.linear([(0, WHITE, 0.35), (1, WHITE, 0.0)])))
    svg.add(outline(inner, 4 * k, trim))
    svg.add(outline(inner, 1.5 * k, OUTLINE))
    # corner studs; the grander the rarity the more
    for x, y in ((inset + 4 * k, inset + 4 * k), (width - inset - 4 * k, inset + 4 * k),
                 (inset + 4 * k, height - inset - 9 * k), (width - inset - 4 * k, height - inset - 9 * k)):
        stud = polygon([(x, y - 10 * k), (x + 10 * k, y), (x, y + 10 * k), (x - 10 * k, y)])
        svg.add(stud.el(fill=trim if index < 4 else "#ffe14a", stroke=OUTLINE, stroke_width=float(3 * k),
                        stroke_linejoin="round"))
    if index >= 4:
        top = rounded_star(cx, inset + 2 * k, 16 * k, 7 * k, radius=2 * k)
        svg.add(glossy(svg, top, "#ffd12e", 3.5 * k, drop=False))
    if index >= 5:
        for x, y, r in ((width * 0.2, height * 0.2, 10), (width * 0.82, height * 0.3, 8), (width * 0.76, height * 0.7, 7)):
            svg.add(sparkle(x, y, r * k))
    svg.add(outline(outer, 6 * k))
    return svg


for _index, (_stem, _label, _base, _trim) in enumerate(RARITIES):
    picture(f"{_stem}Грумбер", (300, 400), f"{_label} rarity card background", batch=2)(
        lambda index=_index: card(index, 300, 400)
    )
    picture(f"{_stem}ГрумберПолное", (600, 800), f"{_label} rarity background for big panels", batch=2)(
        lambda index=_index: card(index, 600, 800)
    )

# ---------------------------------------------------------------- rank emblems

# metal, emblem kind, count
RANKS = [
    ("#e08a52", "chevron", 1, "bronze medal, one chevron"),
    ("#e08a52", "chevron", 2, "bronze medal, two chevrons"),
    ("#c9d3e6", "chevron", 3, "silver medal, three chevrons"),
    ("#c9d3e6", "star", 1, "silver medal with a star"),
    ("#ffc82e", "star", 2, "gold medal with two stars"),
    ("#ffc82e", "winged_star", 1, "gold medal with a winged star"),
    ("#b45bff", "winged_gem", 1, "purple medal with a winged gem"),
    ("#ff3b55", "crown", 1, "crimson medal with a crown and rays"),
]


def rank(index):
    metal, kind, count, _ = RANKS[index]
    svg = Svg(96, 96, 100, 100)
    if kind == "crown":
        for i in range(12):
            svg.add(group([path("M50 52 L46 2 L54 2 Z").el(fill="#ffe27a", opacity=0.6)],
                          transform=f"rotate({i * 30} 50 52)"))
    if kind.startswith("winged") or kind == "crown":
        for side in (-1, 1):
            for i, (length, angle) in enumerate(((30, -28), (26, -4), (20, 20))):
                feather = ellipse(50 + side * (26 + length / 2), 46 + i * 8, length / 2, 7 - i)
                svg.add(group([feather.el(fill=svg.linear([(0, light(metal, 0.55)), (1, metal)]), stroke=OUTLINE,
                                          stroke_width=3.0)],
                              transform=f"rotate({side * angle} {50 + side * 24} {46 + i * 8})"))
    medal = circle(50, 52, 34)
    svg.add(glossy(svg, medal, metal, 5.0, gloss_size=(0.75, 0.45)))
    svg.add(circle(50, 52, 25).el(fill=svg.linear([(0, dark(metal, 0.35)), (1, dark(metal, 0.1))]),
                                  stroke=OUTLINE, stroke_width=3.0))
    emblem = light(metal, 0.45)
    if kind == "chevron":
        for i in range(count):
            y = 52 + (i - (count - 1) / 2) * 12 + 4
            svg.add(thick_line(f"M38 {y} L50 {y - 9} L62 {y}", emblem, 6, 2.5))
    elif kind == "star":
        for i in range(count):
            x = 50 + (i - (count - 1) / 2) * 20
            r = 13 if count == 1 else 10
            svg.add(rounded_star(x, 53, r, r * 0.46, radius=1.8).el(fill=emblem, stroke=OUTLINE, stroke_width=2.5))
    elif kind == "winged_star":
        svg.add(rounded_star(50, 53, 15, 7, radius=2).el(fill="#fff3c4", stroke=OUTLINE, stroke_width=2.5))
    elif kind == "winged_gem":
        gem = polygon([(50, 36), (64, 50), (50, 68), (36, 50)])
        svg.add(gem.el(fill=svg.linear([(0, "#7fe3ff"), (1, "#2f7dff")]), stroke=OUTLINE, stroke_width=3.0,
                       stroke_linejoin="round"))
        svg.add(polygon([(50, 36), (64, 50), (50, 50)]).el(fill=WHITE, opacity=0.45))
    elif kind == "crown":
        crown = rounded_poly([(34, 62), (32, 40), (42, 50), (50, 36), (58, 50), (68, 40), (66, 62)], 2)
        svg.add(glossy(svg, crown, "#ffd12e", 3.0, drop=False))
        for x, y in ((32, 40), (50, 36), (68, 40)):
            svg.add(circle(x, y, 3).el(fill="#7fe3ff", stroke=OUTLINE, stroke_width=1.8))
    if index >= 6:
        svg.add(sparkle(22, 20, 6), sparkle(80, 84, 5))
    return svg


for _index, _entry in enumerate(RANKS):
    picture(f"Ранг_{_index + 1}", (96, 96), f"rank emblem {_index + 1}: {_entry[3]}", batch=2)(
        lambda index=_index: rank(index)
    )

# ---------------------------------------------------------------- star level, plates, lock, power points


@picture("StarLvl", (96, 96), "star-level icon and empty portrait slot: a silver star on a dark round plate",
         batch=2)
def star_level():
    svg = Svg(96, 96, 100, 100)
    plate = circle(50, 50, 44)
    svg.add(glossy(svg, plate, "#4a4f78", 5.0, gloss_strength=0.35))
    svg.add(circle(50, 50, 34).el(fill=OUTLINE, opacity=0.35))
    star = rounded_star(50, 52, 28, 13, radius=3)
    svg.add(glossy(svg, star, "#c9d3e6", 4.5, drop=False, gloss_size=(0.6, 0.45)))
    return svg


@picture("StarLvlMAX", (96, 96), "maxed star-level icon: a blazing gold star with rays", batch=2)
def star_level_max():
    svg = Svg(96, 96, 100, 100)
    for i in range(10):
        svg.add(group([path("M50 50 L45 2 L55 2 Z").el(fill="#fff2a0", opacity=0.7)],
                      transform=f"rotate({i * 36 + 18} 50 50)"))
    plate = circle(50, 50, 40)
    svg.add(glossy(svg, plate, "#ff3b55", 5.0, gloss_strength=0.4))
    star = rounded_star(50, 52, 30, 14, radius=3)
    svg.add(glossy(svg, star, "#ffd12e", 4.5, drop=False, gloss_size=(0.6, 0.45)))
    svg.add(sparkle(22, 22, 8), sparkle(82, 78, 6))
    return svg


def level_plate_svg(colour, trim, maxed=False):
    svg = Svg(88, 64, 110, 80)
    shape = rounded_poly([(14, 8), (96, 8), (106, 40), (96, 72), (14, 72), (4, 40)], 10)
    svg.add(glossy(svg, shape, colour, 5.0, gloss_size=(0.82, 0.45)))
    inner = rounded_poly([(22, 16), (88, 16), (96, 40), (88, 64), (22, 64), (14, 40)], 7)
    svg.add(outline(inner, 3.0, trim))
    if maxed:
        for x in (14, 96):
            svg.add(rounded_star(x, 40, 10, 4.5, radius=1.2).el(fill="#fff3c4", stroke=OUTLINE, stroke_width=2.5))
    return svg


@picture("level_plate", (88, 64), "level plate: blue hexagonal plate behind the level number", batch=2)
def level_plate():
    return level_plate_svg("#2f7dff", "#bfe0ff")


@picture("ПодЛвлГрумбер", (88, 64), "fighter level plate (levels up to 9), same as level_plate", batch=2)
def level_plate_fighter():
    return level_plate_svg("#2f7dff", "#bfe0ff")


@picture("ПодЛвлГрумберMAX", (88, 64), "fighter level plate at the top level: gold with stars", batch=2)
def level_plate_max():
    return level_plate_svg("#ffb81f", "#fff3c4", maxed=True)


@picture("lock", (96, 96), "padlock over a locked fighter", batch=2)
def lock():
    svg = Svg(96, 96, 100, 100)
    svg.add(thick_line("M32 48 L32 32 C32 8 68 8 68 32 L68 48", "#c9d3e6", 10, 5.0))
    svg.add(element("path", d="M35 30 C37 16 48 14 52 14", fill="none", stroke=WHITE, stroke_width=3.0,
                    opacity=0.7, stroke_linecap="round"))
    body = rrect(18, 42, 64, 50, 12)
    svg.add(glossy(svg, body, "#ffc82e", 5.0, gloss_size=(0.8, 0.45)))
    hole = path("M50 56 C57 56 59 64 54 68 L56 80 L44 80 L46 68 C41 64 43 56 50 56 Z")
    svg.add(hole.el(fill=OUTLINE))
    return svg


@picture("Очки полного меню шкалаV2", (240, 28), "power-point bar fill when enough points are held: green-gold "
         "(stretchable)", border=14, batch=2)
def power_bar_ready():
    svg = Svg(240, 28)
    body = rrect(1.5, 1.5, 237, 25, 12.5)
    svg.add(body.el(fill=svg.linear([(0, "#fff07a"), (0.45, "#9ee33a"), (1, "#2f9a2a")])))
    svg.add(rrect(8, 4, 224, 8, 4).el(fill=WHITE, opacity=0.55))
    svg.add(outline(body, 3.0))
    return svg


@picture("Очки полного меню шкала ОчкиСилыV2", (240, 28), "power-point bar fill while collecting: blue "
         "(stretchable)", border=14, batch=2)
def power_bar_progress():
    return bar_fill_svg("#2f8bff")


@picture("Очки полного меню шкалаFinalV2", (240, 28), "power-point bar fill at the top levels: orange-gold "
         "(stretchable)", border=14, batch=2)
def power_bar_final():
    svg = Svg(240, 28)
    body = rrect(1.5, 1.5, 237, 25, 12.5)
    svg.add(body.el(fill=svg.linear([(0, "#fff3a0"), (0.5, "#ffb81f"), (1, "#d9661a")])))
    svg.add(rrect(8, 4, 224, 8, 4).el(fill=WHITE, opacity=0.55))
    svg.add(outline(body, 3.0))
    return svg


@picture("icon_power_point", (64, 64), "power point: magenta energy crystal with a lightning bolt", batch=2)
def icon_power_point():
    svg = Svg(64, 64, 100, 100)
    crystal = rounded_poly([(50, 4), (88, 30), (88, 70), (50, 96), (12, 70), (12, 30)], 8)
    svg.add(glossy(svg, crystal, "#d94dff", 5.0, gloss_size=(0.75, 0.45)))
    bolt = rounded_poly([(56, 16), (30, 56), (48, 56), (42, 86), (70, 42), (52, 42)], 2)
    svg.add(group([bolt.el(fill=OUTLINE)], transform="translate(0 3)", opacity=0.35))
    svg.add(bolt.el(fill=svg.linear([(0, "#ffffff"), (1, "#ffe14a")]), stroke=OUTLINE, stroke_width=4.0,
                    stroke_linejoin="round"))
    svg.add(sparkle(26, 24, 7))
    return svg
