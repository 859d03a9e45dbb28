"""Signal building blocks for the sound generator: notes, oscillators, envelopes, filters, reverb, mixing.

A signal is a plain list of floats (nominally -1..1) at a known sample rate; a stereo signal is a pair of lists.
Everything here is deterministic: randomness comes only from the `random.Random` the caller passes in.
"""

import math

TWO_PI = 2.0 * math.pi

_NOTE_STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


# --- pitch -------------------------------------------------------------------------------------------------------


def note(name):
    """MIDI number of a note name such as "C4" (middle C, 60), "F#5" or "Bb3"."""
    steps = _NOTE_STEPS[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        steps += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + steps


def hz(midi):
    """Frequency of a MIDI note number (A4 = 69 = 440 Hz); fractional numbers detune."""
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


# --- buffers and envelopes ---------------------------------------------------------------------------------------


def samples(seconds, rate):
    return max(1, int(round(seconds * rate)))


def silence(seconds, rate):
    return [0.0] * samples(seconds, rate)


def mix(dst, src, at, rate, gain=1.0, wrap=False):
    """Adds `src` into `dst` from `at` seconds on. With `wrap` the overflow re-enters at the start (loops);
    otherwise whatever falls past the end is dropped."""
    start = int(round(at * rate))
    size = len(dst)
    for i, value in enumerate(src):
        j = start + i
        if j >= size:
            if not wrap:
                break
            j %= size
        dst[j] += value * gain


def scale(sig, gain):
    return [v * gain for v in sig]


def multiply(sig, env):
    return [a * b for a, b in zip(sig, env)]


def add(*sigs):
    """Sample-wise sum; the result is as long as the longest input."""
    out = [0.0] * max(len(s) for s in sigs)
    for s in sigs:
        for i, v in enumerate(s):
            out[i] += v
    return out


def decay_env(count, rate, attack=0.002, tau=0.2, hold=0.0, release=0.01):
    """Raised-cosine attack, optional hold at full level, exponential decay with time constant `tau`
    and a cosine release over the last `release` seconds so the note always ends at exactly zero."""
    attack_n = max(1, int(attack * rate))
    hold_n = int(hold * rate)
    release_n = max(1, min(count, int(release * rate)))
    factor = math.exp(-1.0 / (tau * rate))
    env = [0.0] * count
    level = 1.0
    for i in range(count):
        if i < attack_n:
            value = 0.5 - 0.5 * math.cos(math.pi * i / attack_n)
        elif i < attack_n + hold_n:
            value = 1.0
        else:
            value = level
            level *= factor
        env[i] = value
    for k in range(release_n):
        env[count - release_n + k] *= 0.5 + 0.5 * math.cos(math.pi * (k + 1) / release_n)
    return env


def swell_env(count, peak=0.5, power=2.0):
    """Smooth bump from zero up to full level at fraction `peak` of the length and back to zero."""
    env = [0.0] * count
    peak_n = max(1, int(peak * count))
    for i in range(count):
        if i < peak_n:
            x = i / peak_n
        else:
            x = 1.0 - (i - peak_n) / max(1, count - peak_n)
        env[i] = (0.5 - 0.5 * math.cos(math.pi * x)) ** power
    return env


def fade(sig, rate, fade_in=0.001, fade_out=0.01):
    """Cosine fades at both ends so a sound starts and stops without a click."""
    out = list(sig)
    n_in = min(len(out), max(1, int(fade_in * rate)))
    n_out = min(len(out), max(1, int(fade_out * rate)))
    for i in range(n_in):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / n_in)
    for k in range(n_out):
        out[len(out) - n_out + k] *= 0.5 + 0.5 * math.cos(math.pi * (k + 1) / n_out)
    return out


def glide(count, rate, start_hz, end_hz, tau):
    """Per-sample frequency that moves exponentially from `start_hz` towards `end_hz`."""
    factor = math.exp(-1.0 / (tau * rate))
    out = [0.0] * count
    offset = start_hz - end_hz
    for i in range(count):
        out[i] = end_hz + offset
        offset *= factor
    return out


def exp_sweep(count, start, end):
    """Per-sample value moving geometrically from `start` to `end` (for filter sweeps)."""
    if count < 2:
        return [float(start)] * count
    ratio = (end / start) ** (1.0 / (count - 1))
    out = [0.0] * count
    value = float(start)
    for i in range(count):
        out[i] = value
        value *= ratio
    return out


