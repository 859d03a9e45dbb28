"""Passive income badges, the daily-reward calendar cell, the advertisement
offers' look and the in-game advertisements (posters for games we made up)."""

from box_art import merge
from currency_art import coin_drawing, gem_drawing, token_drawing
from registry import picture
from svgkit import OUTLINE, WHITE, Svg, circle, dark, ellipse, glossy, light, outline, path, polygon, rounded_star, rrect, sparkle, thick_line


def income_arrow(svg, cx, cy, colour="#5fd13a"):
    """A small green 'goes up' tag: a rounded plate with a bold upward arrow."""
    plate = circle(cx, cy, 19)
    out = glossy(svg, plate, colour, 4.0)
    arrow = f"M{cx} {cy + 10} L{cx} {cy - 9} M{cx - 8} {cy - 1} L{cx} {cy - 9} L{cx + 8} {cy - 1}"
    out.append(thick_line(arrow, WHITE, 5.5, 3.0))
    return out


def income_badge(drawing):
    def build():
        svg = Svg(64, 64, 100, 100)
        svg.add(drawing(svg))
        svg.add(income_arrow(svg, 76, 74))
        return svg

    return build


picture("income_tokens", (64, 64), "income badge: the token with a green rising arrow")(
    income_badge(lambda svg: token_drawing(svg, 44, 44, 38)))
picture("income_coins", (64, 64), "income badge: the coin with a green rising arrow")(
    income_badge(lambda svg: coin_drawing(svg, 44, 44, 38)))
picture("income_gems", (64, 64), "income badge: the gem with a green rising arrow")(
    income_badge(lambda svg: gem_drawing(svg, 44, 50, 0.86, "#8d5bff")))


@picture("day_cell", (200, 240), "daily reward cell background: light violet card (stretchable)", border=36)
def day_cell():
    svg = Svg(200, 240)
    body = rrect(3, 3, 194, 230, 26)
    svg.add(rrect(3, 10, 194, 227, 26).el(fill=OUTLINE, opacity=0.3))
    svg.add(body.el(fill=svg.linear([(0, "#ffffff"), (0.55, "#ece6ff"), (1, "#cbbdf5")])))
    svg.add(rrect(12, 12, 176, 60, 20).el(fill=svg.linear([(0, WHITE, 0.7), (1, WHITE, 0.0)])))
    svg.add(outline(body, 5.0))
    return svg


@picture("day_claimed", (96, 96), "daily reward cell: green tick of a day already claimed")
def day_claimed():
    svg = Svg(96, 96, 100, 100)
    svg.add(glossy(svg, circle(50, 50, 40), "#4fc23a", 5.0))
    svg.add(thick_line("M30 52 L44 66 L71 36", WHITE, 11.0, 5.0))
    return svg


@picture("icon_ad", (64, 64), "advertisement: a little screen with a play triangle")
def icon_ad():
    svg = Svg(64, 64, 100, 100)
    screen = rrect(8, 18, 84, 62, 14)
    svg.add(glossy(svg, screen, "#3fb6ff", 5.0))
    svg.add(rrect(18, 27, 64, 44, 8).el(fill=svg.linear([(0, "#1d2f6e"), (1, "#2a1b52")])))
    play = polygon([(42, 37), (42, 61), (62, 49)])
    svg.add(play.el(fill="#ffd12e", stroke=OUTLINE, stroke_width=3.0, stroke_linejoin="round"))
    svg.add(rrect(36, 82, 28, 8, 4).el(fill=dark("#3fb6ff", 0.3), stroke=OUTLINE, stroke_width=3.0))
    svg.add(sparkle(20, 18, 6))
    return svg


@picture("ad_cover", (224, 222), "cover over a cooling-down store offer: dark rounded card (stretchable)", border=40)
def ad_cover():
    svg = Svg(224, 222)
    svg.add(rrect(2, 2, 220, 218, 30).el(fill="#140c28"))
    return svg


