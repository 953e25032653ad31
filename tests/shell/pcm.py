"""Reads the mixer's recorded stream (SDL's disk driver: 32-bit float stereo at 48 kHz) and finds clicks."""
import array

RATE = 48000


def load(path):
    """Returns the left and right samples of a recording."""
    data = open(path, 'rb').read()
    samples = array.array('f')
    samples.frombytes(data[:len(data) // 8 * 8])
    return samples[0::2], samples[1::2]


def worst_click(x, block=240):
    """A click is a jump between two samples far sharper than any in the 10 ms around it: the largest jump
    of each 5 ms block against its four neighbours'. Returns (how many times sharper, at which second)."""
    jumps = [max(abs(x[i] - x[i - 1]) for i in range(b + 1, b + block + 1)) for b in range(0, len(x) - block - 1, block)]
    worst = (0, 0)
    for i in range(2, len(jumps) - 2):
        if jumps[i] > 0.02:
            worst = max(worst, (jumps[i] / max(max(jumps[i - 2:i] + jumps[i + 1:i + 3]), 1e-4), i * block / RATE))
    return worst


def bursts(x, level=0.01, window=480, gap=0.1):
    """Start times of the sounds in an otherwise quiet recording: runs of 10 ms windows louder than `level`,
    at least `gap` seconds apart; with each one's peak."""
    found = []
    for w in range(len(x) // window):
        peak = max(abs(v) for v in x[w * window:(w + 1) * window])
        at = w * window / RATE
        if peak < level:
            continue
        if found and at - found[-1][2] <= gap:
            found[-1][1] = max(found[-1][1], peak)
            found[-1][2] = at
        else:
            found.append([at, peak, at])
    return [(start, peak) for start, peak, _ in found]
