"""Boxes (closed and open), the capsule, the opening flash, coin piles and
the reward badges of the trophy road and the capsule."""

import math
import random
import re

import currency_art as money
import fighter_art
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
    scale_about,
    sparkle,
    thick_line,
)

# body colour, band colour, lock colour, grandeur (0 box, 1 big, 2 mega)
BOXES = {
    "box_small": ("#ffac2e", "#5a6a9a", "#ffd12e", 0, "box"),
    "box_big": ("#8a4dff", "#ffc82e", "#ffd12e", 1, "big box"),
    "box_mega": ("#ff3b55", "#ffd12e", "#7fe3ff", 2, "mega box"),
}


def chest_body(svg, body, band, lock, grand):
    """Front face of a chest standing on y = 300, 240 wide."""
    out = []
    front = rrect(60, 178, 240, 124, 18)
    out.extend(glossy(svg, front, body, 7.0, drop=False, gloss_strength=0.25, gloss_size=(0.8, 0.35)))
    # wood planks
    for y in (218, 258):
        out.append(element("path", d=f"M66 {y} L294 {y}", stroke=dark(body, 0.35), stroke_width=4.0, opacity=0.6))
    for x in (96, 264):
        b = rrect(x - 14, 178, 28, 124, 6)
        out.extend(glossy(svg, b, band, 5.0, drop=False, gloss_strength=0.45, shade_strength=0.2))
        for y in (196, 284):
            out.append(circle(x, y, 4.5).el(fill=light(band, 0.45), stroke=OUTLINE, stroke_width=2.5))
    bottom = rrect(52, 288, 256, 22, 10)
    out.extend(glossy(svg, bottom, band, 6.0, drop=False, gloss_strength=0.4))
    if grand >= 2:
        for x in (140, 220):
            gem = polygon([(x, 246), (x + 12, 258), (x, 272), (x - 12, 258)])
            out.append(gem.el(fill=svg.linear([(0, "#c8f6ff"), (1, "#2f9dff")]), stroke=OUTLINE, stroke_width=3.5,
                              stroke_linejoin="round"))
    return out


def chest_lock(svg, lock, grand):
    out = []
    plate = rounded_poly([(156, 168), (204, 168), (208, 206), (180, 226), (152, 206)], 8)
    out.extend(glossy(svg, plate, "#ffd12e", 5.0, drop=False))
    if grand >= 1:
        out.extend(glossy(svg, rounded_star(180, 196, 15, 7, radius=2), lock if grand == 2 else "#ff3b55", 3.5,
                          drop=False))
    else:
        out.append(path("M180 184 C186 184 188 191 184 194 L186 206 L174 206 L176 194 C172 191 174 184 180 184 Z")
                   .el(fill=OUTLINE))
    return out


def lid_closed(svg, body, band, grand):
    out = []
    lid = path("M54 186 L54 150 C54 84 306 84 306 150 L306 186 Z", (54, 100, 252, 86))
    out.extend(glossy(svg, lid, light(body, 0.08), 7.0, drop=False, gloss_size=(0.8, 0.4)))
    for x in (96, 264):
        strap = path(f"M{x - 14} 186 L{x - 14} {118 if x < 180 else 118} C{x - 14} 110 {x + 14} 106 {x + 14} 104 "
                     f"L{x + 14} 186 Z")
        out.extend(glossy(svg, strap, band, 5.0, drop=False, gloss_strength=0.45, shade_strength=0.2))
    rim = rrect(48, 170, 264, 22, 10)
    out.extend(glossy(svg, rim, band, 6.0, drop=False, gloss_strength=0.45))
    if grand >= 2:
        crown = rounded_poly([(140, 104), (136, 62), (158, 82), (180, 52), (202, 82), (224, 62), (220, 104)], 5)
        out.extend(glossy(svg, crown, "#ffd12e", 6.0, drop=False))
        for x, y in ((136, 62), (180, 52), (224, 62)):
            out.append(circle(x, y, 7).el(fill="#7fe3ff", stroke=OUTLINE, stroke_width=3.5))
    elif grand == 1:
        gem = circle(180, 118, 14)
        out.extend(glossy(svg, gem, "#7fe3ff", 5.0, drop=False))
    return out


