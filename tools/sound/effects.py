"""Recipes for the game's sound effects. Each recipe takes a seeded `random.Random` and returns a mono signal at
`RATE`; make_sounds.py removes DC, fades the edges and sets the level."""

import math

from instruments import bass, bell, brass, coin, marimba, sparkles, thud, whoosh
from synth import (
    add,
    decay_env,
    glide,
    hz,
    mix,
    multiply,
    noise,
    note,
    osc,
    partials,
    reverb_mono,
    samples,
    scale,
    silence,
    svf,
    swell_env,
)

RATE = 44100

SPARKLE_NOTES = [note(n) for n in ("G6", "A6", "C7", "D7", "E7", "G7")]


def _n(seconds):
    return samples(seconds, RATE)


def _with_room(dry, size, wet, damping=0.45):
    """Dry signal plus a touch of room reverb; the buffer must already be long enough for the tail."""
    room = reverb_mono(dry, RATE, size=size, damping=damping)
    return [d + wet * 3.0 * r for d, r in zip(dry, room)]


def _click(seconds, centre_hz, tau, rng, q=1.0):
    """Very short band-passed noise tick, the 'contact' part of a hit."""
    count = _n(seconds)
    tick = svf(noise(count, rng), RATE, centre_hz, q=q, mode="band")
    return multiply(tick, decay_env(count, RATE, attack=0.0003, tau=tau, release=0.002))


def _cymbal(seconds, rng, tau=0.35):
    count = _n(seconds)
    hiss = svf(noise(count, rng), RATE, 6500.0, q=0.6, mode="high")
    return multiply(hiss, decay_env(count, RATE, attack=0.004, tau=tau, release=0.05))


# --- interface ---------------------------------------------------------------------------------------------------


def tap(rng):
    """Soft pop for tapping the main pad: a quick falling sine with a breath of air."""
    count = _n(0.12)
    pop = osc("sine", glide(count, RATE, 760.0, 320.0, 0.012), count, RATE)
    pop = multiply(pop, decay_env(count, RATE, attack=0.0015, tau=0.03, release=0.02))
    return add(pop, scale(_click(0.12, 2400.0, 0.004, rng, q=0.7), 0.2))


def button(rng):
    """Crisp UI click."""
    count = _n(0.07)
    body = osc("sine", glide(count, RATE, 1900.0, 1100.0, 0.006), count, RATE)
    body = multiply(body, decay_env(count, RATE, attack=0.0008, tau=0.012, release=0.01))
    return add(scale(body, 0.8), scale(_click(0.07, 4200.0, 0.0025, rng), 0.6))


def count_tick(rng):
    """Tiny tick repeated quickly while points count up; kept dry and short so repeats never smear."""
    tick = partials(2350.0, 0.055, RATE, [(1.0, 1.0, 0.009), (2.0, 0.35, 0.005)], attack=0.0005, release=0.01)
    return add(tick, scale(_click(0.055, 5000.0, 0.0015, rng), 0.3))


def page(rng):
    """Swoosh for changing screens: two band-passed noise layers sweeping upwards."""
    high = whoosh(0.36, RATE, rng, 600.0, 2600.0, peak=0.45, q=1.0)
    low = whoosh(0.36, RATE, rng, 260.0, 900.0, peak=0.4, q=0.8)
    return add(high, scale(low, 0.7))


def summary_card(rng):
    """A card sliding in: a quick bright whoosh and a soft flick as it lands."""
    out = silence(0.32, RATE)
    mix(out, whoosh(0.26, RATE, rng, 900.0, 4200.0, peak=0.55, q=1.1), 0.0, RATE)
    mix(out, _click(0.06, 2600.0, 0.004, rng), 0.24, RATE, gain=0.6)
    mix(out, thud(RATE, rng, seconds=0.07, start_hz=240.0, end_hz=140.0), 0.24, RATE, gain=0.25)
    return out


