"""Full-screen backgrounds, 720 x 1600. The middle band stays calm so the
tap pad and texts read clearly; detail sits at the top, sides and bottom."""

import math
import random

from registry import picture
from svgkit import OUTLINE, WHITE, Svg, circle, dark, element, ellipse, group, light, num, rrect, sparkle

W, H = 720, 1600


def cloud(cx, cy, scale, body="#ffffff", belly="#cfe6ff", opacity=1.0):
    """A fluffy cloud of overlapping circles with a flat-ish bottom."""
    puffs = [(-70, 10, 38), (-32, -14, 48), (18, -26, 56), (64, -4, 44), (96, 16, 30), (10, 14, 46)]
    parts = []
    for dx, dy, r in puffs:
        parts.append(circle(cx + dx * scale, cy + dy * scale + 6 * scale, r * scale).el(fill=belly))
    for dx, dy, r in puffs:
        parts.append(circle(cx + dx * scale, cy + dy * scale, r * scale).el(fill=body))
    parts.append(ellipse(cx - 10 * scale, cy - 40 * scale, 34 * scale, 12 * scale).el(fill=light(body, 0.5), opacity=0.6))
    return group(parts, opacity=float(opacity))


def hill(svg, y, amplitude, colour, seed, bumps=3, top_light=0.18):
    rng = random.Random(seed)
    points = []
    steps = bumps * 2
    for i in range(steps + 1):
        x = W * i / steps
        points.append((x, y - amplitude * (0.4 + 0.6 * rng.random()) * (1 if i % 2 else 0.35)))
    d = f"M-10 {num(points[0][1])}"
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        mx = (x0 + x1) / 2
        d += f" C{num(mx)} {num(y0)} {num(mx)} {num(y1)} {num(x1)} {num(y1)}"
    d += f" L{W + 10} {H + 10} L-10 {H + 10} Z"
    fill = svg.linear([(0, light(colour, top_light)), (0.25, colour), (1, dark(colour, 0.25))])
    return element("path", d=d, fill=fill)