def wings(svg, colour):
    out = []
    for side in (-1, 1):
        for i, (length, angle) in enumerate(((76, -30), (66, -8), (54, 14))):
            feather = ellipse(180 + side * (96 + length / 2), 150 + i * 26, length / 2, 20 - i * 3)
            out.append(group(glossy(svg, feather, colour, 6.0, drop=False, gloss_strength=0.5),
                             transform=f"rotate({side * angle} {180 + side * 96} {150 + i * 26})"))
    return out


def glow_behind(svg, colour, radius=170, cy=190):
    return circle(180, cy, radius).el(fill=svg.radial([(0, colour, 0.6), (0.55, colour, 0.25), (1, colour, 0.0)]))


def box_closed(name):
    body, band, lock, grand, _ = BOXES[name]
    svg = Svg(360, 360)
    scale = (0.78, 0.9, 1.0)[grand]
    parts = []
    if grand >= 1:
        parts.append(glow_behind(svg, "#fff2a0" if grand == 2 else "#d8b8ff"))
    if grand >= 2:
        parts.extend(wings(svg, "#fff3c4"))
    parts.append(ellipse(180, 310, 140, 20).el(fill=OUTLINE, opacity=0.3))
    parts.extend(chest_body(svg, body, band, lock, grand))
    parts.extend(lid_closed(svg, body, band, grand))
    parts.extend(chest_lock(svg, lock, grand))
    if grand >= 1:
        parts += [sparkle(70, 80, 14), sparkle(300, 250, 10)]
    svg.add(group(parts, transform=scale_about(180, 310, scale)))
    return svg


def box_open(name):
    body, band, lock, grand, _ = BOXES[name]
    svg = Svg(360, 360)
    scale = (0.78, 0.9, 1.0)[grand]
    parts = [glow_behind(svg, "#fff2a0", 158, 170)]
    # light beams rising from the open chest; they fade out well inside the picture, so that its edges
    # never cut them off in a straight line
    beams = []
    reach = 168
    for i in range(7):
        a = math.radians(-90 + (i - 3) * 17)
        x1, y1 = 180 + reach * math.cos(a - 0.09), 176 + reach * math.sin(a - 0.09)
        x2, y2 = 180 + reach * math.cos(a + 0.09), 176 + reach * math.sin(a + 0.09)
        fade = svg.radial([(0, WHITE, 0.4), (0.6, WHITE, 0.2), (1, WHITE, 0.0)], 180, 176, reach, user_space=True)
        beams.append(element("path", d=f"M160 176 L{num(x1)} {num(y1)} L{num(x2)} {num(y2)} L200 176 Z", fill=fade))
    parts.extend(beams)
    if grand >= 2:
        parts.extend(wings(svg, "#fff3c4"))
    parts.append(ellipse(180, 310, 140, 20).el(fill=OUTLINE, opacity=0.3))
    # lid thrown back: its underside seen above the chest
    lid = path("M58 164 L74 70 C92 44 268 44 286 70 L302 164 Z", (58, 50, 244, 114))
    parts.extend(glossy(svg, lid, dark(body, 0.3), 7.0, drop=False, gloss_strength=0.2))
    parts.append(path("M80 156 L92 82 C106 64 254 64 268 82 L280 156 Z").el(fill=dark(body, 0.5)))
    for x in (100, 260):
        parts.extend(glossy(svg, rrect(x - 12, 64, 24, 100, 6), band, 5.0, drop=False, gloss_strength=0.35))
    # glowing inside
    parts.append(ellipse(180, 180, 124, 28).el(fill=svg.radial([(0, "#ffffff"), (0.5, "#fff2a0"), (1, "#ffb81f")]),
                                                stroke=OUTLINE, stroke_width=6.0))
    rng = random.Random(3 + grand)
    for _ in range(6 + grand * 4):
        x = rng.uniform(90, 270)
        parts.append(ellipse(x, rng.uniform(168, 184), 16, 7).el(fill="#ffd45a", stroke="#b86200", stroke_width=2.5))
    parts.append(circle(180, 150, 60).el(fill=svg.radial([(0, WHITE, 0.8), (1, WHITE, 0.0)])))
    parts.extend(chest_body(svg, body, band, lock, grand))
    rim = rrect(48, 170, 264, 22, 10)
    parts.extend(glossy(svg, rim, band, 6.0, drop=False, gloss_strength=0.45))
    parts.extend(chest_lock(svg, lock, grand))
    parts += [sparkle(80, 60, 16), sparkle(290, 100, 12), sparkle(180, 30, 10), sparkle(320, 240, 8)]
    svg.add(group(parts, transform=scale_about(180, 310, scale)))
    return svg


