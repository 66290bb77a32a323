"""Sound effects, synthesised. Each recipe returns a signal; the builder levels and encodes it."""
import numpy as np

from resgen.audio import (SR, bandpass, bell, envelope, fm, glide, highpass, lowpass, marimba, mix_into, noise,
                          note_hz, osc, reverb, samples, silence, swept_band)
from resgen.recipes import recipe

# The pop of the k-th cat climbs a major pentatonic scale, so quick runs of pops sound like a tune.
POP_SCALE = [0, 2, 4, 7, 9]


def _pentatonic(step: int, base: str = "C5") -> float:
    octave, degree = divmod(step, len(POP_SCALE))
    return note_hz(base) * 2 ** ((12 * octave + POP_SCALE[degree]) / 12)


def _tone_seq(notes, voice, gap: float, tail: float, **kw):
    """Notes (names) one after another, `gap` apart, each played by voice(freq, seconds)."""
    out = silence(gap * len(notes) + tail)
    for i, n in enumerate(notes):
        mix_into(out, voice(note_hz(n), tail, **kw), i * gap)
    return out


@recipe
def pop(k):
    """A round bubble pop that rises in pitch with k."""
    f = _pentatonic(k - 1, "G4")
    dur = 0.22
    body = osc(glide(f * 0.8, f * 1.5, dur, 0.6), dur) * envelope(dur, 0.002, 0.05)
    click = highpass(noise(0.01, 100 + k), 2500) * envelope(0.01, 0.0005, 0.003)
    shine = 0.25 * osc(f * 3.0, dur) * envelope(dur, 0.001, 0.03)
    out = body + shine
    mix_into(out, click, 0.0, 0.6)
    return reverb(out, 0.35, 0.12, seed=k)


@recipe
def click():
    """A soft button tap."""
    dur = 0.08
    tone = osc(glide(1400, 900, dur), dur) * envelope(dur, 0.001, 0.018)
    knock = lowpass(noise(dur, 3), 3000) * envelope(dur, 0.0005, 0.006)
    return tone + 0.5 * knock


@recipe
def fall():
    """A light wooden knock: a row of cats landing."""
    dur = 0.2
    return marimba(note_hz("G3"), dur) * 0.8 + 0.3 * lowpass(noise(dur, 4), 900) * envelope(dur, 0.001, 0.01)


@recipe
def select():
    """Two bright quick notes: a group is picked."""
    return reverb(_tone_seq(["E6", "B6"], bell, 0.06, 0.35, bright=0.6), 0.4, 0.15)


@recipe
def fanfare(notes, chord, gap=0.11, voice="brass", length=1.3):
    """A rising run of notes ending on a held chord."""
    def brass(f, seconds):
        return fm(f, seconds, 1.0, 2.2, 0.3) * envelope(seconds, 0.01, 0.35, 0.05)

    def chime(f, seconds):
        return bell(f, seconds, 0.8)

    play = brass if voice == "brass" else chime
    out = silence(length)
    for i, n in enumerate(notes):
        mix_into(out, play(note_hz(n), 0.5), i * gap, 0.7)
    at = gap * len(notes)
    for n in chord:
        held = fm(note_hz(n), length - at, 1.0, 1.6, 0.5) * envelope(length - at, 0.01, 0.4, 0.15)
        mix_into(out, held, at, 0.45)
        mix_into(out, bell(note_hz(n) * 2, length - at, 0.5), at, 0.25)
    return reverb(out, 0.9, 0.2)


@recipe
def sad_trombone():
    """Four falling notes, the last one wobbling: the game is over."""
    notes = [("G3", 0.28), ("F#3", 0.28), ("F3", 0.28), ("E3", 0.9)]
    out = silence(sum(d for _, d in notes) + 0.3)
    at = 0.0
    for i, (n, d) in enumerate(notes):
        f = note_hz(n)
        if i == len(notes) - 1:
            t = np.arange(samples(d)) / SR
            f = f * (1 + 0.012 * np.sin(2 * np.pi * 5.5 * t))
        tone = fm(f, d, 1.0, 2.8, 0.4) * envelope(d, 0.02, d * 0.8, d * 0.3)
        mix_into(out, lowpass(tone, 1600), at, 0.8)
        at += d
    return reverb(out, 0.7, 0.15)


