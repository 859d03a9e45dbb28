"""Stretchable interface pieces (buttons, panels, bars, plates) and the
main screen's single pictures (tap pad, logo, peeking creature, gift)."""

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
    rounded_star,
    rrect,
    scale_about,
    shadow,
    sparkle,
)

BUTTON_COLOURS = {
    "button_yellow": ("#ffc81f", "yellow"),
    "button_green": ("#52d13a", "green"),
    "button_blue": ("#2f9dff", "blue"),
    "button_red": ("#ff4747", "red"),
    "button_grey": ("#a3a3b5", "grey (inactive)"),
}


def button(colour, width=240, height=96, radius=30, stroke=5.0):
    """A chunky glossy button: a darker lip below the face, gloss band on top."""
    svg = Svg(width, height)
    inset = stroke / 2 + 1
    lip = rrect(inset, inset + 6, width - 2 * inset, height - 2 * inset - 6, radius)
    face = rrect(inset, inset, width - 2 * inset, height - 2 * inset - 8, radius)
    svg.add(lip.el(fill=dark(colour, 0.38)))
    svg.add(face.el(fill=svg.linear([(0, light(colour, 0.35)), (0.6, colour), (1, dark(colour, 0.1))])))
    gloss_band = rrect(inset + 12, inset + 5, width - 2 * inset - 24, (height - 2 * inset - 8) * 0.42, radius * 0.55)
    svg.add(gloss_band.el(fill=svg.linear([(0, WHITE, 0.75), (1, WHITE, 0.12)])))
    svg.add(outline(rrect(inset, inset, width - 2 * inset, height - 2 * inset, radius), stroke))
    return svg


for _name, (_colour, _label) in BUTTON_COLOURS.items():
    picture(_name, (240, 96), f"{_label} glossy button (stretchable)", border=36)(
        lambda colour=_colour: button(colour)
    )


@picture("panel", (240, 240), "light card panel with a bold outline (stretchable)", border=40)
def panel():
    svg = Svg(240, 240)
    body = rrect(3, 3, 234, 234, 32)
    svg.add(rrect(3, 10, 234, 227, 32).el(fill="#b6aee0"))
    svg.add(rrect(3, 3, 234, 226, 32).el(fill=svg.linear([(0, "#ffffff"), (0.5, "#f4f1ff"), (1, "#e4def8")])))
    svg.add(outline(rrect(11, 11, 218, 210, 24), 2.5, WHITE))
    svg.add(outline(body, 5.0))
    return svg


@picture("panel_dark", (240, 240), "dark panel, nearly opaque so that busy screens behind it stay out of the way (stretchable)", border=40)
def panel_dark():
    svg = Svg(240, 240)
    svg.add(rrect(2, 2, 236, 236, 32).el(fill=svg.linear([(0, "#2a2150", 0.95), (1, OUTLINE, 0.97)])))
    svg.add(rrect(8, 8, 224, 224, 26).el(fill="none", stroke=WHITE, stroke_opacity=0.14, stroke_width=2.5))
    svg.add(rrect(2, 2, 236, 236, 32).el(fill="none", stroke=OUTLINE, stroke_width=3.0, stroke_opacity=0.9))
    return svg


@picture("bar_back", (240, 28), "progress bar track, dark and recessed (stretchable)", border=14)
def bar_back():
    svg = Svg(240, 28)
    svg.add(rrect(1.5, 1.5, 237, 25, 12.5).el(fill=svg.linear([(0, "#140c28", 0.9), (1, "#3a3160", 0.85)])))
    svg.add(rrect(6, 4, 228, 6, 3).el(fill=OUTLINE, opacity=0.45))
    svg.add(outline(rrect(1.5, 1.5, 237, 25, 12.5), 3.0))
    return svg


def bar_fill_svg(colour, width=240, height=28):
    svg = Svg(width, height)
    r = height / 2 - 1.5
    body = rrect(1.5, 1.5, width - 3, height - 3, r)
    svg.add(body.el(fill=svg.linear([(0, light(colour, 0.45)), (0.55, colour), (1, dark(colour, 0.28))])))
    svg.add(rrect(8, 4, width - 16, height * 0.3, height * 0.15).el(fill=WHITE, opacity=0.55))
    svg.add(outline(body, 3.0))
    return svg


@picture("bar_fill", (240, 28), "progress bar fill, glossy green (stretchable)", border=14)
def bar_fill():
    return bar_fill_svg("#49d43a")


@picture("counter_plate", (220, 56), "dark translucent pill behind a counter icon and number (stretchable)",
         border=28)
