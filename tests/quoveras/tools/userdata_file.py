#!/usr/bin/python3
"""Reads and writes the game's save file with nothing but the standard library, as a check that the
format stands on its own: an XML property list whose one key "kQVKeyedArchiverKey" holds Base64 of
the RC4-enciphered compact JSON text.

  userdata_file.py decode FILE          prints the deciphered JSON text
  userdata_file.py encode FILE JSONFILE writes FILE from the JSON text in JSONFILE (line-wrapped Base64)

The cipher key comes from the environment variable KELVOR_SAVE_KEY.
"""
import base64
import json
import os
import plistlib
import sys

ARCHIVE_KEY = "kQVKeyedArchiverKey"


def rc4(key: bytes, data: bytes) -> bytes:
    state = list(range(256))
    j = 0
    for i in range(256):
        j = (j + state[i] + key[i % len(key)]) % 256
        state[i], state[j] = state[j], state[i]
    i = j = 0
    out = bytearray()
    for byte in data:
        i = (i + 1) % 256
        j = (j + state[i]) % 256
        state[i], state[j] = state[j], state[i]
        out.append(byte ^ state[(state[i] + state[j]) % 256])
    return bytes(out)


def fail(message: str) -> None:
    print(message, file=sys.stderr)
    sys.exit(1)


def decode(path: str, key: bytes) -> None:
    with open(path, "rb") as f:
        root = plistlib.load(f, fmt=plistlib.FMT_XML)
    if list(root.keys()) != [ARCHIVE_KEY]:
        fail(f"unexpected keys {list(root.keys())}")
    text = root[ARCHIVE_KEY]
    cipher = base64.b64decode(text, validate=True)
    if base64.b64encode(cipher).decode("ascii") != text:
        fail("Base64 is not in the canonical padded form")
    plain = rc4(key, cipher)
    document = json.loads(plain.decode("utf-8"))
    if not isinstance(document, dict):
        fail("root is not an object")
    sys.stdout.buffer.write(plain)


def encode(path: str, key: bytes, json_path: str) -> None:
    with open(json_path, "rb") as f:
        plain = f.read()
    json.loads(plain.decode("utf-8"))
    # encodebytes breaks the text into lines of 76 characters; the game's reader skips the breaks.
    text = base64.encodebytes(rc4(key, plain)).decode("ascii")
    with open(path, "wb") as f:
        plistlib.dump({ARCHIVE_KEY: text}, f, fmt=plistlib.FMT_XML)


def main() -> None:
    key = os.environ.get("KELVOR_SAVE_KEY", "").encode("ascii")
    if not key:
        fail("KELVOR_SAVE_KEY is not set")
    if len(sys.argv) == 3 and sys.argv[1] == "decode":
        decode(sys.argv[2], key)
    elif len(sys.argv) == 4 and sys.argv[1] == "encode":
        encode(sys.argv[2], key, sys.argv[3])
    else:
        fail(__doc__)


if __name__ == "__main__":
    main()
