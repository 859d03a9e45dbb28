"""Player icons (61, each in colour and dark), name-colour swatch, and the
pictures of the profile, settings, splash and Lunar New Year event."""

import math
import re

import fighter_art
from menu_art import helmet_head, icon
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
    sparkle,
    thick_line,
)

DARK_FILL = "#2a2540"
LOCKED_FRAME = "#5b5670"
# Frame colours: level icons blue, trophy icons gold, fighter icons by tier.
TIER_FRAMES = ["#8fd14f", "#2f9dff", "#3fd6c9", "#b35cff", "#ff4a5a", "#ffb81f", "#ff7ad9"]


def frame(svg, colour, locked):
    """The round badge every player icon sits in."""
    colour = LOCKED_FRAME if locked else colour
    # Its drop shadow stays inside the picture's square (a shadow cut flat at the bottom shows).
    out = glossy(svg, circle(50, 50, 44), colour, 5.0, gloss_strength=0.35)
    out.append(circle(50, 50, 37).el(fill=svg.radial([(0, light(colour, 0.55)), (1, dark(colour, 0.35))])))
    out.append(outline(circle(50, 50, 37), 3.5))
    return out


def lock_badge():
    out = [thick_line("M70 80 L70 73 C70 63 84 63 84 73 L84 80", "#c9d3e6", 4.5, 3.0)]
    out.append(rrect(64, 78, 26, 18, 4).el(fill="#ffc82e", stroke=OUTLINE, stroke_width=3.0))
    out.append(circle(77, 86, 2.6).el(fill=OUTLINE))
    return out


def darken(markup):
    """A silhouette: every fill and every coloured line (antlers, halos, rings drawn as strokes) becomes
    the dark fill; the outlines stay."""
    markup = re.sub(r'fill="(#[0-9a-fA-F]{3,8}|url\(#[^)]*\))"', f'fill="{DARK_FILL}"', markup)
    markup = re.sub(r'stroke="(#[0-9a-fA-F]{3,8}|url\(#[^)]*\))"',
                    lambda m: m.group(0) if m.group(1).lower() == OUTLINE else f'stroke="{DARK_FILL}"', markup)
    return re.sub(r'stop-color="[^"]*"', f'stop-color="{DARK_FILL}"', markup)


def embed(svg, inner, prefix, transform, locked):
    """Draws another picture's shapes inside this one, its gradient ids renamed."""
    text = inner.text()
    defs = "".join(inner.defs)
    body = "\n".join(inner.body)
    defs = re.sub(r'id="([a-z])(\d+)"', rf'id="{prefix}\1\2"', defs)
    body = re.sub(r'url\(#([a-z])(\d+)\)', rf'url(#{prefix}\1\2)', body)
    if locked:
        body = darken(body)
        defs = ""
    del text
    if defs:
        svg.defs.append(defs)
    svg.add(f'<g transform="{transform}">{body}</g>')


def chevrons(svg, count, colour, locked):
    """Rank stripes for the player-level icons: more stripes, higher level."""
    out = []
    fill = DARK_FILL if locked else colour
    rows = min(count, 4)
    for i in range(rows):
        y = 64 - i * 11
        out.extend(thick_line(f"M30 {num(y)} L50 {num(y - 10)} L70 {num(y)}", fill, 7, 3.5))
    stars = count - rows
    for i in range(stars):
        x = 50 + (i - (stars - 1) / 2) * 16
        out.append(rounded_star(x, 24, 8, 3.6, radius=1.2).el(fill=DARK_FILL if locked else "#ffe14d", stroke=OUTLINE,
                                                              stroke_width=2.5))
    return out


def trophy(svg, index, locked):
    cups = ["#d98b4a", "#c9d3e6", "#ffc82e", "#5fe0ff", "#b35cff", "#ff5a6a", "#ffffff", "#ff9bf0"]
    c = DARK_FILL if locked else cups[index]
    out = glossy(svg, path("M32 26 L68 26 L66 46 C64 58 56 62 50 62 C44 62 36 58 34 46 Z"), c, 4.0, drop=False)
    out += [thick_line("M33 32 C22 32 22 46 35 48", c, 5, 3.0), thick_line("M67 32 C78 32 78 46 65 48", c, 5, 3.0)]
    out += glossy(svg, rrect(44, 60, 12, 10, 2), c, 3.5, drop=False, gloss_strength=0)
    out += glossy(svg, rrect(36, 68, 28, 9, 3), c, 3.5, drop=False, gloss_strength=0.3)
    if not locked:
        out.append(rounded_star(50, 41, 8, 3.6, radius=1.2).el(fill=WHITE, opacity=0.85))
    return out