def counter_plate():
    svg = Svg(220, 56)
    pill = rrect(2, 2, 216, 52, 26)
    svg.add(pill.el(fill=OUTLINE, opacity=0.55))
    svg.add(rrect(14, 6, 192, 14, 7).el(fill=WHITE, opacity=0.08))
    svg.add(pill.el(fill="none", stroke=OUTLINE, stroke_width=3.0, stroke_opacity=0.85))
    return svg


@picture("name_plate", (360, 80), "violet banner plate with gold trim for the player's name (stretchable)",
         border=(40, 36, 40, 36))
def name_plate():
    svg = Svg(360, 80)
    base = "#6a4cff"
    svg.add(rrect(3, 10, 354, 67, 22).el(fill=OUTLINE, opacity=0.3))
    svg.add(rrect(3, 3, 354, 70, 22).el(fill=dark(base, 0.45)))
    svg.add(rrect(3, 3, 354, 64, 22).el(fill=svg.linear([(0, light(base, 0.3)), (0.6, base), (1, dark(base, 0.15))])))
    svg.add(rrect(16, 8, 328, 22, 11).el(fill=svg.linear([(0, WHITE, 0.5), (1, WHITE, 0.05)])))
    svg.add(rrect(10, 9, 340, 56, 16).el(fill="none", stroke="#ffd447", stroke_width=3.0))
    for x in (22, 338):
        svg.add(circle(x, 37, 5).el(fill="#ffd447", stroke=OUTLINE, stroke_width=2.0))
    svg.add(outline(rrect(3, 3, 354, 70, 22), 5.0))
    return svg


@picture("tap_zone", (520, 520), "large soft glowing round pad the player taps")
def tap_zone():
    svg = Svg(520, 520)
    c = 260
    svg.add(circle(c, c, 258).el(fill=svg.radial([(0, "#bff4ff", 0.0), (0.72, "#bff4ff", 0.0),
                                                   (0.86, "#9ae8ff", 0.22), (1, "#9ae8ff", 0.0)])))
    svg.add(circle(c, c, 205).el(fill=svg.radial([(0, WHITE, 0.22), (0.7, "#d8f6ff", 0.1), (1, "#d8f6ff", 0.04)])))
    svg.add(circle(c, c, 205).el(fill="none", stroke=WHITE, stroke_width=6.0, stroke_opacity=0.35))
    svg.add(circle(c, c, 150).el(fill="none", stroke=WHITE, stroke_width=3.0, stroke_opacity=0.18))
    svg.add(ellipse(c, c - 120, 120, 50).el(fill=svg.linear([(0, WHITE, 0.16), (1, WHITE, 0.0)])))
    for i in range(12):
        angle = i * 30
        svg.add(group([rrect(c - 3, c - 232, 6, 18, 3).el(fill=WHITE, opacity=0.3)],
                      transform=f"rotate({angle} {c} {c})"))
    return svg


