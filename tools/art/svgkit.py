"""Small SVG building kit for the game's pictures.

Everything here stays inside what SDL_image's nanosvg rasteriser draws:
basic shapes, paths, linear/radial gradients, transforms and opacity.
No filters, masks, clips or text - soft shadows are drawn as translucent
shapes and glossy highlights as shrunken copies of a shape.
"""

import math
import re

OUTLINE = "#1b1530"
WHITE = "#ffffff"


# ---------------------------------------------------------------- numbers, colours


def num(value):
    """Short number text: at most two decimals, no trailing zeros."""
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i : i + 2], 16) for i in (0, 2, 4))


def hexc(r, g, b):
    clamp = lambda v: max(0, min(255, int(round(v))))
    return f"#{clamp(r):02x}{clamp(g):02x}{clamp(b):02x}"


def mix(a, b, t):
    ra, ga, ba = rgb(a)
    rb, gb, bb = rgb(b)
    return hexc(ra + (rb - ra) * t, ga + (gb - ga) * t, ba + (bb - ba) * t)


def light(colour, t=0.3):
    return mix(colour, WHITE, t)


def dark(colour, t=0.3):
    return mix(colour, "#140c28", t)


def hsv(h, s, v):
    """Hue in degrees, saturation and value 0..1 -> hex colour."""
    h = (h % 360) / 60.0
    c = v * s
    x = c * (1 - abs(h % 2 - 1))
    m = v - c
    r, g, b = [(c, x, 0), (x, c, 0), (0, c, x), (0, x, c), (x, 0, c), (c, 0, x)][int(h) % 6]
    return hexc((r + m) * 255, (g + m) * 255, (b + m) * 255)


# ---------------------------------------------------------------- elements


def _attrs(attrs):
    parts = []
    for key, value in attrs.items():
        if value is None:
            continue
        name = key.rstrip("_").replace("_", "-")
        if isinstance(value, float):
            value = num(value)
        parts.append(f'{name}="{value}"')
    return (" " + " ".join(parts)) if parts else ""


def element(tag, **attrs):
    return f"<{tag}{_attrs(attrs)}/>"


def group(children, **attrs):
    inner = "".join(children)
    return f"<g{_attrs(attrs)}>{inner}</g>"


def scale_about(x, y, sx, sy=None):
    sy = sx if sy is None else sy
    return f"translate({num(x)} {num(y)}) scale({num(sx)} {num(sy)}) translate({num(-x)} {num(-y)})"


def rotate_about(angle, x, y):
    return f"rotate({num(angle)} {num(x)} {num(y)})"


class Shape:
    """A geometry that can be drawn several times with different paint."""

    def __init__(self, tag, geometry, bbox):
        self.tag = tag
        self.geometry = geometry
        self.bbox = bbox  # x, y, w, h

    def el(self, **paint):
        return element(self.tag, **self.geometry, **paint)

    @property
    def cx(self):
        return self.bbox[0] + self.bbox[2] / 2

    @property
    def cy(self):
        return self.bbox[1] + self.bbox[3] / 2


def circle(cx, cy, r):
    return Shape("circle", {"cx": float(cx), "cy": float(cy), "r": float(r)}, (cx - r, cy - r, 2 * r, 2 * r))


def ellipse(cx, cy, rx, ry):
    return Shape(
        "ellipse", {"cx": float(cx), "cy": float(cy), "rx": float(rx), "ry": float(ry)}, (cx - rx, cy - ry, 2 * rx, 2 * ry)
    )


def rrect(x, y, w, h, r=0):
    geometry = {"x": float(x), "y": float(y), "width": float(w), "height": float(h)}
    if r:
        geometry["rx"] = float(r)
        geometry["ry"] = float(r)
    return Shape("rect", geometry, (x, y, w, h))


def polygon(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    text = " ".join(f"{num(x)},{num(y)}" for x, y in points)
    return Shape("polygon", {"points": text}, (min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys)))


_NUMBER = re.compile(r"-?\d*\.?\d+(?:e-?\d+)?")


def path(d, bbox=None):
    """A path; its bounding box is estimated from the coordinate pairs of an
    absolute-coordinate path (control points included) unless given."""
    if bbox is None:
        values = [float(v) for v in _NUMBER.findall(d)]
        xs, ys = values[0::2], values[1::2]
        bbox = (min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys))
    return Shape("path", {"d": " ".join(d.split())}, bbox)