@recipe
def shimmer(start="C6", stop="C7", dur=0.6, seed=9):
    """Magic: a rising glitter of bell notes over a soft hiss."""
    out = silence(dur + 0.4)
    f0, f1 = note_hz(start), note_hz(stop)
    rng = np.random.default_rng(seed)
    steps = 10
    for i in range(steps):
        f = f0 * (f1 / f0) ** (i / (steps - 1)) * (1 + rng.uniform(-0.01, 0.01))
        mix_into(out, bell(f, 0.35, 0.7), i * dur / steps, 0.5)
    hiss = swept_band(noise(dur, seed), glide(3000, 9000, dur), 4.0) * envelope(dur, dur * 0.4, dur * 0.3)
    mix_into(out, hiss, 0.0, 0.3)
    return reverb(out, 0.8, 0.2, seed)


@recipe
def error():
    """A low double bonk: not allowed."""
    one = lowpass(osc(glide(220, 180, 0.12), 0.12, "square"), 1200) * envelope(0.12, 0.003, 0.05)
    out = silence(0.3)
    mix_into(out, one, 0.0)
    mix_into(out, one, 0.14)
    return out


@recipe
def coins():
    """Coin chimes: the classic two-step up, twice, slightly apart."""
    out = silence(0.6)
    for at, seed in ((0.0, 1), (0.09, 2)):
        for i, n in enumerate(("B5", "E6")):
            tone = lowpass(osc(note_hz(n), 0.35, "square"), 5000) * envelope(0.35, 0.001, 0.12 if i else 0.04)
            mix_into(out, tone, at + i * 0.07, 0.6)
    return reverb(out, 0.5, 0.12)


@recipe
def swoosh(dur=0.6, f0=600, f1=4000, seed=5, clicks=0):
    """Air rushing past, optionally with wooden clicks (shuffled cats)."""
    body = swept_band(noise(dur, seed), glide(f0, f1, dur), 3.0) * envelope(dur, dur * 0.45, dur * 0.25)
    out = silence(dur + 0.2)
    mix_into(out, body, 0.0)
    for i in range(clicks):
        mix_into(out, marimba(note_hz("C5") * (1 + 0.12 * i), 0.12), 0.08 + i * dur / (clicks + 1), 0.35)
    return out


@recipe
def rocket_launch():
    out = swoosh(1.1, 300, 5000, 12)
    rumble = lowpass(noise(1.1, 13), 180) * envelope(1.1, 0.05, 0.4)
    mix_into(out, rumble, 0.0, 1.2)
    mix_into(out, pop(9), 0.85, 0.6)
    return out


@recipe
def explosion(dur=1.0, seed=21):
    """A cartoon boom: falling thump plus noise that darkens as it fades."""
    boom = osc(glide(120, 40, dur, 0.5), dur) * envelope(dur, 0.003, 0.25)
    crack = swept_band(noise(dur, seed), glide(3000, 200, dur, 0.4), 1.2) * envelope(dur, 0.002, 0.22)
    out = 1.2 * boom + 0.9 * crack
    return reverb(out, 0.9, 0.2, seed)


@recipe
def blip_up():
    """A quick rising blip: one more."""
    dur = 0.16
    return osc(glide(600, 1500, dur), dur, "triangle") * envelope(dur, 0.002, 0.06) + \
        0.4 * bell(note_hz("E6"), dur, 0.5)


@recipe
def box_thud():
    """A heavy box landing on a wooden floor."""
    dur = 0.6
    thud = osc(glide(150, 60, 0.3), 0.3) * envelope(0.3, 0.002, 0.08)
    wood = bandpass(noise(0.3, 31), 400, 1.5) * envelope(0.3, 0.001, 0.05)
    out = silence(dur)
    mix_into(out, thud, 0.0)
    mix_into(out, wood, 0.0, 0.8)
    mix_into(out, marimba(note_hz("D4"), 0.2), 0.02, 0.3)
    return reverb(out, 0.5, 0.15)


@recipe
def gift_open():
    """A paper pop followed by a sparkle."""
    out = silence(1.0)
    pop_noise = bandpass(noise(0.08, 41), 1500, 1.0) * envelope(0.08, 0.001, 0.02)
    mix_into(out, pop_noise, 0.0, 1.0)
    mix_into(out, shimmer("E6", "E7", 0.5, 42), 0.05, 0.8)
    return out


@recipe
def cup_show():
    """A triumphant chord with a cymbal wash."""
    out = fanfare(["C5", "E5", "G5"], ["C5", "E5", "G5", "C6"], 0.08, "brass", 1.4)
    wash = highpass(noise(1.2, 51), 5000) * envelope(1.2, 0.01, 0.4)
    mix_into(out, wash, 0.24, 0.25)
    return out
