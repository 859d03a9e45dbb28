#!/usr/bin/env python3
"""Writes Grumb's sound effects and main music loop as 16-bit PCM WAV files, all synthesised from scratch.

    python3 tools/sound/make_sounds.py                  # every sound into assets/sounds/
    python3 tools/sound/make_sounds.py tap coins        # only the named sounds
    python3 tools/sound/make_sounds.py --out /tmp/snd   # somewhere else

Effects are mono 44.1 kHz, the music is stereo 22.05 kHz (keeps the 32 s loop under 3 MB). Every sound has its own
fixed random seed, so a run always writes byte-identical files and changing one recipe leaves the others alone.
"""

import argparse
import array
import math
import os
import random
import sys
import wave

import effects
import music
import music_event
import pass_effects
from synth import fade, highpass1, normalise, peak

effects.EFFECTS.update(pass_effects.EFFECTS)

PEAK_DBFS = -3.0
# Dense or very frequent sounds peak lower so they come across no louder than the rest.
PEAK_DBFS_OVERRIDES = {"error": -8.0, "tap": -6.0}
MUSIC_NAME = "music_main"
EVENT_MUSIC_NAME = "music_event"
DEFAULT_OUT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sounds"))


def sound_names():
    return list(effects.EFFECTS) + [MUSIC_NAME, EVENT_MUSIC_NAME]


def seeded_rng(name):
    """The same generator for a name on every run and machine (string seeds are hashed with SHA-512)."""
    return random.Random("grumb-sound:" + name)


def render(name):
    """(channels, sample rate) of a finished sound: DC removed, edges faded, peak at PEAK_DBFS (or its override)."""
    rng = seeded_rng(name)
    if name in (MUSIC_NAME, EVENT_MUSIC_NAME):
        # No fades here: the loop's ends already join seamlessly.
        tune = music if name == MUSIC_NAME else music_event
        return normalise(list(tune.render(rng)), PEAK_DBFS), tune.RATE
    sig = effects.EFFECTS[name](rng)
    sig = highpass1(sig, 20.0, effects.RATE)
    # Long, reverberant sounds get a longer closing fade so their tails die away rather than stop.
    sig = fade(sig, effects.RATE, fade_in=0.0005, fade_out=min(0.12, 0.1 * len(sig) / effects.RATE))
    return normalise([sig], PEAK_DBFS_OVERRIDES.get(name, PEAK_DBFS)), effects.RATE


def to_pcm16(channels):
    """Interleaves channels into little-endian 16-bit samples, clamped to the legal range."""
    frames = array.array("h", bytes(2 * len(channels) * len(channels[0])))
    width = len(channels)
    for c, ch in enumerate(channels):
        for i, v in enumerate(ch):
            frames[i * width + c] = max(-32768, min(32767, int(round(v * 32767.0))))
    if sys.byteorder == "big":
        frames.byteswap()
    return frames.tobytes()


def write_wav(path, channels, rate):
    with wave.open(path, "wb") as out:
        out.setnchannels(len(channels))
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(to_pcm16(channels))


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("names", nargs="*", help="sounds to write (default: all)")
    parser.add_argument("--out", default=DEFAULT_OUT, help="output folder (default: assets/sounds)")
    args = parser.parse_args(argv)
    known = sound_names()
    unknown = [n for n in args.names if n not in known]
    if unknown:
        parser.error(f"unknown sound(s): {', '.join(unknown)}; known: {', '.join(known)}")
    os.makedirs(args.out, exist_ok=True)
    for name in args.names or known:
        channels, rate = render(name)
        path = os.path.join(args.out, name + ".wav")
        write_wav(path, channels, rate)
        print(f"{name + '.wav':18} {len(channels[0]) / rate:6.3f} s  {len(channels)} ch  {rate} Hz  "
              f"peak {20.0 * math.log10(peak(channels)):.1f} dBFS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
