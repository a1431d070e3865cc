"""The program's own picture files read back as Images: its 8-bit BMPs and its 8-bit RGB or RGBA
PNGs (what the art generator writes), with nothing but the standard library."""

import struct
import zlib

from harness import Image


def read_bmp(path):
    """An uncompressed 8-bit BMP with a colour table."""
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits = struct.unpack_from("<H", data, 28)[0]
    if bits != 8:
        raise AssertionError(f"{path}: {bits} bits a pixel, not 8")
    table = [bytes(data[54 + 4 * i:54 + 4 * i + 3][::-1]) for i in range(256)]
    stride = (width + 3) & ~3
    rows = []
    for y in range(height):  # stored bottom-up
        row = offset + (height - 1 - y) * stride
        rows.append(b"".join(table[i] for i in data[row:row + width]))
    return Image(width, height, b"".join(rows))


def read_png(path):
    """A non-interlaced 8-bit RGB or RGBA PNG; alpha is dropped."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError(f"{path}: not a PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack_from(">I4s", data, at)
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise AssertionError(f"{path}: depth {depth}, colour type {colour}, interlace {interlace}")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    previous = bytearray(stride)
    out = bytearray()
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        previous = line
        for x in range(width):
            out += line[x * channels:x * channels + 3]
    return Image(width, height, bytes(out))