def error(rng):
    """Soft negative buzz: two muted square notes falling a tritone."""
    out = silence(0.44, RATE)
    for at, name, length in ((0.0, "Bb3", 0.16), (0.17, "E3", 0.26)):
        count = _n(length)
        f = hz(note(name))
        tone = add(osc("pulse", f, count, RATE), osc("pulse", f * 1.012, count, RATE))
        tone = svf(tone, RATE, 750.0, q=0.7)
        tone = multiply(tone, decay_env(count, RATE, attack=0.008, tau=0.12, release=0.05))
        mix(out, tone, at, RATE)
    return out


# --- currency ----------------------------------------------------------------------------------------------------


def token_arrive(rng):
    """Bright tick as a token lands on the counter."""
    out = silence(0.3, RATE)
    mix(out, coin(hz(note("A6")), RATE, tau=0.06, seconds=0.3), 0.0, RATE)
    mix(out, bell(note("A7"), 0.25, RATE, tau=0.05, brightness=0.3), 0.0, RATE, gain=0.35)
    mix(out, _click(0.02, 6000.0, 0.001, rng), 0.0, RATE, gain=0.3)
    return out


def coins(rng):
    """A shower of coins: many small clinks, dense at first and thinning out."""
    out = silence(1.3, RATE)
    for _ in range(34):
        at = 0.9 * rng.random() ** 1.7
        tau = rng.uniform(0.045, 0.1)
        clink = coin(rng.uniform(1900.0, 3800.0), RATE, tau=tau, seconds=tau * 5)
        mix(out, clink, at, RATE, gain=rng.uniform(0.35, 1.0) * (1.0 - 0.5 * at))
    return _with_room(out, size=0.3, wet=0.12)


def purchase(rng):
    """Cash register: a mechanical rattle, the drawer thunk, then a bright bell and a few coins."""
    out = silence(1.0, RATE)
    for i, at in enumerate((0.0, 0.024, 0.046, 0.066)):
        mix(out, _click(0.03, 3200.0 - 300.0 * i, 0.006, rng), at, RATE, gain=0.5 + 0.1 * i)
    mix(out, thud(RATE, rng, seconds=0.16, start_hz=190.0, end_hz=95.0), 0.085, RATE, gain=0.45)
    mix(out, bell(note("A6"), 0.88, RATE, tau=0.3, brightness=1.3), 0.1, RATE, gain=0.8)
    mix(out, bell(note("E7"), 0.7, RATE, tau=0.22, brightness=0.8), 0.1, RATE, gain=0.4)
    for _ in range(5):
        mix(out, coin(rng.uniform(2400.0, 3600.0), RATE, tau=0.05), rng.uniform(0.13, 0.4), RATE, gain=0.25)
    return _with_room(out, size=0.35, wet=0.12)


# --- boxes -------------------------------------------------------------------------------------------------------


def box_tap(rng):
    """Thud of a tapped box: a low boom with a woody knock on top."""
    out = thud(RATE, rng, seconds=0.28, start_hz=140.0, end_hz=55.0)
    mix(out, _click(0.05, 900.0, 0.012, rng, q=1.4), 0.0, RATE, gain=0.5)
    return out


def box_open(rng):
    """A box bursting open: a rising rush of air, a burst with a boom, then sparkles settling."""
    burst_at = 0.26
    out = silence(1.35, RATE)
    mix(out, whoosh(0.3, RATE, rng, 300.0, 3200.0, peak=0.9, q=1.0), 0.0, RATE, gain=0.8)
    count = _n(0.6)
    blast = svf(noise(count, rng), RATE, [6000.0 * math.exp(-i / (0.08 * RATE)) + 400.0 for i in range(count)])
    mix(out, multiply(blast, decay_env(count, RATE, attack=0.002, tau=0.1, release=0.1)), burst_at, RATE, gain=1.8)
    mix(out, thud(RATE, rng, seconds=0.5, start_hz=115.0, end_hz=40.0), burst_at, RATE, gain=1.0)
    for i, name in enumerate(("C6", "E6", "G6", "C7", "E7")):
        mix(out, bell(note(name), 0.6, RATE, tau=0.22, brightness=0.7), burst_at + 0.03 + 0.045 * i, RATE, gain=0.3)
    mix(out, sparkles(1.35, RATE, rng, 22, SPARKLE_NOTES, start=burst_at + 0.05, spread=0.75), 0.0, RATE, gain=0.7)
    return _with_room(out, size=0.45, wet=0.16)