def player_icon(index, locked):
    svg = icon(lambda s: None)
    if index == 0:
        svg.add(frame(svg, "#ff9a3d", locked))
        head = helmet_head(svg, 50, 56, 22, "#6fd64a", "#2f9dff")
        body = "\n".join(head)
        svg.add(darken(body) if locked else body)
    elif index <= 7:
        svg.add(frame(svg, "#2f7dff", locked))
        svg.add(chevrons(svg, index, "#bfe0ff", locked))
    elif index <= 15:
        svg.add(frame(svg, "#ffb81f", locked))
        svg.add(trophy(svg, index - 8, locked))
    else:
        tier, number = FIGHTER_ICONS[index - 16]
        svg.add(frame(svg, TIER_FRAMES[tier - 1], locked))
        recipe = fighter_art.FIGHTERS[tier][number - 1]
        embed(svg, fighter_art.fighter(tier, recipe), f"f{index}", "translate(50 52) scale(0.34) translate(-128 -118)",
              locked)
    if locked:
        svg.add(lock_badge())
    return svg


# Entries 16..60: the fighter each icon shows (tier, number), in the unlock table's order.
FIGHTER_ICONS = ([(1, n) for n in range(1, 12)] + [(2, n) for n in range(1, 5)] + [(3, n) for n in range(1, 6)] +
                 [(4, n) for n in range(1, 6)] + [(5, n) for n in range(1, 7)] + [(6, n) for n in range(1, 5)] +
                 [(4, 6), (6, 5)] + [(7, n) for n in range(1, 5)] + [(4, 7), (5, 7), (7, 5), (1, 12)])


def register_icons():
    kinds = {0: "the first icon: a Grumb head", **{i: f"player level icon with {i} rank stripes" for i in range(1, 8)},
             **{i: f"trophy icon {i - 7}" for i in range(8, 16)}}
    for index in range(61):
        shows = kinds.get(index)
        if shows is None:
            tier, number = FIGHTER_ICONS[index - 16]
            shows = f"fighter icon: {fighter_art.PREFIXES[tier - 1]}_{number}"
        picture(f"player_icon_{index}", (96, 96), "player icon, " + shows, batch=3)(
            lambda index=index: player_icon(index, False))
        picture(f"player_icon_{index}_dark", (96, 96), "locked player icon (dark), " + shows, batch=3)(
            lambda index=index: player_icon(index, True))


register_icons()


@picture("icon_frame", (170, 170), "profile: the round frame around the chosen player icon")
def icon_frame():
    svg = Svg(170, 170, 100, 100)
    svg.add(glossy(svg, circle(50, 50, 44), "#ffd447", 4.0, gloss_strength=0.45))
    svg.add(circle(50, 50, 37).el(fill="#2b2350", stroke=OUTLINE, stroke_width=3.0))
    return svg


@picture("swatch", (56, 56), "name colour swatch: a white glossy drop, tinted by the element's colour")
def swatch():
    svg = Svg(56, 56, 100, 100)
    svg.add(glossy(svg, circle(50, 50, 42), "#ffffff", 7.0, gloss_strength=0.8, shade_strength=0.25))
    return svg


@picture("btn_edit", (72, 72), "edit button: a yellow round button with a pencil")
def btn_edit():
    svg = Svg(72, 72, 100, 100)
    svg.add(glossy(svg, circle(50, 50, 44), "#ffc82e", 5.0))
    pencil = path("M30 70 L34 56 L62 28 L72 38 L44 66 Z")
    svg.add(glossy(svg, pencil, "#ff7a45", 4.0, drop=False, gloss_strength=0.3))
    svg.add(path("M30 70 L34 56 L44 66 Z").el(fill="#ffe0b0", stroke=OUTLINE, stroke_width=3.0, stroke_linejoin="round"))
    return svg


def language_button(colour):
    svg = Svg(240, 96)
    svg.add(glossy(svg, rrect(6, 6, 228, 84, 30), colour, 5.0))
    return svg


@picture("lang_button", (240, 96), "settings: language button (stretchable)", border=(36, 36, 36, 36))
def lang_button():
    return language_button("#6f7ca6")


@picture("lang_button_selected", (240, 96), "settings: the chosen language's button (stretchable)",
         border=(36, 36, 36, 36))
def lang_button_selected():
    svg = language_button("#36c95a")
    svg.add(sparkle(206, 24, 9))
    return svg