# --- oscillators -------------------------------------------------------------------------------------------------


def _blep(phase, step):
    """Polynomial band-limited step correction; keeps saw and pulse waves free of harsh aliasing."""
    if phase < step:
        t = phase / step
        return t + t - t * t - 1.0
    if phase > 1.0 - step:
        t = (phase - 1.0) / step
        return t * t + t + t + 1.0
    return 0.0


def osc(shape, freq, count, rate, duty=0.5, vibrato_hz=0.0, vibrato_cents=0.0, vibrato_delay=0.0):
    """One oscillator: shape "sine", "triangle", "saw" or "pulse"; `freq` is Hz or a per-sample list of Hz.
    An optional delayed vibrato gives sustained notes some life."""
    freqs = freq if isinstance(freq, list) else None
    out = [0.0] * count
    phase = 0.0
    vib_phase = 0.0
    vib_step = vibrato_hz / rate
    vib_depth = 2.0 ** (vibrato_cents / 1200.0) - 1.0
    vib_start = int(vibrato_delay * rate)
    vib_ramp = max(1, int(0.15 * rate))
    dc = 2.0 * duty - 1.0
    for i in range(count):
        f = freqs[i] if freqs is not None else freq
        if vib_depth and i >= vib_start:
            depth = vib_depth * min(1.0, (i - vib_start) / vib_ramp)
            f *= 1.0 + depth * math.sin(TWO_PI * vib_phase)
            vib_phase += vib_step
        step = min(f / rate, 0.5)
        if shape == "sine":
            value = math.sin(TWO_PI * phase)
        elif shape == "triangle":
            value = 4.0 * abs(phase - 0.5) - 1.0
        elif shape == "saw":
            value = 2.0 * phase - 1.0 - _blep(phase, step)
        else:
            value = (1.0 if phase < duty else -1.0) - dc
            value += _blep(phase, step) - _blep((phase - duty) % 1.0, step)
        out[i] = value
        phase += step
        if phase >= 1.0:
            phase -= 1.0
    return out


def partials(freq, seconds, rate, partial_list, attack=0.002, release=0.01):
    """Sum of decaying sine partials. `partial_list` lists (frequency ratio, gain, decay time constant in seconds);
    partials above the audible band for this rate are skipped."""
    count = samples(seconds, rate)
    out = [0.0] * count
    limit = 0.45 * rate
    for ratio, gain, tau in partial_list:
        f = freq * ratio
        if f >= limit:
            continue
        step = TWO_PI * f / rate
        factor = math.exp(-1.0 / (tau * rate))
        level = gain
        for i in range(count):
            out[i] += level * math.sin(step * i)
            level *= factor
    return multiply(out, decay_env(count, rate, attack=attack, tau=1e9, release=release))


def noise(count, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(count)]


# --- filters -----------------------------------------------------------------------------------------------------


def lowpass1(sig, cutoff, rate):
    """Gentle one-pole low-pass (6 dB per octave)."""
    a = math.exp(-TWO_PI * cutoff / rate)
    out = [0.0] * len(sig)
    y = 0.0
    for i, x in enumerate(sig):
        y = (1.0 - a) * x + a * y
        out[i] = y
    return out


def highpass1(sig, cutoff, rate):
    """One-pole high-pass; at 20 Hz it removes any DC offset without touching the sound."""
    a = math.exp(-TWO_PI * cutoff / rate)
    out = [0.0] * len(sig)
    y = 0.0
    prev = 0.0
    for i, x in enumerate(sig):
        y = a * (y + x - prev)
        prev = x
        out[i] = y
    return out


def svf(sig, rate, cutoff, q=0.707, mode="low"):
    """State-variable filter (trapezoidal, stable at any cutoff). `cutoff` is Hz or a per-sample list of Hz;
    `mode` is "low", "band" or "high"."""
    cutoffs = cutoff if isinstance(cutoff, list) else None
    k = 1.0 / q
    ic1 = ic2 = 0.0
    out = [0.0] * len(sig)
    g = math.tan(math.pi * min(cutoff, 0.45 * rate) / rate) if cutoffs is None else 0.0
    for i, x in enumerate(sig):
        if cutoffs is not None:
            g = math.tan(math.pi * min(cutoffs[i], 0.45 * rate) / rate)
        a1 = 1.0 / (1.0 + g * (g + k))
        a2 = g * a1
        a3 = g * a2
        v3 = x - ic2
        v1 = a1 * ic1 + a2 * v3
        v2 = ic2 + a2 * ic1 + a3 * v3
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        if mode == "low":
            out[i] = v2
        elif mode == "band":
            out[i] = v1
        else:
            out[i] = x - k * v1 - v2
    return out


