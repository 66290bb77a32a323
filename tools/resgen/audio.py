"""Sound synthesis primitives (numpy) and MP3 output through lame.

Signals are float64 arrays at SR, mono (n,) or stereo (n, 2), nominal range -1..1.
"""
from __future__ import annotations

import math
import os
import subprocess
import tempfile
import wave

import numpy as np

SR = 44100


def samples(seconds: float) -> int:
    return max(1, int(round(seconds * SR)))


def timeline(seconds: float) -> np.ndarray:
    return np.arange(samples(seconds)) / SR


def note_hz(name: str) -> float:
    """'A4' -> 440.0; sharps with '#', flats with 'b'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        semis += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 440.0 * 2 ** ((semis + 12 * (int(rest) - 4)) / 12)


def semitones(hz: float, n: float) -> float:
    return hz * 2 ** (n / 12)


def phase_of(freq, n: int) -> np.ndarray:
    """Phase (radians) of an oscillator whose frequency may vary per sample."""
    f = np.broadcast_to(np.asarray(freq, dtype=np.float64), (n,))
    return 2 * math.pi * np.cumsum(f) / SR


def osc(freq, seconds: float, shape: str = "sine") -> np.ndarray:
    n = samples(seconds)
    ph = phase_of(freq, n)
    if shape == "sine":
        return np.sin(ph)
    frac = (ph / (2 * math.pi)) % 1.0
    if shape == "triangle":
        return 4 * np.abs(frac - 0.5) - 1
    if shape == "square":
        # softened square: fewer harsh harmonics than a hard edge
        return np.tanh(4 * np.sin(ph))
    if shape == "saw":
        return 2 * frac - 1
    raise ValueError(shape)


def glide(f0: float, f1: float, seconds: float, curve: float = 1.0) -> np.ndarray:
    """Exponential frequency sweep from f0 to f1 (curve > 1 stays near f0 longer)."""
    x = np.linspace(0.0, 1.0, samples(seconds)) ** curve
    return f0 * (f1 / f0) ** x


def envelope(seconds: float, attack: float = 0.005, decay: float = 0.2, hold: float = 0.0) -> np.ndarray:
    """Linear attack, optional hold, then exponential decay with time constant `decay`."""
    t = timeline(seconds)
    env = np.exp(-np.maximum(t - attack - hold, 0.0) / decay)
    if attack > 0:
        env *= np.minimum(t / attack, 1.0)
    # fade the last 5 ms so no sound ends with a click
    tail = min(len(t), samples(0.005))
    env[-tail:] *= np.linspace(1.0, 0.0, tail)
    return env


def adsr(seconds: float, a: float, d: float, s: float, r: float) -> np.ndarray:
    """Attack, decay to sustain level s, release over the last r seconds."""
    t = timeline(seconds)
    return np.interp(t, [0, a, a + d, max(seconds - r, a + d), seconds], [0, 1, s, s, 0])


def noise(seconds: float, seed: int) -> np.ndarray:
    return np.random.default_rng(seed).uniform(-1.0, 1.0, samples(seconds))


def spectral_filter(x: np.ndarray, gain) -> np.ndarray:
    """Zero-phase filter by a gain function of frequency (Hz) applied in the spectrum."""
    n = len(x)
    spectrum = np.fft.rfft(x)
    freqs = np.fft.rfftfreq(n, 1 / SR)
    return np.fft.irfft(spectrum * gain(freqs), n)


def lowpass(x, cutoff: float, order: float = 2.0):
    return spectral_filter(x, lambda f: 1 / np.sqrt(1 + (f / cutoff) ** (2 * order)))


def highpass(x, cutoff: float, order: float = 2.0):
    return spectral_filter(x, lambda f: 1 / np.sqrt(1 + (cutoff / np.maximum(f, 1e-3)) ** (2 * order)))


def bandpass(x, centre: float, q: float = 2.0):
    return spectral_filter(x, lambda f: 1 / np.sqrt(1 + (q * (f / centre - centre / np.maximum(f, 1e-3))) ** 2))


def swept_band(x: np.ndarray, centres: np.ndarray, q: float = 3.0, frame: int = 1024) -> np.ndarray:
    """Band-pass whose centre follows `centres` (one value per sample), by overlap-add of short frames."""
    hop = frame // 2
    win = np.hanning(frame)
    pad = np.concatenate([np.zeros(frame), x, np.zeros(frame)])
    cpad = np.concatenate([np.full(frame, centres[0]), centres, np.full(frame, centres[-1])])
    out = np.zeros_like(pad)
    freqs = np.fft.rfftfreq(frame, 1 / SR)
    for start in range(0, len(pad) - frame, hop):
        c = cpad[start + hop]
        g = 1 / np.sqrt(1 + (q * (freqs / c - c / np.maximum(freqs, 1e-3))) ** 2)
        out[start:start + frame] += np.fft.irfft(np.fft.rfft(pad[start:start + frame] * win) * g, frame)
    return out[frame:frame + len(x)]


def bell(freq: float, seconds: float, bright: float = 1.0) -> np.ndarray:
    """Struck metal / glass: inharmonic partials, the higher ones dying sooner."""
    out = np.zeros(samples(seconds))
    for ratio, amp, decay in ((1.0, 1.0, 1.0), (2.0, 0.45, 0.6), (2.76, 0.3 * bright, 0.4),
                              (5.4, 0.16 * bright, 0.22), (8.93, 0.08 * bright, 0.12)):
        out += amp * osc(freq * ratio, seconds) * envelope(seconds, 0.002, seconds * 0.35 * decay)
    return out / 1.6


def marimba(freq: float, seconds: float) -> np.ndarray:
    out = osc(freq, seconds) * envelope(seconds, 0.002, 0.25)
    out += 0.35 * osc(freq * 4.0, seconds) * envelope(seconds, 0.001, 0.04)
    out += 0.12 * osc(freq * 10.0, seconds) * envelope(seconds, 0.0005, 0.012)
    return out / 1.2


def pluck(freq: float, seconds: float, seed: int, brightness: float = 0.5) -> np.ndarray:
    """Karplus-Strong string, computed one period at a time."""
    n = samples(seconds)
    period = max(2, int(round(SR / freq - 0.5)))  # the two-tap average delays by half a sample
    rng = np.random.default_rng(seed)
    buf = lowpass(rng.uniform(-1, 1, period * 4), 2000 + 6000 * brightness)[:period]
    out = np.empty(n + period)
    out[:period] = buf
    damp = 0.996
    pos = period
    while pos < n + period:
        end = min(pos + period, n + period)
        prev = out[pos - period:end - period]
        prev2 = out[pos - period - 1:end - period - 1] if pos - period - 1 >= 0 else np.concatenate(
            [[0.0], out[pos - period:end - period - 1]])
        out[pos:end] = damp * 0.5 * (prev + prev2)
        pos = end
    out = out[:n]
    return out * envelope(seconds, 0.001, seconds, 0.0)


def fm(freq: float, seconds: float, ratio: float, index: float, index_decay: float) -> np.ndarray:
    n = samples(seconds)
    mod_env = index * envelope(seconds, 0.001, index_decay)
    mod = mod_env * np.sin(phase_of(freq * ratio, n))
    return np.sin(phase_of(freq, n) + mod)


def reverb(x: np.ndarray, seconds: float = 1.2, mix: float = 0.18, seed: int = 7) -> np.ndarray:
    """Convolution with decaying noise: a soft room. Works on mono or stereo."""
    ir_n = samples(seconds)
    t = np.arange(ir_n) / SR
    decay = np.exp(-t * 6.9 / seconds)

    def one(ch, s):
        ir = lowpass(np.random.default_rng(seed + s).uniform(-1, 1, ir_n), 5000) * decay
        ir /= np.sqrt(np.sum(ir ** 2))
        size = len(ch) + ir_n
        nfft = 1 << (size - 1).bit_length()
        wet = np.fft.irfft(np.fft.rfft(ch, nfft) * np.fft.rfft(ir, nfft), nfft)[:size]
        dry = np.concatenate([ch, np.zeros(ir_n)])
        return dry * (1 - mix) + wet * mix

    if x.ndim == 1:
        return one(x, 0)
    return np.stack([one(x[:, c], c) for c in range(x.shape[1])], axis=1)


def mix_into(buf: np.ndarray, x: np.ndarray, at: float, gain: float = 1.0, pan: float | None = None):
    """Adds x into buf starting at `at` seconds (growing nothing: what does not fit is cut)."""
    start = samples(at) if at > 0 else 0
    if start >= len(buf):
        return buf
    x = x[:len(buf) - start]
    if buf.ndim == 2 and x.ndim == 1:
        p = 0.0 if pan is None else pan
        x = np.stack([x * math.cos((p + 1) * math.pi / 4), x * math.sin((p + 1) * math.pi / 4)], axis=1) * math.sqrt(2)
    buf[start:start + len(x)] += gain * x
    return buf


def silence(seconds: float, stereo: bool = False) -> np.ndarray:
    return np.zeros((samples(seconds), 2)) if stereo else np.zeros(samples(seconds))


def loudness_db(x: np.ndarray, window: float = 0.3) -> float:
    """RMS level (dBFS) of the loudest window: how loud a short effect sounds."""
    mono = x if x.ndim == 1 else x.mean(axis=1)
    n = min(len(mono), samples(window))
    energy = np.concatenate([[0.0], np.cumsum(mono ** 2)])
    power = (energy[n:] - energy[:-n]) / n
    return 10 * math.log10(max(power.max(), 1e-12))


def master(x: np.ndarray, level_db: float, peak_db: float = -1.0) -> np.ndarray:
    """Brings the sound to a common loudness, softly limits peaks and trims trailing silence."""
    x = x - (x.mean(axis=0) if x.ndim == 1 else x.mean(axis=0, keepdims=True))
    x = x * 10 ** ((level_db - loudness_db(x)) / 20)
    ceiling = 10 ** (peak_db / 20)
    knee = 0.8 * ceiling
    mag = np.abs(x)
    over = mag > knee
    x = np.where(over, np.sign(x) * (knee + (ceiling - knee) * np.tanh((mag - knee) / (ceiling - knee))), x)
    mono = np.abs(x) if x.ndim == 1 else np.abs(x).max(axis=1)
    audible = np.nonzero(mono > 10 ** (-60 / 20))[0]
    end = audible[-1] + samples(0.01) if len(audible) else len(x)
    x = x[:end]
    tail = min(len(x), samples(0.005))
    fade = np.linspace(1.0, 0.0, tail)
    x[-tail:] *= fade if x.ndim == 1 else fade[:, None]
    return x


def write_mp3(x: np.ndarray, path: str, bitrate: int = 128):
    pcm = np.clip(np.round(x * 32767), -32768, 32767).astype("<i2")
    channels = 1 if x.ndim == 1 else x.shape[1]
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(channels)
            w.setsampwidth(2)
            w.setframerate(SR)
            w.writeframes(pcm.tobytes())
        mode = "m" if channels == 1 else "j"
        subprocess.run(["lame", "--quiet", "--noreplaygain", "-q", "2", "-b", str(bitrate), "-m", mode,
                        "--resample", "44.1", wav, path], check=True)


def read_mp3(path: str) -> tuple[np.ndarray, int]:
    """Decodes with lame; returns (int16 samples shaped (n, channels), sample rate)."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "out.wav")
        subprocess.run(["lame", "--quiet", "--decode", path, wav], check=True)
        with wave.open(wav, "rb") as w:
            ch, rate = w.getnchannels(), w.getframerate()
            data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2")
    return data.reshape(-1, ch), rate
