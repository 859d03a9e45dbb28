"""Checks the committed sounds in assets/sounds/ against what the game expects and what the generator makes.

    python3 -m unittest discover -s tools/sound        # or: python3 tools/sound/test_sounds.py
"""

import array
import math
import os
import sys
import unittest
import wave

import make_sounds

SOUNDS_DIR = make_sounds.DEFAULT_OUT
EFFECT_NAMES = [
    "tap", "token_arrive", "button", "purchase", "error", "box_tap", "box_open", "coins", "count_tick",
    "level_ready", "reward", "new_fighter", "star_reward", "summary_card", "page", "rank_up", "coin_panel",
    "bonus_doublers", "bonus_gems", "start", "icon_pick", "capsule_pop", "ad_reward", "daily_claim",
    "pass_level_up", "pass_claim", "pass_level_bought", "pass_coin_bought", "pass_bought", "pass_coin_launch",
] + [f"rarity_{tier}" for tier in range(1, 8)]
MUSICS = ["music_main", "music_event"]
FULL_SCALE = 32767


def read_wav(name):
    """(format tuple, per-channel sample arrays) of a committed sound."""
    with wave.open(os.path.join(SOUNDS_DIR, name + ".wav"), "rb") as w:
        fmt = (w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getcomptype())
        frames = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        frames.byteswap()
    return fmt, [frames[c::fmt[0]] for c in range(fmt[0])]


def db(value):
    return 20.0 * math.log10(value / FULL_SCALE)


class CommittedSounds(unittest.TestCase):
    def test_every_sound_the_game_loads_exists_with_format_length_and_level(self):
        self.assertCountEqual(make_sounds.sound_names(), EFFECT_NAMES + MUSICS)
        with open(os.path.join(SOUNDS_DIR, "README.md"), encoding="utf-8") as readme:
            documented = readme.read()
        for name in EFFECT_NAMES + MUSICS:
            with self.subTest(name):
                fmt, channels = read_wav(name)
                is_music = name in MUSICS
                self.assertEqual(fmt, (2, 2, 22050, "NONE") if is_music else (1, 2, 44100, "NONE"))
                seconds = len(channels[0]) / fmt[2]
                low, high = (15.0, 45.0) if is_music else (0.05, 1.6)
                self.assertTrue(low <= seconds <= high, f"{seconds:.3f} s")
                top = max(max(abs(v) for v in ch) for ch in channels)
                self.assertLess(top, FULL_SCALE, "clipped")
                target = make_sounds.PEAK_DBFS_OVERRIDES.get(name, make_sounds.PEAK_DBFS)
                self.assertAlmostEqual(db(top), target, delta=0.3)
                self.assertIn(f"{name}.wav", documented)

    def test_effects_start_and_stop_at_silence(self):
        # A sound that starts or ends away from zero clicks on every play.
        for name in EFFECT_NAMES:
            with self.subTest(name):
                samples = read_wav(name)[1][0]
                self.assertLessEqual(abs(samples[0]), 2)
                self.assertLessEqual(abs(samples[-1]), 2)

    def test_music_loops_without_click_or_dip_and_stays_small(self):
        for music in MUSICS:
            with self.subTest(music):
                self.check_loop(music)

    def check_loop(self, music):
        _, channels = read_wav(music)
        edge = 22  # 1 ms: any fade at the ends would leave these nearly silent
        for samples in channels:
            steps = sorted(abs(samples[i + 1] - samples[i]) for i in range(len(samples) - 1))
            self.assertLessEqual(abs(samples[0] - samples[-1]), steps[int(0.99 * len(steps))], "click at the wrap")
            # Music that fades out and in again dips audibly every time it wraps.
            for part in (samples[:edge], samples[-edge:]):
                self.assertGreater(db(math.sqrt(sum(v * v for v in part) / edge)), -35.0, "dip at the wrap")
        self.assertLess(os.path.getsize(os.path.join(SOUNDS_DIR, music + ".wav")), 4 * 1024 * 1024)

    def test_committed_files_are_what_the_generator_makes_now(self):
        # Catches a recipe changed without regenerating, and any non-deterministic recipe. One step of
        # tolerance allows for last-digit differences in the maths library between machines.
        for name in EFFECT_NAMES + MUSICS:
            with self.subTest(name):
                rendered, _ = make_sounds.render(name)
                expected = array.array("h", make_sounds.to_pcm16(rendered))
                if sys.byteorder == "big":
                    expected.byteswap()
                _, channels = read_wav(name)
                committed = [v for frame in zip(*channels) for v in frame]
                self.assertEqual(len(committed), len(expected))
                self.assertLessEqual(max(abs(a - b) for a, b in zip(committed, expected)), 1)


if __name__ == "__main__":
    unittest.main()
