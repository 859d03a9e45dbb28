"""Menu icons and the round navigation buttons, 96 x 96 on a 100-unit
design space."""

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
    scale_about,
    shadow,
    sparkle,
    thick_line,
)


def icon(draw):
    svg = Svg(96, 96, 100, 100)
    draw(svg)
    return svg


def helmet_head(svg, cx, cy, r, skin, helmet, stroke=5.0):
    """A small Grumb head in a horned helmet (menu scale)."""
    out = []
    for side in (-1, 1):
        horn = path(f"M{num(cx + side * r * 0.7)} {num(cy - r * 0.35)} C{num(cx + side * r * 1.4)} {num(cy - r * 0.5)} "
                    f"{num(cx + side * r * 1.5)} {num(cy - r * 1.1)} {num(cx + side * r * 1.3)} {num(cy - r * 1.4)} "
                    f"C{num(cx + side * r * 1.15)} {num(cy - r * 1.0)} {num(cx + side * r * 0.9)} {num(cy - r * 0.9)} "
                    f"{num(cx + side * r * 0.45)} {num(cy - r * 0.8)} Z")
        out.extend(glossy(svg, horn, "#fff1c9", stroke * 0.8, drop=False, gloss_strength=0.3))
    head = ellipse(cx, cy, r, r * 0.92)
    out.extend(glossy(svg, head, skin, stroke, gloss_strength=0.0))
    cap = path(f"M{num(cx - r * 1.02)} {num(cy)} C{num(cx - r)} {num(cy - r * 1.15)} {num(cx + r)} {num(cy - r * 1.15)} "
               f"{num(cx + r * 1.02)} {num(cy)} C{num(cx + r * 0.5)} {num(cy - r * 0.18)} {num(cx - r * 0.5)} "
               f"{num(cy - r * 0.18)} {num(cx - r * 1.02)} {num(cy)} Z")
    out.extend(glossy(svg, cap, helmet, stroke, drop=False, gloss_size=(0.7, 0.45)))
    for side in (-1, 1):
        out.append(ellipse(cx + side * r * 0.35, cy + r * 0.2, r * 0.17, r * 0.22).el(fill=WHITE, stroke=OUTLINE,
                                                                                        stroke_width=float(stroke * 0.6)))
        out.append(circle(cx + side * r * 0.31, cy + r * 0.24, r * 0.09).el(fill=OUTLINE))
    out.append(element("path", d=f"M{num(cx - r * 0.3)} {num(cy + r * 0.56)} Q{num(cx)} {num(cy + r * 0.8)} "
                                 f"{num(cx + r * 0.3)} {num(cy + r * 0.56)}",
                       fill="none", stroke=OUTLINE, stroke_width=float(stroke * 0.8), stroke_linecap="round"))
    return out


@picture("menu_fighters", (96, 96), "menu: fighters - a helmeted Grumb head with a sword")
def menu_fighters():
    def draw(svg):
        sword = glossy(svg, path("M74 8 L84 8 L84 64 L79 70 L74 64 Z"), "#dfe8f5", 4.5, drop=False,
                       shade_strength=0.15)
        sword += glossy(svg, rrect(64, 64, 30, 9, 4), "#ffc82e", 4.0, drop=False)
        sword += glossy(svg, rrect(75, 72, 8, 18, 3), "#8a4b2a", 4.0, drop=False)
        svg.add(group(sword, transform="rotate(14 79 50)"))
        svg.add(helmet_head(svg, 40, 60, 28, "#6fd64a", "#2f9dff"))
    return icon(draw)


@picture("menu_store", (96, 96), "menu: store - a market stall with a striped awning")
def menu_store():
    def draw(svg):
        body = rrect(16, 44, 68, 46, 6)
        svg.add(glossy(svg, body, "#ffd9a0", 5.0, gloss_strength=0.3))
        svg.add(rrect(28, 56, 20, 34, 3).el(fill="#8a4b2a", stroke=OUTLINE, stroke_width=3.5))
        svg.add(rrect(54, 56, 22, 18, 3).el(fill="#7fd4ff", stroke=OUTLINE, stroke_width=3.5))
        svg.add(rrect(56, 58, 8, 6, 2).el(fill=WHITE, opacity=0.7))
        awning = path("M8 42 L18 14 L82 14 L92 42 Z")
        svg.add(awning.el(fill="#ff4a5a"))
        for i in range(4):
            x0 = 18 + i * 16
            svg.add(polygon([(x0 + 8, 14), (x0 + 16, 14), (x0 + 16 + (i - 1.5) * 2.5, 42),
                             (x0 + 8 + (i - 2.0) * 3.5, 42)]).el(fill=WHITE))
        for i in range(5):
            svg.add(circle(16 + i * 17, 44, 8.5).el(fill="#ff4a5a" if i % 2 == 0 else WHITE,
                                                    stroke=OUTLINE, stroke_width=3.5))
        svg.add(group([awning.el(fill=svg.linear([(0, WHITE, 0.45), (1, WHITE, 0)]))],
                      transform=scale_about(50, 16, 0.8, 0.45)))
        svg.add(outline(awning, 5.0))
        svg.add(glossy(svg, circle(76, 20, 11), "#ffc82e", 4.0, drop=False))
    return icon(draw)