# --- rewards -----------------------------------------------------------------------------------------------------


def level_ready(rng):
    """Rising chime: a quick major arpeggio climbing two octaves into a held bell."""
    out = silence(1.1, RATE)
    names = ("C5", "E5", "G5", "C6", "E6", "G6")
    for i, name in enumerate(names):
        at = 0.065 * i
        mix(out, marimba(note(name), 0.5, RATE), at, RATE, gain=0.45)
        mix(out, bell(note(name) + 12, 0.5, RATE, tau=0.15, brightness=0.5), at, RATE, gain=0.2)
    landing = 0.065 * len(names)
    mix(out, bell(note("C7"), 1.1 - landing, RATE, tau=0.35), landing, RATE, gain=0.5)
    mix(out, bell(note("G6"), 1.1 - landing, RATE, tau=0.3, brightness=0.6), landing, RATE, gain=0.3)
    return _with_room(out, size=0.45, wet=0.18)


def reward(rng):
    """Generic reward sparkle: a fast glittering run over a shimmering high chord."""
    out = silence(0.95, RATE)
    run = ("G6", "A6", "C7", "D7", "E7", "G7", "A7", "C8")
    for i, name in enumerate(run):
        mix(out, bell(note(name), 0.4, RATE, tau=0.1, brightness=0.5), 0.032 * i, RATE, gain=0.35)
    for name, cents in (("C7", -6.0), ("C7", 6.0), ("E7", 0.0)):
        mix(out, bell(note(name), 0.75, RATE, tau=0.28, detune_cents=cents), 0.2, RATE, gain=0.25)
    mix(out, sparkles(0.95, RATE, rng, 12, SPARKLE_NOTES, start=0.05, spread=0.55, velocity=0.35), 0.0, RATE)
    return _with_room(out, size=0.5, wet=0.2)


def star_reward(rng):
    """Celestial chime: slow detuned bell pairs on a dreamy major-ninth chord, high air and a long space."""
    out = silence(1.5, RATE)
    for i, name in enumerate(("C6", "G6", "D7", "B6", "E7")):
        at = 0.09 * i
        for cents in (-7.0, 7.0):
            mix(out, bell(note(name), 1.5 - at, RATE, tau=0.55, brightness=0.8, detune_cents=cents), at, RATE, gain=0.3)
    count = _n(1.5)
    air = svf(noise(count, rng), RATE, 7000.0, q=0.6, mode="high")
    mix(out, multiply(air, swell_env(count, peak=0.3, power=2.0)), 0.0, RATE, gain=0.06)
    mix(out, sparkles(1.5, RATE, rng, 10, SPARKLE_NOTES, start=0.3, spread=0.8, velocity=0.25), 0.0, RATE)
    return _with_room(out, size=0.85, wet=0.3, damping=0.3)


def new_fighter(rng):
    """Fanfare: a brass pickup into a big held major chord with timpani and cymbal."""
    out = silence(1.5, RATE)
    for at, name, length in ((0.0, "G4", 0.07), (0.11, "G4", 0.07), (0.22, "C5", 0.1), (0.35, "E5", 0.1)):
        mix(out, brass(note(name), length, RATE), at, RATE, gain=0.7)
    chord_at = 0.5
    for name in ("C4", "G4", "C5", "E5", "G5"):
        mix(out, brass(note(name), 0.72, RATE), chord_at, RATE, gain=0.45)
    timpani = hz(note("C3"))
    mix(out, thud(RATE, rng, seconds=0.8, start_hz=timpani * 1.3, end_hz=timpani), chord_at, RATE, gain=0.9)
    mix(out, _cymbal(0.95, rng), chord_at, RATE, gain=0.2)
    mix(out, sparkles(1.5, RATE, rng, 10, SPARKLE_NOTES, start=chord_at + 0.05, spread=0.6, velocity=0.3), 0.0, RATE)
    return _with_room(out, size=0.55, wet=0.18)


