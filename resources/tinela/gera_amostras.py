#!/usr/bin/env python3
"""Writes the kalimba's eight tine recordings: the raw "__amostras" section of the Tinela bundle.

Each tine is a thin steel bar clamped at one end over a bridge and plucked by the thumb. Its sound
is built as a modal model of such a clamped bar:
  - the fundamental at the tine's measured pitch, with a quick first drop (the energy the pluck
    radiates at once) and a long second decay, and a faint partner a fraction of a cent away
    (the tine's second bending plane) that makes it shimmer slowly;
  - a weak second harmonic from the asymmetric clamp;
  - the bar's inharmonic bending modes near 6.3 and 17.5 times the fundamental (a cantilever's
    ratios), each a little different per tine and dying far sooner than the fundamental;
  - the box's own low resonance, knocked by the pluck;
  - the pluck transient: a few milliseconds of band-limited noise where the thumb leaves the tine;
  - a soft buzz: noise let through while the tine swings wide enough to touch its neighbour on the
    bridge, so it lives only in the loud first part of the note.
The tine sets in over half a millisecond and fades to silence in its last 50 ms, so neither end
of a recording clicks.

The rows of kZonas (start, length, pitch, root) are read from plugins/tinela/KalimbaZones.h, the
table the engine plays by, so the layout has one source. Output: 16-bit signed little-endian mono
samples at 48 kHz, the eight tines back to back, 2,420,224 bytes.

Deterministic on every machine: noise comes from an integer generator, and every real number is
made with IEEE double additions, subtractions, multiplications and divisions only (sines and
exponentials by their series below, not the C library's), so the same bytes come out everywhere.

Usage: gera_amostras.py KalimbaZones.h OUTPUT.bin
"""

import array
import re
import sys

RATE = 48000
PI = 3.141592653589793
TWO_PI = 6.283185307179586
LN2 = 0.6931471805599453
FADE_OUT = 2400            # samples of the closing fade
ONSET = 24                 # samples of the release of the thumb
SECTION_BYTES = 2420224

# Per tine (in table order): peak of the finished recording, the ratio of the first inharmonic
# bending mode, and how hard the buzz rattles. Each tine of a hand-made instrument differs a
# little: its tip bent its own way, its seat on the bridge pressed its own way.
PEAKS = (27400, 26800, 28100, 27200, 26500, 28400, 27700, 26900)
MODE2_RATIOS = (6.21, 6.34, 6.08, 6.42, 6.27, 6.15, 6.38, 6.24)
BUZZ = (0.10, 0.07, 0.12, 0.06, 0.09, 0.11, 0.08, 0.13)
BODY_HZ = 318.0            # the box's air-and-wood resonance
CANTILEVER_3_OVER_2 = 2.80  # third bending mode over the second (17.55 / 6.27)


def sin_(x):
    """sin x by its Taylor series after reduction to [-pi, pi]."""
    k = (x / TWO_PI + 0.5) // 1.0
    x = x - k * TWO_PI
    term, total, n = x, x, 1
    x2 = x * x
    while n < 31:
        term = -term * x2 / ((n + 1) * (n + 2))
        total += term
        n += 2
    return total


def cos_(x):
    return sin_(x + PI / 2.0)


def exp_(x):
    """e^x: the series of x / 2^k, squared k times."""
    k = 0
    while x > 0.01 or x < -0.01:
        x /= 2.0
        k += 1
    term, total = 1.0, 1.0
    for n in range(1, 14):
        term = term * x / n
        total += term
    for _ in range(k):
        total *= total
    return total


def midi_hz(note):
    return 440.0 * exp_((note - 69.0) / 12.0 * LN2)


class Lcg:
    """32-bit linear congruential generator: uniform noise in [-1, 1)."""

    def __init__(self, seed):
        self.state = seed

    def noise(self):
        self.state = (self.state * 1664525 + 1013904223) % (1 << 32)
        return self.state / 2147483648.0 - 1.0


def add_mode(acc, hz, amp, tau, phase=0.0):
    """Adds amp * e^(-t/tau) * sin(2 pi hz t + phase) by the two-term recursion of a damped
    sinusoid, until it has died below anything a 16-bit sample can hold."""
    if hz >= 0.45 * RATE:
        return
    w = TWO_PI * hz / RATE
    r = exp_(-1.0 / (tau * RATE))
    c1 = 2.0 * r * cos_(w)
    c2 = r * r
    y2 = amp * sin_(phase)
    y1 = amp * r * sin_(w + phase)
    n_max = len(acc)
    if n_max > 0:
        acc[0] += y2
    if n_max > 1:
        acc[1] += y1
    level = amp * r
    floor = 1e-7
    n = 2
    while n < n_max and level > floor:
        y = c1 * y1 - c2 * y2
        acc[n] += y
        y2, y1 = y1, y
        level *= r
        n += 1