@picture("menu_profile", (96, 96), "menu: profile - a Grumb bust in a round blue frame")
def menu_profile():
    def draw(svg):
        frame = circle(50, 50, 42)
        svg.add(glossy(svg, frame, "#4f7dff", 5.0, gloss_strength=0.0))
        svg.add(circle(50, 50, 33).el(fill=svg.linear([(0, "#bfe6ff"), (1, "#7fb8ff")])))
        shoulders = path("M24 80 C26 64 40 60 50 60 C60 60 74 64 76 80 C68 86 32 86 24 80 Z")
        svg.add(glossy(svg, shoulders, "#ff8a2e", 4.5, drop=False, gloss_strength=0.4))
        svg.add(glossy(svg, circle(50, 44, 16), "#6fd64a", 4.5, drop=False, gloss_size=(0.6, 0.4)))
        for side in (-1, 1):
            svg.add(circle(50 + side * 6, 44, 3.2).el(fill=OUTLINE))
        svg.add(group([frame.el(fill=svg.linear([(0, WHITE, 0.55), (1, WHITE, 0)]))],
                      transform=scale_about(50, 12, 0.72, 0.42)))
        svg.add(outline(frame, 5.0), outline(circle(50, 50, 33), 4.0))
    return icon(draw)


@picture("menu_pass", (96, 96), "menu: season pass - a golden ticket with a star")
def menu_pass():
    def draw(svg):
        ticket = rounded_poly([(14, 30), (86, 30), (86, 44), (80, 50), (86, 56), (86, 72), (14, 72), (14, 56),
                               (20, 50), (14, 44)], 5)
        parts = glossy(svg, ticket, "#b45bff", 5.0, gloss_size=(0.85, 0.45))
        parts.append(element("path", d="M34 34 L34 68", stroke=WHITE, stroke_width=2.5, stroke_dasharray="4 4",
                             opacity=0.7))
        star = rounded_star(60, 51, 16, 7.5, radius=2.5)
        parts += glossy(svg, star, "#ffd12e", 4.0, drop=False, gloss_size=(0.6, 0.45))
        parts.append(circle(24, 51, 4).el(fill="#ffd12e", stroke=OUTLINE, stroke_width=2.5))
        svg.add(group(parts, transform="rotate(-12 50 50)"))
        svg.add(sparkle(82, 20, 7), sparkle(18, 82, 5))
    return icon(draw)


def gear(cx, cy, outer, inner, teeth):
    points = []
    for i in range(teeth * 4):
        a = math.radians(i * 360 / (teeth * 4) - 90 + 360 / (teeth * 8))
        r = outer if (i % 4) in (1, 2) else inner
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return rounded_poly(points, 3)


@picture("menu_settings", (96, 96), "menu: settings - a steel-blue gear")
def menu_settings():
    def draw(svg):
        g = gear(50, 50, 44, 34, 8)
        svg.add(glossy(svg, g, "#8fa6cc", 5.0, gloss_size=(0.8, 0.5)))
        svg.add(circle(50, 50, 14).el(fill=svg.linear([(0, "#3d4e78"), (1, "#6f84b0")]), stroke=OUTLINE,
                                      stroke_width=5.0))
        svg.add(circle(50, 50, 24).el(fill="none", stroke=dark("#8fa6cc", 0.2), stroke_width=3.0))
    return icon(draw)


