"""The main music loop: a bright 120 BPM chiptune-and-marimba tune in C major, 16 bars (32 s).

Every note and echo that rings past the last bar re-enters at the start, and the reverb is warmed up on the
loop's own ending, so the file repeats without a seam.
"""

from instruments import bass, chip_lead, clap, hat, kick, marimba, shaker, soft_pad
from synth import limit, normalise, note, pan, reverb, samples

RATE = 22050
BEAT = 0.5  # seconds per beat at 120 BPM
BEATS_PER_BAR = 4
SECONDS = 16 * BEATS_PER_BAR * BEAT

# Section A (bars 1-8) states the tune, section B (bars 9-16) lifts with a busier groove and a pad.
CHORDS = ("C", "G", "Am", "F", "C", "G", "F", "G", "F", "G", "Em", "Am", "F", "G", "C", "G")
VOICINGS = {
    "C": ("C4", "E4", "G4"),
    "G": ("B3", "D4", "G4"),
    "Am": ("C4", "E4", "A4"),
    "F": ("C4", "F4", "A4"),
    "Em": ("B3", "E4", "G4"),
}
BASS_ROOTS = {"C": "C2", "G": "G2", "Am": "A2", "F": "F2", "Em": "E2"}

# Tune, bar by bar: (beat within the bar, length in beats, note).
_BAR_1 = ((0, 0.5, "E5"), (0.5, 0.5, "G5"), (1, 1, "C6"), (2, 0.5, "B5"), (2.5, 0.5, "C6"), (3, 1, "G5"))
_BAR_9 = ((0, 0.75, "A5"), (0.75, 0.75, "C6"), (1.5, 0.5, "A5"), (2, 0.5, "G5"), (2.5, 0.5, "F5"), (3, 0.5, "G5"),
          (3.5, 0.5, "A5"))
_BAR_10_START = ((0, 0.75, "B5"), (0.75, 0.75, "D6"), (1.5, 0.5, "B5"), (2, 1, "G5"))
MELODY = (
    _BAR_1,
    ((0, 0.5, "G5"), (0.5, 0.5, "A5"), (1, 1, "B5"), (2, 0.5, "D6"), (2.5, 0.5, "B5"), (3, 1, "G5")),
    ((0, 0.5, "A5"), (0.5, 0.5, "C6"), (1, 1, "E6"), (2, 0.5, "D6"), (2.5, 0.5, "C6"), (3, 1, "A5")),
    ((0, 1, "A5"), (1, 0.5, "G5"), (1.5, 0.5, "F5"), (2, 1.5, "A5"), (3.5, 0.5, "G5")),
    _BAR_1,
    ((0, 0.5, "D6"), (0.5, 0.5, "B5"), (1, 1, "G5"), (2, 0.5, "A5"), (2.5, 0.5, "B5"), (3, 1, "D6")),
    ((0, 1.5, "C6"), (1.5, 0.5, "A5"), (2, 0.5, "C6"), (2.5, 0.5, "D6"), (3, 1, "C6")),
    ((0, 0.5, "B5"), (0.5, 0.5, "C6"), (1, 1, "D6"), (2, 1.5, "G5"), (3.5, 0.5, "A5")),
    _BAR_9,
    _BAR_10_START + ((3, 0.5, "A5"), (3.5, 0.5, "B5")),
    ((0, 0.75, "B5"), (0.75, 0.75, "E6"), (1.5, 0.5, "D6"), (2, 0.5, "B5"), (2.5, 0.5, "G5"), (3, 1, "E5")),
    ((0, 0.5, "A5"), (0.5, 0.5, "B5"), (1, 0.5, "C6"), (1.5, 0.5, "D6"), (2, 1, "E6"), (3, 0.5, "D6"),
     (3.5, 0.5, "C6")),
    _BAR_9,
    _BAR_10_START + ((3, 0.5, "C6"), (3.5, 0.5, "D6")),
    ((0, 1, "E6"), (1, 0.5, "D6"), (1.5, 0.5, "C6"), (2, 0.5, "D6"), (2.5, 0.5, "E6"), (3, 1, "C6")),
    ((0, 0.5, "B5"), (0.5, 0.5, "A5"), (1, 0.5, "G5"), (1.5, 0.5, "A5"), (2, 1, "B5"), (3, 0.5, "G5"),
     (3.5, 0.5, "D5")),
)

# Marimba arpeggios in eighths, as indices into the chord voicing extended by an octave.
ARPEGGIO_A = (0, 2, 1, 2, 3, 2, 1, 2)
ARPEGGIO_B = (0, 1, 2, 3, 4, 3, 2, 1)
# Bass figure: (beat, length in beats, semitones above the root, velocity).
BASS_FIGURE = ((0, 0.75, 0, 1.0), (1.5, 0.4, 0, 0.7), (2, 0.75, 7, 0.9), (3, 0.4, 12, 0.75), (3.5, 0.4, 7, 0.7))

