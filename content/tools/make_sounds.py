#!/usr/bin/env python3
"""Synthesises the game's sound effects in a toy style: pops, plastic clicks,
a till, wooden and glassy bells, a cartoon siren. Everything is made here
from sine partials, plucked strings (Karplus-Strong) and seeded noise, so
the same script always makes the same samples (python3, standard library);
oggenc (vorbis-tools) stores them as sounds/*.ogg (stereo, 22.05 kHz), a
sixth of their size as WAV. The music is make_music.py's.

    python3 content/tools/make_sounds.py [--check]

Each file carries the hash of the samples it was made from (SOURCE=...), so
--check (and a run with nothing changed) needs no encoder: only a changed
sound is encoded again (`bash scripts/sound_deps.sh` installs oggenc).

Levels: every effect peaks at EFFECT_PEAK, and the music (make_music.py) is
turned down by the game's mixer, so an effect over the music, or two at once
(a purchase closing its window), stays under -3 dBFS. The collecting streak plays coin_0 .. coin_N in turn:
a rising run of quieter notes.
"""
import hashlib
import io
import math
import os
import shutil
import subprocess
import sys
import tempfile
import wave

SOUNDS = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "sounds")
RATE = 22050
QUALITY = "4"            # oggenc -q: clean clicks and pops (short sounds gain little from less)
EFFECT_PEAK = 0.40       # -8 dBFS
LOUD_PEAK = 0.32         # the long alarms, which may overlap one another
COIN_PEAK = 0.26         # streak notes come many at once; each is quiet
COIN_STEPS = 12          # notes of the collecting run


class Noise:
    """A small seeded generator (xorshift), so files do not depend on Python's random."""

    def __init__(self, seed):
        self.state = seed or 1

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x / 0xFFFFFFFF * 2.0 - 1.0


def silence(length, rate=RATE):
    return [0.0] * int(length * rate)


def decay(t, length, attack=0.003, power=2.0):
    if t < attack:
        return t / attack
    k = (t - attack) / max(length - attack, 1e-6)
    return max(0.0, 1.0 - k) ** power


def tone(freq_at, length, partials=((1, 1.0),), attack=0.003, power=2.0, rate=RATE, partial_decay=0.0):
    """Partials of an integrated phase (so sweeps stay smooth); upper partials
    may die faster (partial_decay), the way a struck bar rings."""
    out, phase = [], 0.0
    n = int(length * rate)
    for i in range(n):
        t = i / rate
        phase += 2 * math.pi * freq_at(t) / rate
        v = 0.0
        for h, a in partials:
            v += a * math.sin(phase * h) * (math.exp(-t * partial_decay * (h - 1)) if partial_decay else 1.0)
        out.append(v * decay(t, length, attack, power))
    return out


def const(f):
    return lambda t: f


def glide(f0, f1, length):
    return lambda t: f0 + (f1 - f0) * min(t / length, 1.0)


def expglide(f0, f1, length):
    return lambda t: f0 * (f1 / f0) ** min(t / length, 1.0)


def noise(length, seed, smooth=1.0, high=0.0, power=2.0, rate=RATE, attack=0.002):
    """Seeded noise through a one-pole low pass (smooth: smaller is duller),
    minus some of itself low passed again (high: brighter, thinner)."""
    g, out, low, low2 = Noise(seed), [], 0.0, 0.0
    n = int(length * rate)
    for i in range(n):
        low += (g.next() - low) * smooth
        low2 += (low - low2) * 0.05
        out.append((low - high * low2) * decay(i / rate, length, attack, power))
    return out


def pluck(freq, length, seed, damping=0.996, rate=RATE, bright=0.5):
    """A plucked string (Karplus-Strong) with a seeded first burst."""
    g = Noise(seed)
    period = max(2, int(rate / freq))
    buf = [g.next() for _ in range(period)]
    lp = 0.0
    for i in range(period):  # a softer pluck: low pass the burst
        lp += (buf[i] - lp) * bright
        buf[i] = lp
    out = []
    for i in range(int(length * rate)):
        j = i % period
        v = buf[j]
        buf[j] = damping * 0.5 * (v + buf[(j + 1) % period])
        out.append(v * decay(i / rate, length, 0.001, 0.6))
    return out


def add(dest, src, at, gain=1.0):
    """Adds src into dest from sample `at`, growing dest as needed."""
    need = at + len(src)
    if need > len(dest):
        dest.extend([0.0] * (need - len(dest)))
    for i, v in enumerate(src):
        dest[at + i] += v * gain


