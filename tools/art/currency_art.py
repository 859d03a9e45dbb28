"""Currency and counter icons: token, coin, gem, star token, trophy and
the small badges built from them. Drawn in a 100-unit design space."""

from registry import picture
from svgkit import (
    OUTLINE,
    WHITE,
    Svg,
    circle,
    dark,
    ellipse,
    glossy,
    group,
    light,
    num,
    outline,
    path,
    polygon,
    rounded_star,
    rrect,
    scale_about,
    shadow,
    sparkle,
    thick_line,
)

TOKEN = "#ff8f1f"
GOLD = "#ffc82e"
GEM = "#8a5cff"


def grumb_emblem(cx, cy, size):
    """Silhouette of a horned Grumb head, used as the token's embossed mark."""
    s = size / 40.0

    def p(x, y):
        return f"{num(cx + x * s)} {num(cy + y * s)}"

    return path(
        f"M{p(-14, -6)} C{p(-22, -12)} {p(-24, -22)} {p(-20, -30)} C{p(-16, -22)} {p(-12, -18)} {p(-7, -15)} "
        f"C{p(-3, -17)} {p(3, -17)} {p(7, -15)} C{p(12, -18)} {p(16, -22)} {p(20, -30)} "
        f"C{p(24, -22)} {p(22, -12)} {p(14, -6)} C{p(18, 2)} {p(17, 12)} {p(10, 17)} "
        f"C{p(4, 21)} {p(-4, 21)} {p(-10, 17)} C{p(-17, 12)} {p(-18, 2)} {p(-14, -6)} Z"
    )


def embossed(svg, shape, base, depth=2.0):
    """A raised mark: a dark rim below-right, a light rim above-left, then the face."""
    return [
        group([shape.el(fill=dark(base, 0.45))], transform=f"translate({num(depth * 0.6)} {num(depth)})"),
        group([shape.el(fill=light(base, 0.65))], transform=f"translate({num(-depth * 0.4)} {num(-depth * 0.7)})"),
        shape.el(fill=svg.linear([(0, light(base, 0.2)), (1, dark(base, 0.12))])),
    ]


def round_token(svg, cx, cy, r, base, emblem, stroke=5.0):
    """A thick shiny coin: edge band, face, recessed inner ring, emblem, gloss."""
    out = [shadow(circle(cx, cy + r * 0.12, r), dy=r * 0.06, opacity=0.3)]
    edge = circle(cx, cy + r * 0.12, r)
    out.append(edge.el(fill=dark(base, 0.35)))
    out.append(outline(edge, stroke))
    face = circle(cx, cy, r)
    out.append(face.el(fill=svg.linear([(0, light(base, 0.45)), (0.55, base), (1, dark(base, 0.15))])))
    inner = circle(cx, cy, r * 0.74)
    out.append(inner.el(fill=svg.linear([(0, dark(base, 0.25)), (1, light(base, 0.15))])))
    out.append(circle(cx, cy, r * 0.68).el(fill=svg.linear([(0, light(base, 0.1)), (1, dark(base, 0.05))])))
    out.extend(emblem)
    out.append(
        group(
            [face.el(fill=svg.linear([(0, WHITE, 0.75), (1, WHITE, 0.0)]))],
            transform=scale_about(cx, cy - r * 0.92, 0.78, 0.52),
        )
    )
    out.append(outline(face, stroke))
    out.append(sparkle(cx - r * 0.45, cy - r * 0.5, r * 0.16))
    return out


def token_drawing(svg, cx=50, cy=46, r=42):
    emblem = grumb_emblem(cx, cy + r * 0.05, r * 0.95)
    return round_token(svg, cx, cy, r, TOKEN, embossed(svg, emblem, TOKEN, r * 0.06))


def coin_drawing(svg, cx=50, cy=46, r=42, stroke=5.0):
    star = rounded_star(cx, cy + r * 0.02, r * 0.46, r * 0.22, radius=r * 0.06)
    return round_token(svg, cx, cy, r, GOLD, embossed(svg, star, GOLD, r * 0.06), stroke)