# --- rarity stingers ---------------------------------------------------------------------------------------------

RARITY_SECONDS = (0.6, 0.75, 0.9, 1.05, 1.2, 1.35, 1.5)
RARITY_ROOTS = ("C5", "D5", "E5", "F5", "G5", "A5", "C5")
LYDIAN = (0, 4, 7, 11, 14, 18)  # major seventh plus raised fourth: the "magic" colour of the top tier
BELL_CEILING = note("C8")  # bell doublings above this get piercing


def rarity(tier, rng):
    """Stinger for a rarity tier 1..7. Each tier adds a layer: tier 1 is a small marimba arpeggio, then bell
    doubling, bass, brass chord, boom and cymbal, sparkles; tier 7 climbs three octaves into a shimmering,
    trembling lydian cloud."""
    seconds = RARITY_SECONDS[tier - 1]
    root = note(RARITY_ROOTS[tier - 1])
    out = silence(seconds, RATE)
    if tier < 7:
        arpeggio = [0, 4, 7, 12, 16, 19, 24][: min(7, 2 + tier)]
    else:
        arpeggio = [0, 4, 7, 11, 14, 18, 19, 24, 28, 31, 35, 36]
    step = 0.07 - 0.005 * tier
    for i, offset in enumerate(arpeggio):
        mix(out, marimba(root + offset, 0.5, RATE), step * i, RATE, gain=0.5)
        if tier >= 2 and root + offset + 12 <= BELL_CEILING:
            mix(out, bell(root + offset + 12, 0.5, RATE, tau=0.18, brightness=0.5), step * i, RATE, gain=0.22)
    landing = step * len(arpeggio)
    ring = seconds - landing
    chord = [root, root + 4, root + 7, root + 12]
    for n in chord:
        mix(out, bell(n + 12, ring, RATE, tau=0.25 + 0.06 * tier, brightness=0.7), landing, RATE, gain=0.28)
    if tier >= 3:
        mix(out, bass(root - 24, ring, RATE), landing, RATE, gain=0.55)
    if tier >= 4:
        for n in chord[:3]:
            mix(out, brass(n, max(0.15, ring - 0.35), RATE), landing, RATE, gain=0.3)
    if tier >= 5:
        boom = thud(RATE, rng, seconds=min(0.7, ring), start_hz=hz(root - 24) * 1.4, end_hz=hz(root - 24))
        mix(out, boom, landing, RATE, gain=0.8)
        mix(out, _cymbal(ring, rng, tau=0.25 + 0.05 * tier), landing, RATE, gain=0.14)
    if tier >= 6:
        glitter = sparkles(seconds, RATE, rng, 6 * (tier - 4), SPARKLE_NOTES, start=landing, spread=ring * 0.6)
        mix(out, glitter, 0.0, RATE)
    if tier == 7:
        mix(out, _shimmer(root + 12, ring, rng), landing, RATE, gain=0.5)
    return _with_room(out, size=0.25 + 0.08 * tier, wet=0.06 + 0.03 * tier)


def _shimmer(root, seconds, rng):
    """Cloud of slightly detuned lydian bells under a slow tremolo: the top tier's magical glow."""
    out = silence(seconds, RATE)
    for offset in LYDIAN:
        for cents in (-9.0, 9.0):
            at = rng.uniform(0.0, 0.12)
            mix(out, bell(root + offset, seconds - at, RATE, tau=0.6, brightness=0.5, detune_cents=cents), at, RATE,
                gain=0.2)
    tremolo = [0.65 + 0.35 * math.cos(2.0 * math.pi * 7.0 * i / RATE) for i in range(len(out))]
    return multiply(out, tremolo)