# --- space -------------------------------------------------------------------------------------------------------

_COMB_DELAYS = (1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617)  # samples at 44.1 kHz, mutually prime-ish
_ALLPASS_DELAYS = (556, 441, 341, 225)
_STEREO_SPREAD = 23


def _reverb_channel(sig, rate, size, damping, spread):
    scale_rate = rate / 44100.0
    combs = [[0.0] * max(1, int((d + spread) * scale_rate)) for d in _COMB_DELAYS]
    allpasses = [[0.0] * max(1, int((d + spread) * scale_rate)) for d in _ALLPASS_DELAYS]
    feedback = 0.7 + 0.28 * size
    out = [0.0] * len(sig)
    # Run each comb over the whole signal in turn (faster in Python than interleaving them per sample).
    for buf in combs:
        length = len(buf)
        idx = 0
        store = 0.0
        for i, x in enumerate(sig):
            y = buf[idx]
            store = y * (1.0 - damping) + store * damping
            buf[idx] = x * 0.015 + store * feedback
            idx += 1
            if idx == length:
                idx = 0
            out[i] += y
    for buf in allpasses:
        length = len(buf)
        idx = 0
        for i, x in enumerate(out):
            y = buf[idx]
            buf[idx] = x + y * 0.5
            out[i] = y - x
            idx += 1
            if idx == length:
                idx = 0
    return out


def reverb(sig, rate, size=0.5, damping=0.4):
    """Wet signal of a small room/hall reverb (comb + all-pass network) as a stereo pair; mix it in yourself."""
    return (_reverb_channel(sig, rate, size, damping, 0), _reverb_channel(sig, rate, size, damping, _STEREO_SPREAD))


def reverb_mono(sig, rate, size=0.5, damping=0.4):
    """Wet signal of the same reverb, one channel only (for mono effects)."""
    return _reverb_channel(sig, rate, size, damping, 0)


def pan(sig, position):
    """Constant-power pan; position -1 is hard left, 0 centre, 1 hard right."""
    angle = (position + 1.0) * math.pi / 4.0
    return scale(sig, math.cos(angle)), scale(sig, math.sin(angle))


# --- levels ------------------------------------------------------------------------------------------------------


def limit(channels, rate, ceiling, attack=0.002, release=0.08, circular=False):
    """Stereo-linked peak limiter that never lets a sample exceed `ceiling`. Working offline, the gain starts
    falling `attack` seconds before a peak and recovers over `release`. With `circular` the signal is treated as
    a loop, so the gain at the start follows on from the end."""
    count = len(channels[0])
    target = [1.0] * count
    for i in range(count):
        level = max(abs(ch[i]) for ch in channels)
        if level > ceiling:
            target[i] = ceiling / level
    gain = list(target)
    passes = 2 if circular else 1
    recover = 1.0 - math.exp(-1.0 / (release * rate))
    anticipate = 1.0 - math.exp(-1.0 / (attack * rate))
    g = 1.0
    for k in range(passes * count):  # forward: slow recovery after each peak
        i = k % count
        g = min(gain[i], g + (1.0 - g) * recover)
        gain[i] = g
    g = 1.0
    for k in range(passes * count):  # backward: fade in ahead of each peak
        i = count - 1 - k % count
        g = min(gain[i], g + (1.0 - g) * anticipate)
        gain[i] = g
    return [[v * g for v, g in zip(ch, gain)] for ch in channels]


def peak(channels):
    return max(max(abs(v) for v in ch) for ch in channels)


def normalise(channels, peak_dbfs=-3.0):
    """Scales all channels by one gain so the loudest sample sits at `peak_dbfs`."""
    top = peak(channels)
    gain = 10.0 ** (peak_dbfs / 20.0) / top if top > 0.0 else 1.0
    return [scale(ch, gain) for ch in channels]
