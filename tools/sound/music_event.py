"""The Lunar New Year music loop: the main loop's band playing a pentatonic tune in A minor, 8 bars (16 s).

It reuses the main loop's arrangement (parts, mix, echoes, seamless reverb) with its own chords and tune, kept short
so that the file stays small.
"""

import importlib.util
import os

_spec = importlib.util.spec_from_file_location("_event_band", os.path.join(os.path.dirname(__file__), "music.py"))
_band = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_band)

RATE = _band.RATE
_band.SECONDS = 8 * _band.BEATS_PER_BAR * _band.BEAT
_band.CHORDS = ("Am", "G", "F", "Em", "Am", "G", "F", "Am")
_band.VOICINGS = {**_band.VOICINGS, "Am": ("C4", "E4", "A4"), "Em": ("B3", "E4", "G4")}
# A minor pentatonic (A C D E G): a call in bars 1-4 and its answer in bars 5-8.
_band.MELODY = (
    ((0, 0.5, "A5"), (0.5, 0.5, "C6"), (1, 1, "D6"), (2, 0.5, "E6"), (2.5, 0.5, "D6"), (3, 1, "C6")),
    ((0, 0.5, "D6"), (0.5, 0.5, "C6"), (1, 1, "A5"), (2, 1, "G5"), (3, 1, "A5")),
    ((0, 0.75, "C6"), (0.75, 0.75, "A5"), (1.5, 0.5, "G5"), (2, 1, "E5"), (3, 0.5, "G5"), (3.5, 0.5, "A5")),
    ((0, 1.5, "G5"), (1.5, 0.5, "E5"), (2, 1, "D5"), (3, 1, "E5")),
    ((0, 0.5, "E6"), (0.5, 0.5, "G6"), (1, 1, "E6"), (2, 0.5, "D6"), (2.5, 0.5, "C6"), (3, 1, "D6")),
    ((0, 0.5, "E6"), (0.5, 0.5, "D6"), (1, 1, "C6"), (2, 0.5, "A5"), (2.5, 0.5, "C6"), (3, 1, "D6")),
    ((0, 0.75, "C6"), (0.75, 0.75, "A5"), (1.5, 0.5, "G5"), (2, 0.5, "A5"), (2.5, 0.5, "C6"), (3, 1, "E6")),
    ((0, 1.5, "A5"), (1.5, 0.5, "G5"), (2, 1, "E5"), (3, 0.5, "G5"), (3.5, 0.5, "A5")),
)


def render(rng):
    """The finished stereo loop as (left, right) at RATE."""
    return _band.render(rng)
