"""Playable voices shared by the effects and the music: mallets, bells, coins, chip lead, brass, drums, whooshes.

Each function returns one mono note (a list of floats, peak around 1 or below) at the given sample rate.
"""

import math

from synth import (
    decay_env,
    exp_sweep,
    glide,
    hz,
    lowpass1,
    mix,
    multiply,
    noise,
    osc,
    partials,
    samples,
    silence,
    svf,
    swell_env,
)

# --- tuned percussion ---------------------------------------------------------------------------------------------


def marimba(midi, seconds, rate, velocity=1.0):
    """Wooden bar: strong fundamental, a quickly fading 4th partial and a knock; low notes ring longer."""
    freq = hz(midi)
    tau = min(0.6, 0.35 * math.sqrt(262.0 / freq))
    partial_list = [(1.0, 1.0, tau), (3.93, 0.28, tau * 0.16), (9.2, 0.07, tau * 0.05)]
    return [v * velocity for v in partials(freq, seconds, rate, partial_list, attack=0.0015)]


def bell(midi, seconds, rate, tau=0.6, brightness=1.0, detune_cents=0.0):
    """Glassy bell: inharmonic partials where the higher ones die away first."""
    freq = hz(midi + detune_cents / 100.0)
    b = brightness
    partial_list = [
        (1.0, 1.0, tau),
        (2.0, 0.5 * b, tau * 0.6),
        (2.76, 0.32 * b, tau * 0.4),
        (5.40, 0.16 * b, tau * 0.22),
        (8.93, 0.07 * b, tau * 0.12),
    ]
    return partials(freq, seconds, rate, partial_list, attack=0.001, release=0.02)


def coin(freq, rate, tau=0.1, seconds=None):
    """Small metal disc: a bright, slightly clangy tick."""
    partial_list = [(1.0, 1.0, tau), (1.47, 0.45, tau * 0.8), (2.32, 0.5, tau * 0.6), (3.87, 0.25, tau * 0.4)]
    return partials(freq, seconds or tau * 6.0, rate, partial_list, attack=0.0008, release=0.005)


# --- melodic synths -----------------------------------------------------------------------------------------------


def chip_lead(midi, seconds, rate, velocity=1.0, duty=0.25):
    """Soft pulse-wave lead with a little delayed vibrato; `seconds` is how long the key is held."""
    release = 0.06
    count = samples(seconds + release, rate)
    tone = osc("pulse", hz(midi), count, rate, duty=duty, vibrato_hz=5.5, vibrato_cents=14, vibrato_delay=0.18)
    tone = lowpass1(lowpass1(tone, 4200.0, rate), 6000.0, rate)
    env = decay_env(count, rate, attack=0.006, tau=1.4, release=release + 0.01)
    return [v * e * velocity * 0.6 for v, e in zip(tone, env)]


def brass(midi, seconds, rate, velocity=1.0):
    """Bright brass-like swell: two detuned saws through a low-pass that opens on the attack."""
    release = 0.18
    count = samples(seconds + release, rate)
    f = hz(midi)
    tone = [a + b for a, b in zip(osc("saw", f * 1.0035, count, rate), osc("saw", f / 1.0035, count, rate))]
    attack_n = samples(0.07, rate)
    cutoff = [0.0] * count
    for i in range(count):
        opening = min(1.0, i / attack_n)
        cutoff[i] = f * (1.5 + 6.0 * opening * math.exp(-max(0, i - attack_n) / (0.4 * rate)) + 1.5 * opening)
    tone = svf(tone, rate, cutoff, q=0.9)
    env = decay_env(count, rate, attack=0.03, tau=2.5, release=release)
    return [v * e * velocity * 0.4 for v, e in zip(tone, env)]


def soft_pad(midi, seconds, rate, velocity=1.0):
    """Mellow triangle pad with slow attack and release, for holding chords under a tune."""
    count = samples(seconds, rate)
    f = hz(midi)
    tone = [a + b for a, b in zip(osc("triangle", f * 1.002, count, rate), osc("triangle", f / 1.002, count, rate))]
    env = decay_env(count, rate, attack=0.25, tau=3.0, release=0.35)
    return [v * e * velocity * 0.5 for v, e in zip(lowpass1(tone, 1800.0, rate), env)]


