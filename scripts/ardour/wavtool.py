#!/usr/bin/env python3
"""Helpers of the real-host checks (standard library only).

  wavtool.py source OUT.wav FRAMES [RATE] [START]  the signal source.lua makes from transport
                                               sample START (default 0), as a stereo float WAV
  wavtool.py demo OUT.wav SECONDS [RATE]       a short phrase of plucked notes, for listening
  wavtool.py compare A.wav B.wav [TOLERANCE] [--shift N]
                                               same shape and every sample within TOLERANCE; with
                                               --shift, A's frame n against B's frame n + N over A's
                                               frames (B longer by N at least)
  wavtool.py join LEFT.wav RIGHT.wav OUT.wav OFFSET FRAMES
                                               FRAMES frames of two mono files from frame OFFSET
                                               as one stereo file
  wavtool.py scan CACHE.v3i KEY=VALUE...       the scanner's cache entry holds these attributes
"""
import math
import struct
import sys
import xml.etree.ElementTree as ET


def to_float32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def source_sample(n, rate):
    # The same expression, in the same order, as source.lua (doubles, then stored as floats).
    return to_float32(0.5 * math.sin(2 * math.pi * 1000 * n / rate))


def write_float_wav(path, rate, channels):
    frames = len(channels[0])
    data = bytearray()
    for i in range(frames):
        for c in channels:
            data += struct.pack('<f', c[i])
    fmt = struct.pack('<HHIIHH', 3, len(channels), rate, rate * 4 * len(channels), 4 * len(channels), 32)
    with open(path, 'wb') as f:
        f.write(b'RIFF' + struct.pack('<I', 4 + 8 + len(fmt) + 8 + len(data)) + b'WAVE')
        f.write(b'fmt ' + struct.pack('<I', len(fmt)) + fmt)
        f.write(b'data' + struct.pack('<I', len(data)) + bytes(data))


def read_float_wav(path):
    d = open(path, 'rb').read()
    if d[:4] != b'RIFF' or d[8:12] != b'WAVE':
        raise ValueError(path + ': not a WAV file')
    i, fmt, data = 12, None, None
    while i + 8 <= len(d):
        cid, size = d[i:i + 4], struct.unpack('<I', d[i + 4:i + 8])[0]
        body = d[i + 8:i + 8 + size]
        if cid == b'fmt ':
            fmt = struct.unpack('<HHIIHH', body[:16])
        elif cid == b'data':
            data = body
        i += 8 + size + (size & 1)
    if fmt is None or data is None:
        raise ValueError(path + ': no fmt or data chunk')
    tag, channels, rate, _, _, bits = fmt
    if tag not in (3, 0xFFFE) or bits != 32:
        raise ValueError(path + ': not 32-bit float')
    values = struct.unpack('<%df' % (len(data) // 4), data[:len(data) // 4 * 4])
    return rate, [values[c::channels] for c in range(channels)]


def cmd_source(args):
    path, frames = args[0], int(args[1])
    rate = int(args[2]) if len(args) > 2 else 48000
    start = int(args[3]) if len(args) > 3 else 0
    s = [source_sample(start + n, rate) for n in range(frames)]
    write_float_wav(path, rate, [s, s])
    return 0


def cmd_demo(args):
    path, seconds = args[0], float(args[1])
    rate = int(args[2]) if len(args) > 2 else 48000
    frames = int(seconds * rate)
    left, right = [0.0] * frames, [0.0] * frames
    notes = [57, 60, 64, 67, 69, 67, 64, 60]  # A minor, up and down, two notes a second
    for k, note in enumerate(notes * int(seconds // 4 + 1)):
        start = int(k * 0.5 * rate)
        if start >= frames:
            break
        f = 440.0 * 2 ** ((note - 69) / 12)
        pan = 0.3 + 0.4 * (k % 2)
        for n in range(min(int(0.45 * rate), frames - start)):
            t = n / rate
            x = 0.35 * math.exp(-6 * t) * (math.sin(2 * math.pi * f * t) + 0.3 * math.sin(4 * math.pi * f * t))
            left[start + n] += to_float32(x * (1 - pan))
            right[start + n] += to_float32(x * pan)
    write_float_wav(path, rate, [[to_float32(x) for x in left], [to_float32(x) for x in right]])
    return 0


def cmd_compare(args):
    shift = 0
    if '--shift' in args:
        at = args.index('--shift')
        shift = int(args[at + 1])
        args = args[:at] + args[at + 2:]
    a_path, b_path = args[0], args[1]
    tolerance = float(args[2]) if len(args) > 2 else 1e-6
    rate_a, a = read_float_wav(a_path)
    rate_b, b = read_float_wav(b_path)
    if rate_a != rate_b or len(a) != len(b) or len(a[0]) + shift > len(b[0]) or (
            shift == 0 and len(a[0]) != len(b[0])):
        print('compare: shapes differ: %d Hz x %d x %d frames against %d Hz x %d x %d frames (shift %d)'
              % (rate_a, len(a), len(a[0]), rate_b, len(b), len(b[0]), shift))
        return 1
    worst, where = 0.0, (0, 0)
    for c in range(len(a)):
        for n, x in enumerate(a[c]):
            y = b[c][n + shift]
            d = abs(x - y) if not (math.isnan(x) or math.isnan(y)) else math.inf
            if d > worst:
                worst, where = d, (c, n)
    peak = max(abs(y) for ch in b for y in ch[shift:shift + len(a[0])])
    print('compare: %d frames x %d channels%s, peak %.4f, largest difference %.3g (channel %d, frame %d)'
          % (len(a[0]), len(a), ' against %d frames later' % shift if shift else '', peak, worst,
             where[0], where[1]))
    if peak == 0.0:
        print('compare: the reference is silent')
        return 1
    return 0 if worst <= tolerance else 1


def cmd_join(args):
    left_path, right_path, out, offset, frames = args[0], args[1], args[2], int(args[3]), int(args[4])
    rate_l, left = read_float_wav(left_path)
    rate_r, right = read_float_wav(right_path)
    if rate_l != rate_r or len(left) != 1 or len(right) != 1:
        print('join: %s and %s are not two mono files at one rate' % (left_path, right_path))
        return 1
    if min(len(left[0]), len(right[0])) < offset + frames:
        print('join: the files hold fewer than %d frames from frame %d' % (frames, offset))
        return 1
    write_float_wav(out, rate_l, [list(left[0][offset:offset + frames]), list(right[0][offset:offset + frames])])
    return 0


def cmd_scan(args):
    path, wanted = args[0], args[1:]
    entries = ET.parse(path).getroot().findall('VST3Info')
    if len(entries) != 1:
        print('scan: %s holds %d class entries, not 1' % (path, len(entries)))
        return 1
    attributes = entries[0].attrib
    bad = 0
    for pair in wanted:
        key, value = pair.split('=', 1)
        if attributes.get(key) != value:
            print('scan: %s is %r, expected %r' % (key, attributes.get(key), value))
            bad += 1
    return 1 if bad else 0


def main(argv):
    commands = {'source': (cmd_source, 2), 'demo': (cmd_demo, 2), 'compare': (cmd_compare, 2), 'join': (cmd_join, 5),
                'scan': (cmd_scan, 1)}
    if len(argv) < 2 or argv[1] not in commands or len(argv) - 2 < commands[argv[1]][1]:
        print(__doc__)
        return 2
    return commands[argv[1]][0](argv[2:])


if __name__ == '__main__':
    sys.exit(main(sys.argv))
