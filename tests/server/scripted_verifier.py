#!/usr/bin/env python3
"""A verifier whose behaviour the replay asks for, to put the server's worker pool through crashes, hangs and
retries. It speaks the game's command line (GAME --replay FILE --headless --verify) and output line, but it
proves nothing about a run: the tests that claim the whole loop works run the game itself.

The replay is the zstd magic followed by one line of words:
  score=N level=N run=HEX bot=yes|no   verified with these
  reject=WHY                           rejected
  crash | hang | spin | silent         a signal, no end, a busy loop (CPU limit), exit 0 with no line
  once-MODE=MARKER ...                 MODE (crash or hang) on the first attempt, the rest after (MARKER is a file)
"""
import os
import signal
import sys
import time


def main():
    if len(sys.argv) != 5 or sys.argv[1] != "--replay" or sys.argv[3:] != ["--headless", "--verify"]:
        print("usage: --replay FILE --headless --verify", file=sys.stderr)
        return 2
    with open(sys.argv[2], "rb") as f:
        words = f.read()[4:].decode().split()
    fields = dict(w.split("=", 1) if "=" in w else (w, "") for w in words)
    for mode in ("crash", "hang"):
        marker = fields.pop("once-" + mode, None)
        if marker is not None and not os.path.exists(marker):
            open(marker, "w").write(str(os.getpid()))
            fields[mode] = ""
    if "crash" in fields:
        os.kill(os.getpid(), signal.SIGSEGV)
    if "hang" in fields:
        time.sleep(3600)
    if "spin" in fields:
        while True:
            pass
    if "silent" in fields:
        return 0
    if "reject" in fields:
        print('verify result=rejected level=1 scene=3 score=0 claimed=10 frames=1 hashes=0/1 bot=no run=ab '
              'reason="%s"' % fields["reject"])
        return 1
    score = fields.get("score", "0")
    print("verify result=verified level=%s scene=3 score=%s claimed=%s frames=600 hashes=2/2 bot=%s run=%s reason=\"\""
          % (fields.get("level", "1"), score, score, fields.get("bot", "no"), fields.get("run", "aa")))
    return 0


sys.exit(main())