for _name, _entry in BOXES.items():
    picture(_name, (360, 360), f"closed {_entry[4]}: {'orange chest with steel bands' if _entry[3] == 0 else ''}"
            f"{'purple chest with gold bands and a gem' if _entry[3] == 1 else ''}"
            f"{'crimson chest with a crown, gems and wings' if _entry[3] == 2 else ''}", batch=3)(
        lambda name=_name: box_closed(name)
    )
    picture(_name + "_open", (360, 360), f"opened {_entry[4]}: lid thrown back, light and coins pouring out",
            batch=3)(lambda name=_name: box_open(name))


@picture("flash", (720, 720), "opening flash: radial burst of light rays", batch=3)
def flash():
    svg = Svg(720, 720, raster_scale=0.5)
    c = 360
    svg.add(circle(c, c, 360).el(fill=svg.radial([(0, WHITE, 0.95), (0.25, "#fff6c0", 0.7), (0.6, "#ffd45a", 0.2),
                                                 (1, "#ffd45a", 0.0)])))
    rays = []
    for i in range(18):
        a = math.radians(i * 20)
        w = math.radians(4.5 if i % 2 == 0 else 2.5)
        length = 350 if i % 2 == 0 else 260
        rays.append(element("path", d=f"M{c} {c} L{num(c + length * math.cos(a - w))} {num(c + length * math.sin(a - w))} "
                                      f"L{num(c + length * math.cos(a + w))} {num(c + length * math.sin(a + w))} Z",
                            fill=svg.radial([(0, WHITE, 0.9), (1, "#fff2a0", 0.0)], c, c, length, user_space=True)))
    svg.add(rays)
    svg.add(circle(c, c, 90).el(fill=svg.radial([(0, WHITE), (1, WHITE, 0.0)])))
    return svg


def coin_pile(svg, count, seed, spread, base_y):
    rng = random.Random(seed)
    out = [ellipse(80, base_y + 8, spread + 16, 10).el(fill=OUTLINE, opacity=0.3)]
    coins = []
    for i in range(count):
        level = i / max(1, count - 1)
        width = spread * (1 - level * 0.75)
        x = 80 + rng.uniform(-width, width)
        y = base_y - level * spread * 0.9 + rng.uniform(-4, 4)
        coins.append((y, x))
    for y, x in sorted(coins, reverse=True):
        out.append(ellipse(x, y + 4, 17, 8).el(fill="#b86200", stroke=OUTLINE, stroke_width=3.0))
        out.append(ellipse(x, y, 17, 8).el(fill=svg.linear([(0, "#fff0a0"), (1, "#ffb81f")]), stroke=OUTLINE,
                                           stroke_width=3.0))
        out.append(ellipse(x, y, 10, 4.5).el(fill="none", stroke="#e8900a", stroke_width=2.5))
    return out


def coins_picture(count, standing, seed, spread):
    svg = Svg(160, 160)
    svg.add(coin_pile(svg, count, seed, spread, 128))
    for cx, cy, r in standing:
        svg.add(money.coin_drawing(svg, cx, cy, r, stroke=3.5))
    svg.add(sparkle(40, 40, 8), sparkle(124, 70, 6))
    return svg


@picture("Монеты1", (160, 160), "a few gold coins", batch=3)
def coins_small():
    return coins_picture(4, [(84, 96, 24)], 1, 30)


@picture("Монеты2", (160, 160), "a small heap of gold coins", batch=3)
def coins_medium():
    return coins_picture(12, [(64, 84, 22), (100, 92, 22)], 2, 44)


@picture("Монеты3", (160, 160), "a big heap of gold coins", batch=3)
def coins_large():
    return coins_picture(26, [(50, 84, 20), (110, 82, 22), (80, 62, 26)], 3, 60)