@picture("menu_road", (96, 96), "menu: trophy road - a winding path up a hill to a flag")
def menu_road():
    def draw(svg):
        hill = path("M4 92 C10 50 40 30 56 30 C78 30 94 56 96 92 Z")
        svg.add(glossy(svg, hill, "#5cc53f", 5.0, gloss_size=(0.7, 0.35)))
        road = "M30 94 C24 80 66 78 62 64 C58 52 40 54 46 40"
        svg.add(thick_line(road, "#ffe2a0", 10, 3.5))
        svg.add(element("path", d=road, fill="none", stroke="#e3b25c", stroke_width=2.0, stroke_dasharray="3 5"))
        svg.add(element("path", d="M50 40 L50 8", stroke=OUTLINE, stroke_width=5.0, stroke_linecap="round"))
        flag = path("M52 9 L78 16 L52 26 Z")
        svg.add(glossy(svg, flag, "#ff4a5a", 4.0, drop=False, gloss_strength=0.4))
        svg.add(glossy(svg, circle(50, 7, 4.5), "#ffc82e", 3.0, drop=False))
        for x, y in ((36, 86), (64, 66)):
            svg.add(rounded_star(x, y, 6, 2.8, radius=1).el(fill="#ffd12e", stroke=OUTLINE, stroke_width=2.0))
    return icon(draw)


@picture("menu_news", (96, 96), "menu: news - an orange megaphone with sound waves")
def menu_news():
    def draw(svg):
        for i, r in enumerate((16, 26)):
            arc = f"M{num(70 + r * 0.5)} {num(46 - r * 0.85)} Q{num(70 + r * 1.2)} 46 {num(70 + r * 0.5)} {num(46 + r * 0.85)}"
            svg.add(thick_line(arc, "#7fd4ff", 5, 3))
        horn = path("M20 38 L62 16 L66 18 L66 74 L62 76 L20 56 Z")
        svg.add(glossy(svg, horn, "#ff8a2e", 5.0, gloss_size=(0.8, 0.45)))
        svg.add(glossy(svg, rrect(10, 34, 16, 26, 6), "#ffd12e", 4.5, drop=False))
        svg.add(glossy(svg, ellipse(64, 46, 8, 30), "#ffd12e", 4.5, drop=False, gloss_strength=0.4))
        handle = path("M30 56 L40 60 L36 82 L26 80 Z")
        svg.add(glossy(svg, handle, "#2f9dff", 4.5, drop=False, gloss_strength=0.3))
    return icon(draw)


def round_button(svg, colour):
    disc = circle(50, 50, 44)
    svg.add(shadow(circle(50, 53, 44), dy=3, opacity=0.35))
    svg.add(circle(50, 54, 44).el(fill=dark(colour, 0.35)))
    svg.add(disc.el(fill=svg.linear([(0, light(colour, 0.35)), (0.6, colour), (1, dark(colour, 0.1))])))
    svg.add(group([disc.el(fill=svg.linear([(0, WHITE, 0.6), (1, WHITE, 0.05)]))],
                  transform=scale_about(50, 10, 0.78, 0.45)))
    svg.add(outline(rrect(6, 6, 88, 92, 44), 5.0))


def white_mark(svg, shape, stroke=4.5):
    svg.add(group([shape.el(fill=OUTLINE)], transform="translate(0 3)", opacity=0.35))
    svg.add(shape.el(fill=svg.linear([(0, WHITE), (1, "#dfe6ff")]), stroke=OUTLINE, stroke_width=float(stroke),
                     stroke_linejoin="round"))


@picture("btn_back", (96, 96), "round blue back button with a left arrow")
def btn_back():
    def draw(svg):
        round_button(svg, "#2f9dff")
        white_mark(svg, rounded_poly([(22, 50), (48, 26), (48, 40), (76, 40), (76, 60), (48, 60), (48, 74)], 3))
    return icon(draw)


@picture("btn_home", (96, 96), "round blue home button with a house")
def btn_home():
    def draw(svg):
        round_button(svg, "#2f9dff")
        white_mark(svg, rounded_poly([(50, 20), (80, 46), (72, 46), (72, 76), (56, 76), (56, 60), (44, 60),
                                      (44, 76), (28, 76), (28, 46), (20, 46)], 3))
    return icon(draw)


@picture("btn_close", (96, 96), "round red close button with a white X")
def btn_close():
    def draw(svg):
        round_button(svg, "#ff4747")
        cross = rounded_poly([(30, 22), (50, 40), (70, 22), (78, 30), (60, 50), (78, 70), (70, 78), (50, 60),
                              (30, 78), (22, 70), (40, 50), (22, 30)], 3)
        white_mark(svg, cross)
    return icon(draw)