@picture("Стандарт", (720, 1600), "main background: sunny sky over a festive arena, calm in the middle")
def standard():
    svg = Svg(W, H)
    sky = svg.linear([(0, "#2f86ff"), (0.45, "#62c2ff"), (0.7, "#b8ecff"), (1, "#e2f8ff")])
    svg.add(rrect(0, 0, W, H).el(fill=sky))
    svg.add(circle(600, 140, 300).el(fill=svg.radial([(0, "#fff7c8", 0.75), (0.35, "#fff3b0", 0.25),
                                                      (1, "#fff3b0", 0.0)])))
    # soft rays from the sun
    rays = []
    for i in range(9):
        a = math.radians(100 + i * 16)
        x1, y1 = 600 + 1500 * math.cos(a - 0.05), 140 + 1500 * math.sin(a - 0.05)
        x2, y2 = 600 + 1500 * math.cos(a + 0.05), 140 + 1500 * math.sin(a + 0.05)
        rays.append(element("path", d=f"M600 140 L{num(x1)} {num(y1)} L{num(x2)} {num(y2)} Z", fill=WHITE))
    svg.add(group(rays, opacity=0.07))
    svg.add(circle(600, 140, 70).el(fill=svg.radial([(0, "#ffffff"), (0.6, "#fff6b8"), (1, "#ffe070")])))
    # clouds at the top and sides
    svg.add(cloud(130, 190, 1.2), cloud(560, 330, 0.9, opacity=0.95), cloud(-10, 520, 0.8, opacity=0.85))
    svg.add(cloud(730, 700, 0.75, opacity=0.8), cloud(330, 90, 0.6, opacity=0.7))
    # distant mountains
    mountains = ("M-10 1080 L90 960 L150 1010 L250 900 L340 1000 L420 940 L520 1030 L610 930 L730 1040 "
                 "L730 1200 L-10 1200 Z")
    svg.add(element("path", d=mountains, fill=svg.linear([(0, "#b6c8ff"), (1, "#d4ecff")])))
    snow = "M250 900 L222 931 L238 927 L250 940 L262 926 L276 930 Z M610 930 L584 958 L600 954 L612 965 L624 952 L636 956 Z"
    svg.add(element("path", d=snow, fill=WHITE, opacity=0.8))
    svg.add(hill(svg, 1120, 70, "#7fd957", 3, 3))
    svg.add(hill(svg, 1170, 50, "#5cc53f", 7, 4))
    # arena wall with banners
    wall_top = 1230
    wall = f"M-10 {wall_top + 30} Q360 {wall_top - 40} 730 {wall_top + 30} L730 {wall_top + 150} Q360 {wall_top + 90} -10 {wall_top + 150} Z"
    svg.add(element("path", d=wall, fill=svg.linear([(0, "#c99a6a"), (1, "#8d5f3e")])))
    svg.add(element("path", d=f"M-10 {wall_top + 30} Q360 {wall_top - 40} 730 {wall_top + 30}", fill="none",
                    stroke="#f2cf9a", stroke_width=12.0))
    svg.add(element("path", d=f"M-10 {wall_top + 30} Q360 {wall_top - 40} 730 {wall_top + 30}", fill="none",
                    stroke=OUTLINE, stroke_width=4.0, stroke_opacity=0.5))
    banner_colours = ["#ff4a5a", "#2f9dff", "#ffc81f", "#52d13a", "#b45bff", "#ff4a5a", "#2f9dff"]
    for i, colour in enumerate(banner_colours):
        x = 50 + i * 103
        t = x / W
        top = wall_top + 30 - 140 * t * (1 - t) + 4
        banner = f"M{x - 22} {num(top)} L{x + 22} {num(top)} L{x + 22} {num(top + 80)} L{x} {num(top + 64)} L{x - 22} {num(top + 80)} Z"
        svg.add(element("path", d=banner, fill=colour, stroke=OUTLINE, stroke_width=3.0, stroke_opacity=0.6,
                        stroke_linejoin="round"))
        svg.add(rrect(x - 16, top + 4, 10, 56, 5).el(fill=WHITE, opacity=0.25))
        svg.add(circle(x, top + 30, 9).el(fill="#ffe27a", opacity=0.9))
    # arena floor
    svg.add(ellipse(360, 1560, 560, 300).el(fill=svg.linear([(0, "#ffd98a"), (1, "#e9a94f")])))
    svg.add(ellipse(360, 1560, 470, 230).el(fill="none", stroke=WHITE, stroke_width=8.0, stroke_opacity=0.45))
    svg.add(ellipse(360, 1560, 250, 120).el(fill="none", stroke=WHITE, stroke_width=6.0, stroke_opacity=0.35))
    svg.add(rrect(0, 1300, W, 300).el(fill=svg.linear([(0, OUTLINE, 0.0), (1, OUTLINE, 0.25)])))
    return svg


def lantern(svg, cx, top, length, size):
    out = [element("path", d=f"M{cx} {top} L{cx} {top + length}", stroke="#ffd45a", stroke_width=3.0)]
    cy = top + length + size * 0.8
    body = ellipse(cx, cy, size, size * 0.8)
    out.append(body.el(fill=svg.linear([(0, "#ff6a4a"), (0.5, "#e8142e"), (1, "#9a0b20")], 0, 0, 1, 0)))
    for k in (-0.55, 0, 0.55):
        out.append(ellipse(cx + k * size * 0.9, cy, size * (0.18 if k else 0.25), size * 0.78)
                   .el(fill="none", stroke="#ffcf4a", stroke_width=2.0, stroke_opacity=0.7))
    out.append(ellipse(cx - size * 0.3, cy - size * 0.4, size * 0.35, size * 0.18).el(fill=WHITE, opacity=0.35))
    for y, w in ((cy - size * 0.8, 0.55), (cy + size * 0.72, 0.55)):
        out.append(rrect(cx - size * w, y - size * 0.12, size * 2 * w, size * 0.24, size * 0.08)
                   .el(fill="#ffcf4a", stroke=OUTLINE, stroke_width=2.5))
    out.append(body.el(fill="none", stroke=OUTLINE, stroke_width=3.5))
    tassel = f"M{cx} {num(cy + size * 0.84)} L{cx} {num(cy + size * 1.5)}"
    out.append(element("path", d=tassel, stroke="#ffcf4a", stroke_width=5.0, stroke_linecap="round"))
    return out