def start(rng):
    """The game's start: a gong-like low bell under a rising pentatonic flourish."""
    out = silence(1.6, RATE)
    mix(out, bell(note("A3"), 1.6, RATE, tau=0.6, brightness=0.3), 0.0, RATE, gain=0.5)
    for i, name in enumerate(("A5", "C6", "D6", "E6", "G6", "A6")):
        mix(out, marimba(note(name), 0.5, RATE), 0.07 * i, RATE, gain=0.4)
    mix(out, bell(note("E7"), 1.1, RATE, tau=0.3, brightness=0.6), 0.45, RATE, gain=0.35)
    mix(out, sparkles(1.2, RATE, rng, 8, SPARKLE_NOTES, start=0.4, spread=0.6, velocity=0.3), 0.0, RATE)
    return _with_room(out, size=0.5, wet=0.22)


def icon_pick(rng):
    """Choosing a player icon: a bright two-note pop."""
    out = silence(0.35, RATE)
    mix(out, marimba(note("G5"), 0.3, RATE), 0.0, RATE, gain=0.5)
    mix(out, bell(note("D6"), 0.3, RATE, tau=0.08, brightness=0.5), 0.06, RATE, gain=0.45)
    return _with_room(out, size=0.3, wet=0.12)
# --- trophy road and fighter details ------------------------------------------------------------------------------


def rank_up(rng):
    """A fighter ranks up: a brass pickup climbing a fourth into a bright held fifth, with a snare-like crack."""
    out = silence(1.1, RATE)
    for at, name in ((0.0, "D5"), (0.08, "G5")):
        mix(out, brass(note(name), 0.07, RATE), at, RATE, gain=0.6)
    held_at = 0.17
    for name in ("G4", "D5", "G5", "B5"):
        mix(out, brass(note(name), 0.55, RATE), held_at, RATE, gain=0.35)
    mix(out, _click(0.12, 2200.0, 0.03, rng, q=0.7), held_at, RATE, gain=0.7)
    for i, name in enumerate(("G6", "B6", "D7", "G7")):
        mix(out, bell(note(name), 0.6, RATE, tau=0.16, brightness=0.6), held_at + 0.05 + 0.04 * i, RATE, gain=0.25)
    return _with_room(out, size=0.45, wet=0.16)


def coin_panel(rng):
    """The coin panel pops up: a soft swoosh, a heavy purse landing and a short bright jingle of coins."""
    out = silence(1.0, RATE)
    mix(out, whoosh(0.18, RATE, rng, 500.0, 2600.0, peak=0.8, q=0.9), 0.0, RATE, gain=0.45)
    mix(out, thud(RATE, rng, seconds=0.2, start_hz=170.0, end_hz=80.0), 0.16, RATE, gain=0.5)
    for _ in range(14):
        at = 0.16 + 0.35 * rng.random() ** 1.5
        mix(out, coin(rng.uniform(2200.0, 3900.0), RATE, tau=0.06), at, RATE, gain=rng.uniform(0.3, 0.8))
    mix(out, bell(note("E7"), 0.6, RATE, tau=0.2, brightness=0.9), 0.2, RATE, gain=0.35)
    return _with_room(out, size=0.35, wet=0.14)


def _bonus(root_names, rng, airy):
    out = silence(1.2, RATE)
    for i, name in enumerate(root_names):
        mix(out, marimba(note(name), 0.45, RATE), 0.06 * i, RATE, gain=0.4)
        mix(out, bell(note(name) + 12, 0.9 - 0.06 * i, RATE, tau=0.25, brightness=0.6), 0.06 * i, RATE, gain=0.22)
    if airy:
        count = _n(1.2)
        air = svf(noise(count, rng), RATE, 5200.0, q=0.7, mode="high")
        mix(out, multiply(air, swell_env(count, peak=0.25, power=2.0)), 0.0, RATE, gain=0.05)
    mix(out, sparkles(1.2, RATE, rng, 10, SPARKLE_NOTES, start=0.2, spread=0.7, velocity=0.3), 0.0, RATE)
    return _with_room(out, size=0.5, wet=0.2)


