"""Catalogue of every picture the generator makes, with the facts the
README table lists: what it shows, its display size and 9-slice border."""

PICTURES = []


def picture(name, size, shows, border=None, batch=1):
    """Register a drawing function returning an Svg. size is (w, h) in
    canvas units; border is the 9-slice border in SVG units, if stretchable."""

    def register(draw):
        PICTURES.append({"name": name, "size": size, "shows": shows, "border": border, "draw": draw, "batch": batch})
        return draw

    return register