@picture("icon_language", (96, 60), "settings: a speech bubble with a globe (the language button)")
def icon_language():
    svg = Svg(96, 60, 160, 100)
    svg.add(glossy(svg, path("M40 10 L120 10 C134 10 140 18 140 30 L140 62 C140 74 134 80 120 80 L70 80 L52 94 L54 80 "
                             "L40 80 C26 80 20 74 20 62 L20 30 C20 18 26 10 40 10 Z"), "#ffffff", 5.0))
    svg.add(circle(80, 45, 24).el(fill="#3fa4ff", stroke=OUTLINE, stroke_width=4.0))
    svg.add(element("path", d="M56 45 L104 45 M80 21 C66 34 66 56 80 69 M80 21 C94 34 94 56 80 69", fill="none",
                    stroke=OUTLINE, stroke_width=3.5))
    return svg


@picture("icon_channel", (120, 56), "settings: a paper plane (the maker's channel)")
def icon_channel():
    svg = Svg(120, 56, 200, 100)
    svg.add(glossy(svg, path("M60 52 L150 14 L126 86 L100 66 L86 82 L84 60 Z"), "#ffffff", 5.0, gloss_strength=0.2))
    svg.add(element("path", d="M84 60 L150 14 L100 66", fill="none", stroke=OUTLINE, stroke_width=4.0,
                    stroke_linejoin="round"))
    return svg


@picture("icon_clock", (52, 52), "event: a small alarm clock beside the countdown")
def icon_clock():
    svg = Svg(52, 52, 100, 100)
    svg.add(glossy(svg, circle(50, 54, 38), "#ff5a5a", 5.0))
    svg.add(circle(50, 54, 28).el(fill=WHITE, stroke=OUTLINE, stroke_width=3.5))
    svg.add(element("path", d="M50 36 L50 54 L62 62", fill="none", stroke=OUTLINE, stroke_width=5.0,
                    stroke_linecap="round"))
    return svg


@picture("badge_new", (44, 44), "a red round badge with a white exclamation mark (something to claim)")
def badge_new():
    svg = Svg(44, 44, 100, 100)
    svg.add(glossy(svg, circle(50, 50, 42), "#ff3b4a", 6.0))
    svg.add(rrect(43, 22, 14, 38, 7).el(fill=WHITE))
    svg.add(circle(50, 74, 8).el(fill=WHITE))
    return svg


def flat(items):
    out = []
    for item in items:
        out.extend(flat(item) if isinstance(item, (list, tuple)) else [item])
    return out


def lantern(svg, cx, cy, r, colour="#e8262f"):
    out = [thick_line(f"M{num(cx)} {num(cy - r * 1.6)} L{num(cx)} {num(cy - r)}", "#ffcf3f", 4, 3.0)]
    out += glossy(svg, rrect(cx - r * 0.5, cy - r * 1.12, r, r * 0.3, 3), "#ffcf3f", 3.5, drop=False)
    out += glossy(svg, ellipse(cx, cy, r, r * 0.86), colour, 5.0)
    for k in (-0.5, 0, 0.5):
        out.append(element("path", d=f"M{num(cx + k * r)} {num(cy - r * 0.84)} Q{num(cx + k * r * 1.7)} {num(cy)} "
                                       f"{num(cx + k * r)} {num(cy + r * 0.84)}",
                           fill="none", stroke=dark(colour, 0.35), stroke_width=3.0))
    out += glossy(svg, rrect(cx - r * 0.5, cy + r * 0.78, r, r * 0.3, 3), "#ffcf3f", 3.5, drop=False)
    out.append(thick_line(f"M{num(cx)} {num(cy + r * 1.1)} L{num(cx)} {num(cy + r * 1.6)}", "#ffcf3f", 4, 3.0))
    return flat(out)


@picture("event_lantern", (92, 92), "main screen: the Lunar New Year event button, a red lantern")
def event_lantern():
    svg = Svg(92, 92, 100, 100)
    svg.add(lantern(svg, 50, 52, 30))
    svg.add(sparkle(82, 22, 9), sparkle(18, 74, 6))
    return svg


@picture("event_panel", (240, 320), "event: the red and gold panel of the Lunar New Year rewards (stretchable)",
         border=(60, 60, 60, 60))
def event_panel():
    svg = Svg(240, 320)
    svg.add(glossy(svg, rrect(6, 6, 228, 308, 40), "#c81e2c", 6.0, gloss_strength=0.25))
    svg.add(rrect(18, 18, 204, 284, 30).el(fill="none", stroke="#ffcf3f", stroke_width=4.0))
    for x, y in ((30, 30), (210, 30), (30, 290), (210, 290)):
        svg.add(circle(x, y, 6).el(fill="#ffcf3f", stroke=OUTLINE, stroke_width=2.5))
    return svg