def bonus_doublers(rng):
    """Token doublers: a bouncy marimba run doubling up an octave, like two tokens becoming four."""
    return _bonus(("C5", "G5", "C6", "G6", "C7"), rng, airy=False)


def bonus_gems(rng):
    """Gems: a glassy minor-to-major shimmer with a breath of air, colder than the doublers."""
    return _bonus(("A5", "E6", "A6", "C#7", "E7"), rng, airy=True)


def capsule_pop(rng):
    """The capsule springs open: a rubbery rising boing, a bright pop and a little cloud of sparkles."""
    out = silence(1.0, RATE)
    count = _n(0.32)
    boing = osc("sine", glide(count, RATE, 180.0, 720.0, 0.09), count, RATE)
    mix(out, multiply(boing, decay_env(count, RATE, attack=0.004, tau=0.09, release=0.02)), 0.0, RATE, gain=0.55)
    mix(out, _click(0.05, 2400.0, 0.008, rng, q=0.8), 0.1, RATE, gain=0.6)
    mix(out, bell(note("E6"), 0.6, RATE, tau=0.18, brightness=0.7), 0.12, RATE, gain=0.3)
    mix(out, sparkles(0.9, RATE, rng, 9, SPARKLE_NOTES, start=0.14, spread=0.45, velocity=0.3), 0.0, RATE)
    return _with_room(out, size=0.4, wet=0.16)


def ad_reward(rng):
    """An advertisement's reward arrives: a quick marimba fanfare up to a high bell, with a jingle of coins."""
    out = silence(1.1, RATE)
    for i, name in enumerate(("C6", "E6", "G6", "C7")):
        mix(out, marimba(note(name), 0.4, RATE), 0.07 * i, RATE, gain=0.4)
    mix(out, bell(note("G7"), 0.7, RATE, tau=0.24, brightness=0.8), 0.28, RATE, gain=0.3)
    for _ in range(8):
        at = 0.25 + 0.3 * rng.random()
        mix(out, coin(rng.uniform(2600.0, 4000.0), RATE, tau=0.05), at, RATE, gain=rng.uniform(0.2, 0.5))
    return _with_room(out, size=0.45, wet=0.18)


def daily_claim(rng):
    """The day's reward is claimed: a warm three-bell chord rolled upward, like a gift ribbon pulled open."""
    out = silence(1.3, RATE)
    mix(out, whoosh(0.2, RATE, rng, 700.0, 3200.0, peak=0.7, q=0.8), 0.0, RATE, gain=0.3)
    for i, name in enumerate(("D6", "F#6", "A6", "D7")):
        mix(out, bell(note(name), 1.0 - 0.1 * i, RATE, tau=0.32, brightness=0.65), 0.09 + 0.06 * i, RATE, gain=0.28)
    mix(out, sparkles(1.2, RATE, rng, 8, SPARKLE_NOTES, start=0.3, spread=0.6, velocity=0.28), 0.0, RATE)
    return _with_room(out, size=0.55, wet=0.22)


EFFECTS = {
    "tap": tap,
    "token_arrive": token_arrive,
    "button": button,
    "purchase": purchase,
    "error": error,
    "box_tap": box_tap,
    "box_open": box_open,
    "coins": coins,
    "count_tick": count_tick,
    "level_ready": level_ready,
    "reward": reward,
    "new_fighter": new_fighter,
    **{f"rarity_{tier}": (lambda rng, t=tier: rarity(t, rng)) for tier in range(1, 8)},
    "star_reward": star_reward,
    "summary_card": summary_card,
    "page": page,
    "start": start,
    "icon_pick": icon_pick,
    "rank_up": rank_up,
    "coin_panel": coin_panel,
    "bonus_doublers": bonus_doublers,
    "bonus_gems": bonus_gems,
    "capsule_pop": capsule_pop,
    "ad_reward": ad_reward,
    "daily_claim": daily_claim,
}