def bass(midi, seconds, rate, velocity=1.0):
    """Round plucked bass: triangle blended with a sine of the same pitch for weight, short decay."""
    count = samples(seconds, rate)
    f = hz(midi)
    tone = [0.7 * a + 0.5 * b for a, b in zip(osc("triangle", f, count, rate), osc("sine", f, count, rate))]
    env = decay_env(count, rate, attack=0.004, tau=0.35, release=min(0.04, seconds / 3))
    return [v * e * velocity for v, e in zip(lowpass1(tone, 1200.0, rate), env)]


# --- drums and hits -----------------------------------------------------------------------------------------------


def kick(rate, velocity=1.0):
    count = samples(0.32, rate)
    body = osc("sine", glide(count, rate, 170.0, 48.0, 0.035), count, rate)
    return [v * e * velocity for v, e in zip(body, decay_env(count, rate, attack=0.001, tau=0.11, release=0.03))]


def clap(rate, rng, velocity=1.0):
    """Hand clap: three fast noise bursts and a short band-passed tail."""
    count = samples(0.28, rate)
    hit = svf(noise(count, rng), rate, 1500.0, q=0.9, mode="band")
    env = [0.0] * count
    for start in (0.0, 0.011, 0.022):
        burst = decay_env(samples(0.02, rate), rate, attack=0.0005, tau=0.006, release=0.002)
        mix(env, burst, start, rate, gain=0.8)
    mix(env, decay_env(count - samples(0.03, rate), rate, attack=0.001, tau=0.06, release=0.03), 0.03, rate)
    return [v * e * velocity * 1.6 for v, e in zip(hit, env)]


def hat(rate, rng, velocity=1.0, tau=0.018):
    count = samples(tau * 6.0, rate)
    hiss = svf(noise(count, rng), rate, min(7500.0, 0.4 * rate), q=0.7, mode="high")
    return [v * e * velocity for v, e in zip(hiss, decay_env(count, rate, attack=0.0005, tau=tau, release=0.005))]


def shaker(rate, rng, velocity=1.0):
    count = samples(0.07, rate)
    hiss = svf(noise(count, rng), rate, min(5500.0, 0.4 * rate), q=1.2, mode="band")
    return [v * e * velocity for v, e in zip(hiss, decay_env(count, rate, attack=0.012, tau=0.02, release=0.01))]


def thud(rate, rng, seconds=0.3, start_hz=130.0, end_hz=52.0, velocity=1.0):
    """Low boom of something solid being hit: falling sine plus a muffled knock."""
    count = samples(seconds, rate)
    body = osc("sine", glide(count, rate, start_hz, end_hz, 0.05), count, rate)
    body = multiply(body, decay_env(count, rate, attack=0.001, tau=seconds * 0.3, release=0.03))
    knock = svf(noise(count, rng), rate, 700.0, q=0.8, mode="low")
    knock = multiply(knock, decay_env(count, rate, attack=0.0005, tau=0.018, release=0.01))
    return [(a + 0.6 * b) * velocity for a, b in zip(body, knock)]


def whoosh(seconds, rate, rng, start_hz, end_hz, peak=0.6, q=1.2, velocity=1.0):
    """Air rushing past: band-passed noise whose centre sweeps from `start_hz` to `end_hz`."""
    count = samples(seconds, rate)
    air = svf(noise(count, rng), rate, exp_sweep(count, start_hz, end_hz), q=q, mode="band")
    return [v * e * velocity for v, e in zip(air, swell_env(count, peak=peak, power=1.5))]


def sparkles(seconds, rate, rng, count, notes, start=0.0, spread=None, tau=0.12, velocity=0.35):
    """A scatter of tiny high bell pings picked from `notes` (MIDI), spread over the given time span."""
    out = silence(seconds, rate)
    span = spread if spread is not None else seconds - start - tau * 4
    for _ in range(count):
        at = start + rng.random() * span
        ping = bell(rng.choice(notes), tau * 5, rate, tau=tau, brightness=0.4)
        mix(out, ping, at, rate, gain=velocity * rng.uniform(0.5, 1.0))
    return out
