#!/usr/bin/env python3
"""Writes a long 16- or 24-bit PCM WAV at the speed of the disk: a piece of raw samples repeated
(and cut) behind a header for the whole length.

    bench/repeat_wav.py PIECE.raw OUT.wav MINUTES RATE CHANNELS BITS
"""
import shutil
import struct
import sys


def main():
    piece, out, minutes, rate, channels, bits = sys.argv[1], sys.argv[2], *map(float, sys.argv[3:7])
    rate, channels, bits = int(rate), int(channels), int(bits)
    frame_bytes = channels * bits // 8
    data = int(minutes * 60 * rate) * frame_bytes
    if data + 36 >= 1 << 32:
        sys.exit("repeat_wav.py: too long for a WAV's 32-bit sizes")
    with open(out, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + data) + b"WAVEfmt ")
        f.write(struct.pack("<IHHIIHH", 16, 1, channels, rate, rate * frame_bytes, frame_bytes, bits))
        f.write(b"data" + struct.pack("<I", data))
        left = data
        while left > 0:
            with open(piece, "rb") as p:
                p.seek(0, 2)
                size = p.tell() // frame_bytes * frame_bytes
                p.seek(0)
                if left >= size:
                    shutil.copyfileobj(p, f, 1 << 20)
                    left -= size
                else:
                    f.write(p.read(left))
                    left = 0


if __name__ == "__main__":
    main()
