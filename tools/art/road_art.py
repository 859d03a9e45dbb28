"""The trophy road's widget on the main screen and the power-point picker's
eligible frame."""

from registry import picture
from svgkit import OUTLINE, WHITE, Svg, circle, dark, light, outline, rrect, sparkle
from ui_art import bar_fill_svg


@picture("road_plate", (268, 132), "trophy road widget plate: violet glass with a gold rim (stretchable)", border=30)
def road_plate():
    svg = Svg(268, 132)
    svg.add(rrect(3, 9, 262, 120, 28).el(fill=OUTLINE, opacity=0.55))
    body = rrect(3, 3, 262, 120, 28)
    svg.add(body.el(fill=svg.linear([(0, "#5b3fc4", 0.92), (0.55, "#3b2a8e", 0.92), (1, "#241a5e", 0.94)])))
    svg.add(rrect(12, 8, 244, 30, 15).el(fill=WHITE, opacity=0.16))
    svg.add(rrect(9, 9, 250, 108, 22).el(fill="none", stroke="#ffd84a", stroke_width=2.5, stroke_opacity=0.75))
    svg.add(outline(body, 4.0))
    return svg


@picture("road_icon_back", (112, 112), "round golden halo behind the next milestone's reward picture")
def road_icon_back():
    svg = Svg(112, 112)
    svg.add(circle(56, 60, 50).el(fill=OUTLINE, opacity=0.45))
    disc = circle(56, 56, 50)
    svg.add(disc.el(fill=svg.radial([(0, "#fff4b0"), (0.55, "#ffc83a"), (1, dark("#ff9a1f", 0.2))])))
    svg.add(circle(56, 56, 40).el(fill=svg.radial([(0, light("#7a5cff", 0.35)), (1, "#3b2a8e")])))
    svg.add(outline(disc, 4.0))
    svg.add(sparkle(24, 22, 8))
    svg.add(sparkle(92, 86, 6))
    return svg


@picture("road_bar_fill", (240, 28), "trophy road bar fill: glossy trophy gold (stretchable)", border=14)
def road_bar_fill():
    return bar_fill_svg("#ffb21f")


@picture("picker_frame", (120, 120), "power-point picker: glowing gold frame around a fighter that can take points "
         "(stretchable)", border=14, batch=2)
def picker_frame():
    svg = Svg(120, 120)
    svg.add(rrect(2, 2, 116, 116, 16).el(fill="none", stroke="#fff2a0", stroke_width=6, stroke_opacity=0.45))
    svg.add(rrect(5, 5, 110, 110, 13).el(fill="none", stroke="#ffc62e", stroke_width=4))
    svg.add(rrect(5, 5, 110, 110, 13).el(fill="none", stroke=OUTLINE, stroke_width=1.5, stroke_opacity=0.8))
    return svg
