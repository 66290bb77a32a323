"""The background music: a light, looping tune for ukulele, marimba, bass and shaker."""
import numpy as np

from resgen.audio import (SR, bandpass, envelope, fm, glide, highpass, lowpass, marimba, mix_into, noise, note_hz,
                          osc, pluck, reverb, samples, silence)
from resgen.recipes import recipe

CHORDS = {
    "F": (["F2"], ["F4", "A4", "C5"]),
    "Dm": (["D2"], ["D4", "F4", "A4"]),
    "Bb": (["A#1"], ["A#3", "D4", "F4"]),
    "C": (["C2"], ["C4", "E4", "G4"]),
    "Am": (["A1"], ["A3", "C4", "E4"]),
}

# One bar per entry: the chord and the melody as (note or '-' for a rest, beats).
SONG = [
    ("F", "C5 1 A4 .5 C5 .5 F5 1 E5 .5 D5 .5"),
    ("Dm", "C5 1 A4 1 D5 1.5 - .5"),
    ("Bb", "D5 .5 C5 .5 A#4 .5 A4 .5 G4 1 A#4 1"),
    ("C", "A4 .5 G4 .5 E4 1 G4 1.5 - .5"),
    ("F", "C5 1 A4 .5 C5 .5 F5 1 G5 .5 A5 .5"),
    ("Am", "G5 1 E5 1 C5 1.5 - .5"),
    ("Bb", "D5 .5 F5 .5 D5 .5 A#4 .5 C5 1 D5 1"),
    ("C", "E5 .5 D5 .5 C5 1 - 2"),
    ("Dm", "F5 1.5 E5 .5 D5 1 A4 1"),
    ("Bb", "A#4 1.5 C5 .5 D5 2"),
    ("F", "C5 1.5 D5 .5 C5 1 A4 1"),
    ("C", "G4 1.5 A4 .5 G4 2"),
    ("Dm", "F5 1.5 E5 .5 D5 1 F5 1"),
    ("Bb", "G5 1.5 F5 .5 D5 2"),
    ("C", "E5 1 G5 1 C6 1 A#5 .5 G5 .5"),
    ("C", "E5 2 - 2"),
]


def _melody(bar: str):
    tokens = bar.split()
    return [(tokens[i], float(tokens[i + 1])) for i in range(0, len(tokens), 2)]


def _kick():
    d = 0.25
    return osc(glide(110, 42, d, 0.5), d) * envelope(d, 0.002, 0.09)


def _shaker(seed, accent):
    d = 0.07
    return highpass(noise(d, seed), 6000) * envelope(d, 0.004, 0.018) * (1.0 if accent else 0.55)


def _snap(seed):
    d = 0.12
    return bandpass(noise(d, seed), 1800, 1.2) * envelope(d, 0.001, 0.03)


@recipe
def background_music(bpm=100):
    beat = 60.0 / bpm
    bars = len(SONG)
    length = bars * 4 * beat
    tail = 3.0
    mix = silence(length + tail, stereo=True)
    seed = 1000
    for b, (chord, melody) in enumerate(SONG):
        t0 = b * 4 * beat
        bass, strings = CHORDS[chord]
        root = note_hz(bass[0])
        # bass: root on 1, fifth on 3, a little pickup in the second half of the song
        for at, f in ((0, root), (2, root * 1.5)):
            d = beat * 1.8
            tone = (osc(f, d) + 0.3 * osc(2 * f, d)) * envelope(d, 0.01, 0.5)
            mix_into(mix, tone, t0 + at * beat, 0.55, pan=0.0)
        # ukulele strums: down on 1, up on 2&, down on 3&... softly spread over the strings
        for at, down, gain in ((0, True, 0.5), (1.5, False, 0.35), (2.5, True, 0.4), (3, False, 0.3)):
            order = strings if down else list(reversed(strings))
            for i, n in enumerate(order):
                seed += 1
                d = beat * 1.4
                mix_into(mix, pluck(note_hz(n), d, seed, 0.55), t0 + at * beat + i * 0.012, gain, pan=-0.35)
        # melody on marimba, doubled an octave up by a quiet bell-like FM voice
        at = 0.0
        for note, beats in _melody(melody):
            if note != "-":
                f = note_hz(note)
                d = max(beats * beat, 0.35)
                mix_into(mix, marimba(f, d), t0 + at * beat, 0.45, pan=0.3)
                soft = fm(2 * f, d, 3.5, 1.2, 0.15) * envelope(d, 0.005, 0.3)
                mix_into(mix, soft, t0 + at * beat, 0.08, pan=0.3)
            at += beats
        # percussion
        for step in range(8):
            seed += 1
            mix_into(mix, _shaker(seed, step % 2 == 1), t0 + step * beat / 2, 0.12, pan=0.4)
        for at in (0, 2):
            mix_into(mix, _kick(), t0 + at * beat, 0.5, pan=0.0)
        if b >= 8:
            for at in (1, 3):
                seed += 1
                mix_into(mix, _snap(seed), t0 + at * beat, 0.18, pan=0.1)
    wet = reverb(mix, 1.4, 0.16)
    n = samples(length)
    loop = wet[:n].copy()
    # what rings past the end sounds again at the start, so the loop is seamless
    ring = wet[n:]
    loop[:len(ring)] += ring[:n]
    return lowpass(loop[:, 0], 9000)[:, None] * np.array([[1.0, 0.0]]) + \
        lowpass(loop[:, 1], 9000)[:, None] * np.array([[0.0, 1.0]])