@picture("ad_timer", (96, 96), "cool-down dial of an advertisement offer: a glowing blue disc")
def ad_timer():
    svg = Svg(96, 96, 100, 100)
    disc = circle(50, 50, 44)
    svg.add(disc.el(fill=svg.radial([(0, "#9fe4ff"), (0.7, "#3fb6ff"), (1, "#2476d8")])))
    svg.add(outline(disc, 5.0))
    return svg


# ---------------------------------------------------------------- the made-up games of the advertisements


def poster_finish(svg):
    """Rounds off the scenery at the corners (masked in the advertisement's dark backdrop) and frames it."""
    r = 40
    for d in (f"M0 0 L{r} 0 A{r} {r} 0 0 0 0 {r} Z", f"M600 0 L{600 - r} 0 A{r} {r} 0 0 1 600 {r} Z",
              f"M0 700 L0 {700 - r} A{r} {r} 0 0 0 {r} 700 Z",
              f"M600 700 L600 {700 - r} A{r} {r} 0 0 1 {600 - r} 700 Z"):
        svg.add(path(d, (0, 0, 600, 700)).el(fill="#0f0b1e"))
    svg.add(rrect(4, 4, 592, 692, 38).el(fill="none", stroke="#ffd12e", stroke_width=8))


def poster_frame(svg, top, bottom):
    svg.add(rrect(0, 0, 600, 700, 40).el(fill=svg.linear([(0, top), (1, bottom)])))
    for x, y, r in ((80, 90, 14), (520, 140, 10), (470, 60, 8), (110, 260, 7)):
        svg.add(sparkle(x, y, r))


@picture("ad_poster_1", (600, 700), "advertisement: \"Grumb Karts\", a Grumb racing a red kart down a hill")
def ad_poster_1():
    svg = Svg(600, 700)
    poster_frame(svg, "#6fd0ff", "#ffe6a8")
    svg.add(circle(470, 150, 70).el(fill="#fff3a0"))
    svg.add(path("M0 470 C150 380 300 420 600 330 L600 700 L0 700 Z").el(fill="#4fc23a", stroke=OUTLINE, stroke_width=6))
    svg.add(path("M0 560 C200 470 360 500 600 430 L600 700 L0 700 Z").el(fill="#3aa52c"))
    # The track and the kart.
    svg.add(path("M-20 610 C180 520 380 540 620 470").el(fill="none", stroke="#e7d3a0", stroke_width=46))
    kart = rrect(190, 420, 230, 80, 30)
    svg.add(glossy(svg, kart, "#ff3b4e", 6.0))
    svg.add(glossy(svg, rrect(380, 400, 60, 40, 12), "#ffd12e", 5.0))
    for x in (225, 385):
        svg.add(circle(x, 505, 38).el(fill="#2a2150", stroke=OUTLINE, stroke_width=6))
        svg.add(circle(x, 505, 14).el(fill="#bfc4d8"))
    # A round green driver with a blue helmet.
    svg.add(circle(290, 380, 62).el(fill="#6fd64a", stroke=OUTLINE, stroke_width=6))
    svg.add(path("M228 372 C228 300 352 300 352 372 Z").el(fill="#4f7dff", stroke=OUTLINE, stroke_width=6))
    svg.add(rrect(248, 366, 84, 26, 12).el(fill="#bfe9ff", stroke=OUTLINE, stroke_width=5))
    svg.add(path("M262 412 C280 430 304 430 320 412").el(fill="none", stroke=OUTLINE, stroke_width=6))
    for y in (420, 450, 480):
        svg.add(rrect(70, y, 90, 10, 5).el(fill=WHITE, opacity=0.8))
    poster_finish(svg)
    return svg


