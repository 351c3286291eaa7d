#!/usr/bin/env python3
"""Composes the game's music and renders it into sounds/music.ogg.

The score is written here, note by note, as a General MIDI file: four and a
half minutes in nine sections that change key, instruments, accompaniment
and drum pattern, so that nothing repeats exactly until the piece starts
over.
fluidsynth plays it with Debian's free General MIDI sound font
(fluid-soundfont-gm), sox folds the ringing tail back onto the start (the
loop has no seam), resamples and sets the level, and oggenc encodes it.

    python3 content/tools/make_music.py [--check] [--midi FILE]

The score's hash is written into the Ogg file's comments (SCORE=...), so
--check (and a run with nothing changed) needs none of the tools: it only
writes the score again and compares the hash. Rendering needs
`bash scripts/sound_deps.sh` (fluidsynth, fluid-soundfont-gm, vorbis-tools,
sox). --midi also writes the score to FILE, to look at or play elsewhere.

Level: the music peaks at LOOP_PEAK before the game's mixer turns it down
(Audio's music volume); the file's PEAK comment says what it decodes to.
"""
import hashlib
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOUNDS = os.path.normpath(os.path.join(HERE, os.pardir, "sounds"))
OUT = os.path.join(SOUNDS, "music.ogg")
SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
RATE = 22050            # what the file holds; the game plays it at 44.1 kHz
QUALITY = "0"           # oggenc -q: small, still clean at this rate
LOOP_PEAK = 0.60        # before the game's music volume
TPQ = 480               # MIDI ticks a beat
BPM = 104
BAR = 4 * TPQ


class Noise:
    """A small seeded generator (xorshift), so the score does not depend on Python's random."""

    def __init__(self, seed):
        self.state = seed or 1

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x / 0xFFFFFFFF

    def pick(self, seq):
        return seq[int(self.next() * len(seq)) % len(seq)]


# --- harmony ---------------------------------------------------------------

MAJOR = [0, 2, 4, 5, 7, 9, 11]
ROMAN = {"I": 0, "ii": 1, "iii": 2, "IV": 3, "V": 4, "vi": 5}


def scale_note(key, degree):
    """MIDI note of scale `degree` (0 = the tonic, may be negative or past 7) in `key`."""
    octave, d = divmod(degree, 7)
    return key + MAJOR[d] + 12 * octave


def chord_degrees(roman):
    """The scale degrees of a chord: its root, third and fifth; "V7" adds the seventh."""
    root = ROMAN[roman.rstrip("7")]
    notes = [root, root + 2, root + 4]
    if roman.endswith("7"):
        notes.append(root + 6)
    return notes


def chord_pitch_classes(key, roman):
    return {scale_note(key, d) % 12 for d in chord_degrees(roman)}


def nearest_in(pitch_classes, near, low, high):
    """The note of `pitch_classes` nearest to `near`, inside [low, high]."""
    best = None
    for n in range(low, high + 1):
        if n % 12 in pitch_classes and (best is None or abs(n - near) < abs(best - near)):
            best = n
    return best


def scale_step(key, note, step):
    """The note `step` scale steps above (below) `note`, which need not be in the scale."""
    pcs = sorted({(key + s) % 12 for s in MAJOR})
    n = note
    for _ in range(abs(step)):
        n += 1 if step > 0 else -1
        while n % 12 not in pcs:
            n += 1 if step > 0 else -1
    return n


# --- the melody --------------------------------------------------------------

# Two-bar rhythms in eighths (a bar is 8). Each phrase picks one and keeps it
# for its answer, so a phrase is heard as a phrase.
RHYTHMS = [
    [2, 1, 1, 2, 2, 3, 1, 4],
    [1, 1, 2, 2, 2, 2, 2, 4],
    [3, 1, 2, 2, 1, 1, 2, 4],
    [2, 2, 1, 1, 2, 4, 2, 2],
    [2, 1, 1, 4, 1, 1, 2, 4],
    [1, 1, 1, 1, 2, 2, 3, 1, 4],
    [4, 2, 2, 2, 1, 1, 4],
]
# The last two bars of a phrase: a cadence that comes to rest.
CADENCES = [[2, 2, 4, 8], [1, 1, 2, 4, 8], [3, 1, 4, 8]]