def stereo(mono, pan=0.0, width_ms=0.0, rate=RATE, detune=None):
    """A mono part placed in the stereo field: equal-power pan, and a short
    delay of one side (width_ms) that widens without changing the pitch. With
    `detune`, the right side is a second rendering, slightly detuned."""
    angle = (pan + 1) * math.pi / 4
    gl, gr = math.cos(angle) * math.sqrt(2), math.sin(angle) * math.sqrt(2)
    right_src = detune if detune is not None else mono
    d = int(width_ms * rate / 1000)
    n = max(len(mono), len(right_src) + d)
    left = mono + [0.0] * (n - len(mono))
    right = [0.0] * d + right_src + [0.0] * (n - len(right_src) - d)
    return [(a * gl, b * gr) for a, b in zip(left, right)]


def smix(*parts):
    """Sums stereo parts: each (frames, offset in seconds[, gain])."""
    n = 0
    for p in parts:
        n = max(n, int(p[1] * RATE) + len(p[0]))
    out = [[0.0, 0.0] for _ in range(n)]
    for p in parts:
        frames, at = p[0], int(p[1] * RATE)
        gain = p[2] if len(p) > 2 else 1.0
        for i, (a, b) in enumerate(frames):
            out[at + i][0] += a * gain
            out[at + i][1] += b * gain
    return [tuple(f) for f in out]


def normalise(frames, peak):
    top = max(max(abs(a), abs(b)) for a, b in frames) or 1.0
    return [(a * peak / top, b * peak / top) for a, b in frames]


def fade_tail(frames, length=0.01, rate=RATE):
    n = min(len(frames), int(length * rate))
    out = list(frames)
    for i in range(n):
        k = i / n
        a, b = out[len(out) - 1 - i]
        out[len(out) - 1 - i] = (a * k, b * k)
    return out


# The effects. Each is a small toy: a few parts placed a little apart in the stereo field.

def pop(f0, f1, length, seed):
    body = tone(expglide(f0, f1, length * 0.6), length, ((1, 1.0), (2, 0.25)), attack=0.002, power=3)
    click = noise(0.012, seed, smooth=0.9, high=0.8, power=1)
    return body, click


def pick_up():
    body, click = pop(360, 980, 0.1, 0x1234567)
    body2 = tone(expglide(364, 990, 0.06), 0.1, ((1, 1.0), (2, 0.25)), attack=0.002, power=3)
    return smix((stereo(body, -0.1, detune=body2), 0), (stereo(click, 0.3), 0, 0.5))


def drop():
    # A plastic clack: a short wooden bar and a click, falling.
    bar = tone(expglide(720, 430, 0.05), 0.11, ((1, 1.0), (2.76, 0.45)), attack=0.001, power=4, partial_decay=40)
    click = noise(0.02, 0x7654321, smooth=0.7, high=0.6, power=2)
    return smix((stereo(bar, 0.1, width_ms=6), 0), (stereo(click, -0.3), 0, 0.6))