def grumb_face(svg, cx, cy, r, skin="#6fd64a", helmet="#4f7dff", stroke=6.0):
    """A grinning horned Grumb head used on the logo."""
    out = []
    for side in (-1, 1):
        horn = path(
            f"M{num(cx + side * r * 0.75)} {num(cy - r * 0.3)} C{num(cx + side * r * 1.45)} {num(cy - r * 0.5)} "
            f"{num(cx + side * r * 1.6)} {num(cy - r * 1.1)} {num(cx + side * r * 1.4)} {num(cy - r * 1.45)} "
            f"C{num(cx + side * r * 1.25)} {num(cy - r * 1.05)} {num(cx + side * r * 0.95)} {num(cy - r * 0.95)} "
            f"{num(cx + side * r * 0.5)} {num(cy - r * 0.8)} Z"
        )
        out.extend(glossy(svg, horn, "#fff1c9", stroke, drop=False, shade_strength=0.2, gloss_strength=0.4))
    head = ellipse(cx, cy, r, r * 0.92)
    out.extend(glossy(svg, head, skin, stroke, drop=False, gloss_strength=0.0))
    cap = path(
        f"M{num(cx - r * 1.02)} {num(cy - r * 0.05)} C{num(cx - r * 1.0)} {num(cy - r * 1.1)} "
        f"{num(cx + r * 1.0)} {num(cy - r * 1.1)} {num(cx + r * 1.02)} {num(cy - r * 0.05)} "
        f"C{num(cx + r * 0.5)} {num(cy - r * 0.22)} {num(cx - r * 0.5)} {num(cy - r * 0.22)} {num(cx - r * 1.02)} "
        f"{num(cy - r * 0.05)} Z"
    )
    out.extend(glossy(svg, cap, helmet, stroke, drop=False, gloss_size=(0.7, 0.45)))
    out.append(circle(cx, cy - r * 0.62, r * 0.12).el(fill="#ffd447", stroke=OUTLINE, stroke_width=float(stroke * 0.6)))
    for side in (-1, 1):
        eye = ellipse(cx + side * r * 0.36, cy + r * 0.12, r * 0.2, r * 0.24)
        out.append(eye.el(fill=WHITE, stroke=OUTLINE, stroke_width=float(stroke * 0.7)))
        out.append(circle(cx + side * r * 0.32, cy + r * 0.16, r * 0.1).el(fill=OUTLINE))
        out.append(circle(cx + side * r * 0.29, cy + r * 0.11, r * 0.035).el(fill=WHITE))
        brow = (f"M{num(cx + side * r * 0.58)} {num(cy - r * 0.1)} "
                f"L{num(cx + side * r * 0.16)} {num(cy + r * 0.0)}")
        out.append(element("path", d=brow, stroke=OUTLINE, stroke_width=float(stroke * 1.1), stroke_linecap="round"))
    mouth = path(
        f"M{num(cx - r * 0.45)} {num(cy + r * 0.42)} C{num(cx - r * 0.3)} {num(cy + r * 0.9)} "
        f"{num(cx + r * 0.3)} {num(cy + r * 0.9)} {num(cx + r * 0.45)} {num(cy + r * 0.42)} "
        f"C{num(cx + r * 0.2)} {num(cy + r * 0.5)} {num(cx - r * 0.2)} {num(cy + r * 0.5)} {num(cx - r * 0.45)} "
        f"{num(cy + r * 0.42)} Z"
    )
    out.append(mouth.el(fill="#7a1535"))
    for side in (-1, 1):
        tusk = path(f"M{num(cx + side * r * 0.34)} {num(cy + r * 0.47)} L{num(cx + side * r * 0.22)} "
                    f"{num(cy + r * 0.48)} L{num(cx + side * r * 0.3)} {num(cy + r * 0.66)} Z")
        out.append(tusk.el(fill=WHITE, stroke=OUTLINE, stroke_width=float(stroke * 0.4), stroke_linejoin="round"))
    out.append(outline(mouth, stroke * 0.8))
    return out


@picture("logo", (400, 400), "game emblem without text: gold-rimmed crest with a grinning Grumb, crossed swords")
def logo():
    svg = Svg(400, 400)
    # rays behind
    for i in range(16):
        svg.add(group([path("M200 200 L188 10 L212 10 Z").el(fill="#ffe27a", opacity=0.35)],
                      transform=f"rotate({i * 22.5} 200 200)"))
    # crossed swords, hilts up behind the crest
    for side in (-1, 1):
        blade = path("M190 70 L210 70 L212 340 L200 364 L188 340 Z")
        parts = glossy(svg, blade, "#dfe8f5", 7.0, drop=False, shade_strength=0.2)
        parts += glossy(svg, rrect(190, 16, 20, 46, 7), "#8a4b2a", 6.0, drop=False)
        parts += glossy(svg, rrect(164, 58, 72, 18, 9), "#ffc82e", 6.0, drop=False)
        parts.append(circle(200, 14, 12).el(fill="#ffc82e", stroke=OUTLINE, stroke_width=6.0))
        svg.add(group(parts, transform=f"rotate({side * 40} 200 200)"))
    crest_parts_start = len(svg.body)
    crest = path("M200 52 C250 70 300 72 330 64 C338 180 310 290 200 350 C90 290 62 180 70 64 C100 72 150 70 200 52 Z")
    svg.add(shadow(crest, dy=12, opacity=0.35))
    svg.add(crest.el(fill=svg.linear([(0, "#fff0a0"), (0.5, "#ffc82e"), (1, "#e0890a")])))
    inner = path("M200 78 C244 94 284 96 308 90 C312 186 288 268 200 322 C112 268 88 186 92 90 "
                 "C116 96 156 94 200 78 Z")
    svg.add(inner.el(fill=svg.linear([(0, "#5ab0ff"), (0.6, "#2f6fe0"), (1, "#1f3f9e")])))
    svg.add(group([inner.el(fill=svg.linear([(0, WHITE, 0.35), (1, WHITE, 0)]))],
                  transform=scale_about(200, 90, 0.85, 0.4)))
    svg.add(outline(inner, 5.0))
    svg.add(grumb_face(svg, 200, 212, 70))
    svg.add(outline(crest, 8.0))
    for x, y in ((200, 52), (70, 64), (330, 64)):
        svg.add(glossy(svg, circle(x, y, 14), "#ff4fa0", 6.0, drop=False))
    # laurel ribbon at the bottom
    ribbon = path("M96 300 C150 330 250 330 304 300 L318 344 C250 372 150 372 82 344 Z")
    for side in (-1, 1):
        tail = path(f"M{200 + side * 112} 316 L{200 + side * 160} 318 L{200 + side * 140} 340 "
                    f"L{200 + side * 158} 362 L{200 + side * 100} 358 Z")
        svg.add(glossy(svg, tail, "#c8243e", 6.0, drop=False, gloss_strength=0))
    svg.add(glossy(svg, ribbon, "#ff3b55", 7.0, gloss_size=(0.85, 0.4)))
    for x in (150, 200, 250):
        svg.add(rounded_star(x, 340, 12, 5.5, radius=1.5).el(fill="#ffe27a", stroke=OUTLINE, stroke_width=3.0))
    crest_parts = svg.body[crest_parts_start:]
    del svg.body[crest_parts_start:]
    svg.add(group(crest_parts, transform=scale_about(200, 210, 0.86)))
    svg.add(sparkle(118, 120, 16), sparkle(300, 250, 10))
    return svg


