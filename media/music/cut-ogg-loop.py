#!/usr/bin/env python3
"""Cuts one seamless loop out of an Ogg Vorbis encoding of a periodic signal, without re-encoding.

Usage: cut-ogg-loop.py IN.ogg OUT.ogg PERIOD_FRAMES EARLIEST_FRAME

Encoded on its own, a loop's two ends are coded apart and their coding errors differ, which
leaves a small step at the wrap. Encoded as several periods of an exactly repeating signal in a
row (a period a whole number of long-block hops), the encoder's packets repeat with the signal,
so one period of packets, taken between two packet boundaries one period apart where the same
packets meet, decodes to frames whose last one runs on into the first exactly as the encoding
itself runs on. The packets are copied as they are; only the pages around them are written anew.
"""
import struct
import sys


def crc32_ogg(data):
    crc = 0
    for byte in data:
        crc ^= byte << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7) & 0xFFFFFFFF if crc & 0x80000000 else (crc << 1) & 0xFFFFFFFF
    return crc


def read_packets(data):
    packets, partial, pos, serial = [], b"", 0, None
    while pos < len(data):
        if data[pos : pos + 4] != b"OggS":
            sys.exit("cut-ogg-loop: not an Ogg page at byte %d" % pos)
        serial = struct.unpack_from("<I", data, pos + 14)[0]
        count = data[pos + 26]
        lacing = data[pos + 27 : pos + 27 + count]
        body = pos + 27 + count
        for size in lacing:
            partial += data[body : body + size]
            body += size
            if size < 255:
                packets.append(partial)
                partial = b""
        pos = body
    return packets, serial


class ReverseBits:
    """Reads a Vorbis bit stream (packed from the low bit up) backwards from its last bit."""

    def __init__(self, data):
        self.data, self.bit = data, len(data) * 8

    def read(self, count):
        value = 0
        for _ in range(count):
            self.bit -= 1
            value = (value << 1) | ((self.data[self.bit >> 3] >> (self.bit & 7)) & 1)
        return value


def mode_block_flags(setup):
    """The block flag of each mode. The modes close the setup header, so they are read from its
    end: past the framing bit, each mode is mapping (8 bits), transform and window types (16
    bits each, both 0) and the block flag (1 bit); the 6-bit mode count precedes them."""
    bits = ReverseBits(setup)
    while bits.read(1) == 0:
        pass
    flags, found = [], None
    while bits.bit >= 41 + 6:
        probe = ReverseBits(setup)
        probe.bit = bits.bit
        if probe.read(8) > 63 or probe.read(16) or probe.read(16):
            break
        flags.append(probe.read(1))
        bits.bit = probe.bit
        count = ReverseBits(setup)
        count.bit = bits.bit
        if count.read(6) + 1 == len(flags):
            found = list(flags)
    if found is None:
        sys.exit("cut-ogg-loop: no modes found in the setup header")
    return list(reversed(found))


def page(serial, sequence, granule, header_type, packets):
    lacing, body = b"", b""
    for packet in packets:
        lacing += b"\xff" * (len(packet) // 255) + bytes([len(packet) % 255])
        body += packet
    header = struct.pack("<4sBBqIIIB", b"OggS", 0, header_type, granule, serial, sequence, 0, len(lacing))
    raw = bytearray(header + lacing + body)
    struct.pack_into("<I", raw, 22, crc32_ogg(raw))
    return bytes(raw)


def main():
    source, target = sys.argv[1], sys.argv[2]
    period, earliest = int(sys.argv[3]), int(sys.argv[4])
    with open(source, "rb") as f:
        packets, serial = read_packets(f.read())
    ident, comment, setup, audio = packets[0], packets[1], packets[2], packets[3:]
    block_sizes = (1 << (ident[28] & 15), 1 << (ident[28] >> 4))
    flags = mode_block_flags(setup)
    mode_bits = (len(flags) - 1).bit_length()

    # ends[i]: the frame at which the output of audio packet i ends (the first packet gives none).
    sizes = [block_sizes[flags[(p[0] >> 1) & ((1 << mode_bits) - 1)]] for p in audio]
    ends = [0]
    for previous, current in zip(sizes, sizes[1:]):
        ends.append(ends[-1] + previous // 4 + current // 4)
    # The frames on either side of a packet boundary come from the two packets that meet there.
    # The cut is seamless when the packets at its end are the very packets at its start: then
    # the wrap decodes exactly as the encoding's own continuation.
    index_at = {end: i for i, end in enumerate(ends)}
    cut = None
    for first, end in enumerate(ends):
        last = index_at.get(end + period)
        if end >= earliest and last is not None and audio[first : first + 2] == audio[last : last + 2]:
            cut = first, last
            break
    if cut is None:
        sys.exit("cut-ogg-loop: the encoding does not repeat with a period of %d frames" % period)
    first, last = cut

    # Packet first only primes the decoder; packets first+1 .. last give the period's frames.
    out = [page(serial, 0, 0, 2, [ident]), page(serial, 1, 0, 0, [comment, setup])]
    chunk, lacing = [], 0
    for i in range(first, last + 1):
        need = len(audio[i]) // 255 + 1
        if chunk and lacing + need > 255:
            out.append(page(serial, len(out), ends[chunk[-1]] - ends[first], 0, [audio[j] for j in chunk]))
            chunk, lacing = [], 0
        chunk.append(i)
        lacing += need
    out.append(page(serial, len(out), ends[last] - ends[first], 4, [audio[j] for j in chunk]))
    with open(target, "wb") as f:
        f.write(b"".join(out))
    print("loop: frames %d to %d of the encoding, packets %d to %d" % (ends[first], ends[last], first, last))


main()