def lucky_cloud(cx, cy, s, colour, opacity):
    """Curled festive cloud drawn as a chain of spirals."""
    d = (f"M{num(cx - 60 * s)} {num(cy)} C{num(cx - 60 * s)} {num(cy - 30 * s)} {num(cx - 20 * s)} {num(cy - 34 * s)} "
         f"{num(cx - 14 * s)} {num(cy - 12 * s)} C{num(cx - 8 * s)} {num(cy - 50 * s)} {num(cx + 40 * s)} {num(cy - 50 * s)} "
         f"{num(cx + 40 * s)} {num(cy - 14 * s)} C{num(cx + 64 * s)} {num(cy - 24 * s)} {num(cx + 80 * s)} {num(cy)} "
         f"{num(cx + 66 * s)} {num(cy + 12 * s)} L{num(cx - 50 * s)} {num(cy + 12 * s)} "
         f"C{num(cx - 58 * s)} {num(cy + 10 * s)} {num(cx - 60 * s)} {num(cy + 6 * s)} {num(cx - 60 * s)} {num(cy)} Z")
    curl = (f"M{num(cx + 6 * s)} {num(cy - 14 * s)} C{num(cx + 6 * s)} {num(cy - 30 * s)} {num(cx + 28 * s)} "
            f"{num(cy - 30 * s)} {num(cx + 26 * s)} {num(cy - 16 * s)}")
    return group([element("path", d=d, fill=colour),
                  element("path", d=curl, fill="none", stroke=dark(colour, 0.3), stroke_width=float(4 * s),
                          stroke_linecap="round")], opacity=float(opacity))


@picture("background_ox_tex", (720, 1600), "festive background: warm red with gold rays, lanterns and lucky clouds")
def festive():
    svg = Svg(W, H)
    svg.add(rrect(0, 0, W, H).el(fill=svg.radial([(0, "#ff6a3d"), (0.45, "#e11d2e"), (1, "#7a0a1c")],
                                                 0.5, 0.45, 0.75)))
    rays = []
    for i in range(24):
        a = math.radians(i * 15)
        x1, y1 = 360 + 1800 * math.cos(a), 720 + 1800 * math.sin(a)
        x2, y2 = 360 + 1800 * math.cos(a + math.radians(6)), 720 + 1800 * math.sin(a + math.radians(6))
        rays.append(element("path", d=f"M360 720 L{num(x1)} {num(y1)} L{num(x2)} {num(y2)} Z", fill="#ffcf4a"))
    svg.add(group(rays, opacity=0.09))
    svg.add(circle(360, 720, 330).el(fill=svg.radial([(0, "#ffb04a", 0.35), (1, "#ffb04a", 0.0)])))
    # gold lattice strips down both sides
    for x in (26, W - 26):
        svg.add(rrect(x - 12, 0, 24, H).el(fill="#6e0618", opacity=0.5))
        for y in range(20, H, 48):
            svg.add(element("path", d=f"M{x} {y} L{x + 10} {y + 14} L{x} {y + 28} L{x - 10} {y + 14} Z",
                            fill="none", stroke="#ffcf4a", stroke_width=3.0, stroke_opacity=0.8))
    svg.add(lucky_cloud(150, 330, 1.3, "#ffc94a", 0.28), lucky_cloud(600, 470, 1.0, "#ffc94a", 0.22))
    svg.add(lucky_cloud(120, 1000, 1.0, "#ffc94a", 0.18), lucky_cloud(610, 1120, 1.4, "#ffc94a", 0.22))
    # garland with lanterns, low enough to hang below the counters on every screen height (the top
    # 160 units are off screen on the shortest phones), left of the trophy road and right of the
    # daily reward
    svg.add(element("path", d="M0 440 Q180 520 360 450 Q540 520 720 440", fill="none", stroke="#ffcf4a",
                    stroke_width=4.0))
    for cx, top, length, size in ((225, 480, 14, 32), (375, 455, 28, 32)):
        svg.add(lantern(svg, cx, top, length, size))
    rng = random.Random(11)
    for _ in range(26):
        x, y = rng.uniform(40, 680), rng.uniform(300, 1450)
        if 160 < x < 560 and 500 < y < 1150:
            continue
        svg.add(sparkle(x, y, rng.uniform(5, 12), "#ffe27a", rng.uniform(0.5, 0.9)))
    # gold coins heaped along the bottom
    svg.add(ellipse(360, 1640, 520, 220).el(fill=svg.linear([(0, "#ffb52e"), (1, "#c06a00")])))
    for _ in range(40):
        x = rng.uniform(-20, 740)
        y = 1440 + abs(x - 360) * 0.28 + rng.uniform(0, 120)
        r = rng.uniform(18, 30)
        svg.add(ellipse(x, y + r * 0.2, r, r * 0.55).el(fill="#b86200", stroke=OUTLINE, stroke_width=2.5,
                                                          stroke_opacity=0.6))
        svg.add(ellipse(x, y, r, r * 0.55).el(fill="#ffd45a", stroke="#b86200", stroke_width=2.0))
        svg.add(ellipse(x, y, r * 0.55, r * 0.28).el(fill="none", stroke="#e89a10", stroke_width=3.0))
    svg.add(rrect(0, 1300, W, 300).el(fill=svg.linear([(0, OUTLINE, 0.0), (1, OUTLINE, 0.3)])))
    return svg


