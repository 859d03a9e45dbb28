"""The season pass and the star pass: slot plates by claim state, level markers,
the claimed mark, the season-advance reward, season banners, the progress column,
the pass coin, the scroll indicators and the star pass switch and rays."""

import math

from registry import picture
from svgkit import (
    OUTLINE,
    WHITE,
    Svg,
    circle,
    dark,
    element,
    glossy,
    light,
    outline,
    path,
    polygon,
    rounded_star,
    rrect,
    sparkle,
    thick_line,
)
from currency_art import round_token, embossed

SLOT_FREE = {0: ("#4a5478", "locked"), 1: ("#2fc4a8", "claimable"), 2: ("#3c6b62", "claimed")}
SLOT_PAID = {0: ("#4b3a78", "locked"), 1: ("#ffb21f", "claimable"), 2: ("#7a6a3c", "claimed")}
SEASONS = [
    ("#3fa9ff", "#1c4fbf", "sky blue"),
    ("#8fe3ff", "#2a74b8", "frost"),
    ("#ff8a2a", "#b8231c", "fire"),
    ("#b06bff", "#3a1c8f", "starry violet"),
    ("#ff5fd2", "#23b8c9", "chromatic"),
]


def slot_plate(colour, state, width, height, radius):
    svg = Svg(width, height)
    body = rrect(4, 4, width - 8, height - 12, radius)
    svg.add(rrect(4, 10, width - 8, height - 12, radius).el(fill=OUTLINE, opacity=0.45))
    if state == 1:
        # The glow ring stays inside the picture: cut by its square it would show straight edges.
        svg.add(rrect(3, 3, width - 6, height - 8, radius + 2).el(fill="none", stroke="#fff6b0", stroke_width=3.5,
                                                                  stroke_opacity=0.7))
    fill = svg.linear([(0, light(colour, 0.35)), (0.55, colour), (1, dark(colour, 0.3))])
    svg.add(body.el(fill=fill, opacity=0.96 if state != 2 else 0.8))
    svg.add(rrect(14, 10, width - 28, (height - 12) * 0.3, radius * 0.6).el(fill=WHITE, opacity=0.22))
    svg.add(circle(width / 2, height * 0.45, min(width, height) * 0.36).el(
        fill=svg.radial([(0, WHITE, 0.35 if state == 1 else 0.12), (1, WHITE, 0.0)])))
    svg.add(outline(body, 4.5))
    if state == 1:
        svg.add(sparkle(22, 24, 9))
        svg.add(sparkle(width - 22, height - 34, 7))
    return svg


for _state, (_colour, _label) in SLOT_FREE.items():
    picture(f"pass_slot_free_{_state}", (190, 200), f"pass free slot plate, {_label}")(
        lambda c=_colour, s=_state: slot_plate(c, s, 190, 200, 26))
for _state, (_colour, _label) in SLOT_PAID.items():
    picture(f"pass_slot_paid_{_state}", (260, 270), f"pass paid slot plate, {_label}")(
        lambda c=_colour, s=_state: slot_plate(c, s, 260, 270, 32))


def marker(colour):
    svg = Svg(96, 96)
    disc = circle(48, 46, 38)
    svg.add(glossy(svg, disc, colour, 5.0))
    svg.add(circle(48, 46, 28).el(fill=dark(colour, 0.25), opacity=0.55))
    return svg


@picture("pass_marker_0", (96, 96), "pass level marker before the level is reached: slate disc")
def pass_marker_0():
    return marker("#6b7394")


@picture("pass_marker_1", (96, 96), "pass level marker once the level is reached: gold disc")
def pass_marker_1():
    return marker("#ffc21f")


@picture("pass_marker_ring", (112, 112), "white ring around a level marker, tinted by the cell")
def pass_marker_ring():
    svg = Svg(112, 112)
    svg.add(circle(56, 56, 50).el(fill="none", stroke=WHITE, stroke_width=8))
    return svg


@picture("pass_claimed", (96, 96), "claimed mark: a green badge with a white tick")
def pass_claimed():
    svg = Svg(96, 96)
    disc = circle(48, 48, 36)
    svg.add(glossy(svg, disc, "#3fd14a", 5.0))
    svg.add(thick_line("M30 49 L43 62 L67 35", WHITE, 9, 4.0))
    return svg