def gem_drawing(svg, cx=50, cy=52, size=1.0, base=GEM, stroke=5.0):
    """Faceted cut gem centred on (cx, cy); size 1 spans about 80 units."""

    def p(x, y):
        return (cx + x * size, cy + y * size)

    outer = polygon([p(-40, -14), p(-22, -36), p(22, -36), p(40, -14), p(0, 40)])
    facets = [
        ([p(-22, -36), p(22, -36), p(12, -14), p(-12, -14)], light(base, 0.55)),
        ([p(-40, -14), p(-22, -36), p(-12, -14)], light(base, 0.3)),
        ([p(40, -14), p(22, -36), p(12, -14)], base),
        ([p(-40, -14), p(-12, -14), p(0, 40)], base),
        ([p(-12, -14), p(12, -14), p(0, 40)], light(base, 0.25)),
        ([p(12, -14), p(40, -14), p(0, 40)], dark(base, 0.3)),
    ]
    out = [shadow(outer, dy=5 * size, opacity=0.3)]
    for points, colour in facets:
        out.append(polygon(points).el(fill=colour, stroke=dark(base, 0.35), stroke_width=float(1.5 * size),
                                      stroke_linejoin="round"))
    out.append(polygon([p(-19, -31), p(6, -31), p(-4, -18), p(-24, -18)]).el(fill=WHITE, opacity=0.45))
    out.append(outline(outer, stroke))
    out.append(sparkle(*p(-16, -22), 9 * size))
    return out


def star_token_drawing(svg, cx=50, cy=52, r=46):
    base = "#ffd93b"
    star = rounded_star(cx, cy, r, r * 0.5, radius=r * 0.16)
    out = [shadow(star, dy=r * 0.1, opacity=0.3)]
    out.append(group([star.el(fill=dark("#ff9a1a", 0.2))], transform=f"translate(0 {num(r * 0.09)})"))
    out.append(star.el(fill=svg.linear([(0, light(base, 0.5)), (0.6, base), (1, "#ff9a1a")])))
    inner = rounded_star(cx, cy + r * 0.04, r * 0.6, r * 0.3, radius=r * 0.1)
    out.append(group([inner.el(fill=dark("#ff9a1a", 0.05))], transform=f"translate(0 {num(r * 0.04)})"))
    out.append(inner.el(fill=svg.linear([(0, "#fff6b0"), (1, "#ffc21a")])))
    out.append(group([star.el(fill=svg.linear([(0, WHITE, 0.7), (1, WHITE, 0)]))],
                     transform=scale_about(cx, cy - r * 0.7, 0.55, 0.45)))
    out.append(outline(star, r * 0.11))
    out.append(sparkle(cx - r * 0.3, cy - r * 0.35, r * 0.16))
    return out


def trophy_drawing(svg, cx=50, stroke=5.0):
    base = GOLD
    gold = svg.linear([(0, light(base, 0.5)), (0.5, base), (1, "#e08a00")], 0, 0, 1, 0.4)
    out = []
    # handles behind the cup
    for side in (-1, 1):
        d = (f"M{num(cx + side * 24)} 22 C{num(cx + side * 46)} 18 {num(cx + side * 46)} 52 "
             f"{num(cx + side * 18)} 54")
        out.extend(thick_line(d, "#f5a300", 7, stroke * 0.8))
    cup = path(f"M{num(cx - 30)} 14 L{num(cx + 30)} 14 C{num(cx + 30)} 44 {num(cx + 20)} 60 {num(cx)} 62 "
               f"C{num(cx - 20)} 60 {num(cx - 30)} 44 {num(cx - 30)} 14 Z")
    stem = path(f"M{num(cx - 7)} 60 L{num(cx + 7)} 60 L{num(cx + 10)} 76 L{num(cx - 10)} 76 Z")
    base_top = rrect(cx - 20, 74, 40, 10, 4)
    base_bottom = rrect(cx - 26, 82, 52, 12, 5)
    out.append(shadow(base_bottom, dy=3, opacity=0.3))
    for shape in (stem, base_bottom, base_top):
        out.append(shape.el(fill=gold))
        out.append(outline(shape, stroke))
    out.append(base_bottom.el(fill="#7a3cff", transform=scale_about(cx, 88, 0.55, 0.35)))
    out.extend(glossy(svg, cup, base, stroke, fill=gold, drop=False, gloss_size=(0.7, 0.45)))
    out.append(ellipse(cx, 15, 29, 5).el(fill=dark(base, 0.3)))
    out.append(outline(ellipse(cx, 15, 29, 5), stroke * 0.6))
    star = rounded_star(cx, 36, 11, 5, radius=1.5)
    out.append(star.el(fill="#fff4c2", stroke=dark(base, 0.35), stroke_width=2.0, stroke_linejoin="round"))
    out.append(sparkle(cx - 17, 26, 6))
    return out