def capsule_shell(svg, top_colour, cx, cy, r, part):
    """Half of the capsule ball: part 'top' (coloured glass) or 'bottom' (white)."""
    if part == "top":
        shape = path(f"M{cx - r} {cy} C{cx - r} {cy - r * 1.34} {cx + r} {cy - r * 1.34} {cx + r} {cy} Z",
                     (cx - r, cy - r, 2 * r, r))
        return glossy(svg, shape, top_colour, 7.0, drop=False, gloss_size=(0.75, 0.55), gloss_strength=0.8)
    shape = path(f"M{cx - r} {cy} C{cx - r} {cy + r * 1.34} {cx + r} {cy + r * 1.34} {cx + r} {cy} Z",
                 (cx - r, cy, 2 * r, r))
    return glossy(svg, shape, "#eef0ff", 7.0, drop=False, gloss_strength=0.3)


@picture("capsule", (360, 360), "closed capsule: a round ball, pink-violet top and white bottom", batch=3)
def capsule():
    svg = Svg(360, 360)
    svg.add(ellipse(180, 318, 110, 18).el(fill=OUTLINE, opacity=0.3))
    svg.add(capsule_shell(svg, "#ff5bd0", 180, 184, 128, "bottom"))
    svg.add(capsule_shell(svg, "#ff5bd0", 180, 184, 128, "top"))
    band = rrect(48, 172, 264, 24, 12)
    svg.add(glossy(svg, band, "#7a4dff", 6.0, drop=False))
    button = circle(180, 184, 26)
    svg.add(glossy(svg, button, "#ffd12e", 6.0, drop=False))
    svg.add(rounded_star(180, 186, 14, 6.5, radius=2).el(fill="#fff3c4", stroke=OUTLINE, stroke_width=3.0))
    svg.add(sparkle(110, 100, 16), sparkle(290, 250, 10))
    return svg


@picture("capsule_open", (360, 360), "opened capsule: the halves spring apart in a burst of light", batch=3)
def capsule_open():
    svg = Svg(360, 360)
    svg.add(circle(180, 180, 176).el(fill=svg.radial([(0, WHITE, 0.9), (0.4, "#ffe0f6", 0.5), (1, "#ff9ae8", 0.0)])))
    svg.add(ellipse(180, 330, 110, 16).el(fill=OUTLINE, opacity=0.25))
    svg.add(group(capsule_shell(svg, "#ff5bd0", 180, 150, 104, "top")
                  + glossy(svg, rrect(74, 140, 212, 20, 10), "#7a4dff", 6.0, drop=False),
                  transform="translate(-6 -26) rotate(-16 180 150)"))
    svg.add(group(capsule_shell(svg, "#ff5bd0", 180, 200, 104, "bottom")
                  + glossy(svg, rrect(74, 190, 212, 20, 10), "#7a4dff", 6.0, drop=False),
                  transform="translate(0 36) rotate(8 180 200)"))
    svg.add(circle(180, 180, 60).el(fill=svg.radial([(0, WHITE), (1, WHITE, 0.0)])))
    for x, y, r in ((90, 90, 14), (280, 110, 12), (70, 240, 10), (300, 230, 16), (180, 170, 20)):
        svg.add(sparkle(x, y, r))
    return svg


# ---------------------------------------------------------------- reward badges


def merge(target, source, transform=None):
    """Copy another drawing into target (gradient ids are renumbered)."""
    prefix = f"m{len(target.defs)}_"
    defs = [d.replace('id="', f'id="{prefix}') for d in source.defs]
    body = [b.replace("url(#", f"url(#{prefix}") for b in source.body]
    target.defs.extend(defs)
    target.add(group(body, transform=transform) if transform else "".join(body))


def boxed_reward(name):
    def build():
        svg = Svg(160, 160, 360, 360)
        svg.add(circle(180, 180, 176).el(fill=svg.radial([(0, "#fff2a0", 0.6), (0.7, "#fff2a0", 0.2),
                                                          (1, "#fff2a0", 0.0)])))
        merge(svg, box_closed(name), scale_about(180, 200, 1.1 if name == "box_small" else 1.0))
        return svg

    return build


picture("Вознагрождение_2", (160, 160), "reward: a box", batch=3)(boxed_reward("box_small"))
picture("Вознагрождение_3", (160, 160), "reward: a big box", batch=3)(boxed_reward("box_big"))
picture("Вознагрождение_4", (160, 160), "reward: a mega box", batch=3)(boxed_reward("box_mega"))