@picture("smile", (160, 160), "little round decoration creature peeking up over an edge")
def smile():
    svg = Svg(160, 160)
    skin = "#ff8ac2"
    for side in (-1, 1):
        ear = path(f"M{80 + side * 30} 70 C{80 + side * 52} 40 {80 + side * 62} 40 {80 + side * 64} 60 "
                   f"C{80 + side * 62} 78 {80 + side * 48} 88 {80 + side * 36} 90 Z")
        svg.add(glossy(svg, ear, skin, 5.0, drop=False, gloss_strength=0.3))
    body = path("M18 162 C14 96 40 62 80 62 C120 62 146 96 142 162 Z", (18, 62, 124, 100))
    svg.add(glossy(svg, body, skin, 5.0, drop=False, gloss_size=(0.7, 0.4)))
    for side in (-1, 1):
        svg.add(ellipse(80 + side * 24, 108, 15, 18).el(fill=WHITE, stroke=OUTLINE, stroke_width=4.0))
        svg.add(circle(80 + side * 22, 111, 8.5).el(fill=OUTLINE))
        svg.add(circle(80 + side * 19, 107, 3.2).el(fill=WHITE))
        svg.add(ellipse(80 + side * 44, 128, 9, 5).el(fill="#ff4f8e", opacity=0.55))
    svg.add(path("M70 128 C74 138 86 138 90 128").el(fill="none", stroke=OUTLINE, stroke_width=4.0,
                                                     stroke_linecap="round"))
    # paws gripping the edge
    for x in (38, 122):
        paw = ellipse(x, 150, 17, 12)
        svg.add(glossy(svg, paw, light(skin, 0.15), 4.5, drop=False, gloss_strength=0.5))
        for dx in (-7, 0, 7):
            svg.add(element("path", d=f"M{x + dx} 144 L{x + dx} 150", stroke=OUTLINE, stroke_width=2.5,
                            stroke_linecap="round"))
    return svg


@picture("icon_daily", (96, 96), "daily reward: red gift box with a gold ribbon and bow")
def icon_daily():
    svg = Svg(96, 96, 100, 100)
    red = "#ff4263"
    gold = "#ffcf2e"
    for side in (-1, 1):
        loop = path(f"M50 30 C{50 + side * 6} 8 {50 + side * 34} 6 {50 + side * 30} 24 "
                    f"C{50 + side * 28} 32 {50 + side * 14} 32 50 30 Z")
        svg.add(glossy(svg, loop, gold, 4.5, drop=False, gloss_strength=0.5))
    box = rrect(16, 42, 68, 50, 8)
    svg.add(glossy(svg, box, red, 5.0))
    svg.add(rrect(42, 42, 16, 50, 0).el(fill=svg.linear([(0, light(gold, 0.3)), (1, dark(gold, 0.2))])))
    lid = rrect(10, 28, 80, 20, 8)
    svg.add(glossy(svg, lid, light(red, 0.08), 5.0, drop=False, gloss_size=(0.85, 0.5)))
    svg.add(rrect(41, 28, 18, 20, 2).el(fill=svg.linear([(0, light(gold, 0.4)), (1, gold)])))
    svg.add(outline(rrect(42, 42, 16, 50, 0), 3.0), outline(rrect(41, 28, 18, 20, 2), 3.0))
    svg.add(outline(box, 5.0), outline(lid, 5.0))
    svg.add(glossy(svg, circle(50, 29, 7), gold, 4.0, drop=False))
    svg.add(sparkle(22, 16, 7), sparkle(86, 40, 5))
    return svg
