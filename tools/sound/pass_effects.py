"""Recipes for the season pass and the star pass: level-up, claim, the purchases and the coin launch.
Registered into effects.EFFECTS by make_sounds.py."""

from effects import RATE, SPARKLE_NOTES, _with_room
from instruments import bell, coin, marimba, sparkles, whoosh
from synth import mix, note, silence


def pass_level_up(rng):
    """A pass level reached: a bright rising fanfare of bells over marimba, landing on a held octave."""
    out = silence(1.2, RATE)
    for i, name in enumerate(("G5", "C6", "E6", "G6", "C7")):
        at = 0.07 * i
        mix(out, marimba(note(name), 0.45, RATE), at, RATE, gain=0.45)
        mix(out, bell(note(name), 0.55, RATE, tau=0.18, brightness=0.8), at, RATE, gain=0.3)
    mix(out, bell(note("C7"), 0.8, RATE, tau=0.4), 0.36, RATE, gain=0.45)
    mix(out, bell(note("G7"), 0.7, RATE, tau=0.3, brightness=0.6), 0.36, RATE, gain=0.25)
    mix(out, sparkles(1.2, RATE, rng, 10, SPARKLE_NOTES, start=0.35, spread=0.6, velocity=0.35), 0.0, RATE)
    return _with_room(out, size=0.45, wet=0.18)


def pass_claim(rng):
    """A pass reward claimed: a quick two-note chime and a soft glitter."""
    out = silence(0.8, RATE)
    mix(out, bell(note("E6"), 0.5, RATE, tau=0.16, brightness=0.9), 0.0, RATE, gain=0.5)
    mix(out, bell(note("B6"), 0.6, RATE, tau=0.22, brightness=0.8), 0.08, RATE, gain=0.5)
    mix(out, sparkles(0.8, RATE, rng, 8, SPARKLE_NOTES, start=0.08, spread=0.4, velocity=0.3), 0.0, RATE)
    return _with_room(out, size=0.4, wet=0.15)


def pass_level_bought(rng):
    """A level bought with gems: a gem clink, then a short upward run."""
    out = silence(0.9, RATE)
    mix(out, coin(3400.0, RATE, tau=0.07), 0.0, RATE, gain=0.6)
    for i, name in enumerate(("C6", "E6", "G6", "C7")):
        mix(out, bell(note(name), 0.45, RATE, tau=0.14, brightness=0.7), 0.05 + 0.05 * i, RATE, gain=0.35)
    return _with_room(out, size=0.35, wet=0.14)


def pass_coin_bought(rng):
    """One pass coin bought with tokens: a single bright clink with a small ping."""
    out = silence(0.45, RATE)
    mix(out, coin(rng.uniform(2600.0, 3000.0), RATE, tau=0.08), 0.0, RATE, gain=0.8)
    mix(out, bell(note("A6"), 0.3, RATE, tau=0.1, brightness=0.6), 0.02, RATE, gain=0.3)
    return _with_room(out, size=0.3, wet=0.1)


def pass_bought(rng):
    """The paid track unlocked: a rush of air opening onto a major chord of bells and a shower of glitter."""
    out = silence(1.5, RATE)
    mix(out, whoosh(0.35, RATE, rng, 400.0, 4200.0, peak=0.85, q=1.0), 0.0, RATE, gain=0.6)
    for i, name in enumerate(("C6", "E6", "G6", "C7", "E7")):
        mix(out, bell(note(name), 1.1, RATE, tau=0.4, brightness=0.9), 0.28 + 0.03 * i, RATE, gain=0.3)
    mix(out, sparkles(1.5, RATE, rng, 20, SPARKLE_NOTES, start=0.3, spread=0.9, velocity=0.4), 0.0, RATE)
    return _with_room(out, size=0.55, wet=0.2)


def pass_coin_launch(rng):
    """Star-pass coins set off: a light flutter of clinks and a small rising swish."""
    out = silence(0.7, RATE)
    mix(out, whoosh(0.25, RATE, rng, 800.0, 3600.0, peak=0.6, q=1.2), 0.0, RATE, gain=0.4)
    for _ in range(7):
        mix(out, coin(rng.uniform(2200.0, 3800.0), RATE, tau=0.05), rng.uniform(0.0, 0.25), RATE, gain=0.4)
    return _with_room(out, size=0.3, wet=0.12)


EFFECTS = {
    "pass_level_up": pass_level_up,
    "pass_claim": pass_claim,
    "pass_level_bought": pass_level_bought,
    "pass_coin_bought": pass_coin_bought,
    "pass_bought": pass_bought,
    "pass_coin_launch": pass_coin_launch,
}