def mode_signal(length, hz, amp, tau, phase=0.0):
    out = [0.0] * length
    add_mode(out, hz, amp, tau, phase)
    return out


def one_pole(hz):
    return 1.0 - exp_(-TWO_PI * hz / RATE)


def tine(index, length, pitch):
    f0 = midi_hz(pitch)
    seconds = length / RATE
    lcg = Lcg(0x7193 + 977 * index)

    # The fundamental by itself first: the buzz follows its swing.
    fundamental = mode_signal(length, f0, 0.30, 0.10)
    add_mode(fundamental, f0, 0.70, seconds / 5.6)
    acc = fundamental[:]
    add_mode(acc, f0 * 1.00042, 0.05, seconds / 6.5, 1.3)   # the second bending plane
    add_mode(acc, 2.0 * f0, 0.07, 0.45, 0.4)                # asymmetric clamp
    r2 = MODE2_RATIOS[index]
    add_mode(acc, r2 * f0, 0.20, 0.06 + 0.01 * (index % 4), 0.9)
    add_mode(acc, r2 * CANTILEVER_3_OVER_2 * f0, 0.05, 0.018, 2.1)
    add_mode(acc, BODY_HZ * (1.0 + 0.013 * index), 0.09, 0.028, 0.0)

    # Pluck: 1.2 to 5 kHz noise under a 1.5 ms decay, eased in over 8 samples.
    hp_c, lp_c = one_pole(1200.0), one_pole(5000.0)
    hp = lp1 = lp2 = 0.0
    decay = exp_(-1.0 / (0.0015 * RATE))
    env = 0.22
    for n in range(min(length, 960)):
        x = lcg.noise()
        hp += (x - hp) * hp_c
        lp1 += ((x - hp) - lp1) * lp_c
        lp2 += (lp1 - lp2) * lp_c
        ease = 1.0 if n >= 8 else (n + 1) / 9.0
        acc[n] += 2.0 * lp2 * env * ease
        env *= decay

    # Buzz: 2 to 7 kHz noise through the gap while the tine swings past 0.45 of its first swing.
    hp_c, lp_c = one_pole(2000.0), one_pole(7000.0)
    hp = lp = 0.0
    k = BUZZ[index]
    for n in range(min(length, RATE)):
        x = lcg.noise()
        hp += (x - hp) * hp_c
        lp += ((x - hp) - lp) * lp_c
        touch = fundamental[n] - 0.45
        if touch > 0.0:
            acc[n] += k * touch * 3.0 * lp

    # The thumb lets go over half a millisecond (no step at the first sample), and the closing
    # fade; then the tine's own peak.
    for n in range(ONSET):
        acc[n] *= 0.5 - 0.5 * cos_(PI * n / ONSET)
    for i in range(FADE_OUT):
        n = length - FADE_OUT + i
        acc[n] *= 0.5 + 0.5 * cos_(PI * (i + 1) / FADE_OUT)
    biggest = 0.0
    for v in acc:
        if v > biggest:
            biggest = v
        elif -v > biggest:
            biggest = -v
    scale = PEAKS[index] / biggest
    out = array.array("h", [0] * length)
    for n in range(length):
        v = acc[n] * scale
        out[n] = int(v + 0.5) if v >= 0.0 else -int(-v + 0.5)
    return out


def read_zones(header):
    text = open(header, encoding="utf-8").read()
    block = text[text.index("kZonas[kTines] = {"):]
    block = block[: block.index("};")]
    rows = re.findall(r"\{(\d+),\s*(\d+),\s*([0-9.]+),\s*(\d+),\s*0\}", block)
    zones = [(int(s), int(l), float(p), int(r)) for s, l, p, r in rows]
    if len(zones) != 8:
        raise SystemExit("gera_amostras: expected 8 rows of kZonas in %s, found %d" % (header, len(zones)))
    return zones


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    zones = read_zones(sys.argv[1])
    section = array.array("h")
    for index, (start, length, pitch, _root) in enumerate(zones):
        if start != len(section):
            raise SystemExit("gera_amostras: tine %d starts at %d, not right after tine %d" % (index, start, index - 1))
        section.extend(tine(index, length, pitch))
    if len(section) * 2 != SECTION_BYTES:
        raise SystemExit("gera_amostras: the tines fill %d bytes, not %d" % (len(section) * 2, SECTION_BYTES))
    if sys.byteorder != "little":
        section.byteswap()
    with open(sys.argv[2], "wb") as f:
        f.write(section.tobytes())


if __name__ == "__main__":
    main()