@picture("pass_next_season", (247, 283), "season advance reward: a glowing gold arrow rising through a portal")
def pass_next_season():
    svg = Svg(247, 283)
    svg.add(circle(123, 150, 110).el(fill=svg.radial([(0, "#fff6b0", 0.9), (0.6, "#ffb21f", 0.45),
                                                      (1, "#ff7a1f", 0.0)])))
    ring = circle(123, 160, 84)
    svg.add(ring.el(fill=svg.linear([(0, "#7a4dff"), (1, "#2a1670")])))
    svg.add(outline(ring, 5.0))
    arrow = polygon([(123, 58), (188, 138), (150, 138), (150, 222), (96, 222), (96, 138), (58, 138)])
    svg.add(glossy(svg, arrow, "#ffc21f", 5.0))
    svg.add(sparkle(60, 70, 12))
    svg.add(sparkle(196, 214, 10))
    return svg


def banner(top, bottom):
    svg = Svg(680, 150)
    body = rrect(4, 4, 672, 136, 30)
    svg.add(rrect(4, 12, 672, 136, 30).el(fill=OUTLINE, opacity=0.5))
    svg.add(body.el(fill=svg.linear([(0, light(top, 0.25)), (0.5, top), (1, bottom)])))
    for k in range(9):
        x = 40 + k * 76
        svg.add(polygon([(x, 140), (x + 30, 4), (x + 52, 4), (x + 22, 140)]).el(fill=WHITE, opacity=0.07))
    svg.add(rrect(18, 10, 644, 36, 18).el(fill=WHITE, opacity=0.2))
    svg.add(rrect(12, 12, 656, 120, 24).el(fill="none", stroke="#ffe27a", stroke_width=3, stroke_opacity=0.8))
    svg.add(outline(body, 5.0))
    for (x, y, s) in [(40, 40, 10), (640, 110, 9), (600, 34, 7), (90, 112, 7)]:
        svg.add(sparkle(x, y, s))
    return svg


for _index, (_top, _bottom, _label) in enumerate(SEASONS):
    picture(f"pass_header_{_index + 1}", (680, 150), f"season {_index + 1} banner: {_label} with light rays "
            "(stretchable)", border=40)(lambda t=_top, b=_bottom: banner(t, b))


@picture("pass_column", (34, 120), "pass progress column: glossy gold (stretchable)", border=16)
def pass_column():
    svg = Svg(34, 120)
    body = rrect(2, 2, 30, 116, 14)
    svg.add(body.el(fill=svg.linear([(0, "#fff07a"), (0.5, "#ffb21f"), (1, "#e07a10")], x2=1.0, y2=0.0)))
    svg.add(rrect(8, 6, 7, 108, 3.5).el(fill=WHITE, opacity=0.5))
    svg.add(outline(body, 3.0))
    return svg


@picture("pass_locked_band", (120, 120), "the star pass's cover below the rank it opens at: dark violet with a "
         "light rim (stretchable)", border=30)
def pass_locked_band():
    # Dark enough that its message reads clearly over the buttons it covers.
    svg = Svg(120, 120)
    svg.add(rrect(0, 0, 120, 120, 28).el(fill="#140d30", opacity=0.84))
    svg.add(rrect(2, 2, 116, 116, 26).el(fill="none", stroke="#b9a8ff", stroke_width=3.0, opacity=0.5))
    return svg


@picture("pass_locked_levels", (200, 200), "shade over the pass levels not reached yet: soft violet with a "
         "rounded, lit top edge, inset from its sides (stretchable)", border=80)
def pass_locked_levels():
    # The shade is wider than the ladder's view, which cuts 45 units off each side: the visible part
    # starts 13 units inside the view, with rounded top corners and a light rim instead of hard edges.
    svg = Svg(200, 200)
    top = "M58 30 Q58 6 82 6 L118 6 Q142 6 142 30 L142 200 L58 200 Z"
    svg.add(path(top).el(fill=svg.linear([(0, "#5a3fb0", 0.55), (0.22, "#22135a", 0.66), (1, "#22135a", 0.66)])))
    svg.add(element("path", d="M58 200 L58 30 Q58 6 82 6 L118 6 Q142 6 142 30 L142 200", fill="none",
                    stroke="#b9a8ff", stroke_width=3.0, opacity=0.55))
    return svg


def pass_coin_drawing(svg, cx=50, cy=46, r=42, stroke=5.0):
    star = rounded_star(cx, cy + r * 0.02, r * 0.5, r * 0.24, radius=r * 0.06)
    return round_token(svg, cx, cy, r, "#b06bff", embossed(svg, star, "#b06bff", r * 0.06), stroke)


@picture("pass_coin", (64, 64), "pass coin: violet token with a raised star")
def pass_coin():
    svg = Svg(64, 64, 100, 100)
    svg.add(pass_coin_drawing(svg))
    return svg