def star_points(cx, cy, outer, inner, count=5, rotation=-90):
    points = []
    for i in range(count * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(rotation + i * 180 / count)
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


def rounded_polygon_path(points, radius):
    """Closed path through the points with each corner rounded by a
    quadratic curve - friendlier than sharp polygon corners."""
    n = len(points)
    parts = []
    for i in range(n):
        px, py = points[i - 1]
        cx, cy = points[i]
        nx, ny = points[(i + 1) % n]
        d1 = math.hypot(px - cx, py - cy)
        d2 = math.hypot(nx - cx, ny - cy)
        r1 = min(radius, d1 / 2) / d1
        r2 = min(radius, d2 / 2) / d2
        ax, ay = cx + (px - cx) * r1, cy + (py - cy) * r1
        bx, by = cx + (nx - cx) * r2, cy + (ny - cy) * r2
        parts.append(("M" if i == 0 else "L") + f"{num(ax)} {num(ay)} Q{num(cx)} {num(cy)} {num(bx)} {num(by)}")
    return " ".join(parts) + " Z"


def rounded_star(cx, cy, outer, inner, count=5, radius=4, rotation=-90):
    points = star_points(cx, cy, outer, inner, count, rotation)
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return path(rounded_polygon_path(points, radius), (min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys)))


def rounded_poly(points, radius):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return path(rounded_polygon_path(points, radius), (min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys)))


# ---------------------------------------------------------------- document


class Svg:
    """One picture: width/height in pixels, drawn in a view box that is the
    same size unless a design space (view_w, view_h) is given."""

    def __init__(self, width, height, view_w=None, view_h=None, raster_scale=None):
        self.width = width
        self.height = height
        # A soft picture (a blurred glow) is rasterised by the game at this share of each side and
        # drawn scaled up: a quarter of the pixels at 0.5 for no visible difference.
        self.raster_scale = raster_scale
        self.view_w = view_w or width
        self.view_h = view_h or height
        self.defs = []
        self.body = []
        self._next_id = 0

    def _id(self, prefix):
        self._next_id += 1
        return f"{prefix}{self._next_id}"

    @staticmethod
    def _stops(stops):
        out = []
        for stop in stops:
            offset, colour = stop[0], stop[1]
            opacity = stop[2] if len(stop) > 2 else None
            out.append(element("stop", offset=float(offset), stop_color=colour, stop_opacity=opacity))
        return "".join(out)

    @staticmethod
    def _coords(user_space, **coords):
        """nanosvg reads unitless gradient coordinates as user units even in
        bounding-box mode, so box fractions are written as percentages."""
        if user_space:
            return {k: float(v) for k, v in coords.items()}
        return {k: num(v * 100) + "%" for k, v in coords.items()}

    def linear(self, stops, x1=0.0, y1=0.0, x2=0.0, y2=1.0, user_space=False, transform=None):
        """Gradient; coordinates are fractions of the shape's box unless
        user_space. Default runs top to bottom."""
        gid = self._id("l")
        attrs = self._coords(user_space, x1=x1, y1=y1, x2=x2, y2=y2)
        attrs = {"id": gid, **attrs}
        if user_space:
            attrs["gradientUnits"] = "userSpaceOnUse"
        if transform:
            attrs["gradientTransform"] = transform
        self.defs.append(f"<linearGradient{_attrs(attrs)}>{self._stops(stops)}</linearGradient>")
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user_space=False, transform=None):
        gid = self._id("r")
        coords = {"cx": cx, "cy": cy, "r": r}
        if fx is not None:
            coords.update(fx=fx, fy=fy)
        attrs = {"id": gid, **self._coords(user_space, **coords)}
        if user_space:
            attrs["gradientUnits"] = "userSpaceOnUse"
        if transform:
            attrs["gradientTransform"] = transform
        self.defs.append(f"<radialGradient{_attrs(attrs)}>{self._stops(stops)}</radialGradient>")
        return f"url(#{gid})"

    def add(self, *items):
        for item in items:
            if isinstance(item, (list, tuple)):
                self.add(*item)
            elif item:
                self.body.append(item)

    def text(self):
        head = (
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" height="{self.height}" '
            f'viewBox="0 0 {num(self.view_w)} {num(self.view_h)}"'
            + (f' data-raster-scale="{num(self.raster_scale)}"' if self.raster_scale else "")
            + ">"
        )
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return head + defs + "\n" + "\n".join(self.body) + "\n</svg>\n"