@picture("ad_poster_2", (600, 700), "advertisement: \"Gem Merge\", a board of bright gems with a crown on top")
def ad_poster_2():
    svg = Svg(600, 700)
    poster_frame(svg, "#5a2fb8", "#ff7ad9")
    board = rrect(90, 230, 420, 420, 40)
    svg.add(board.el(fill="#2a1b52", opacity=0.85, stroke=OUTLINE, stroke_width=6))
    colours = ["#8d5bff", "#ff5bd0", "#5bb8ff", "#5fd13a", "#ffd12e"]
    for row in range(4):
        for col in range(4):
            colour = colours[(row * 3 + col * 2) % len(colours)]
            gem = Svg(100, 100)
            gem.add(gem_drawing(gem, 50, 52, 0.8, colour, 4.0))
            merge(svg, gem, f"translate({140 + col * 95} {270 + row * 92}) scale(0.85)")
    crown = path("M200 200 L220 100 L265 160 L300 80 L335 160 L380 100 L400 200 Z")
    svg.add(glossy(svg, crown, "#ffc82e", 6.0))
    svg.add(circle(300, 80, 14).el(fill="#ff5bd0", stroke=OUTLINE, stroke_width=5))
    poster_finish(svg)
    return svg


@picture("ad_poster_3", (600, 700), "advertisement: \"Grumb Farm\", a happy carrot patch under a barn")
def ad_poster_3():
    svg = Svg(600, 700)
    poster_frame(svg, "#8fe0ff", "#d9f7b0")
    svg.add(path("M0 420 C200 380 400 400 600 380 L600 700 L0 700 Z").el(fill="#7a4f2a", stroke=OUTLINE, stroke_width=6))
    barn = path("M330 380 L330 210 L430 140 L530 210 L530 380 Z")
    svg.add(glossy(svg, barn, "#e8473d", 6.0))
    svg.add(rrect(395, 270, 70, 110, 8).el(fill=WHITE, stroke=OUTLINE, stroke_width=5))
    svg.add(thick_line("M395 270 L465 380 M465 270 L395 380", WHITE, 6.0, 3.0))
    for i, (x, y) in enumerate(((110, 520), (230, 560), (350, 530), (470, 570), (170, 630), (410, 640))):
        leaves = path(f"M{x} {y - 20} C{x - 30} {y - 80} {x - 10} {y - 90} {x} {y - 40} "
                      f"C{x + 10} {y - 90} {x + 30} {y - 80} {x} {y - 20} Z")
        svg.add(glossy(svg, leaves, "#4fc23a", 4.0, drop=False))
        carrot = path(f"M{x - 26} {y - 24} C{x - 20} {y + 30} {x - 6} {y + 60} {x} {y + 70} "
                      f"C{x + 6} {y + 60} {x + 20} {y + 30} {x + 26} {y - 24} Z")
        svg.add(glossy(svg, carrot, "#ff8f1f", 5.0, drop=False))
        svg.add(circle(x - 8, y - 2, 4).el(fill=OUTLINE))
        svg.add(circle(x + 8, y - 2, 4).el(fill=OUTLINE))
    svg.add(circle(110, 150, 60).el(fill="#fff3a0", stroke="#ffd12e", stroke_width=8))
    poster_finish(svg)
    return svg


@picture("btn_close_wait", (96, 96), "close button of an advertisement still running: grey round button with a cross")
def btn_close_wait():
    svg = Svg(96, 96, 100, 100)
    svg.add(glossy(svg, circle(50, 50, 42), "#8a86a0", 5.0))
    svg.add(thick_line("M35 35 L65 65 M65 35 L35 65", WHITE, 10.0, 4.5))
    return svg


@picture("badge_ready", (40, 40), "notification badge: a red dot with a white exclamation mark")
def badge_ready():
    svg = Svg(40, 40, 100, 100)
    svg.add(glossy(svg, circle(50, 50, 42), "#ff3b4e", 6.0))
    svg.add(rrect(43, 22, 14, 36, 7).el(fill=WHITE))
    svg.add(circle(50, 72, 7.5).el(fill=WHITE))
    return svg
