#!/usr/bin/env python3
"""Writes the room reverb's built-in small-room recording ("Quartinho") as a C++ source.

The recording is a balloon popped in a small furnished room: the pop itself (a tick as the
skin starts to tear, a growing rattle, the burst 2 ms later and its negative lobe), the early reflections
of a 3.1 x 2.7 x 2.5 m room from an image-source model up to fourth order, and a diffuse tail
that builds up over the first 25 ms and decays exponentially (about 0.3 s to -60 dB) while its
highs fade faster than its lows. The result keeps what the plug-in relies on: 20263 samples of
16-bit mono at 48 kHz, the onset within the first ten samples, the largest magnitude 29492 at
sample 96, and a constant run of -2 (the recorder's DC offset) at the end.

Only integer arithmetic is used (exact in Python), so every machine writes the same samples;
the test of the engine library checks them against a checksum.

Usage: gera_quartinho.py OUTPUT.cpp
"""

import math
import sys

LENGTH = 20263
PEAK_AT = 96
PEAK = 29492
OFFSET = -2            # the recorder's DC offset, all that is left at the end
RATE = 48000
SOUND_SPEED = 343000   # mm per second
ONE = 1 << 24          # fixed-point unit of the working signal
SHAPE_LENGTH = 2400

# Constants as fixed-point integers (precomputed, so no floating point is needed):
LOBE_DECAY = 3951560672      # exp(-1/12) as a 32-bit fraction: the pop's negative lobe
TAIL_DECAY = 4292907472      # 10^(-3 / (0.3 * 48000)): the diffuse field, 60 dB in 0.3 s
RING_COS = 1926019547        # 2 cos(2 pi 3500 / 48000) in 2^30 units: the rupture's rattle
RING_SIN = 7420373           # sin(2 pi 3500 / 48000) in ONE units
BURST_AT = 92                # the burst, samples after the onset tick

ROOM = (3100, 2700, 2500)     # mm
SOURCE = (1050, 1500, 1300)
MIC = (1870, 1160, 1180)
WALL_PERMILLE = (840, 840, 780)  # reflection per bounce: side walls, front/back, floor/ceiling
MAX_ORDER = 4


class Lcg:
    """64-bit linear congruential generator; the upper 32 bits are the draw."""

    def __init__(self, seed):
        self.state = seed

    def draw(self):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) % (1 << 64)
        return self.state >> 32

    def noise(self):
        """Roughly Gaussian, zero mean, within +-8192 (four 12-bit draws)."""
        return sum(self.draw() >> 20 for _ in range(4)) - 2 * 4096


def decaying(factor, length):
    out, e = [], ONE
    for _ in range(length):
        out.append(e)
        e = e * factor >> 32
    return out


def source_pulse():
    """The balloon as the room hears it, peak ONE at BURST_AT: a tick as the skin starts to
    tear, a rattle that grows while it tears, the burst itself and its negative pressure lobe."""
    pulse = [0] * SHAPE_LENGTH
    pulse[0] = ONE * 12 // 100
    y1, y2 = RING_SIN, 0
    for t in range(1, BURST_AT - 2):
        grow = 3 * ONE // 100 + 25 * ONE // 100 * t * t // (BURST_AT * BURST_AT)
        pulse[t] = y1 * grow // ONE
        y1, y2 = (RING_COS * y1 >> 30) - y2, y1
    for t, share in zip(range(BURST_AT - 2, BURST_AT + 3), (10, 45, 100, 62, 18)):
        pulse[t] += ONE * share // 100
    lobe = decaying(LOBE_DECAY, SHAPE_LENGTH)
    for t in range(1, SHAPE_LENGTH - BURST_AT - 3):
        # peak 0.085 at 12 samples: t e^(-t/12) peaks at 12/e
        pulse[BURST_AT + 3 + t] -= t * lobe[t] * 85 // 1000 * 2718 // (12 * 1000)
    return pulse


