"""The .pvr.ccz texture container: a zlib-compressed PVR v3 RGBA8888 image behind a CCZ header.

Layout (docs/formats.md has the full description):
  CCZ header, 16 bytes, big-endian: "CCZ!", u16 compression (0 = zlib), u16 version (2),
  u32 reserved (0), u32 length of the uncompressed data; then the zlib stream.
  PVR v3 header, 52 bytes, little-endian: version 0x03525650, flags (0, or 2 = premultiplied),
  u64 pixel format 0x0808080861626772 ('r','g','b','a' with 8 bits each), colour space 0,
  channel type 0, height, width, depth 1, surfaces 1, faces 1, mipmaps 1, metadata size 0;
  then width * height RGBA pixels, rows top to bottom.
"""
from __future__ import annotations

import struct
import zlib

from PIL import Image

CCZ_MAGIC = b"CCZ!"
CCZ_HEADER = struct.Struct(">4sHHII")
PVR3_VERSION = 0x03525650
PVR3_RGBA8888 = 0x0808080861626772
PVR3_HEADER = struct.Struct("<IIQIIIIIIIII")
PVR3_FLAG_PREMULTIPLIED = 0x02


def encode(img: Image.Image, premultiplied: bool = False) -> bytes:
    img = img.convert("RGBA")
    w, h = img.size
    header = PVR3_HEADER.pack(PVR3_VERSION, PVR3_FLAG_PREMULTIPLIED if premultiplied else 0, PVR3_RGBA8888,
                              0, 0, h, w, 1, 1, 1, 1, 0)
    pvr = header + img.tobytes()
    return CCZ_HEADER.pack(CCZ_MAGIC, 0, 2, 0, len(pvr)) + zlib.compress(pvr, 9)


def decode(data: bytes) -> tuple[Image.Image, int]:
    """Returns the image and the PVR flags; raises ValueError on anything malformed."""
    if len(data) < CCZ_HEADER.size:
        raise ValueError("too short for a CCZ header")
    magic, comp, version, _reserved, length = CCZ_HEADER.unpack_from(data)
    if magic != CCZ_MAGIC:
        raise ValueError(f"bad CCZ signature {magic!r}")
    if comp != 0 or version > 2:
        raise ValueError(f"unsupported CCZ compression {comp} / version {version}")
    try:
        pvr = zlib.decompress(data[CCZ_HEADER.size:])
    except zlib.error as e:
        raise ValueError(f"bad zlib data: {e}") from None
    if len(pvr) != length:
        raise ValueError("CCZ length does not match the data")
    if len(pvr) < PVR3_HEADER.size:
        raise ValueError("too short for a PVR header")
    (ver, flags, fmt, _cs, _ct, h, w, depth, surfaces, faces, mips, meta) = PVR3_HEADER.unpack_from(pvr)
    if ver != PVR3_VERSION or fmt != PVR3_RGBA8888:
        raise ValueError("not an RGBA8888 PVR v3 image")
    if (depth, surfaces, faces, mips) != (1, 1, 1, 1):
        raise ValueError("only single-surface, single-mipmap images are written")
    start = PVR3_HEADER.size + meta
    if len(pvr) - start != w * h * 4:
        raise ValueError("pixel data size does not match the header")
    return Image.frombytes("RGBA", (w, h), pvr[start:]), flags


def write(path, img: Image.Image):
    with open(path, "wb") as f:
        f.write(encode(img))


def read(path) -> Image.Image:
    with open(path, "rb") as f:
        return decode(f.read())[0]
