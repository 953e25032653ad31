"""Contrast of the text in a rectangle of a screenshot: the rectangle's most common shade is what lies
behind the text, the pixels farthest from it are the letters' cores (WCAG relative luminance). Text drawn
with a rim is read against its rim instead: the letters' cores (the brightest pixels) against the rim's
(the darkest), whatever picture lies behind both."""
import sys

import pngread


def luminance(r, g, b):
    def lin(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b)


def safe_area(w, h):
    """The portrait safe area of a window (3:4 at the widest, 9:20 at the narrowest), centred."""
    sw, sh = w, h
    if w > h * 3 / 4:
        sw = round(h * 3 / 4)
    elif w < h * 9 / 20:
        sh = round(w * 20 / 9)
    return (w - sw) // 2, (h - sh) // 2, sw, sh


def reference_to_window(w, h, rect):
    """A rectangle of the 768 x 1024 reference layout (top-left origin) in window pixels."""
    left, top, sw, sh = safe_area(w, h)
    s = min(sw / 768, sh / 1024)
    ox, oy = left + (sw - 768 * s) / 2, top + (sh - 1024 * s) / 2
    x, y, rw, rh = rect
    return int(ox + x * s), int(oy + y * s), int(rw * s), int(rh * s)


def contrast(path, rect, rimmed=False):
    w, h, bpp, rows = pngread.load(path)
    x0, y0, rw, rh = reference_to_window(w, h, rect)
    shades = []
    for y in range(max(0, y0), min(h, y0 + rh)):
        line = rows[y]
        for x in range(max(0, x0), min(w, x0 + rw)):
            i = x * bpp
            shades.append(luminance(line[i], line[i + 1], line[i + 2]))
    if not shades:
        sys.exit(f'{path}: {rect} lies off the picture')
    ordered = sorted(shades)
    if rimmed:
        lo, hi = ordered[int(len(ordered) * 0.015)], ordered[int(len(ordered) * 0.985)]
        return (hi + 0.05) / (lo + 0.05)
    background = ordered[len(ordered) // 2]
    far = sorted(shades, key=lambda l: abs(l - background))
    core = far[int(len(far) * 0.985)]
    hi, lo = max(core, background), min(core, background)
    return (hi + 0.05) / (lo + 0.05)


if __name__ == '__main__':
    # contrast.py FILE X Y W H LABEL MINIMUM [rimmed]
    path = sys.argv[1]
    rect = tuple(float(v) for v in sys.argv[2:6])
    label, minimum = sys.argv[6], float(sys.argv[7])
    ratio = contrast(path, rect, len(sys.argv) > 8 and sys.argv[8] == 'rimmed')
    print(f'{label}: {ratio:.2f} : 1')
    if ratio < minimum:
        sys.exit(f'{path}: {label} has a contrast of {ratio:.2f} : 1, below {minimum}')