@picture("Вознагрождение_1", (160, 160), "reward: gems (a pile of gems on a glow)", batch=3)
def reward_gems():
    svg = Svg(160, 160, 100, 100)
    svg.add(circle(50, 50, 49).el(fill=svg.radial([(0, "#d8b8ff", 0.7), (0.7, "#d8b8ff", 0.25),
                                                  (1, "#d8b8ff", 0.0)])))
    merge(svg, money.gem_pile(), scale_about(50, 56, 0.95))
    return svg


@picture("Вознагрождение_5", (160, 160), "reward: power points (energy crystal on a glow)", batch=3)
def reward_power():
    import card_art

    svg = Svg(160, 160, 100, 100)
    svg.add(circle(50, 50, 49).el(fill=svg.radial([(0, "#ffb8ff", 0.7), (0.7, "#ffb8ff", 0.25),
                                                  (1, "#ffb8ff", 0.0)])))
    merge(svg, card_art.icon_power_point(), scale_about(50, 50, 0.85))
    return svg


@picture("Вознагрождение_6", (160, 160), "reward: coins (a big coin heap on a glow)", batch=3)
def reward_coins():
    svg = Svg(160, 160)
    svg.add(circle(80, 80, 79).el(fill=svg.radial([(0, "#fff2a0", 0.7), (0.7, "#fff2a0", 0.25),
                                                  (1, "#fff2a0", 0.0)])))
    merge(svg, coins_large(), scale_about(80, 80, 1.05))
    return svg


def silhouette(drawing, colour="#3a3458"):
    """The same drawing with every fill turned one dark colour (outlines kept)."""
    body = [re.sub(r'fill="(?!none)[^"]*"', f'fill="{colour}"', b) for b in drawing.body]
    body = [re.sub(r'stroke="(?!#1b1530)[^"]*"', f'stroke="{colour}"', b) for b in body]
    result = Svg(drawing.width, drawing.height, drawing.view_w, drawing.view_h)
    result.body = body
    return result


ROAD_FIGHTERS = {7: 2, 8: 3, 9: 4, 10: 5, 11: 6, 12: 7, 13: 8, 14: 9, 15: None, 16: 10, 17: 11, 18: 12}


def road_fighter(number):
    def build():
        svg = Svg(160, 160, 256, 256)
        svg.add(circle(128, 128, 126).el(fill=svg.radial([(0, "#ffe27a", 0.75), (0.7, "#ffb13b", 0.3),
                                                         (1, "#ffb13b", 0.0)])))
        if number is None:
            merge(svg, silhouette(fighter_art.fighter(1, fighter_art.FIGHTERS[1][0])), scale_about(128, 136, 0.9))
            mark = "M104 92 C104 62 152 62 152 90 C152 110 128 110 128 132"
            svg.add(thick_line(mark, WHITE, 14, 6.0))
            svg.add(circle(128, 164, 10).el(fill=WHITE, stroke=OUTLINE, stroke_width=6.0))
        else:
            merge(svg, fighter_art.fighter(1, fighter_art.FIGHTERS[1][number - 1]), scale_about(128, 136, 0.9))
        return svg

    return build


for _picture, _number in ROAD_FIGHTERS.items():
    _what = f"new fighter НачалВоин_{_number}" if _number else "a mystery fighter (unused by the road)"
    picture(f"Вознагрождение_{_picture}", (160, 160), f"reward: {_what} on a golden glow", batch=3)(
        road_fighter(_number)
    )


@picture("all_74", (200, 240), "daily reward cell background for the current day: glowing gold card "
         "(stretchable)", border=36, batch=3)
def daily_current():
    svg = Svg(200, 240)
    body = rrect(3, 3, 194, 230, 26)
    svg.add(rrect(3, 10, 194, 227, 26).el(fill=OUTLINE, opacity=0.3))
    svg.add(body.el(fill=svg.linear([(0, "#fff3a0"), (0.5, "#ffc82e"), (1, "#f08a0a")])))
    svg.add(rrect(12, 12, 176, 60, 20).el(fill=svg.linear([(0, WHITE, 0.6), (1, WHITE, 0.0)])))
    svg.add(outline(rrect(11, 11, 178, 214, 19), 3.0, "#fff8dc"))
    svg.add(outline(body, 5.0))
    return svg