def softened(shape):
    """One bounce's loss of highs: the shape through [1, 2, 1] / 4."""
    out = []
    for t in range(len(shape)):
        prev = shape[t - 1] if t > 0 else 0
        nxt = shape[t + 1] if t + 1 < len(shape) else 0
        out.append((prev + 2 * shape[t] + nxt) // 4)
    return out


def images():
    """(order, distance in mm, gain numerator) of every image source up to MAX_ORDER."""
    found = []
    span = range(-MAX_ORDER, MAX_ORDER + 1)
    for nx in span:
        for ny in span:
            for nz in span:
                for qx in (0, 1):
                    for qy in (0, 1):
                        for qz in (0, 1):
                            n, q = (nx, ny, nz), (qx, qy, qz)
                            bounces = [abs(n[a] - q[a]) + abs(n[a]) for a in range(3)]
                            order = sum(bounces)
                            if order > MAX_ORDER:
                                continue
                            pos = [2 * n[a] * ROOM[a] + (SOURCE[a] if q[a] == 0 else -SOURCE[a])
                                   for a in range(3)]
                            dist = math.isqrt(sum((pos[a] - MIC[a]) ** 2 for a in range(3)))
                            gain = 1
                            for a in range(3):
                                gain *= WALL_PERMILLE[a] ** bounces[a] * 1000 ** (MAX_ORDER - bounces[a])
                            found.append((order, dist, gain))
    found.sort()
    return found


def build():
    pulse = source_pulse()
    shapes = [pulse]
    for _ in range(MAX_ORDER):
        shapes.append(softened(shapes[-1]))
    lobe_at = max(range(SHAPE_LENGTH), key=lambda t: abs(pulse[t]))
    onset = PEAK_AT - lobe_at
    assert 0 <= onset < 10, onset

    signal = [0] * LENGTH
    direct = min(d for order, d, _ in images() if order == 0)
    unit = 1000 ** (3 * MAX_ORDER)
    for order, dist, gain in images():
        delay = (dist - direct) * RATE * 256 // SOUND_SPEED   # in 1/256 samples
        start, frac = onset + delay // 256, delay % 256
        if start + 1 >= LENGTH:
            continue
        # 1/r spreading relative to the direct path, times the walls' reflection.
        weight = gain * direct * 4096 // (dist * unit)
        shape = shapes[order]
        for t in range(min(SHAPE_LENGTH, LENGTH - start - 1)):
            v = shape[t] * weight
            signal[start + t] += v * (256 - frac) >> 20
            signal[start + t + 1] += v * frac >> 20

    noise = Lcg(0x51A7_0E2C)
    level = max(signal) * 9 // 100            # the diffuse field's full level
    ramp = 1100                               # its build-up, samples
    begin = onset + 60
    envelope = ONE
    smooth = 0
    for n in range(LENGTH):
        x = noise.noise()
        # The one-pole's coefficient falls from 0.61 to 0.14: the highs die first.
        a = 40000 - 31000 * n // LENGTH
        smooth += (x - smooth) * a >> 16
        if n < begin:
            continue
        grow = min(n - begin, ramp)
        signal[n] += smooth * level // 8192 * envelope // ONE * grow // ramp
        envelope = envelope * TAIL_DECAY >> 32
    return signal


def rounded(num, den):
    """num / den to the nearest integer, halves away from zero (den > 0)."""
    q, r = divmod(abs(num), den)
    if 2 * r >= den:
        q += 1
    return q if num >= 0 else -q


def quantise(signal):
    top = signal[PEAK_AT]
    samples = [rounded(v * (PEAK - OFFSET), top) + OFFSET for v in signal]
    assert samples[PEAK_AT] == PEAK
    assert all(abs(s) < PEAK for i, s in enumerate(samples) if i != PEAK_AT), "peak not unique"
    onset = next(i for i, s in enumerate(samples) if abs(s) >= PEAK // 10)
    assert onset < 10, onset
    run = 0
    while samples[LENGTH - 1 - run] == OFFSET:
        run += 1
    assert run >= 1000, run
    return samples


def checksum(samples):
    """FNV-1a (32-bit) over the samples as little-endian 16-bit words."""
    h = 0x811C9DC5
    for s in samples:
        for byte in (s & 0xFF, (s >> 8) & 0xFF):
            h = ((h ^ byte) * 0x01000193) % (1 << 32)
    return h


def write(path, samples):
    lines = [
        "// Written by resources/umbravel/gera_quartinho.py at build time; edit the script instead.",
        "#include \"plugins/umbravel/Lugares.h\"",
        "",
        "namespace umbravel {",
        "",
        "// FNV-1a of the little-endian samples: 0x%08X" % checksum(samples),
        "const int16_t kQuartinho[kQuartinhoLength] = {",
    ]
    for i in range(0, len(samples), 16):
        lines.append("    " + ", ".join(str(s) for s in samples[i:i + 16]) + ",")
    lines += ["};", "", "}  // namespace umbravel", ""]
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    samples = quantise(build())
    write(sys.argv[1], samples)


if __name__ == "__main__":
    main()
