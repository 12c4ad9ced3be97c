#!/usr/bin/env python3
"""Screenshots of a window for the Windows proof, and their comparison.

    screenshot.py png <in.xwd> <out.png>            an X window dump (xwd -id) as PNG
    screenshot.py compare <linux.png> <wine.png> <max-share> <out-diff.png>
        the Linux window (its client area: a window manager draws its frame) must lie within the
        Wine window (Wine draws the frame itself) at some offset, and there the share of pixels
        whose colour differs by more than 64 in a channel (text drawn by another font rasteriser
        moves a few pixels of each glyph, colours and layout do not) must be at most <max-share>.
        Prints the sizes, the share and the mean difference; exits 1 when over the tolerance.
"""
import struct
import sys

from PIL import Image, ImageChops

THRESHOLD = 64


def xwd_to_png(source: str, target: str) -> None:
    data = open(source, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    bits_per_pixel, bytes_per_line, byte_order = fields[11], fields[12], fields[7]
    ncolors = fields[19]
    if bits_per_pixel not in (24, 32):
        raise SystemExit(f"expected a 24- or 32-bit TrueColor window dump, got {bits_per_pixel} bits")
    pixels = data[header_size + 12 * ncolors:]
    if bits_per_pixel == 24:
        raw = "BGR" if byte_order == 0 else "RGB"
    else:
        raw = "BGRX" if byte_order == 0 else "XRGB"
    image = Image.frombuffer("RGB", (width, height), pixels, "raw", raw, bytes_per_line, 1)
    image.save(target)


def differing_pixels(a: Image.Image, b: Image.Image) -> tuple[Image.Image, int, float]:
    diff = ImageChops.difference(a, b)
    channels = diff.split()
    mask = Image.eval(channels[0], lambda v: 255 if v > THRESHOLD else 0)
    for channel in channels[1:]:
        mask = ImageChops.lighter(mask, Image.eval(channel, lambda v: 255 if v > THRESHOLD else 0))
    total = a.size[0] * a.size[1]
    mean = sum(sum(i * n for i, n in enumerate(c.histogram())) for c in channels) / (3 * total)
    return mask, mask.histogram()[255], mean


def compare(linux: str, wine: str, max_share: float, diff_out: str) -> int:
    a = Image.open(linux).convert("RGB")
    b = Image.open(wine).convert("RGB")
    print(f"Linux window {a.size[0]}x{a.size[1]}, Wine window {b.size[0]}x{b.size[1]}")
    spare_x, spare_y = b.size[0] - a.size[0], b.size[1] - a.size[1]
    if spare_x < 0 or spare_y < 0 or spare_x > 16 or spare_y > 40:
        print("FAIL: the windows' client areas differ in size")
        return 1
    best = None
    for dx in range(spare_x + 1):
        for dy in range(spare_y + 1):
            crop = b.crop((dx, dy, dx + a.size[0], dy + a.size[1]))
            mask, differing, mean = differing_pixels(a, crop)
            if best is None or differing < best[1]:
                best = (mask, differing, mean, dx, dy)
    mask, differing, mean, dx, dy = best
    total = a.size[0] * a.size[1]
    share = differing / total
    mask.save(diff_out)
    print(f"client area at +{dx}+{dy} of the Wine window; pixels differing by more than "
          f"{THRESHOLD}: {differing} of {total} ({100 * share:.2f} %, tolerance "
          f"{100 * max_share:.2f} %); mean difference {mean:.2f}")
    return 0 if share <= max_share else 1


def main() -> int:
    if sys.argv[1] == "png":
        xwd_to_png(sys.argv[2], sys.argv[3])
        return 0
    return compare(sys.argv[2], sys.argv[3], float(sys.argv[4]), sys.argv[5])


if __name__ == "__main__":
    sys.exit(main())