# Mix: (gain, pan position, reverb send) for each part.
MIX = {
    "lead": (0.55, -0.2, 0.3),
    "marimba": (0.3, 0.35, 0.4),
    "pad": (0.25, 0.0, 0.45),
    "bass": (0.7, 0.0, 0.0),
    "kick": (0.8, 0.0, 0.0),
    "clap": (1.2, 0.1, 0.25),
    "hat": (0.7, 0.3, 0.05),
    "shaker": (0.4, -0.35, 0.05),
}
REVERB_WET = 0.7
LIMIT_DB = 4.0  # the master limiter shaves this much off the loudest drum hits so the tune itself sits louder
# Lead echoes (delay in beats, gain, pan): dotted eighth to the right, then a quarter later to the left.
LEAD_ECHOES = ((0.75, 0.22, 0.7), (1.5, 0.12, -0.7))


class _Parts:
    """One mono buffer per part, each exactly one loop long; notes wrap around the end."""

    def __init__(self):
        self.count = samples(SECONDS, RATE)
        self.tracks = {name: [0.0] * self.count for name in MIX}

    def play(self, part, sound, beat, gain=1.0):
        track = self.tracks[part]
        start = int(round(beat * BEAT * RATE))
        size = self.count
        for i, value in enumerate(sound):
            track[(start + i) % size] += value * gain


def _compose(parts, rng):
    for bar, chord in enumerate(CHORDS):
        first = bar * BEATS_PER_BAR
        section_b = bar >= 8
        voicing = [note(n) for n in VOICINGS[chord]]
        extended = voicing + [n + 12 for n in voicing]
        for beat, length, name in MELODY[bar]:
            parts.play("lead", chip_lead(note(name), length * BEAT * 0.82, RATE), first + beat)
        for step, index in enumerate(ARPEGGIO_B if section_b else ARPEGGIO_A):
            accent = 1.0 if step % 2 == 0 else 0.72
            parts.play("marimba", marimba(extended[index], 0.9, RATE, velocity=accent), first + step * 0.5)
        root = note(BASS_ROOTS[chord])
        for beat, length, interval, velocity in BASS_FIGURE:
            parts.play("bass", bass(root + interval, length * BEAT, RATE, velocity), first + beat)
        if section_b:
            for n in voicing:
                parts.play("pad", soft_pad(n + 12, BEATS_PER_BAR * BEAT + 0.3, RATE), first)
        _drums(parts, rng, bar, first, section_b)


def _drums(parts, rng, bar, first, section_b):
    for beat in (0, 2, 2.5) if section_b else (0, 2):
        parts.play("kick", kick(RATE, velocity=1.0 if beat != 2.5 else 0.7), first + beat)
    for beat in (1, 3):
        parts.play("clap", clap(RATE, rng, velocity=0.85 if section_b else 0.6), first + beat)
    if bar in (7, 15):  # little fills into the next section
        for k, beat in enumerate((3.5, 3.75) if bar == 7 else (3.25, 3.5, 3.75)):
            parts.play("clap", clap(RATE, rng, velocity=0.45 + 0.12 * k), first + beat)
    for eighth in range(8):
        offbeat = eighth % 2 == 1
        parts.play("hat", hat(RATE, rng, velocity=0.9 if offbeat else 0.45), first + eighth * 0.5)
    if section_b:
        for sixteenth in range(16):
            parts.play("shaker", shaker(RATE, rng, velocity=0.9 if sixteenth % 2 else 0.5), first + sixteenth * 0.25)


def _delayed(sig, seconds):
    """Circular delay: the echo of the loop's end lands on its start."""
    shift = int(round(seconds * RATE))
    return sig[-shift:] + sig[:-shift]


def render(rng):
    """The finished stereo loop as (left, right) at RATE."""
    parts = _Parts()
    _compose(parts, rng)
    count = parts.count
    left = [0.0] * count
    right = [0.0] * count
    send = [0.0] * count

    def add_panned(sig, gain, position):
        l_sig, r_sig = pan(sig, position)
        for i in range(count):
            left[i] += l_sig[i] * gain
            right[i] += r_sig[i] * gain

    for name, (gain, position, send_level) in MIX.items():
        track = parts.tracks[name]
        add_panned(track, gain, position)
        if send_level:
            for i, v in enumerate(track):
                send[i] += v * gain * send_level
    lead_gain = MIX["lead"][0]
    for delay_beats, echo_gain, position in LEAD_ECHOES:
        add_panned(_delayed(parts.tracks["lead"], delay_beats * BEAT), lead_gain * echo_gain, position)

    # Warm the reverb up on the loop's last seconds so its tail at the start matches the ending.
    warmup = samples(3.0, RATE)
    wet_left, wet_right = reverb(send[-warmup:] + send, RATE, size=0.55, damping=0.5)
    for i in range(count):
        left[i] += wet_left[warmup + i] * REVERB_WET
        right[i] += wet_right[warmup + i] * REVERB_WET
    left, right = normalise([left, right], 0.0)
    return tuple(limit([left, right], RATE, 10.0 ** (-LIMIT_DB / 20.0), circular=True))
