#!/usr/bin/env python3
"""Synthesises the game's sounds into sounds/*.wav (mono, 16-bit): short
bright effects and a soft background loop, made from sine waves, sweeps and
seeded noise, so the same script always writes the same bytes.

    python3 content/tools/make_sounds.py [--check]
"""
import io
import math
import os
import sys
import wave

SOUNDS = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "sounds")
RATE = 22050
LOOP_RATE = 11025  # the background pad has no high notes; half the rate halves the file


class Noise:
    """A small seeded generator (xorshift), so files do not depend on Python's random."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x / 0xFFFFFFFF * 2.0 - 1.0


def env(t, length, attack=0.005, release=None):
    """Attack then exponential-ish decay to zero at `length`."""
    if t < attack:
        return t / attack
    release = release or length - attack
    k = (t - attack) / release
    return max(0.0, 1.0 - k) ** 2


def tone(freq_at, length, rate=RATE, gain=0.5, harmonics=((1, 1.0),), attack=0.005):
    """A tone whose frequency may change (freq_at(t)); phase is integrated so sweeps stay smooth."""
    out, phase = [], 0.0
    for i in range(int(length * rate)):
        t = i / rate
        phase += 2 * math.pi * freq_at(t) / rate
        v = sum(a * math.sin(phase * h) for h, a in harmonics)
        out.append(v * gain * env(t, length, attack))
    return out


def mix(*tracks, offsets=None):
    offsets = offsets or [0] * len(tracks)
    n = max(len(t) + o for t, o in zip(tracks, offsets))
    out = [0.0] * n
    for t, o in zip(tracks, offsets):
        for i, v in enumerate(t):
            out[i + o] += v
    return out


def notes(freqs, step, length, gain=0.35, rate=RATE):
    parts = [tone(lambda t, f=f: f, length, rate, gain, ((1, 1.0), (2, 0.3), (3, 0.1))) for f in freqs]
    return mix(*parts, offsets=[int(i * step * rate) for i in range(len(freqs))])


def noise_burst(length, seed, gain, smooth):
    n, out, low = Noise(seed), [], 0.0
    for i in range(int(length * RATE)):
        low += (n.next() - low) * smooth  # one-pole low pass: smaller is duller
        out.append(low * gain * env(i / RATE, length, 0.002))
    return out


def sweep(f0, f1, length):
    return lambda t: f0 + (f1 - f0) * min(t / length, 1.0)


def effects():
    return {
        "pick_up": tone(sweep(620, 1250, 0.09), 0.09, gain=0.4, harmonics=((1, 1.0), (2, 0.2))),
        "drop": tone(sweep(900, 420, 0.1), 0.1, gain=0.4, harmonics=((1, 1.0), (2, 0.2))),
        "coin": mix(tone(lambda t: 1318.5, 0.12, gain=0.3, harmonics=((1, 1.0), (3, 0.25))),
                    tone(lambda t: 1760.0, 0.3, gain=0.3, harmonics=((1, 1.0), (3, 0.25))),
                    offsets=[0, int(0.06 * RATE)]),
        "buy": notes([523.3, 659.3, 784.0, 1046.5], 0.07, 0.3),
        "break": mix(noise_burst(0.3, 0x2545F491, 0.9, 0.35),
                     tone(sweep(140, 60, 0.25), 0.25, gain=0.6)),
        "repair": notes([1568.0, 2093.0, 2637.0, 3136.0], 0.06, 0.35, gain=0.22),
        "dress": noise_burst(0.28, 0x9E3779B9, 0.5, 0.08),
        "raid_alarm": [v for k in range(4) for v in tone(lambda t, f=(880 if k % 2 == 0 else 660): f, 0.25,
                                                           gain=0.3, harmonics=((1, 1.0), (3, 0.3), (5, 0.15)),
                                                           attack=0.01)],
        "siren": tone(lambda t: 750 + 180 * math.sin(2 * math.pi * 1.4 * t), 1.4, gain=0.3,
                      harmonics=((1, 1.0), (2, 0.25)), attack=0.05),
        "window_open": tone(sweep(380, 820, 0.08), 0.1, gain=0.35),
        "window_close": tone(sweep(820, 380, 0.08), 0.1, gain=0.35),
    }


def background():
    """Four soft major chords of two seconds, each fading in and out, so the loop joins without a click."""
    chords = [(261.6, 329.6, 392.0), (220.0, 277.2, 329.6), (174.6, 220.0, 261.6), (196.0, 246.9, 293.7)]
    out = []
    length = 2.0
    for chord in chords:
        n = int(length * LOOP_RATE)
        for i in range(n):
            t = i / LOOP_RATE
            shape = math.sin(math.pi * t / length) ** 2  # zero at both ends
            v = sum(math.sin(2 * math.pi * f * t) + 0.2 * math.sin(4 * math.pi * f * t) for f in chord)
            bass = math.sin(2 * math.pi * chord[0] / 2 * t)
            out.append((v / 3 * 0.16 + bass * 0.1) * shape)
    return out


def wav_bytes(samples, rate):
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        frames = bytearray()
        for v in samples:
            s = int(max(-1.0, min(1.0, v)) * 32767)
            frames += s.to_bytes(2, "little", signed=True)
        w.writeframes(bytes(frames))
    return buf.getvalue()


def main():
    args = sys.argv[1:]
    if args not in ([], ["--check"]):
        print("usage: make_sounds.py [--check]", file=sys.stderr)
        sys.exit(2)
    check = args == ["--check"]
    files = {name + ".wav": wav_bytes(s, RATE) for name, s in effects().items()}
    files["background.wav"] = wav_bytes(background(), LOOP_RATE)
    os.makedirs(SOUNDS, exist_ok=True)
    ok = True
    for name, data in sorted(files.items()):
        path = os.path.normpath(os.path.join(SOUNDS, name))
        if check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                print("%s is not what make_sounds.py generates" % path, file=sys.stderr)
                ok = False
        else:
            with open(path, "wb") as f:
                f.write(data)
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
