"""The bench's screenshots as binary PPMs (P6, 8 bits a channel): the reader the pixel checks share."""


def read_ppm(path):
    """Returns (width, height, pixel bytes) of the binary PPM at path."""
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    assert fields[0] == b"P6" and fields[3] == b"255", f"{path}: not an 8-bit binary PPM"
    return int(fields[1]), int(fields[2]), data[pos + 1:]