@picture("Лунные обои", (720, 1600), "night background: big glowing moon, stars and dark rolling hills")
def moon():
    svg = Svg(W, H)
    svg.add(rrect(0, 0, W, H).el(fill=svg.linear([(0, "#0c0a2c"), (0.45, "#241a63"), (0.75, "#4a2f8f"),
                                                  (1, "#6b3f9e")])))
    rng = random.Random(5)
    stars = []
    for _ in range(110):
        x, y = rng.uniform(0, W), rng.uniform(0, 1250)
        stars.append(circle(x, y, rng.uniform(0.8, 2.6)).el(fill=WHITE, opacity=float(rng.uniform(0.35, 0.95))))
    svg.add(stars)
    for _ in range(14):
        svg.add(sparkle(rng.uniform(20, 700), rng.uniform(30, 1100), rng.uniform(6, 13), "#fff6d0",
                        rng.uniform(0.6, 0.95)))
    cx, cy = 500, 290
    svg.add(circle(cx, cy, 300).el(fill=svg.radial([(0, "#fff3c0", 0.35), (0.45, "#d8c8ff", 0.12),
                                                    (1, "#d8c8ff", 0.0)])))
    svg.add(circle(cx, cy, 128).el(fill=svg.radial([(0, "#fffbe8"), (0.7, "#fff0b8"), (1, "#f2d27a")],
                                                   0.42, 0.4, 0.65)))
    for dx, dy, r in ((-40, -30, 22), (30, 40, 30), (52, -48, 14), (-58, 52, 12), (4, -2, 9)):
        svg.add(circle(cx + dx, cy + dy, r).el(fill="#e8c66a", opacity=0.55))
        svg.add(circle(cx + dx - r * 0.15, cy + dy - r * 0.15, r * 0.8).el(fill="#f6dc8c", opacity=0.5))
    svg.add(circle(cx, cy, 128).el(fill="none", stroke="#fff8dc", stroke_width=4.0, stroke_opacity=0.7))
    svg.add(cloud(380, 380, 0.9, "#4b3a8f", "#2f2470", 0.75), cloud(120, 620, 0.8, "#3e3184", "#2a2066", 0.55))
    svg.add(cloud(690, 820, 0.7, "#4b3a8f", "#2f2470", 0.5))
    svg.add(hill(svg, 1180, 90, "#3b2a7a", 21, 3, 0.1))
    svg.add(hill(svg, 1260, 70, "#2a1d5e", 8, 4, 0.08))
    # pine silhouettes on the near hill
    for x, s in ((60, 1.0), (120, 0.75), (610, 1.1), (670, 0.8)):
        base = 1300
        tree = (f"M{x} {num(base - 150 * s)} L{num(x + 40 * s)} {num(base - 60 * s)} L{num(x + 24 * s)} "
                f"{num(base - 60 * s)} L{num(x + 52 * s)} {base} L{num(x - 52 * s)} {base} L{num(x - 24 * s)} "
                f"{num(base - 60 * s)} L{num(x - 40 * s)} {num(base - 60 * s)} Z")
        svg.add(element("path", d=tree, fill="#1a1240"))
    svg.add(hill(svg, 1360, 60, "#1c1445", 13, 3, 0.06))
    for _ in range(22):
        x, y = rng.uniform(20, 700), rng.uniform(1250, 1560)
        svg.add(circle(x, y, 9).el(fill="#f8ff9a", opacity=0.15), circle(x, y, 3).el(fill="#f8ff9a", opacity=0.9))
    return svg