@picture("event_day", (200, 280), "event: the card of today's reward (stretchable)", border=(40, 40, 40, 40))
def event_day():
    svg = Svg(200, 280)
    svg.add(glossy(svg, rrect(6, 6, 188, 268, 30), "#ffcf3f", 5.0, gloss_strength=0.4))
    svg.add(rrect(16, 16, 168, 248, 22).el(fill=svg.radial([(0, "#fff2c0"), (1, "#ffb81f")])))
    return svg


@picture("event_day_next", (200, 280), "event: the card of tomorrow's reward (stretchable)", border=(40, 40, 40, 40))
def event_day_next():
    svg = Svg(200, 280)
    svg.add(glossy(svg, rrect(6, 6, 188, 268, 30), "#8a2a3a", 5.0, gloss_strength=0.3))
    svg.add(rrect(16, 16, 168, 248, 22).el(fill=svg.radial([(0, "#c8506a"), (1, "#6a1a2c")])))
    return svg


@picture("spiral", (512, 512), "a soft turning spiral of light rays behind the hero and the splash logo")
def spiral():
    svg = Svg(512, 512, 200, 200, raster_scale=0.5)
    # The arms fade out towards their tips: ending at full strength they showed as hard-edged blades.
    for i in range(12):
        a = i * 30
        fade = svg.radial([(0, WHITE, 0.22), (0.6, WHITE, 0.12), (1, WHITE, 0.0)], 100, 100, 96, user_space=True)
        svg.add(group([path("M100 100 C112 76 120 50 116 4 L84 4 C80 40 88 70 100 100 Z").el(fill=fade)],
                      transform=f"rotate({a} 100 100)"))
    svg.add(circle(100, 100, 40).el(fill=svg.radial([(0, WHITE, 0.35), (1, WHITE, 0.0)])))
    return svg


@picture("spinner", (140, 140), "load panel: a turning ring of eight dots")
def spinner():
    svg = Svg(140, 140, 100, 100)
    for i in range(8):
        a = math.radians(i * 45)
        r = 5 + i * 0.9
        svg.add(circle(50 + 34 * math.cos(a), 50 - 34 * math.sin(a), r).el(fill="#ffd447", stroke=OUTLINE,
                                                                            stroke_width=2.5, opacity=0.4 + i * 0.075))
    return svg


@picture("splash_back", (720, 1600), "splash: deep purple backdrop with a soft glow in the middle")
def splash_back():
    svg = Svg(720, 1600)
    svg.add(rrect(0, 0, 720, 1600).el(fill=svg.linear([(0, "#3a1f6e"), (0.55, "#24134a"), (1, "#140b2c")])))
    svg.add(circle(360, 710, 420).el(fill=svg.radial([(0, "#8a5cff", 0.5), (1, "#8a5cff", 0.0)])))
    for x, y, r in ((90, 260, 10), (610, 340, 8), (140, 1200, 9), (600, 1100, 12), (360, 180, 6)):
        svg.add(sparkle(x, y, r, opacity=0.7))
    return svg


@picture("smill_ox", (64, 64), "decoration over the main background: a small gold coin-shaped lantern charm")
def smill_ox():
    svg = Svg(64, 64, 100, 100)
    svg.add(circle(50, 50, 34).el(fill="#ffcf3f", opacity=0.55))
    svg.add(rrect(40, 40, 20, 20, 3).el(fill="#c81e2c", opacity=0.55))
    return svg


@picture("smill_standard", (64, 64), "decoration over the plain background: a soft white star")
def smill_standard():
    svg = Svg(64, 64, 100, 100)
    svg.add(rounded_star(50, 50, 40, 18, radius=6).el(fill=WHITE, opacity=0.35))
    return svg


@picture("smill_lunar", (64, 64), "decoration over the Lunar New Year background: a drifting red lantern")
def smill_lunar():
    svg = Svg(64, 64, 100, 100)
    svg.add(group(lantern(svg, 50, 50, 26), opacity=0.7))
    return svg


@picture("icon_info", (96, 60), "settings: a white document with lines (read the content policy)")
def icon_info():
    svg = Svg(96, 60, 160, 100)
    svg.add(glossy(svg, path("M54 4 L96 4 L112 20 L112 91 L54 91 Z"), "#ffffff", 5.0, gloss_strength=0.2))
    for y in (34, 50, 66):
        svg.add(element("path", d=f"M66 {y} L100 {y}", fill="none", stroke="#6a5fa8", stroke_width=5.0,
                        stroke_linecap="round"))
    return svg