def coin(step):
    """One note of the collecting run: a glassy bell on a major pentatonic
    scale from E6, climbing with the streak."""
    scale = [0, 2, 4, 7, 9]
    semis = scale[step % 5] + 12 * (step // 5)
    f = 1318.5 * 2 ** (semis / 12)
    bell = tone(const(f), 0.22, ((1, 1.0), (2.0, 0.3), (3.0, 0.12), (4.2, 0.18)), attack=0.001, power=2.5,
                partial_decay=12)
    bell2 = tone(const(f * 1.004), 0.22, ((1, 1.0), (2.0, 0.3), (3.0, 0.12)), attack=0.001, power=2.5,
                 partial_decay=12)
    pan = -0.5 + (step % 6) / 5.0  # the run walks across the field as it climbs
    return smix((stereo(bell, pan, detune=bell2), 0))


def buy():
    """A till: the drawer's clack and rattle, then "ka-ching"."""
    clack = tone(expglide(300, 180, 0.04), 0.06, ((1, 1.0), (2.3, 0.5)), attack=0.001, power=3, partial_decay=30)
    rattle = noise(0.09, 0x51ED2700, smooth=0.8, high=0.9, power=1.5)
    ka = tone(const(1975.5), 0.12, ((1, 1.0), (2.4, 0.3)), attack=0.001, power=3, partial_decay=20)
    ching = tone(const(2637.0), 0.55, ((1, 1.0), (2.0, 0.35), (3.01, 0.2), (4.1, 0.1)), attack=0.002,
                 power=2, partial_decay=6)
    ching2 = tone(const(2645.0), 0.55, ((1, 1.0), (2.0, 0.35), (3.01, 0.2)), attack=0.002, power=2,
                  partial_decay=6)
    return smix((stereo(clack, -0.2), 0), (stereo(rattle, 0.2, width_ms=8), 0.02, 0.5),
                (stereo(ka, -0.3), 0.09, 0.7), (stereo(ching, 0.25, detune=ching2), 0.16))


def break_item():
    """A cartoon crash: a dull bonk, a splintering rattle spread wide and a
    falling wobble."""
    bonk = tone(expglide(190, 70, 0.12), 0.22, ((1, 1.0), (1.5, 0.3)), attack=0.002, power=2)
    crack_l = noise(0.26, 0x2545F491, smooth=0.55, high=0.9, power=3)
    crack_r = noise(0.26, 0x1B873593, smooth=0.55, high=0.9, power=3)
    wob = tone(lambda t: 520 * (1 - 0.55 * t / 0.35) + 40 * math.sin(2 * math.pi * 18 * t), 0.35,
               ((1, 1.0), (2, 0.2)), attack=0.01, power=1.5)
    crack = [(a, b) for a, b in zip(crack_l, crack_r)]
    return smix((stereo(bonk, 0), 0), (crack, 0.0, 0.45), (stereo(wob, 0.15, width_ms=10), 0.05, 0.35))


def repair():
    """A ratchet's three clicks, then a bright "ding" up a fifth."""
    parts = []
    for k in range(3):
        c = tone(const(1800 + 200 * k), 0.03, ((1, 1.0), (2.7, 0.4)), attack=0.0005, power=4, partial_decay=60)
        parts.append((stereo(c, -0.4 + 0.4 * k), 0.07 * k, 0.6))
    ding = tone(const(1567.98), 0.4, ((1, 1.0), (2, 0.4), (3, 0.15)), attack=0.002, power=2, partial_decay=8)
    ding2 = tone(const(2349.3), 0.4, ((1, 1.0), (2, 0.3)), attack=0.002, power=2, partial_decay=8)
    parts.append((stereo(ding, -0.15, width_ms=5), 0.22))
    parts.append((stereo(ding2, 0.2, width_ms=5), 0.3, 0.8))
    return smix(*parts)


def dress():
    """A cloth whoosh and a soft "fwump"."""
    l = noise(0.22, 0x9E3779B9, smooth=0.25, high=0.5, power=1.2, attack=0.06)
    r = noise(0.22, 0x85EBCA6B, smooth=0.25, high=0.5, power=1.2, attack=0.06)
    thump = tone(expglide(220, 110, 0.1), 0.12, ((1, 1.0),), attack=0.003, power=2)
    return smix(([(a, b) for a, b in zip(l, r)], 0, 0.8), (stereo(thump, 0), 0.16, 0.9))


def raid_alarm():
    """A cartoon alarm: four "wee-woo"s of a hollow reed tone, alternating sides."""
    parts = []
    reed = ((1, 1.0), (3, 0.33), (5, 0.2), (7, 0.1))
    for k in range(4):
        f = 880 if k % 2 == 0 else 660
        t = tone(lambda x, f=f: f * (1 + 0.012 * math.sin(2 * math.pi * 7 * x)), 0.24, reed, attack=0.015, power=0.7)
        parts.append((stereo(t, -0.35 if k % 2 == 0 else 0.35, width_ms=4), 0.25 * k))
    return smix(*parts)


def siren():
    """A toy police siren: a wailing glide that passes from left to right."""
    wail = lambda t: 640 + 260 * (0.5 - 0.5 * math.cos(2 * math.pi * 1.6 * t))
    body = tone(wail, 1.4, ((1, 1.0), (2, 0.35), (3, 0.12)), attack=0.05, power=0.8)
    frames = []
    n = len(body)
    for i, v in enumerate(body):
        pan = -0.7 + 1.4 * i / n
        angle = (pan + 1) * math.pi / 4
        frames.append((v * math.cos(angle) * math.sqrt(2), v * math.sin(angle) * math.sqrt(2)))
    return frames


def window_open():
    a, click = pop(420, 880, 0.07, 0x33)
    b = tone(expglide(640, 1320, 0.05), 0.08, ((1, 1.0), (2, 0.2)), attack=0.002, power=3)
    return smix((stereo(a, -0.25), 0), (stereo(b, 0.25), 0.05, 0.8), (stereo(click, 0), 0, 0.4))


def window_close():
    a = tone(expglide(1100, 520, 0.05), 0.08, ((1, 1.0), (2, 0.2)), attack=0.002, power=3)
    b = tone(expglide(760, 360, 0.06), 0.09, ((1, 1.0), (2, 0.2)), attack=0.002, power=3)
    return smix((stereo(a, 0.25), 0), (stereo(b, -0.25), 0.05, 0.8))


def pause_open():
    """A soft two-note chime up, wooden."""
    notes = [(783.99, 0, -0.3), (1174.66, 0.07, 0.3)]
    return smix(*[(stereo(tone(const(f), 0.3, ((1, 1.0), (4, 0.25)), attack=0.002, power=2.5, partial_decay=25),
                          pan, width_ms=4), at) for f, at, pan in notes])


def pause_close():
    notes = [(1174.66, 0, 0.3), (783.99, 0.07, -0.3)]
    return smix(*[(stereo(tone(const(f), 0.28, ((1, 1.0), (4, 0.25)), attack=0.002, power=2.5, partial_decay=25),
                          pan, width_ms=4), at) for f, at, pan in notes])


def page_turn():
    """A flick: a short bright swish and a tick."""
    l = noise(0.09, 0xABCDEF1, smooth=0.6, high=0.95, power=2, attack=0.02)
    r = noise(0.09, 0xFEDCBA9, smooth=0.6, high=0.95, power=2, attack=0.02)
    tick = tone(const(2200), 0.025, ((1, 1.0),), attack=0.0005, power=3)
    return smix(([(a, b) for a, b in zip(l, r)], 0, 0.5), (stereo(tick, 0.2), 0.05, 0.7))


def effects():
    out = {
        "pick_up": (pick_up(), EFFECT_PEAK),
        "drop": (drop(), EFFECT_PEAK),
        "buy": (buy(), EFFECT_PEAK),
        "break": (break_item(), EFFECT_PEAK),
        "repair": (repair(), EFFECT_PEAK),
        "dress": (dress(), EFFECT_PEAK * 0.85),
        "raid_alarm": (raid_alarm(), LOUD_PEAK),
        "siren": (siren(), LOUD_PEAK),
        "window_open": (window_open(), EFFECT_PEAK * 0.7),
        "window_close": (window_close(), EFFECT_PEAK * 0.7),
        "pause_open": (pause_open(), EFFECT_PEAK * 0.8),
        "pause_close": (pause_close(), EFFECT_PEAK * 0.8),
        "page_turn": (page_turn(), EFFECT_PEAK * 0.7),
    }
    for step in range(COIN_STEPS):
        out["coin_%d" % step] = (coin(step), COIN_PEAK)
    return {name: fade_tail(normalise(frames, peak)) for name, (frames, peak) in out.items()}


def wav_bytes(frames, rate):
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(rate)
        data = bytearray()
        for a, b in frames:
            for v in (a, b):
                s = int(round(max(-1.0, min(1.0, v)) * 32767))
                data += s.to_bytes(2, "little", signed=True)
        w.writeframes(bytes(data))
    return buf.getvalue()


def source_hash(path):
    """The SOURCE hash an Ogg file was made from, or None."""
    try:
        with open(path, "rb") as f:
            data = f.read(4096)
    except OSError:
        return None
    i = data.find(b"SOURCE=")
    return data[i + 7:i + 7 + 40].decode("ascii", "replace") if i >= 0 else None


def encode(wav, digest, path):
    if not shutil.which("oggenc"):
        print("make_sounds.py: encoding needs oggenc; run `bash scripts/sound_deps.sh`", file=sys.stderr)
        sys.exit(1)
    with tempfile.TemporaryDirectory() as tmp:
        src, out = os.path.join(tmp, "in.wav"), os.path.join(tmp, "out.ogg")
        with open(src, "wb") as f:
            f.write(wav)
        subprocess.run(["oggenc", "-Q", "-q", QUALITY, "--serial", "1", "-c", "SOURCE=" + digest, "-o", out, src],
                       check=True)
        shutil.copyfile(out, path)


def main():
    args = sys.argv[1:]
    if args not in ([], ["--check"]):
        print("usage: make_sounds.py [--check]", file=sys.stderr)
        sys.exit(2)
    check = args == ["--check"]
    files = {name + ".ogg": wav_bytes(s, RATE) for name, s in effects().items()}
    os.makedirs(SOUNDS, exist_ok=True)
    ok = True
    for name, wav in sorted(files.items()):
        path = os.path.normpath(os.path.join(SOUNDS, name))
        digest = hashlib.sha1(wav).hexdigest()
        if source_hash(path) == digest:
            continue
        if check:
            print("%s is not what make_sounds.py generates" % path, file=sys.stderr)
            ok = False
        else:
            encode(wav, digest, path)
    if not check:
        # coin.wav: replaced by the collecting run's notes; background.wav: by
        # make_music.py's music.ogg; the rest by their Ogg files.
        for stale in [n[:-4] + ".wav" for n in files] + ["coin.wav", "background.wav"]:
            path = os.path.join(SOUNDS, stale)
            if os.path.exists(path):
                os.remove(path)
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