# ---------------------------------------------------------------- the house style


def shadow(shape, dy=None, opacity=0.28, grow=1.0):
    """Soft dark drop shadow below a shape (a translucent offset copy)."""
    x, y, w, h = shape.bbox
    dy = h * 0.06 if dy is None else dy
    transform = f"translate(0 {num(dy)})"
    if grow != 1.0:
        transform += " " + scale_about(shape.cx, shape.cy, grow)
    return group([shape.el(fill=OUTLINE)], opacity=float(opacity), transform=transform)


def ground_shadow(cx, cy, rx, ry, opacity=0.3):
    return ellipse(cx, cy, rx, ry).el(fill=OUTLINE, opacity=float(opacity))


def body_gradient(svg, colour, top=0.35, bottom=0.3, vertical=True):
    stops = [(0, light(colour, top)), (0.5, colour), (1, dark(colour, bottom))]
    return svg.linear(stops) if vertical else svg.linear(stops, 0, 0, 1, 0)


def gloss(svg, shape, strength=0.75, sx=0.78, sy=0.5, anchor=0.1):
    """Glossy highlight: the shape shrunk towards a point near its top,
    filled white fading downwards."""
    x, y, w, h = shape.bbox
    fill = svg.linear([(0, WHITE, strength), (1, WHITE, 0.0)])
    return group([shape.el(fill=fill)], transform=scale_about(shape.cx, y + h * anchor, sx, sy))


def shade(svg, shape, strength=0.35, sx=0.92, sy=0.55, anchor=0.96):
    """Soft darker bottom: the shape shrunk towards its bottom, dark fading upwards."""
    x, y, w, h = shape.bbox
    fill = svg.linear([(0, OUTLINE, 0.0), (1, OUTLINE, strength)])
    return group([shape.el(fill=fill)], transform=scale_about(shape.cx, y + h * anchor, sx, sy))


def outline(shape, width=5.0, colour=OUTLINE):
    return shape.el(fill="none", stroke=colour, stroke_width=float(width), stroke_linejoin="round", stroke_linecap="round")


def glossy(svg, shape, colour, stroke=5.0, fill=None, gloss_strength=0.7, shade_strength=0.3, gloss_size=(0.78, 0.5),
           drop=True, shine=True):
    """The standard glossy cartoon fill: drop shadow, gradient body, darker
    bottom, glossy top highlight and a bold outline drawn last."""
    out = []
    if drop:
        out.append(shadow(shape))
    out.append(shape.el(fill=fill or body_gradient(svg, colour)))
    if shade_strength:
        out.append(shade(svg, shape, shade_strength))
    if shine and gloss_strength:
        out.append(gloss(svg, shape, gloss_strength, *gloss_size))
    if stroke:
        out.append(outline(shape, stroke))
    return out


def sparkle(cx, cy, size, colour=WHITE, opacity=0.95):
    """Four-pointed twinkle."""
    s, t = size, size * 0.22
    d = (
        f"M{num(cx)} {num(cy - s)} Q{num(cx + t)} {num(cy - t)} {num(cx + s)} {num(cy)} "
        f"Q{num(cx + t)} {num(cy + t)} {num(cx)} {num(cy + s)} Q{num(cx - t)} {num(cy + t)} {num(cx - s)} {num(cy)} "
        f"Q{num(cx - t)} {num(cy - t)} {num(cx)} {num(cy - s)} Z"
    )
    return element("path", d=d, fill=colour, opacity=float(opacity))


def thick_line(d, colour, width, edge=5.0, edge_colour=OUTLINE, opacity=None):
    """A bold stroke with a dark rim: an outline-coloured wide stroke under
    a narrower coloured one."""
    common = {"d": " ".join(d.split()), "fill": "none", "stroke_linecap": "round", "stroke_linejoin": "round"}
    return [
        element("path", **common, stroke=edge_colour, stroke_width=float(width + 2 * edge), opacity=opacity),
        element("path", **common, stroke=colour, stroke_width=float(width), opacity=opacity),
    ]
