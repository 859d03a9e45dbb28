"""Body parts for Grumb fighters, drawn on a 256-unit canvas: a chunky
body with little feet, a big head with a face, headgear, a weapon in the
right hand and an item in the left. Each function returns SVG elements."""

import math

from svgkit import (
    OUTLINE,
    WHITE,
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

S = 5.5  # outline width
HX, HY = 128, 106  # head centre
RIGHT_HAND = (196, 204)
LEFT_HAND = (58, 206)

RAINBOW = "rainbow"
RAINBOW_STOPS = ["#ff5b8a", "#ffb13b", "#f5ee5a", "#5be07a", "#4fc3ff", "#9a6bff", "#ff5bd0"]


def paint(svg, colour, vertical=True):
    """Gradient fill for a body colour; the rainbow colour gives an
    iridescent diagonal sweep with a light top."""
    if colour == RAINBOW:
        stops = [(i / (len(RAINBOW_STOPS) - 1), c) for i, c in enumerate(RAINBOW_STOPS)]
        return svg.linear(stops, 0, 0, 1, 1)
    stops = [(0, light(colour, 0.38)), (0.5, colour), (1, dark(colour, 0.3))]
    return svg.linear(stops) if vertical else svg.linear(stops, 0, 0, 1, 0)


def solid(colour):
    """A single colour standing in for a paint (rainbow -> its violet)."""
    return "#b07cff" if colour == RAINBOW else colour


def part(svg, shape, colour, stroke=S, gloss_strength=0.6, gloss_size=(0.75, 0.45), shade_strength=0.28):
    return glossy(svg, shape, solid(colour), stroke, fill=paint(svg, colour), drop=False,
                  gloss_strength=gloss_strength, gloss_size=gloss_size, shade_strength=shade_strength)


# ---------------------------------------------------------------- aura and cape


def aura(svg, tier, colour):
    out = []
    if tier >= 5:
        glow = {5: "#ff4a5a", 6: "#ffd447", 7: "#c78bff"}[tier]
        out.append(circle(HX, 130, 124).el(fill=svg.radial([(0, glow, 0.55), (0.6, glow, 0.22), (1, glow, 0.0)])))
    if tier >= 6:
        rays = []
        colours = ["#fff2a0"] if tier == 6 else RAINBOW_STOPS
        for i in range(12):
            c = colours[i % len(colours)]
            rays.append(group([path(f"M{HX} 130 L{HX - 9} 8 L{HX + 9} 8 Z").el(fill=c, opacity=0.42)],
                              transform=f"rotate({i * 30 + 15} {HX} 130)"))
        out.append(group(rays))
    return out


def cape(svg, colour):
    shape = path("M84 160 C60 190 46 224 40 246 C90 256 166 256 216 246 C210 224 196 190 172 160 Z")
    out = part(svg, shape, colour, gloss_strength=0.25, shade_strength=0.4)
    return out


# ---------------------------------------------------------------- body


def body(svg, style, armour, cloth, skin, trim):
    out = []
    for x in (104, 152):
        foot = ellipse(x, 238, 21, 12)
        out.extend(part(svg, foot, dark(solid(cloth), 0.35) if style != "robe" else dark(solid(armour), 0.3),
                        gloss_strength=0.35))
    if style == "robe":
        torso = path("M82 158 C70 190 66 230 70 242 L186 242 C190 230 186 190 174 158 Z")
    elif style == "heavy":
        torso = path("M70 156 C58 190 62 232 80 238 L176 238 C194 232 198 190 186 156 Z")
    else:
        torso = path("M80 158 C70 192 72 232 88 236 L168 236 C184 232 186 192 176 158 Z")
    base = armour if style in ("plate", "heavy") else cloth
    out.extend(part(svg, torso, base, gloss_strength=0.35))
    if style in ("plate", "heavy"):
        plate = path("M100 170 C100 200 108 216 128 222 C148 216 156 200 156 170 C140 164 116 164 100 170 Z")
        out.extend(part(svg, plate, light(solid(armour), 0.12) if armour != RAINBOW else RAINBOW, stroke=4.0))
        out.append(circle(128, 192, 7).el(fill=solid(trim), stroke=OUTLINE, stroke_width=3.0))
    elif style == "vest":
        for side in (-1, 1):
            flap = path(f"M{128 + side * 6} 164 L{128 + side * 40} 160 C{128 + side * 46} 190 {128 + side * 44} 220 "
                        f"{128 + side * 40} 234 L{128 + side * 10} 234 Z")
            out.extend(part(svg, flap, armour, stroke=4.0, gloss_strength=0.3))
    elif style == "robe":
        out.append(element("path", d="M128 166 L128 240", stroke=solid(trim), stroke_width=8.0))
        out.append(element("path", d="M128 166 L128 240", stroke=OUTLINE, stroke_width=2.0, opacity=0.5))
        collar = path("M96 160 L128 186 L160 160 L150 154 L128 170 L106 154 Z")
        out.extend(part(svg, collar, trim, stroke=4.0))
    if style != "robe":
        belt = rrect(82, 212, 92, 14, 6)
        out.append(belt.el(fill=dark(solid(cloth), 0.5)))
        out.append(outline(belt, 4.0))
        buckle = rrect(118, 210, 20, 18, 4)
        out.extend(part(svg, buckle, trim, stroke=3.5))
    if style in ("plate", "heavy"):
        size = 30 if style == "heavy" else 23
        for side in (-1, 1):
            pad = ellipse(128 + side * 54, 166, size, size * 0.72)
            out.extend(part(svg, pad, armour, gloss_size=(0.7, 0.45)))
            out.append(circle(128 + side * 54, 160, 4).el(fill=solid(trim), stroke=OUTLINE, stroke_width=2.5))
    return out


# ---------------------------------------------------------------- head and face

HEADS = {
    "round": (64, 60),
    "wide": (76, 54),
    "tall": (56, 68),
    "small": (56, 52),
    "big": (72, 64),
}


def head_shape(kind):
    rx, ry = HEADS[kind]
    if kind == "tall":
        return path(f"M{HX} {HY - ry} C{HX + rx * 0.9} {HY - ry} {HX + rx * 1.02} {HY - ry * 0.1} {HX + rx} {HY + ry * 0.3} "
                    f"C{HX + rx * 0.98} {HY + ry * 0.9} {HX + rx * 0.5} {HY + ry} {HX} {HY + ry} "
                    f"C{HX - rx * 0.5} {HY + ry} {HX - rx * 0.98} {HY + ry * 0.9} {HX - rx} {HY + ry * 0.3} "
                    f"C{HX - rx * 1.02} {HY - ry * 0.1} {HX - rx * 0.9} {HY - ry} {HX} {HY - ry} Z",
                    (HX - rx, HY - ry, 2 * rx, 2 * ry))
    if kind == "wide":
        return rrect(HX - rx, HY - ry, 2 * rx, 2 * ry, ry * 0.92)
    return ellipse(HX, HY, rx, ry)


def ears(svg, kind, skin, rx, ry):
    out = []
    if kind == "pointy":
        for side in (-1, 1):
            out.extend(part(svg, rounded_poly([(HX + side * (rx - 10), HY - 16), (HX + side * (rx + 34), HY - 32),
                                               (HX + side * (rx - 4), HY + 18)], 6), skin, gloss_strength=0.3))
            out.append(polygon([(HX + side * (rx + 2), HY - 14), (HX + side * (rx + 22), HY - 24),
                                (HX + side * (rx + 2), HY + 6)]).el(fill="#ff8aa8", opacity=0.6))
    elif kind == "round":
        for side in (-1, 1):
            out.extend(part(svg, circle(HX + side * (rx - 2), HY - ry * 0.45, 20), skin, gloss_strength=0.3))
            out.append(circle(HX + side * (rx - 2), HY - ry * 0.45, 10).el(fill="#ff8aa8", opacity=0.55))
    elif kind == "droop":
        for side in (-1, 1):
            ear = ellipse(HX + side * (rx + 6), HY + 4, 14, 26)
            out.append(group(part(svg, ear, skin, gloss_strength=0.3),
                             transform=f"rotate({side * -25} {HX + side * (rx + 6)} {HY + 4})"))
    elif kind == "fins":
        for side in (-1, 1):
            fin = rounded_poly([(HX + side * (rx - 6), HY - 20), (HX + side * (rx + 30), HY - 6),
                                (HX + side * (rx + 22), HY + 12), (HX + side * (rx + 30), HY + 26),
                                (HX + side * (rx - 6), HY + 20)], 5)
            out.extend(part(svg, fin, skin, gloss_strength=0.3))
    return out


def eye(svg, x, y, size, kind, look=0.0, iris=None):
    out = []
    if kind == "happy":
        d = f"M{num(x - size)} {num(y + size * 0.3)} Q{num(x)} {num(y - size * 1.1)} {num(x + size)} {num(y + size * 0.3)}"
        out.append(element("path", d=d, fill="none", stroke=OUTLINE, stroke_width=float(S * 1.1), stroke_linecap="round"))
        return out
    if kind == "glow":
        colour = iris or "#7dfcff"
        out.append(ellipse(x, y, size * 1.6, size * 1.2).el(fill=colour, opacity=0.3))
        out.append(ellipse(x, y, size * 0.95, size * 0.6).el(fill=light(colour, 0.5), stroke=OUTLINE,
                                                             stroke_width=float(S * 0.7)))
        out.append(ellipse(x, y, size * 0.5, size * 0.3).el(fill=WHITE))
        return out
    white = ellipse(x, y, size, size * 1.15)
    out.append(white.el(fill=WHITE, stroke=OUTLINE, stroke_width=float(S * 0.8)))
    pupil_r = size * 0.52
    px, py = x + look * size * 0.3, y + size * 0.15
    if iris:
        out.append(circle(px, py, pupil_r * 1.25).el(fill=iris))
    out.append(circle(px, py, pupil_r).el(fill=OUTLINE))
    out.append(circle(px - pupil_r * 0.35, py - pupil_r * 0.4, pupil_r * 0.38).el(fill=WHITE))
    return out


def face(svg, recipe, rx, ry, skin):
    out = []
    eyes = recipe.get("eyes", "round")
    ey = HY + ry * 0.12
    size = rx * 0.21
    iris = recipe.get("iris")
    if eyes == "cyclops":
        out.extend(eye(svg, HX, ey - 4, size * 1.55, "round", 0.3, iris))
    elif eyes == "mismatch":
        out.extend(eye(svg, HX - rx * 0.38, ey, size * 1.2, "round", 0.4, iris))
        out.extend(eye(svg, HX + rx * 0.38, ey + 3, size * 0.8, "round", -0.4, iris))
    elif eyes != "none":
        for side in (-1, 1):
            out.extend(eye(svg, HX + side * rx * 0.38, ey, size, eyes, -side * 0.2 + 0.3, iris))
    if eyes == "sleepy":
        for side in (-1, 1):
            x = HX + side * rx * 0.38
            lid = path(f"M{num(x - size * 1.2)} {num(ey + size * 0.05)} C{num(x - size)} {num(ey - size * 1.5)} "
                       f"{num(x + size)} {num(ey - size * 1.5)} {num(x + size * 1.2)} {num(ey + size * 0.05)} Z")
            out.append(lid.el(fill=dark(skin, 0.12), stroke=OUTLINE, stroke_width=float(S * 0.8),
                              stroke_linejoin="round"))
    brows = recipe.get("brows")
    if brows in ("angry", "worried", "flat"):
        for side in (-1, 1):
            outer_y = {"angry": -1.9, "worried": -1.2, "flat": -1.55}[brows]
            inner_y = {"angry": -1.2, "worried": -1.9, "flat": -1.55}[brows]
            d = (f"M{num(HX + side * (rx * 0.38 + size * 1.2))} {num(ey + size * outer_y)} "
                 f"L{num(HX + side * (rx * 0.38 - size * 0.9))} {num(ey + size * inner_y)}")
            out.append(element("path", d=d, stroke=OUTLINE, stroke_width=float(S * 1.3), stroke_linecap="round"))
    nose = recipe.get("nose")
    ny = HY + ry * 0.36
    if nose == "snout":
        out.extend(part(svg, ellipse(HX, ny, rx * 0.2, rx * 0.14), dark(skin, 0.05), stroke=S * 0.8,
                        gloss_strength=0.4))
        for side in (-1, 1):
            out.append(ellipse(HX + side * rx * 0.07, ny + 1, 2.6, 3.6).el(fill=OUTLINE))
    elif nose == "dot":
        out.append(ellipse(HX, ny - 2, 6, 4.5).el(fill=dark(skin, 0.4)))
    elif nose == "long":
        out.extend(part(svg, path(f"M{HX - 6} {ny - 14} Q{HX + 26} {ny + 4} {HX + 2} {ny + 8} Q{HX - 8} {ny + 6} "
                                  f"{HX - 6} {ny - 14} Z"), dark(skin, 0.08), stroke=S * 0.8, gloss_strength=0.3))
    mouth = recipe.get("mouth", "grin")
    my = HY + ry * 0.6
    w = rx * 0.42
    if mouth == "grin":
        shape = path(f"M{num(HX - w)} {num(my - 6)} C{num(HX - w * 0.6)} {num(my + 22)} {num(HX + w * 0.6)} "
                     f"{num(my + 22)} {num(HX + w)} {num(my - 6)} C{num(HX + w * 0.4)} {num(my)} {num(HX - w * 0.4)} "
                     f"{num(my)} {num(HX - w)} {num(my - 6)} Z")
        out.append(shape.el(fill="#7a1535"))
        out.append(ellipse(HX, my + 9, w * 0.45, 5).el(fill="#ff6a8a"))
        out.append(path(f"M{num(HX - w * 0.7)} {num(my - 3)} L{num(HX + w * 0.7)} {num(my - 3)} "
                        f"L{num(HX + w * 0.6)} {num(my + 3)} L{num(HX - w * 0.6)} {num(my + 3)} Z").el(fill=WHITE))
        out.append(outline(shape, S * 0.8))
    elif mouth == "tusks":
        d = f"M{num(HX - w)} {num(my)} Q{num(HX)} {num(my + 12)} {num(HX + w)} {num(my - 2)}"
        out.append(element("path", d=d, fill="none", stroke=OUTLINE, stroke_width=float(S), stroke_linecap="round"))
        for side in (-1, 1):
            x = HX + side * w * 0.6
            tusk = path(f"M{num(x - 5)} {num(my + 5)} L{num(x + side * 2)} {num(my - 14)} L{num(x + 6)} {num(my + 5)} Z")
            out.append(tusk.el(fill="#fff6dc", stroke=OUTLINE, stroke_width=3.5, stroke_linejoin="round"))
    elif mouth == "fangs":
        shape = path(f"M{num(HX - w * 0.7)} {num(my - 2)} Q{num(HX)} {num(my + 18)} {num(HX + w * 0.7)} {num(my - 2)} Z")
        out.append(shape.el(fill="#7a1535"))
        for side in (-1, 1):
            x = HX + side * w * 0.35
            out.append(polygon([(x - 4, my - 1), (x + 4, my - 1), (x, my + 9)]).el(fill=WHITE))
        out.append(outline(shape, S * 0.8))
    elif mouth == "smirk":
        d = f"M{num(HX - w * 0.8)} {num(my + 2)} Q{num(HX + w * 0.1)} {num(my + 10)} {num(HX + w * 0.9)} {num(my - 8)}"
        out.append(element("path", d=d, fill="none", stroke=OUTLINE, stroke_width=float(S), stroke_linecap="round"))
    elif mouth == "shout":
        shape = ellipse(HX, my + 4, w * 0.5, 13)
        out.append(shape.el(fill="#7a1535"))
        out.append(ellipse(HX, my + 10, w * 0.3, 5).el(fill="#ff6a8a"))
        out.append(outline(shape, S * 0.8))
    elif mouth == "teeth":
        shape = rrect(HX - w, my - 8, 2 * w, 18, 8)
        out.append(shape.el(fill=WHITE))
        for i in range(1, 5):
            x = HX - w + i * w / 2.5
            out.append(element("path", d=f"M{num(x)} {my - 8} L{num(x)} {my + 10}", stroke=OUTLINE, stroke_width=2.5))
        out.append(element("path", d=f"M{num(HX - w)} {my + 1} L{num(HX + w)} {my + 1}", stroke=OUTLINE,
                           stroke_width=2.5))
        out.append(outline(shape, S * 0.8))
    elif mouth == "smile":
        d = f"M{num(HX - w * 0.6)} {num(my)} Q{num(HX)} {num(my + 14)} {num(HX + w * 0.6)} {num(my)}"
        out.append(element("path", d=d, fill="none", stroke=OUTLINE, stroke_width=float(S), stroke_linecap="round"))
    if recipe.get("cheeks"):
        for side in (-1, 1):
            out.append(ellipse(HX + side * rx * 0.62, HY + ry * 0.45, 10, 6).el(fill="#ff5b8a", opacity=0.4))
    if recipe.get("beard"):
        colour = recipe["beard"]
        top = HY + ry * 0.32
        beard = path(f"M{num(HX - rx * 0.8)} {num(top)} C{num(HX - rx * 0.85)} {num(HY + ry * 0.95)} "
                     f"{num(HX - rx * 0.5)} {num(HY + ry * 1.2)} {num(HX - rx * 0.3)} {num(HY + ry * 1.15)} "
                     f"L{num(HX - rx * 0.15)} {num(HY + ry * 1.38)} L{num(HX)} {num(HY + ry * 1.2)} "
                     f"L{num(HX + rx * 0.15)} {num(HY + ry * 1.38)} L{num(HX + rx * 0.3)} {num(HY + ry * 1.15)} "
                     f"C{num(HX + rx * 0.5)} {num(HY + ry * 1.2)} {num(HX + rx * 0.85)} {num(HY + ry * 0.95)} "
                     f"{num(HX + rx * 0.8)} {num(top)} C{num(HX + rx * 0.5)} {num(HY + ry * 0.9)} "
                     f"{num(HX - rx * 0.5)} {num(HY + ry * 0.9)} {num(HX - rx * 0.8)} {num(top)} Z")
        out.extend(part(svg, beard, colour, gloss_strength=0.25))
        for side in (-1, 1):
            tash = ellipse(HX + side * rx * 0.22, HY + ry * 0.62, rx * 0.26, ry * 0.11)
            out.append(group(part(svg, tash, dark(colour, 0.12), stroke=S * 0.8, gloss_strength=0.3),
                             transform=f"rotate({side * -14} {HX + side * rx * 0.22} {HY + ry * 0.62})"))
    if recipe.get("scar"):
        x = HX + rx * 0.38
        out.append(element("path", d=f"M{x - 12} {ey - 24} L{x + 10} {ey + 22}", stroke="#ffffff", stroke_width=4.0,
                           opacity=0.7, stroke_linecap="round"))
    if recipe.get("patch"):
        x = HX + rx * 0.38
        out.append(element("path", d=f"M{HX - rx * 0.9} {ey - 30} L{HX + rx * 0.95} {ey - 4}", stroke=OUTLINE,
                           stroke_width=5.0))
        out.append(ellipse(x, ey, size * 1.25, size * 1.1).el(fill=OUTLINE))
    return out


# ---------------------------------------------------------------- headgear


def dome(rx, ry, depth=0.42, grow=1.06):
    """Helmet dome covering the top of the head, down to depth of its height."""
    w = rx * grow
    top = HY - ry * 1.06
    bottom = HY - ry + 2 * ry * depth
    return path(f"M{num(HX - w)} {num(bottom)} C{num(HX - w)} {num(top - ry * 0.1)} {num(HX + w)} {num(top - ry * 0.1)} "
                f"{num(HX + w)} {num(bottom)} Z", (HX - w, top, 2 * w, bottom - top))


def horns(svg, rx, ry, colour, kind="up"):
    out = []
    for side in (-1, 1):
        bx, by = HX + side * rx * 0.82, HY - ry * 0.45
        if kind == "up":
            d = (f"M{num(bx)} {num(by + 10)} C{num(bx + side * 40)} {num(by)} {num(bx + side * 50)} {num(by - 50)} "
                 f"{num(bx + side * 34)} {num(by - 72)} C{num(bx + side * 30)} {num(by - 40)} {num(bx + side * 6)} "
                 f"{num(by - 24)} {num(bx - side * 20)} {num(by - 18)} Z")
        elif kind == "ram":
            d = (f"M{num(bx - side * 12)} {num(by - 16)} C{num(bx + side * 30)} {num(by - 40)} {num(bx + side * 56)} "
                 f"{num(by - 6)} {num(bx + side * 40)} {num(by + 28)} C{num(bx + side * 30)} {num(by + 44)} "
                 f"{num(bx + side * 10)} {num(by + 30)} {num(bx + side * 20)} {num(by + 16)} "
                 f"C{num(bx + side * 30)} {num(by + 4)} {num(bx + side * 16)} {num(by - 8)} {num(bx)} {num(by + 10)} Z")
        else:  # small
            d = (f"M{num(bx - side * 10)} {num(by - 8)} C{num(bx + side * 6)} {num(by - 30)} {num(bx + side * 16)} "
                 f"{num(by - 36)} {num(bx + side * 22)} {num(by - 44)} C{num(bx + side * 24)} {num(by - 24)} "
                 f"{num(bx + side * 16)} {num(by - 6)} {num(bx + side * 8)} {num(by + 6)} Z")
        out.extend(part(svg, path(d), colour, gloss_strength=0.45, shade_strength=0.35))
    return out


def rim(svg, rx, ry, colour, trim, depth=0.42, rivets=True):
    y = HY - ry + 2 * ry * depth
    band = rrect(HX - rx * 1.1, y - 9, rx * 2.2, 18, 9)
    out = part(svg, band, colour, stroke=S * 0.9)
    if rivets:
        for k in (-0.7, -0.23, 0.23, 0.7):
            out.append(circle(HX + k * rx, y, 3.6).el(fill=light(solid(trim), 0.2), stroke=OUTLINE, stroke_width=2.0))
    return out


def headgear(svg, kind, rx, ry, gear, trim, cloth, recipe):
    out = []
    if kind in ("horned", "viking", "horned_small"):
        out.extend(horns(svg, rx, ry, recipe.get("horn", "#fff1c9"), "small" if kind == "horned_small" else "up"))
        out.extend(part(svg, dome(rx, ry), gear, gloss_size=(0.7, 0.45)))
        out.extend(rim(svg, rx, ry, trim, trim))
        if kind == "viking":
            guard = rrect(HX - 7, HY - ry * 0.2, 14, ry * 0.62, 6)
            out.extend(part(svg, guard, trim, stroke=S * 0.8))
    elif kind == "spiked":
        spike = path(f"M{HX - 12} {HY - ry - 6} L{HX} {HY - ry - 46} L{HX + 12} {HY - ry - 6} Z")
        out.extend(part(svg, spike, trim))
        out.extend(part(svg, dome(rx, ry), gear, gloss_size=(0.7, 0.45)))
        out.extend(rim(svg, rx, ry, trim, trim))
    elif kind == "knight":
        helm = rrect(HX - rx * 1.04, HY - ry * 1.08, rx * 2.08, ry * 1.9, rx * 0.7)
        out.extend(part(svg, helm, gear, gloss_size=(0.7, 0.4)))
        slit = rrect(HX - rx * 0.72, HY - ry * 0.05, rx * 1.44, ry * 0.3, ry * 0.12)
        out.append(slit.el(fill=OUTLINE))
        eye_colour = recipe.get("iris", "#ffe14a")
        for side in (-1, 1):
            out.append(ellipse(HX + side * rx * 0.36, HY + ry * 0.1, rx * 0.15, ry * 0.07).el(fill=eye_colour))
        for i in range(3):
            out.append(rrect(HX - 14 + i * 11, HY + ry * 0.45, 6, ry * 0.28, 3).el(fill=OUTLINE, opacity=0.6))
        plume = path(f"M{HX} {HY - ry * 1.05} C{HX - 10} {HY - ry * 1.7} {HX + 40} {HY - ry * 1.9} {HX + 60} "
                     f"{HY - ry * 1.5} C{HX + 36} {HY - ry * 1.45} {HX + 20} {HY - ry * 1.2} {HX + 14} {HY - ry * 1.0} Z")
        out.extend(part(svg, plume, recipe.get("plume", trim), gloss_strength=0.4))
        out.append(element("path", d=f"M{HX} {HY - ry * 1.06} L{HX} {HY - ry * 0.1}", stroke=solid(trim),
                           stroke_width=6.0, opacity=0.9))
    elif kind == "hood":
        brim = path(f"M{HX - rx * 1.08} {HY + ry * 0.75} C{HX - rx * 1.25} {HY - ry * 0.7} {HX - rx * 0.6} "
                    f"{HY - ry * 1.3} {HX} {HY - ry * 1.3} C{HX + rx * 0.6} {HY - ry * 1.3} {HX + rx * 1.25} "
                    f"{HY - ry * 0.7} {HX + rx * 1.08} {HY + ry * 0.75} C{HX + rx * 0.85} {HY + ry * 0.1} "
                    f"{HX + rx * 0.8} {HY - ry * 0.62} {HX} {HY - ry * 0.66} C{HX - rx * 0.8} {HY - ry * 0.62} "
                    f"{HX - rx * 0.85} {HY + ry * 0.1} {HX - rx * 1.08} {HY + ry * 0.75} Z")
        out.append(ellipse(HX, HY - ry * 0.35, rx * 0.85, ry * 0.3).el(fill=OUTLINE, opacity=0.25))
        out.extend(part(svg, brim, cloth, gloss_size=(0.7, 0.35), shade_strength=0.2))
    elif kind == "bandana":
        band = path(f"M{HX - rx * 1.02} {HY - ry * 0.35} C{HX - rx * 0.8} {HY - ry * 1.2} {HX + rx * 0.8} "
                    f"{HY - ry * 1.2} {HX + rx * 1.02} {HY - ry * 0.35} C{HX + rx * 0.5} {HY - ry * 0.55} "
                    f"{HX - rx * 0.5} {HY - ry * 0.55} {HX - rx * 1.02} {HY - ry * 0.35} Z")
        for dy, length in ((-10, 46), (8, 38)):
            tail = path(f"M{HX + rx * 0.9} {HY - ry * 0.55} L{HX + rx * 0.9 + length} {HY - ry * 0.55 + dy} "
                        f"L{HX + rx * 0.9 + length - 8} {HY - ry * 0.55 + dy + 14} L{HX + rx * 0.85} {HY - ry * 0.3} Z")
            out.extend(part(svg, tail, cloth, stroke=S * 0.8, gloss_strength=0.3))
        out.extend(part(svg, band, cloth, gloss_size=(0.75, 0.4)))
        for k in (-0.4, 0, 0.4):
            out.append(circle(HX + k * rx, HY - ry * 0.72, 4).el(fill=WHITE, opacity=0.7))
    elif kind == "crown":
        points = [(HX - rx * 0.62, HY - ry * 0.72), (HX - rx * 0.7, HY - ry * 1.45), (HX - rx * 0.3, HY - ry * 1.05),
                  (HX, HY - ry * 1.6), (HX + rx * 0.3, HY - ry * 1.05), (HX + rx * 0.7, HY - ry * 1.45),
                  (HX + rx * 0.62, HY - ry * 0.72)]
        out.extend(part(svg, rounded_poly(points, 4), trim))
        for x, y in points[1:-1:2]:
            out.append(circle(x, y, 6).el(fill="#ff3b55", stroke=OUTLINE, stroke_width=3.0))
        out.append(circle(HX, HY - ry * 0.92, 7).el(fill=recipe.get("gem", "#4fc3ff"), stroke=OUTLINE,
                                                      stroke_width=3.0))
    elif kind == "wizard":
        hat = path(f"M{HX - rx * 0.7} {HY - ry * 0.7} C{HX - rx * 0.3} {HY - ry * 1.6} {HX + rx * 0.1} "
                   f"{HY - ry * 2.0} {HX + rx * 0.9} {HY - ry * 1.9} C{HX + rx * 0.4} {HY - ry * 1.6} "
                   f"{HX + rx * 0.5} {HY - ry * 1.1} {HX + rx * 0.7} {HY - ry * 0.7} Z")
        brim = ellipse(HX, HY - ry * 0.68, rx * 1.15, ry * 0.22)
        out.extend(part(svg, brim, gear, gloss_strength=0.3))
        out.extend(part(svg, hat, gear, gloss_size=(0.6, 0.5)))
        band = path(f"M{HX - rx * 0.64} {HY - ry * 0.82} Q{HX} {HY - ry * 0.95} {HX + rx * 0.64} {HY - ry * 0.82} "
                    f"L{HX + rx * 0.6} {HY - ry * 1.02} Q{HX} {HY - ry * 1.15} {HX - rx * 0.58} {HY - ry * 1.02} Z")
        out.extend(part(svg, band, trim, stroke=S * 0.8))
        out.append(rounded_star(HX + rx * 0.1, HY - ry * 1.35, 9, 4, radius=1.2).el(fill=solid(trim), stroke=OUTLINE,
                                                                                     stroke_width=2.5))
    elif kind == "mohawk":
        spikes = []
        for i in range(5):
            x = HX - rx * 0.5 + i * rx * 0.25
            spikes.append((x - 9, HY - ry * 0.75))
            spikes.append((x + 2, HY - ry * (1.55 + 0.12 * (2 - abs(i - 2)))))
        spikes.append((HX + rx * 0.62, HY - ry * 0.75))
        out.extend(part(svg, rounded_poly(spikes, 3), recipe.get("hair", cloth), gloss_strength=0.4))
    elif kind == "goggles":
        out.extend(part(svg, dome(rx, ry, 0.36, 1.02), cloth, gloss_size=(0.7, 0.45)))
        strap = rrect(HX - rx * 1.04, HY - ry * 0.52, rx * 2.08, 14, 7)
        out.append(strap.el(fill=dark(solid(cloth), 0.45), stroke=OUTLINE, stroke_width=3.5))
        for side in (-1, 1):
            lens = circle(HX + side * rx * 0.34, HY - ry * 0.48, rx * 0.24)
            out.extend(part(svg, lens, trim, stroke=S * 0.9))
            out.append(circle(HX + side * rx * 0.34, HY - ry * 0.48, rx * 0.16).el(fill=recipe.get("lens", "#7fe3ff")))
            out.append(circle(HX + side * rx * 0.34 - 4, HY - ry * 0.48 - 4, 4).el(fill=WHITE, opacity=0.85))
    elif kind == "samurai":
        out.extend(part(svg, dome(rx, ry, 0.4), gear))
        for side in (-1, 1):
            flap = rounded_poly([(HX + side * rx * 0.9, HY - ry * 0.3), (HX + side * rx * 1.35, HY - ry * 0.05),
                                 (HX + side * rx * 1.3, HY + ry * 0.3), (HX + side * rx * 0.98, HY + ry * 0.05)], 5)
            out.extend(part(svg, flap, gear, stroke=S * 0.9))
        crest = path(f"M{HX} {HY - ry * 0.9} C{HX - rx * 0.5} {HY - ry * 1.0} {HX - rx * 0.9} {HY - ry * 1.4} "
                     f"{HX - rx * 0.95} {HY - ry * 1.85} C{HX - rx * 0.6} {HY - ry * 1.45} {HX - rx * 0.2} "
                     f"{HY - ry * 1.35} {HX} {HY - ry * 1.3} C{HX + rx * 0.2} {HY - ry * 1.35} {HX + rx * 0.6} "
                     f"{HY - ry * 1.45} {HX + rx * 0.95} {HY - ry * 1.85} C{HX + rx * 0.9} {HY - ry * 1.4} "
                     f"{HX + rx * 0.5} {HY - ry * 1.0} {HX} {HY - ry * 0.9} Z")
        out.extend(part(svg, crest, trim, stroke=S * 0.9))
        out.extend(rim(svg, rx, ry, trim, trim, 0.4, rivets=False))
    elif kind == "feather_hat":
        brim = ellipse(HX, HY - ry * 0.6, rx * 1.35, ry * 0.28)
        crown_shape = path(f"M{HX - rx * 0.7} {HY - ry * 0.62} C{HX - rx * 0.72} {HY - ry * 1.5} {HX + rx * 0.72} "
                           f"{HY - ry * 1.5} {HX + rx * 0.7} {HY - ry * 0.62} Z")
        feather = path(f"M{HX + rx * 0.4} {HY - ry * 0.9} C{HX + rx * 0.7} {HY - ry * 1.9} {HX + rx * 1.4} "
                       f"{HY - ry * 2.0} {HX + rx * 1.5} {HY - ry * 1.8} C{HX + rx * 1.2} {HY - ry * 1.5} "
                       f"{HX + rx * 0.9} {HY - ry * 1.2} {HX + rx * 0.6} {HY - ry * 0.8} Z")
        out.extend(part(svg, feather, recipe.get("plume", trim), gloss_strength=0.4))
        out.extend(part(svg, brim, gear, gloss_strength=0.3))
        out.extend(part(svg, crown_shape, gear, gloss_size=(0.7, 0.45)))
        band = rrect(HX - rx * 0.7, HY - ry * 0.86, rx * 1.4, 12, 4)
        out.extend(part(svg, band, trim, stroke=S * 0.7))
    elif kind == "bucket":
        pot = path(f"M{HX - rx * 0.95} {HY - ry * 0.4} L{HX - rx * 0.8} {HY - ry * 1.3} L{HX + rx * 0.85} "
                   f"{HY - ry * 1.25} L{HX + rx * 0.98} {HY - ry * 0.35} Z")
        out.extend(part(svg, pot, gear, gloss_size=(0.7, 0.45)))
        out.append(element("path", d=f"M{HX - rx * 0.2} {HY - ry * 1.1} l10 14 l-6 10", fill="none",
                           stroke=OUTLINE, stroke_width=3.0, opacity=0.6))
        out.append(rrect(HX - rx * 1.0, HY - ry * 0.5, rx * 2.0, 12, 6).el(fill=dark(solid(gear), 0.3),
                                                                            stroke=OUTLINE, stroke_width=4.0))
        out.extend(part(svg, circle(HX + rx * 0.9, HY - ry * 0.75, 8), trim, stroke=S * 0.7))
    elif kind == "leaf":
        stem = f"M{HX} {HY - ry + 4} Q{HX + 4} {HY - ry - 18} {HX + 10} {HY - ry - 26}"
        out.append(element("path", d=stem, fill="none", stroke=OUTLINE, stroke_width=7.0, stroke_linecap="round"))
        out.append(element("path", d=stem, fill="none", stroke="#5cc53f", stroke_width=3.0, stroke_linecap="round"))
        for side, angle in ((-1, -30), (1, 20)):
            leaf = ellipse(HX + 10 + side * 20, HY - ry - 28, 20, 10)
            out.append(group(part(svg, leaf, "#6fd64a", stroke=4.5, gloss_strength=0.4),
                             transform=f"rotate({angle} {HX + 10 + side * 20} {HY - ry - 28})"))
    elif kind == "flame_hair":
        flames = [(HX - rx * 0.85, HY - ry * 0.5)]
        for i in range(6):
            x = HX - rx * 0.7 + i * rx * 0.28
            flames.append((x + rx * 0.05, HY - ry * (1.5 + 0.25 * math.sin(i * 1.7))))
            flames.append((x + rx * 0.18, HY - ry * 0.95))
        flames.append((HX + rx * 0.85, HY - ry * 0.5))
        out.extend(part(svg, rounded_poly(flames, 6), "#ff7a1a", gloss_strength=0.3))
        inner = [(x * 0.8 + HX * 0.2, y * 0.75 + (HY - ry * 0.6) * 0.25) for x, y in flames]
        out.append(rounded_poly(inner, 5).el(fill="#ffe14a", opacity=0.9))
    elif kind == "halo":
        ring = ellipse(HX, HY - ry - 18, rx * 0.7, 12)
        out.append(ring.el(fill="none", stroke=OUTLINE, stroke_width=14.0))
        out.append(ring.el(fill="none", stroke=recipe.get("halo", "#fff07a"), stroke_width=7.0))
    elif kind == "antlers":
        for side in (-1, 1):
            bx = HX + side * rx * 0.5
            by = HY - ry * 0.8
            d = (f"M{bx} {by} L{bx + side * 10} {by - 40} M{bx + side * 6} {by - 24} L{bx + side * 30} {by - 40} "
                 f"M{bx + side * 9} {by - 36} L{bx - side * 4} {by - 58} M{bx + side * 10} {by - 40} "
                 f"L{bx + side * 26} {by - 64}")
            out.extend(thick_line(d, recipe.get("horn", "#d9a46a"), 8, S * 0.8))
    elif kind == "ninja":
        band = rrect(HX - rx * 1.02, HY - ry * 0.62, rx * 2.04, 20, 10)
        out.extend(part(svg, band, cloth, stroke=S * 0.9))
        for dy, length in ((-6, 40), (10, 30)):
            tail = path(f"M{HX - rx * 0.95} {HY - ry * 0.55} L{HX - rx * 0.95 - length} {HY - ry * 0.55 + dy} "
                        f"L{HX - rx * 0.95 - length + 8} {HY - ry * 0.55 + dy + 12} L{HX - rx * 0.9} {HY - ry * 0.3} Z")
            out.extend(part(svg, tail, cloth, stroke=S * 0.8, gloss_strength=0.3))
        plate = rrect(HX - 18, HY - ry * 0.62 + 1, 36, 18, 5)
        out.extend(part(svg, plate, trim, stroke=S * 0.6))
    elif kind == "ram":
        out.extend(horns(svg, rx, ry, recipe.get("horn", "#e8d6b0"), "ram"))
    elif kind == "horns_bare":
        out.extend(horns(svg, rx, ry, recipe.get("horn", "#fff1c9"), "up"))
    return out


def hood_back(svg, rx, ry, cloth):
    """The hood's back, drawn behind the head: a peaked cowl down to the shoulders."""
    peak = max(8.0, HY - ry * 1.7)
    back = path(f"M{HX - rx * 1.2} {HY + ry * 1.1} C{HX - rx * 1.45} {HY - ry * 0.4} {HX - rx * 0.9} "
                f"{HY - ry * 1.45} {HX + rx * 0.1} {num(peak + ry * 0.15)} C{HX + rx * 0.5} {num(peak + ry * 0.1)} "
                f"{HX + rx * 0.9} {num(peak)} {HX + rx * 1.25} {num(peak + 3)} C{HX + rx * 1.1} "
                f"{HY - ry * 1.4} {HX + rx * 1.5} {HY - ry * 0.4} {HX + rx * 1.2} {HY + ry * 1.1} Z")
    return part(svg, back, dark(solid(cloth), 0.15), gloss_strength=0.25, shade_strength=0.3)


def mask(svg, rx, ry, cloth):
    """Cloth mask over the lower face (assassins)."""
    shape = path(f"M{HX - rx * 0.98} {HY + ry * 0.28} C{HX - rx * 0.5} {HY + ry * 0.18} {HX + rx * 0.5} "
                 f"{HY + ry * 0.18} {HX + rx * 0.98} {HY + ry * 0.28} C{HX + rx * 0.9} {HY + ry * 0.9} {HX + rx * 0.4} "
                 f"{HY + ry * 1.02} {HX} {HY + ry * 1.02} C{HX - rx * 0.4} {HY + ry * 1.02} {HX - rx * 0.9} "
                 f"{HY + ry * 0.9} {HX - rx * 0.98} {HY + ry * 0.28} Z")
    out = part(svg, shape, cloth, gloss_strength=0.3)
    out.append(element("path", d=f"M{HX - rx * 0.3} {HY + ry * 0.6} Q{HX} {HY + ry * 0.7} {HX + rx * 0.3} "
                                 f"{HY + ry * 0.6}", fill="none", stroke=OUTLINE, stroke_width=3.0, opacity=0.5))
    return out


# ---------------------------------------------------------------- weapons (right hand) and left-hand items


def weapon(svg, kind, gear, trim, accent):
    x, y = RIGHT_HAND
    out = []
    steel = "#dfe8f5"
    if kind == "sword":
        blade = path(f"M{x - 8} {y - 16} L{x - 8} {y - 118} L{x} {y - 134} L{x + 8} {y - 118} L{x + 8} {y - 16} Z")
        out.extend(part(svg, blade, steel, shade_strength=0.15))
        out.append(element("path", d=f"M{x} {y - 22} L{x} {y - 120}", stroke=WHITE, stroke_width=3.0, opacity=0.7))
        out.extend(part(svg, rrect(x - 24, y - 22, 48, 12, 6), trim, stroke=S * 0.9))
        out.extend(part(svg, rrect(x - 6, y - 12, 12, 34, 5), "#8a4b2a", stroke=S * 0.9))
        out.extend(part(svg, circle(x, y + 24, 8), trim, stroke=S * 0.8))
        return group(out, transform=f"rotate(18 {x} {y})")
    if kind == "big_sword":
        blade = path(f"M{x - 13} {y - 16} L{x - 13} {y - 130} L{x} {y - 150} L{x + 13} {y - 130} L{x + 13} {y - 16} Z")
        out.extend(part(svg, blade, accent if accent != gear else steel, shade_strength=0.15))
        out.append(element("path", d=f"M{x} {y - 24} L{x} {y - 132}", stroke=WHITE, stroke_width=4.0, opacity=0.6))
        out.extend(part(svg, rounded_poly([(x - 32, y - 26), (x + 32, y - 26), (x + 24, y - 10), (x - 24, y - 10)], 4),
                        trim, stroke=S * 0.9))
        out.extend(part(svg, rrect(x - 7, y - 12, 14, 38, 5), "#6a3a2a", stroke=S * 0.9))
        return group(out, transform=f"rotate(14 {x} {y})")
    if kind == "axe":
        out.extend(part(svg, rrect(x - 6, y - 110, 12, 140, 6), "#9a6232", stroke=S * 0.9))
        head = path(f"M{x + 2} {y - 110} C{x + 32} {y - 122} {x + 42} {y - 92} {x + 38} {y - 62} "
                    f"C{x + 26} {y - 74} {x + 12} {y - 74} {x + 2} {y - 70} Z")
        out.extend(part(svg, head, steel))
        back = path(f"M{x - 2} {y - 104} L{x - 26} {y - 100} L{x - 26} {y - 78} L{x - 2} {y - 74} Z")
        out.extend(part(svg, back, trim, stroke=S * 0.9))
        return group(out, transform=f"rotate(4 {x} {y})")
    if kind == "hammer":
        out.extend(part(svg, rrect(x - 7, y - 100, 14, 132, 6), "#8a4b2a", stroke=S * 0.9))
        head = rrect(x - 34, y - 132, 68, 46, 12)
        out.extend(part(svg, head, gear if gear != "#dfe8f5" else "#9aa6bd"))
        for side in (-1, 1):
            out.extend(part(svg, rrect(x + side * 34 - 7, y - 138, 14, 58, 6), trim, stroke=S * 0.9))
        out.append(circle(x, y - 109, 8).el(fill=solid(accent), stroke=OUTLINE, stroke_width=3.5))
        return group(out, transform=f"rotate(3 {x} {y})")
    if kind == "bow":
        bow = f"M{x + 4} {y - 120} C{x + 52} {y - 90} {x + 52} {y + 10} {x + 4} {y + 40}"
        out.append(element("path", d=f"M{x + 4} {y - 120} L{x + 4} {y + 40}", stroke=WHITE, stroke_width=2.5))
        out.extend(thick_line(bow, solid(gear), 10, S * 0.85))
        arrow = f"M{x - 40} {y - 40} L{x + 30} {y - 40}"
        out.extend(thick_line(arrow, "#c98a4a", 5, 3))
        out.append(polygon([(x + 30, y - 48), (x + 46, y - 40), (x + 30, y - 32)]).el(fill=steel, stroke=OUTLINE,
                                                                                      stroke_width=3.0))
        out.append(polygon([(x - 40, y - 40), (x - 50, y - 50), (x - 32, y - 50)]).el(fill=solid(accent),
                                                                                      stroke=OUTLINE, stroke_width=2.5))
        return group(out, transform=f"translate(0 -10) rotate(-8 {x} {y})")
    if kind == "crossbow":
        stock = rrect(x - 10, y - 80, 20, 110, 8)
        out.extend(part(svg, stock, "#8a4b2a", stroke=S * 0.9))
        arms = f"M{x - 46} {y - 50} Q{x} {y - 92} {x + 46} {y - 50}"
        out.append(element("path", d=f"M{x - 46} {y - 50} L{x + 46} {y - 50}", stroke=WHITE, stroke_width=2.5))
        out.extend(thick_line(arms, solid(gear), 9, S * 0.85))
        out.extend(thick_line(f"M{x} {y - 50} L{x} {y - 110}", "#c98a4a", 5, 3))
        out.append(polygon([(x - 8, y - 108), (x, y - 124), (x + 8, y - 108)]).el(fill=steel, stroke=OUTLINE,
                                                                                  stroke_width=3.0))
        out.append(circle(x, y - 64, 6).el(fill=solid(accent), stroke=OUTLINE, stroke_width=3.0))
        return group(out, transform=f"rotate(16 {x} {y})")
    if kind == "slingshot":
        fork = f"M{x} {y + 20} L{x} {y - 40} M{x} {y - 40} L{x - 22} {y - 80} M{x} {y - 40} L{x + 22} {y - 80}"
        out.extend(thick_line(fork, "#b0703a", 10, S * 0.85))
        out.append(element("path", d=f"M{x - 22} {y - 80} Q{x} {y - 40} {x + 22} {y - 80}", fill="none",
                           stroke="#ff5b8a", stroke_width=4.0))
        out.extend(part(svg, circle(x, y - 56, 9), "#9aa6bd", stroke=4.0))
        return group(out, transform=f"rotate(14 {x} {y})")
    if kind == "blaster":
        barrel = path(f"M{x - 8} {y - 10} L{x - 14} {y - 96} L{x + 14} {y - 96} L{x + 8} {y - 10} Z")
        out.extend(part(svg, barrel, trim))
        out.extend(part(svg, ellipse(x, y - 98, 20, 9), dark(solid(trim), 0.2), stroke=S * 0.9))
        out.append(ellipse(x, y - 98, 11, 4.5).el(fill=OUTLINE))
        out.extend(part(svg, rrect(x - 10, y - 14, 20, 40, 8), "#8a4b2a", stroke=S * 0.9))
        out.extend(part(svg, rrect(x - 16, y - 60, 32, 14, 6), gear, stroke=S * 0.8))
        return group(out, transform=f"rotate(20 {x} {y})")
    if kind == "staff":
        out.extend(part(svg, rrect(x - 6, y - 120, 12, 156, 6), "#9a6232", stroke=S * 0.9))
        glow = solid(accent)
        out.append(circle(x, y - 132, 34).el(fill=svg.radial([(0, glow, 0.6), (1, glow, 0.0)])))
        prongs = f"M{x - 16} {y - 112} Q{x - 22} {y - 136} {x - 6} {y - 152} M{x + 16} {y - 112} Q{x + 22} {y - 136} {x + 6} {y - 152}"
        out.extend(thick_line(prongs, solid(trim), 6, S * 0.7))
        out.extend(part(svg, circle(x, y - 132, 17), accent, gloss_size=(0.6, 0.45)))
        out.append(sparkle(x - 6, y - 138, 6))
        return group(out, transform=f"rotate(6 {x} {y})")
    if kind == "wand":
        out.extend(thick_line(f"M{x} {y + 10} L{x + 10} {y - 70}", solid(gear), 8, S * 0.8))
        star = rounded_star(x + 12, y - 86, 22, 10, radius=3)
        out.extend(part(svg, star, accent))
        out.append(sparkle(x + 40, y - 104, 8, solid(accent)))
        return group(out)
    if kind == "dagger":
        blade = path(f"M{x - 7} {y - 14} L{x - 5} {y - 70} L{x + 2} {y - 84} L{x + 7} {y - 70} L{x + 7} {y - 14} Z")
        out.extend(part(svg, blade, accent if accent else steel, shade_strength=0.15))
        out.extend(part(svg, rrect(x - 18, y - 20, 36, 10, 5), trim, stroke=S * 0.8))
        out.extend(part(svg, rrect(x - 5, y - 12, 10, 26, 4), dark(solid(gear), 0.3), stroke=S * 0.8))
        return group(out, transform=f"rotate(28 {x} {y})")
    if kind == "spear":
        out.extend(part(svg, rrect(x - 6, y - 130, 12, 166, 6), "#9a6232", stroke=S * 0.9))
        tip = path(f"M{x - 14} {y - 128} L{x} {y - 170} L{x + 14} {y - 128} L{x} {y - 120} Z")
        out.extend(part(svg, tip, steel))
        out.extend(part(svg, rrect(x - 10, y - 126, 20, 12, 4), trim, stroke=S * 0.8))
        ribbon = path(f"M{x + 6} {y - 118} C{x + 26} {y - 110} {x + 20} {y - 90} {x + 34} {y - 80} "
                      f"C{x + 16} {y - 80} {x + 10} {y - 96} {x + 6} {y - 104} Z")
        out.extend(part(svg, ribbon, accent, stroke=S * 0.7, gloss_strength=0.3))
        return group(out, transform=f"rotate(8 {x} {y})")
    if kind == "bat":
        bat = path(f"M{x - 6} {y + 14} L{x - 16} {y - 100} C{x - 18} {y - 126} {x + 18} {y - 126} {x + 16} "
                   f"{y - 100} L{x + 6} {y + 14} Z")
        out.extend(part(svg, bat, gear))
        for k, dy in ((-1, -96), (1, -80), (-1, -62), (1, -106)):
            sx = x + k * 15
            out.append(polygon([(sx, dy + y - 6), (sx + k * 14, dy + y), (sx, dy + y + 6)]).el(
                fill="#dfe8f5", stroke=OUTLINE, stroke_width=3.0, stroke_linejoin="round"))
        out.extend(part(svg, rrect(x - 9, y - 26, 18, 12, 4), trim, stroke=S * 0.8))
        return group(out, transform=f"rotate(16 {x} {y})")
    if kind == "club":
        club = path(f"M{x - 6} {y + 14} L{x - 20} {y - 86} C{x - 22} {y - 112} {x + 22} {y - 112} {x + 20} "
                    f"{y - 86} L{x + 6} {y + 14} Z")
        out.extend(part(svg, club, "#b07a45"))
        for dx, dy in ((-8, -84), (8, -64), (-4, -44)):
            out.append(ellipse(x + dx, y + dy, 5, 3).el(fill=dark("#b07a45", 0.4)))
        return group(out, transform=f"rotate(16 {x} {y})")
    if kind == "bomb":
        out.extend(part(svg, circle(x + 6, y - 40, 32), "#3a3f5a", gloss_size=(0.6, 0.45)))
        out.extend(part(svg, rrect(x - 6, y - 80, 22, 14, 4), trim, stroke=S * 0.8))
        out.append(element("path", d=f"M{x + 5} {y - 80} Q{x + 12} {y - 100} {x + 28} {y - 98}", fill="none",
                           stroke=OUTLINE, stroke_width=5.0))
        out.append(sparkle(x + 30, y - 100, 14, "#ffe14a"))
        out.append(sparkle(x + 30, y - 100, 7, WHITE))
        return group(out)
    if kind == "boomerang":
        boom = path(f"M{x - 10} {y - 10} L{x + 6} {y - 96} C{x + 10} {y - 112} {x + 34} {y - 110} {x + 30} {y - 92} "
                    f"L{x + 14} {y - 30} L{x + 52} {y - 50} C{x + 66} {y - 58} {x + 74} {y - 36} {x + 60} {y - 28} "
                    f"L{x + 4} {y + 4} Z")
        out.extend(part(svg, boom, gear))
        out.append(element("path", d=f"M{x + 14} {y - 86} L{x + 4} {y - 20} L{x + 54} {y - 40}", fill="none",
                           stroke=solid(trim), stroke_width=4.0))
        return group(out, transform=f"translate(-14 0)")
    if kind == "flame":
        fire = path(f"M{x} {y - 6} C{x - 34} {y - 20} {x - 26} {y - 60} {x - 8} {y - 80} C{x - 6} {y - 64} {x + 4} "
                    f"{y - 60} {x + 6} {y - 70} C{x + 10} {y - 90} {x + 4} {y - 104} {x + 2} {y - 112} "
                    f"C{x + 34} {y - 90} {x + 40} {y - 40} {x} {y - 6} Z")
        out.append(circle(x, y - 50, 50).el(fill=svg.radial([(0, "#ffb13b", 0.6), (1, "#ff5b1a", 0.0)])))
        out.extend(part(svg, fire, "#ff7a1a", gloss_strength=0.3))
        inner = path(f"M{x} {y - 14} C{x - 18} {y - 24} {x - 14} {y - 48} {x - 2} {y - 62} C{x + 2} {y - 48} "
                     f"{x + 16} {y - 44} {x + 10} {y - 76} C{x + 24} {y - 54} {x + 20} {y - 26} {x} {y - 14} Z")
        out.append(inner.el(fill="#ffe14a"))
        return group(out)
    if kind == "potion":
        return group(potion(svg, x, y - 30, accent))
    if kind == "scythe":
        out.extend(part(svg, rrect(x - 6, y - 120, 12, 156, 6), "#4a3a5a", stroke=S * 0.9))
        blade = path(f"M{x} {y - 118} C{x - 40} {y - 140} {x - 86} {y - 120} {x - 100} {y - 86} "
                     f"C{x - 70} {y - 108} {x - 36} {y - 108} {x} {y - 96} Z")
        out.extend(part(svg, blade, accent, shade_strength=0.2))
        return group(out, transform=f"rotate(6 {x} {y})")
    if kind == "claws":
        for i in range(3):
            blade = path(f"M{x - 14 + i * 12} {y - 10} L{x - 10 + i * 12} {y - 64 - (6 if i == 1 else 0)} "
                         f"L{x - 4 + i * 12} {y - 10} Z")
            out.extend(part(svg, blade, accent, stroke=S * 0.7, shade_strength=0.15))
        return group(out, transform=f"rotate(20 {x} {y})")
    return group(out)


def potion(svg, x, y, colour):
    out = []
    flask = path(f"M{x - 8} {y - 30} L{x + 8} {y - 30} L{x + 8} {y - 16} C{x + 30} {y - 8} {x + 30} {y + 28} {x} "
                 f"{y + 30} C{x - 30} {y + 28} {x - 30} {y - 8} {x - 8} {y - 16} Z")
    out.append(flask.el(fill="#e8f6ff", opacity=0.9))
    liquid = path(f"M{x - 22} {y + 4} C{x - 10} {y - 2} {x + 10} {y + 8} {x + 22} {y + 2} C{x + 22} {y + 22} "
                  f"{x + 12} {y + 28} {x} {y + 28} C{x - 14} {y + 28} {x - 24} {y + 20} {x - 22} {y + 4} Z")
    out.append(liquid.el(fill=paint(svg, colour)))
    out.append(ellipse(x - 10, y - 4, 5, 9).el(fill=WHITE, opacity=0.7))
    out.append(outline(flask, S * 0.9))
    out.extend(part(svg, rrect(x - 11, y - 40, 22, 12, 4), "#b07a45", stroke=S * 0.8))
    for dx, dy, r in ((-4, -50, 5), (6, -62, 3.5)):
        out.append(circle(x + dx, y + dy, r).el(fill=solid(colour), opacity=0.7, stroke=OUTLINE, stroke_width=2.0))
    return out


def offhand(svg, kind, gear, trim, accent):
    x, y = LEFT_HAND
    out = []
    if kind == "shield_round":
        shield = circle(x, y - 4, 38)
        out.extend(part(svg, shield, gear, gloss_size=(0.75, 0.45)))
        out.append(circle(x, y - 4, 28).el(fill="none", stroke=solid(trim), stroke_width=5.0))
        out.extend(part(svg, circle(x, y - 4, 11), trim, stroke=S * 0.8))
    elif kind == "shield_kite":
        shield = path(f"M{x} {y - 54} C{x + 22} {y - 46} {x + 36} {y - 46} {x + 40} {y - 44} C{x + 42} {y - 4} "
                      f"{x + 26} {y + 26} {x} {y + 40} C{x - 26} {y + 26} {x - 42} {y - 4} {x - 40} {y - 44} "
                      f"C{x - 36} {y - 46} {x - 22} {y - 46} {x} {y - 54} Z")
        out.extend(part(svg, shield, gear, gloss_size=(0.75, 0.45)))
        out.append(element("path", d=f"M{x} {y - 44} L{x} {y + 28} M{x - 30} {y - 14} L{x + 30} {y - 14}",
                           stroke=solid(trim), stroke_width=7.0, stroke_linecap="round"))
        out.extend(part(svg, circle(x, y - 14, 8), accent, stroke=S * 0.7))
    elif kind == "tower_shield":
        shield = rrect(x - 36, y - 64, 72, 106, 16)
        out.extend(part(svg, shield, gear, gloss_size=(0.75, 0.45)))
        out.append(rrect(x - 26, y - 54, 52, 86, 10).el(fill="none", stroke=solid(trim), stroke_width=4.0))
        for dy in (-40, 20):
            for dx in (-18, 18):
                out.append(circle(x + dx, y + dy, 4).el(fill=solid(trim), stroke=OUTLINE, stroke_width=2.0))
        out.extend(part(svg, rounded_star(x, y - 10, 16, 7, radius=2), accent, stroke=S * 0.7))
    elif kind == "dagger":
        blade = path(f"M{x - 7} {y - 14} L{x - 7} {y - 70} L{x - 2} {y - 84} L{x + 5} {y - 70} L{x + 7} {y - 14} Z")
        parts = part(svg, blade, accent, shade_strength=0.15)
        parts += part(svg, rrect(x - 18, y - 20, 36, 10, 5), trim, stroke=S * 0.8)
        out.append(group(parts, transform=f"rotate(-28 {x} {y})"))
    elif kind == "bomb":
        out.extend(part(svg, circle(x, y - 8, 26), "#3a3f5a", gloss_size=(0.6, 0.45)))
        out.append(element("path", d=f"M{x} {y - 34} Q{x - 6} {y - 50} {x - 20} {y - 50}", fill="none",
                           stroke=OUTLINE, stroke_width=4.5))
        out.append(sparkle(x - 22, y - 52, 11, "#ffe14a"))
    elif kind == "potion":
        out.extend(potion(svg, x, y - 6, accent))
    elif kind == "orb":
        glow = solid(accent)
        out.append(circle(x, y - 30, 36).el(fill=svg.radial([(0, glow, 0.6), (1, glow, 0.0)])))
        out.extend(part(svg, circle(x, y - 30, 20), accent, gloss_size=(0.6, 0.45)))
        out.append(sparkle(x - 6, y - 38, 6))
    elif kind == "book":
        cover = rrect(x - 30, y - 40, 56, 46, 6)
        parts = part(svg, cover, gear)
        parts.append(rrect(x - 24, y - 34, 8, 34, 3).el(fill=solid(trim)))
        parts += part(svg, rounded_star(x + 4, y - 17, 11, 5, radius=1.5), trim, stroke=3.0)
        out.append(group(parts, transform=f"rotate(-14 {x} {y - 17})"))
    elif kind == "torch":
        out.extend(part(svg, rrect(x - 6, y - 60, 12, 80, 5), "#8a4b2a", stroke=S * 0.8))
        out.append(circle(x, y - 78, 30).el(fill=svg.radial([(0, "#ffb13b", 0.6), (1, "#ff5b1a", 0.0)])))
        fire = path(f"M{x} {y - 58} C{x - 22} {y - 64} {x - 16} {y - 90} {x - 2} {y - 106} C{x + 2} {y - 90} "
                    f"{x + 18} {y - 88} {x + 12} {y - 100} C{x + 26} {y - 80} {x + 20} {y - 62} {x} {y - 58} Z")
        out.extend(part(svg, fire, "#ff7a1a", stroke=S * 0.8, gloss_strength=0.3))
    elif kind == "star":
        out.extend(part(svg, rounded_star(x, y - 34, 24, 11, radius=3), accent))
        out.append(sparkle(x - 24, y - 58, 8))
    return out