@picture("icon_token", (64, 64), "tap token: shiny orange token with a raised horned-Grumb emblem")
def icon_token():
    svg = Svg(64, 64, 100, 100)
    svg.add(token_drawing(svg))
    return svg


@picture("token_flying", (72, 72), "the tap token that flies to the counter (same drawing as icon_token)")
def token_flying():
    svg = Svg(72, 72, 100, 100)
    svg.add(token_drawing(svg))
    return svg


@picture("icon_coin", (64, 64), "gold coin with a raised star")
def icon_coin():
    svg = Svg(64, 64, 100, 100)
    svg.add(coin_drawing(svg))
    return svg


@picture("icon_gem", (64, 64), "purple-blue cut gem")
def icon_gem():
    svg = Svg(64, 64, 100, 100)
    svg.add(gem_drawing(svg, base="#8d5bff"))
    return svg


@picture("icon_star_token", (64, 64), "star token: chunky golden star with an inner star")
def icon_star_token():
    svg = Svg(64, 64, 100, 100)
    svg.add(star_token_drawing(svg))
    return svg


@picture("icon_trophy", (64, 64), "gold trophy cup with a star")
def icon_trophy():
    svg = Svg(64, 64, 100, 100)
    svg.add(trophy_drawing(svg))
    return svg


def two_shapes(cx, cy, s):
    """The figure "x2" as bold strokes (no text in pictures)."""

    def p(x, y):
        return f"{num(cx + x * s)} {num(cy + y * s)}"

    cross = f"M{p(-17, -5)} L{p(-5, 9)} M{p(-5, -5)} L{p(-17, 9)}"
    two = f"M{p(2, -6)} C{p(3, -14)} {p(17, -15)} {p(17, -6)} C{p(17, 0)} {p(9, 4)} {p(2, 11)} L{p(18, 11)}"
    return cross, two


@picture("all_38", (96, 96), "token doubler badge: the token with a red \"x2\" tag")
def all_38():
    svg = Svg(96, 96, 100, 100)
    svg.add(token_drawing(svg, 44, 42, 36))
    tag = rrect(46, 60, 50, 34, 14)
    svg.add(glossy(svg, tag, "#ff3b4e", 4.0, gloss_size=(0.8, 0.45)))
    cross, two = two_shapes(71, 76, 1.1)
    svg.add(thick_line(cross, WHITE, 5.5, 3.0))
    svg.add(thick_line(two, WHITE, 5.5, 3.0))
    return svg


@picture("Товар_9", (128, 128), "store goods: a heaped pile of gems")
def gem_pile():
    svg = Svg(128, 128, 100, 100)
    svg.add(ellipse(50, 90, 44, 8).el(fill=OUTLINE, opacity=0.3))
    placements = [
        (26, 66, 0.42, "#5b7bff"), (74, 66, 0.42, "#b05bff"), (50, 60, 0.46, "#8d5bff"),
        (18, 82, 0.36, "#ff5bd0"), (82, 82, 0.36, "#5bb8ff"), (38, 80, 0.44, "#7a5cff"),
        (64, 80, 0.44, "#c25bff"), (50, 42, 0.5, "#8d5bff"),
    ]
    for cx, cy, size, colour in placements:
        svg.add(gem_drawing(svg, cx, cy, size, colour, 4.0 * size + 1.2))
    svg.add(sparkle(80, 30, 7), sparkle(20, 46, 5), sparkle(62, 24, 4))
    return svg