@picture("pass_coin_big", (220, 220), "the star pass's big pass coin on a soft glow")
def pass_coin_big():
    svg = Svg(220, 220, 100, 100)
    svg.add(circle(50, 50, 48).el(fill=svg.radial([(0, "#ffe6ff", 0.8), (1, "#b06bff", 0.0)])))
    svg.add(pass_coin_drawing(svg, 50, 48, 36, 4.0))
    return svg


@picture("star_pass_rays", (420, 420), "turning golden rays behind the star pass coin")
def star_pass_rays():
    svg = Svg(420, 420)
    for k in range(16):
        a0 = math.radians(k * 22.5)
        a1 = math.radians(k * 22.5 + 9)
        pts = [(210, 210), (210 + 205 * math.cos(a0), 210 + 205 * math.sin(a0)),
               (210 + 205 * math.cos(a1), 210 + 205 * math.sin(a1))]
        svg.add(polygon(pts).el(fill="#fff4c0" if k % 2 == 0 else "#d9b8ff", opacity=0.18))
    svg.add(circle(210, 210, 120).el(fill=svg.radial([(0, "#fff6b0", 0.5), (1, "#fff6b0", 0.0)])))
    return svg


def switch(on):
    svg = Svg(180, 90)
    track = rrect(4, 8, 172, 72, 36)
    svg.add(rrect(4, 14, 172, 72, 36).el(fill=OUTLINE, opacity=0.4))
    colour = "#3fd14a" if on else "#8a8aa0"
    svg.add(track.el(fill=svg.linear([(0, dark(colour, 0.3)), (1, colour)])))
    svg.add(outline(track, 4.5))
    knob = circle(134 if on else 46, 44, 30)
    svg.add(glossy(svg, knob, "#ffffff", 4.0))
    if on:
        svg.add(thick_line("M30 45 L42 56 L60 34", WHITE, 6, 0.0))
    else:
        svg.add(thick_line("M122 34 L146 56 M146 34 L122 56", WHITE, 6, 0.0))
    return svg


@picture("star_pass_on", (180, 90), "star pass switch, on: green track, knob right")
def star_pass_on():
    return switch(True)


@picture("star_pass_off", (180, 90), "star pass switch, off: grey track, knob left")
def star_pass_off():
    return switch(False)


@picture("star_pass_button", (110, 110), "opens the star pass: a gold star on a violet round button")
def star_pass_button():
    svg = Svg(110, 110)
    disc = circle(55, 53, 46)
    svg.add(glossy(svg, disc, "#7a4dff", 5.0))
    svg.add(glossy(svg, rounded_star(55, 55, 30, 14, radius=3), "#ffc21f", 4.0, drop=False))
    svg.add(sparkle(82, 24, 8))
    return svg


def pointer(colour, badge):
    svg = Svg(120, 120)
    arrow = polygon([(60, 112), (18, 62), (40, 62), (40, 10), (80, 10), (80, 62), (102, 62)])
    svg.add(glossy(svg, arrow, colour, 5.0))
    if badge:
        svg.add(glossy(svg, rounded_star(60, 44, 20, 9, radius=2), "#ffffff", 3.0, drop=False))
    return svg


@picture("ПунктНаграды", (120, 120), "pass scroll indicator toward the current level: a gold arrow down")
def punkt_nagrady():
    return pointer("#ffc21f", False)


for _index, (_top, _bottom, _label) in enumerate(SEASONS):
    picture(f"GP{_index + 1}", (120, 120), f"pass scroll indicator toward season {_index + 1}'s fighter: "
            f"a {_label} arrow with a star")(lambda t=_top: pointer(t, True))


@picture("pass_icon_help", (64, 64), "question mark glyph for the mini pass button's hint")
def pass_icon_help():
    svg = Svg(64, 64, 100, 100)
    svg.add(thick_line("M34 36 C34 18 66 18 66 36 C66 48 50 50 50 62", WHITE, 11, 5.0))
    dot = circle(50, 80, 8)
    svg.add(dot.el(fill=WHITE, stroke=OUTLINE, stroke_width=5.0))
    return svg


@picture("pass_icon_info", (64, 64), "letter i glyph for the star pass information button")
def pass_icon_info():
    svg = Svg(64, 64, 100, 100)
    svg.add(thick_line("M50 44 L50 80", WHITE, 12, 5.0))
    dot = circle(50, 24, 8)
    svg.add(dot.el(fill=WHITE, stroke=OUTLINE, stroke_width=5.0))
    return svg
