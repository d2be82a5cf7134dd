#!/usr/bin/env python3
"""Peer of the property-list tests: writes reference files with plistlib, and checks files that
the platform layer wrote.

  plist_peer.py make DIR             writes <case>.bin and <case>.xml for every case into DIR
  plist_peer.py check CASE FILE...   loads each FILE with plistlib and compares it with CASE
"""
import datetime
import plistlib
import struct
import sys


def f32(x):
    """The value of x rounded to a 32-bit float, as plistlib reads a 4-byte real back."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


CASES = {
    # Every value kind, nested, with non-ASCII text, integer extremes and empty containers.
    "nested": {
        "nome": "Padrão",
        "Saída": "♪ nota",
        "clef": "\U0001D11E",
        "markup": "a < b & c > d \"q\" 'a'\ttab\nline",
        "ints": [0, 1, 255, 256, 65535, 65536, 2**32 - 1, 2**32, 2**63 - 1, 2**63, 2**64 - 1,
                 -1, -255, -2**31, -2**63],
        "reals": [0.0, 1.5, -2.25, 1e300, 5e-324, 0.1, float("inf"), float("-inf")],
        "flags": [True, False],
        "blob": bytes(range(256)) * 2,
        "empty_blob": b"",
        "when": datetime.datetime(2024, 5, 6, 7, 8, 9),
        "epoch": datetime.datetime(2001, 1, 1, 0, 0, 0),
        "old": datetime.datetime(1969, 7, 20, 20, 17, 40),
        "empty_dict": {},
        "empty_array": [],
        "empty_string": "",
        "deep": {"a": [{"b": [[["fundo"]]]}]},
        "long_ascii": "x" * 300,
        "long_unicode": "ção" * 100,
    },
    # More than 255 objects (two-byte references) and repeated values.
    "many": {"k%03d" % i: ["v", i, i * 0.5] for i in range(300)},
    # A top-level array rather than a dictionary.
    "top_array": ["um", 2, 3.0],
    # What the platform layer writes for a component state (see the C++ side).
    "state": {
        "version": 0,
        "type": struct.unpack(">i", b"aufx")[0],
        "subtype": struct.unpack(">i", b"Mrkt")[0],
        "manufacturer": struct.unpack(">i", b"ToV3")[0],
        "name": "Padrão",
        "param0": f32(0.1),
        "param1": -60.0,
        "param2": f32(1e-7),
        "big": 2**64 - 1,
        "small": -2**63,
        "huge": 2**100,
        "when": datetime.datetime(2020, 2, 29, 12, 0, 0),
        "blob": b"\x00\xff\x10",
        "empty": [],
    },
}


def make(folder):
    for name, value in CASES.items():
        if name == "state":
            continue  # 2**100 does not fit plistlib's binary writer; the C++ side writes this one
        with open(f"{folder}/{name}.bin", "wb") as f:
            plistlib.dump(value, f, fmt=plistlib.FMT_BINARY, sort_keys=False)
        with open(f"{folder}/{name}.xml", "wb") as f:
            plistlib.dump(value, f, fmt=plistlib.FMT_XML, sort_keys=False)


def difference(a, b, path="top"):
    """Where a and b differ (None when equal); NaN equals NaN and bool stays apart from int."""
    if type(a) is not type(b):
        return f"{path}: {type(a).__name__} {a!r:.80} against {type(b).__name__} {b!r:.80}"
    if isinstance(a, dict):
        if a.keys() != b.keys():
            return f"{path}: keys {sorted(a.keys())!r:.200} against {sorted(b.keys())!r:.200}"
        return next((d for k in a if (d := difference(a[k], b[k], f"{path}[{k!r}]"))), None)
    if isinstance(a, list):
        if len(a) != len(b):
            return f"{path}: {len(a)} elements against {len(b)}"
        return next((d for i, (x, y) in enumerate(zip(a, b)) if (d := difference(x, y, f"{path}[{i}]"))), None)
    if isinstance(a, float) and a != a and b != b:
        return None
    return None if a == b else f"{path}: {a!r:.80} against {b!r:.80}"


def check(case, files):
    expected = CASES[case]
    ok = True
    for path in files:
        with open(path, "rb") as f:
            try:
                got = plistlib.load(f)
            except Exception as e:  # noqa: BLE001 - report any reader failure
                print(f"{path}: plistlib cannot read it: {e!r}")
                ok = False
                continue
        if (d := difference(got, expected)) is not None:
            print(f"{path}: read back unlike case {case}: {d}")
            ok = False
    return ok


if __name__ == "__main__":
    if len(sys.argv) >= 3 and sys.argv[1] == "make":
        make(sys.argv[2])
    elif len(sys.argv) >= 4 and sys.argv[1] == "check":
        sys.exit(0 if check(sys.argv[2], sys.argv[3:]) else 1)
    else:
        sys.exit(__doc__)