def motif(rnd, rhythm):
    """A two-bar idea: its rhythm and the scale steps between its notes, a
    line that rises then falls (or the other way) with a leap now and then."""
    up = 1 if rnd.next() < 0.5 else -1
    turn = 2 + int(rnd.next() * (len(rhythm) - 3))
    steps = []
    for j in range(len(rhythm) - 1):
        step = up if j < turn else -up
        r = rnd.next()
        if r < 0.18:
            step *= 2       # a skip of a third
        elif r < 0.26:
            step = 0        # a repeated note
        elif r < 0.32:
            step *= 3       # a leap of a fourth
        steps.append(step)
    return rhythm, steps


def melody(key, chords, seed, low, high, start_degree=4, rests=0.15):
    """A melody over `chords` (one a bar), built as a period: in each eight
    bars a two-bar idea, the same idea again on the next chords, a second
    idea and a cadence; the second eight bars begin with the first idea
    again and close on the tonic. A note on a strong beat that clashes with
    its chord moves to the nearest chord tone. Returns (start tick, length,
    note, velocity)."""
    rnd = Noise(seed)
    first, second = motif(rnd, rnd.pick(RHYTHMS)), motif(rnd, rnd.pick(RHYTHMS))
    third = motif(rnd, rnd.pick(RHYTHMS))
    cadences = [motif(rnd, rnd.pick(CADENCES)), motif(rnd, rnd.pick(CADENCES))]
    plan = []
    for b in range(0, len(chords), 2):
        k = (b // 2) % 4
        phrase = b // 8
        if b + 2 >= len(chords):
            plan.append(cadences[1])
        elif k in (0, 1):
            plan.append(first if phrase % 2 == 0 else (first if k == 0 else third))
        elif k == 2:
            plan.append(second if phrase % 2 == 0 else third)
        else:
            plan.append(cadences[phrase % 2 == 1 and b + 2 < len(chords)])
    notes = []
    prev = scale_note(key, start_degree + 7)
    for k, (rhythm, steps) in enumerate(plan):
        bar0 = 2 * k
        pcs0 = chord_pitch_classes(key, chords[min(bar0, len(chords) - 1)])
        # Each idea starts on a tone of its chord near where the last ended,
        # chosen so that its whole line fits the instrument's range.
        def line(start):
            out, m = [start], start
            for st in steps:
                m = scale_step(key, m, st)
                out.append(m)
            return out

        def cost(start):
            ln = line(start)
            return 100 * sum(x < low or x > high for x in ln) + abs(start - prev)

        starts = [m for m in range(low, high + 1) if m % 12 in pcs0]
        n = min(starts, key=cost)
        pos = 0
        last = k == len(plan) - 1
        for j, eighths in enumerate(rhythm):
            if j > 0:
                step = steps[j - 1]
                nxt = scale_step(key, n, step)
                n = nxt if low <= nxt <= high else scale_step(key, n, -step)
            b = min(bar0 + pos // 8, len(chords) - 1)
            pcs = chord_pitch_classes(key, chords[b])
            strong = pos % 4 == 0
            if last and j == len(rhythm) - 1:
                target = {key % 12} if chords[b] == "I" else pcs
                n = nearest_in(target, n, low, high)
            elif strong and all(min((n - p) % 12, (p - n) % 12) > 0 for p in pcs):
                if min(min((n - p) % 12, (p - n) % 12) for p in pcs) <= 2:
                    n = nearest_in(pcs, n, low, high)
            length = eighths * TPQ // 2
            rest = not strong and not last and j > 0 and rnd.next() < rests
            if not rest:
                vel = 84 + (10 if strong else 0) + int(rnd.next() * 10)
                notes.append((bar0 * BAR + pos * TPQ // 2, int(length * 0.9), n, vel))
                prev = n
            pos += eighths
    return notes


def counter_line(key, chords, low, high):
    """Long notes under the melody: the chord's third or root, whichever is
    nearer, two a bar, moving as little as it can."""
    out = []
    prev = (low + high) // 2
    for b, c in enumerate(chords):
        pcs = chord_pitch_classes(key, c)
        for half in range(2):
            n = nearest_in(pcs, prev, low, high)
            out.append((b * BAR + half * 2 * TPQ, 2 * TPQ - 40, n, 62 + 6 * (half == 0)))
            prev = n
    return out


# --- accompaniment -------------------------------------------------------------

def voicing(key, roman, near):
    """The chord's notes near `near` (an octave from it at most), low to high."""
    pcs = chord_pitch_classes(key, roman)
    return sorted(n for n in range(near - 6, near + 7) if n % 12 in pcs)[:4]


def chords_part(key, chords, style, near=60):
    out = []
    for b, c in enumerate(chords):
        base = b * BAR
        v = voicing(key, c, near)
        if style == "offbeat":   # short stabs on the "and" of every beat
            for beat in range(4):
                for n in v[:3]:
                    out.append((base + beat * TPQ + TPQ // 2, TPQ // 3, n, 58 + 6 * (beat % 2)))
        elif style == "pad":     # held, a bar long
            for n in v[:3]:
                out.append((base, BAR - 20, n, 52))
        elif style == "arp":     # eighths up and down the chord
            order = v[:3] + [v[0] + 12] + v[:3][::-1][:3] + [v[1]]
            for k, n in enumerate(order[:8]):
                out.append((base + k * TPQ // 2, TPQ // 2, n + 12, 60 + 8 * (k % 4 == 0)))
        elif style == "halves":  # two strums a bar, the second softer
            for half in range(2):
                for j, n in enumerate(v[:3]):
                    out.append((base + half * 2 * TPQ + j * 18, TPQ * 2 - 60, n, 64 - 10 * half))
    return out


def bass_part(key, chords, style, low=36):
    out = []
    for b, c in enumerate(chords):
        base = b * BAR
        root = nearest_in({scale_note(key, chord_degrees(c)[0]) % 12}, low + 6, low, low + 12)
        fifth = root + 7
        nxt = chords[(b + 1) % len(chords)]
        nroot = nearest_in({scale_note(key, chord_degrees(nxt)[0]) % 12}, low + 6, low, low + 12)
        if style == "walk":   # root, fifth, root, and a step towards the next chord
            step = nroot - 1 if nroot > root else nroot + 1
            for beat, n in enumerate((root, fifth, root + 12, step)):
                out.append((base + beat * TPQ, TPQ - 40, n, 86 - 6 * (beat % 2)))
        elif style == "bounce":  # root on 1, fifth on 3, a pickup on 4-and
            out += [(base, TPQ + TPQ // 2, root, 92), (base + 2 * TPQ, TPQ, fifth, 80),
                    (base + 3 * TPQ + TPQ // 2, TPQ // 2, root + 12, 72)]
        elif style == "whole":
            out.append((base, BAR - 30, root, 78))
        elif style == "eighths":  # a busy root line with an octave jump
            for k in range(8):
                out.append((base + k * TPQ // 2, TPQ // 2 - 30, root + (12 if k % 4 == 2 else 0), 80 + 8 * (k % 2 == 0)))
    return out


# General MIDI percussion keys.
KICK, SIDE, SNARE, CLAP, HAT, OPEN_HAT, SHAKER, TAMB, TRI, TOM_LO, TOM_MID, TOM_HI, WOOD, CRASH = (
    36, 37, 38, 39, 42, 46, 70, 54, 81, 45, 47, 50, 76, 49)

PATTERNS = {   # (key, eighth positions of the bar, velocity)
    "shaker": [(SHAKER, range(8), 50)],
    "light": [(KICK, (0, 4), 80), (SIDE, (2, 6), 62), (SHAKER, range(8), 46)],
    "groove": [(KICK, (0, 3, 4), 86), (SIDE, (2, 6), 70), (HAT, range(8), 50), (WOOD, (7,), 56)],
    "clap": [(KICK, (0, 4, 5), 88), (CLAP, (2, 6), 74), (HAT, (1, 3, 5, 7), 56), (TAMB, (2, 6), 44)],
    "busy": [(KICK, (0, 3, 4, 6), 90), (SNARE, (2, 6), 72), (HAT, range(8), 54), (OPEN_HAT, (7,), 50),
             (TAMB, range(1, 8, 2), 40)],
    "none": [],
}


def drums_part(bars, pattern, fills=True, crash_first=True):
    out = []
    for b in range(bars):
        base = b * BAR
        last_of_eight = fills and b % 8 == 7 and pattern not in ("none", "shaker")
        for key, eighths, vel in PATTERNS[pattern]:
            for e in eighths:
                if last_of_eight and e >= 4 and key != KICK:
                    continue
                out.append((base + e * TPQ // 2, TPQ // 4, key, vel - 6 * (e % 2)))
        if last_of_eight:  # a small tom run into the next phrase
            for k, tom in enumerate((TOM_HI, TOM_HI, TOM_MID, TOM_LO)):
                out.append((base + 2 * TPQ + k * TPQ // 2, TPQ // 4, tom, 70 + 4 * k))
        if crash_first and b == 0 and pattern not in ("none", "shaker"):
            out.append((base, TPQ, CRASH, 64))
    return out


# --- the form ----------------------------------------------------------------

F, BB, G, C = 53, 58, 55, 48   # keys, as their tonic in the bass octave (F3, Bb3, G3, C3)
# General MIDI programs (numbered from 0).
MARIMBA, XYLO, GLOCK, MUSIC_BOX, VIBES, CELESTA, KALIMBA, STEEL = 12, 13, 9, 10, 11, 8, 108, 114
OCARINA, WHISTLE, FLUTE, CLARINET, PIZZ, STRINGS, EPIANO, NYLON, HARP = 79, 78, 73, 71, 45, 48, 4, 24, 46
AC_BASS, FINGER_BASS, FRETLESS = 32, 33, 35

# Each section: its name, key, chords (one a bar), the melody's instrument and
# range (or None), the counter line's instrument, the chords' instrument and
# style, the bass's instrument and style, the drum pattern, a melody seed,
# and levels of its own by channel (0 the melody, 2 the chords).
SECTIONS = [
    dict(name="intro", key=F, chords=["I", "vi", "IV", "V7"],
         lead=None, counter=None, comp=(MARIMBA, "arp"), bass=(PIZZ, "bounce"), drums="shaker"),
    dict(name="A", key=F, chords=["I", "vi", "IV", "V", "I", "vi", "ii", "V",
                                  "IV", "V", "iii", "vi", "ii", "V7", "I", "I"],
         lead=(MARIMBA, 72, 88), counter=None, comp=(NYLON, "offbeat"), bass=(PIZZ, "bounce"),
         drums="light", seed=11),
    dict(name="A2", key=F, chords=["I", "iii", "IV", "V", "vi", "IV", "ii", "V",
                                   "I", "vi", "IV", "V", "ii", "IV", "V7", "I"],
         lead=(XYLO, 74, 89), counter=(CLARINET, 60, 70), comp=(NYLON, "offbeat"), bass=(AC_BASS, "walk"),
         drums="groove", seed=23),
    dict(name="B", key=BB, chords=["I", "V", "vi", "IV", "I", "V", "IV", "IV",
                                   "vi", "V", "IV", "I", "ii", "IV", "V7", "V7"],
         lead=(VIBES, 70, 86), counter=None, comp=(EPIANO, "halves"), bass=(FINGER_BASS, "bounce"),
         drums="clap", seed=37),
    dict(name="bridge", key=F, chords=["vi", "IV", "I", "V", "vi", "IV", "ii", "V",
                                       "vi", "iii", "IV", "V7"],
         lead=(FLUTE, 69, 84), counter=None, comp=(MUSIC_BOX, "arp"), bass=(FRETLESS, "whole"),
         pad=STRINGS, drums="none", seed=41, rests=0.3, volumes={0: 84, 2: 44}),
    dict(name="C", key=G, chords=["I", "IV", "vi", "V", "I", "IV", "ii", "V",
                                  "vi", "IV", "I", "V", "IV", "V", "I", "I"],
         lead=(STEEL, 71, 86), counter=(KALIMBA, 62, 74), comp=(NYLON, "offbeat"), bass=(AC_BASS, "walk"),
         drums="busy", seed=53),
    dict(name="D", key=C, chords=["vi", "IV", "I", "V", "vi", "IV", "ii", "V",
                                  "I", "iii", "IV", "I", "ii", "V7", "I", "IV"],
         lead=(KALIMBA, 72, 88), counter=(PIZZ, 60, 71), comp=(HARP, "arp"), bass=(FRETLESS, "bounce"),
         drums="light", seed=61),
    dict(name="A3", key=F, chords=["I", "vi", "IV", "V", "I", "vi", "ii", "V",
                                   "IV", "V", "iii", "vi", "ii", "V7", "I", "I"],
         lead=(OCARINA, 72, 86), counter=(MARIMBA, 62, 72), comp=(EPIANO, "offbeat"), bass=(PIZZ, "bounce"),
         drums="groove", seed=67, volumes={0: 88}),
    dict(name="outro", key=F, chords=["IV", "I", "ii", "V7", "IV", "I", "ii", "V7"],
         lead=(GLOCK, 77, 91), counter=None, comp=(MARIMBA, "halves"), bass=(PIZZ, "whole"),
         drums="light", seed=79),
]

# Channels: the melody, the counter line, the chords, the bass, a pad, the drums.
CH_LEAD, CH_COUNTER, CH_COMP, CH_BASS, CH_PAD, CH_DRUMS = 0, 1, 2, 3, 4, 9
MIX = {  # channel: (volume, pan 0..127, reverb send)
    CH_LEAD: (104, 56, 40), CH_COUNTER: (70, 84, 50), CH_COMP: (66, 88, 36),
    CH_BASS: (96, 64, 16), CH_PAD: (32, 40, 70), CH_DRUMS: (76, 70, 24),
}


def score():
    """The whole piece: (tick, kind, channel, a, b) events and its length in ticks."""
    events = []
    for ch, (vol, pan, verb) in MIX.items():
        events += [(0, "cc", ch, 7, vol), (0, "cc", ch, 10, pan), (0, "cc", ch, 91, verb), (0, "cc", ch, 93, 12)]
    at = 0
    for s in SECTIONS:
        key, chords = s["key"], s["chords"]
        bars = len(chords)

        def put(channel, notes, shift=0):
            for tick, length, note, vel in notes:
                events.append((at + tick, "on", channel, note + shift, max(1, min(127, vel))))
                events.append((at + tick + max(1, length), "off", channel, note + shift, 0))

        def program(channel, prog):
            events.append((at, "prog", channel, prog, 0))

        # Each section sets its own levels (most keep the mix's).
        for ch, (vol, _, _) in MIX.items():
            events.append((at, "cc", ch, 7, s.get("volumes", {}).get(ch, vol)))
        if s["lead"]:
            prog, low, high = s["lead"]
            program(CH_LEAD, prog)
            put(CH_LEAD, melody(key, chords, s["seed"], low, high, rests=s.get("rests", 0.15)))
        if s["counter"]:
            prog, low, high = s["counter"]
            program(CH_COUNTER, prog)
            put(CH_COUNTER, counter_line(key, chords, low, high))
        prog, style = s["comp"]
        program(CH_COMP, prog)
        put(CH_COMP, chords_part(key, chords, style, near=62 if key != BB else 60))
        prog, style = s["bass"]
        program(CH_BASS, prog)
        put(CH_BASS, bass_part(key, chords, style, low=36 if key != G else 38))
        if s.get("pad"):
            program(CH_PAD, s["pad"])
            put(CH_PAD, chords_part(key, chords, "pad", near=58))
        put(CH_DRUMS, drums_part(bars, s["drums"]))
        at += bars * BAR
    return events, at


# --- the MIDI file -------------------------------------------------------------

def varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def midi_bytes(events, length):
    order = {"off": 0, "cc": 1, "prog": 2, "on": 3}   # at one tick: offs first, then set-up, then notes
    events = sorted(events, key=lambda e: (e[0], order[e[1]], e[2], e[3]))
    track = bytearray()
    track += b"\x00\xFF\x51\x03" + (60000000 // BPM).to_bytes(3, "big")
    track += b"\x00\xFF\x58\x04\x04\x02\x18\x08"
    now = 0
    for tick, kind, ch, a, b in events:
        track += varlen(tick - now)
        now = tick
        if kind == "on":
            track += bytes((0x90 | ch, a, b))
        elif kind == "off":
            track += bytes((0x80 | ch, a, 0))
        elif kind == "cc":
            track += bytes((0xB0 | ch, a, b))
        elif kind == "prog":
            track += bytes((0xC0 | ch, a))
    track += varlen(max(0, length - now)) + b"\xFF\x2F\x00"
    head = b"MThd" + struct.pack(">IHHH", 6, 0, 1, TPQ)
    return head + b"MTrk" + struct.pack(">I", len(track)) + bytes(track)


def rendered_hash(path):
    """The score hash an Ogg file was made from, or None."""
    try:
        with open(path, "rb") as f:
            data = f.read(8192)
    except OSError:
        return None
    i = data.find(b"SCORE=")
    return data[i + 6:i + 6 + 40].decode("ascii", "replace") if i >= 0 else None


def render(midi, digest, seconds):
    need = [t for t in ("fluidsynth", "sox", "oggenc") if not shutil.which(t)]
    if need or not os.path.exists(SOUND_FONT):
        print("make_music.py: rendering needs %s; run `bash scripts/sound_deps.sh`"
              % ", ".join(need + ([SOUND_FONT] if not os.path.exists(SOUND_FONT) else [])), file=sys.stderr)
        sys.exit(1)
    with tempfile.TemporaryDirectory() as tmp:
        mid, raw = os.path.join(tmp, "score.mid"), os.path.join(tmp, "raw.wav")
        with open(mid, "wb") as f:
            f.write(midi)
        # Float samples: nothing clips or is dithered before the level is set.
        subprocess.run(["fluidsynth", "-n", "-i", "-q", "-r", "44100", "-g", "0.6", "-R", "1", "-C", "1",
                        "-T", "wav", "-O", "float", "-F", raw, SOUND_FONT, mid], check=True)
        body, tail, looped = (os.path.join(tmp, n) for n in ("body.wav", "tail.wav", "looped.wav"))
        # What rings past the end is played over the start, as it would be
        # when the piece comes round again.
        subprocess.run(["sox", "-V1", raw, body, "trim", "0", "%.6f" % seconds], check=True)
        subprocess.run(["sox", "-V1", raw, tail, "trim", "%.6f" % seconds, "4"], check=True)
        subprocess.run(["sox", "-V1", "-m", "-v", "1", body, "-v", "1", tail, looped, "trim", "0", "%.6f" % seconds],
                       check=True)
        level = os.path.join(tmp, "level.wav")
        peak_db = 20 * math.log10(LOOP_PEAK)
        subprocess.run(["sox", "-V1", looped, "-b", "16", level, "rate", "-v", str(RATE), "gain", "-n", "%.2f" % peak_db],
                       check=True)
        out = os.path.join(tmp, "music.ogg")

        def encode(extra):
            subprocess.run(["oggenc", "-Q", "-q", QUALITY, "--serial", "1", "-c", "SCORE=" + digest,
                            "-c", "TITLE=Cellblock"] + extra + ["-o", out, level], check=True)

        # The encoder may overshoot the level a little: the peak of what
        # decodes is written into the file (PEAK=), for the game's headroom.
        encode([])
        decoded = os.path.join(tmp, "decoded.wav")
        subprocess.run(["oggdec", "-Q", "-o", decoded, out], check=True)
        stats = subprocess.run(["sox", "-V1", decoded, "-n", "stats"], check=True, capture_output=True, text=True).stderr
        peak_line = [ln for ln in stats.splitlines() if ln.startswith("Pk lev dB")][0]
        peak = 10 ** (float(peak_line.split()[3]) / 20)
        encode(["-c", "PEAK=%.4f" % peak])
        shutil.copyfile(out, OUT)


def main():
    args = sys.argv[1:]
    check = "--check" in args
    midi_out = None
    if "--midi" in args:
        i = args.index("--midi")
        if i + 1 >= len(args):
            print("usage: make_music.py [--check] [--midi FILE]", file=sys.stderr)
            sys.exit(2)
        midi_out = args[i + 1]
        del args[i:i + 2]
    if [a for a in args if a != "--check"]:
        print("usage: make_music.py [--check] [--midi FILE]", file=sys.stderr)
        sys.exit(2)
    events, length = score()
    midi = midi_bytes(events, length)
    if midi_out:
        with open(midi_out, "wb") as f:
            f.write(midi)
    digest = hashlib.sha1(midi).hexdigest()
    if rendered_hash(OUT) == digest:
        sys.exit(0)
    if check:
        print("%s is not what make_music.py renders" % OUT, file=sys.stderr)
        sys.exit(1)
    os.makedirs(SOUNDS, exist_ok=True)
    render(midi, digest, length / TPQ * 60.0 / BPM)


if __name__ == "__main__":
    main()
