#!/usr/bin/env python3
"""The whole loop with the game itself: runs recorded by the game (a player's, steered by keys, and the
autopilot's), sent to a real server whose workers verify them with the same game binary, then the boards.
Edited files must be turned down with their reason and leave the board as it was.
  server_loop.py GAME SERVER sqlite|postgres WORKDIR   (exit 77: this game has no verifier to run)"""
import glob
import os
import shutil
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402

GAME, SERVER, KIND, WORKDIR = sys.argv[1], sys.argv[2], sys.argv[3], os.path.abspath(sys.argv[4])
DB = None


def record(name, steps):
    """Plays `steps` through the console and gives the replay the game wrote when the run ended."""
    folder = os.path.join(WORKDIR, name)
    os.makedirs(folder, exist_ok=True)
    script = os.path.join(WORKDIR, name + ".scn")
    with open(script, "w") as f:
        f.write("record %s\nload 3\n%s\nload 1\nframes 2\n" % (folder, steps))
    subprocess.run([GAME, "--headless", "--script", script, "--prefs", os.path.join(WORKDIR, name + ".json"),
                    "--set", "services.db_path=:memory:"], check=True, stdout=subprocess.DEVNULL, timeout=300)
    files = sorted(glob.glob(os.path.join(folder, "*.thr")))
    assert files, "the game wrote no replay for " + name
    return open(files[0], "rb").read()


class Loop(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.player_run = record("player", "key down left\nframes 200\nkey up left\nkey down right\nframes 300\n"
                                          "key up right\nframes 900")
        cls.bot_run = record("bot", "autopilot on\nframes 1200")

    def setUp(self):
        self.dir = os.path.join(WORKDIR, self.id().rsplit(".", 1)[1])
        os.makedirs(self.dir, exist_ok=True)
        self.server = harness.Server(SERVER, DB.fresh(), self.dir,
                                     ["--game", GAME, "--workers", "2", "--verify-wall-seconds", "120",
                                      "--verify-cpu-seconds", "120", "--verify-memory-mb", "0"])

    def tearDown(self):
        self.server.stop()

    def verdict(self, token, body):
        res = self.server.submit(token, body)
        self.assertEqual(res.status, 202, res)
        return res.body["id"], self.server.wait_run(res.body["id"], timeout=240)

    def test_a_players_run_is_verified_and_ranked_and_edited_copies_are_turned_down(self):
        _, ann = self.server.player("Ann")
        run, state = self.verdict(ann, self.player_run)
        self.assertEqual((state["status"], state["bot"]), ("verified", False), state)
        rows = self.server.board(state["level"])
        self.assertEqual([(r["name"], r["score"], r["run"]) for r in rows], [("Ann", state["score"], run)])

        middle = len(self.player_run) // 2
        edits = {
            "cut in half": self.player_run[:middle],
            "a byte changed in the middle": self.player_run[:middle] + bytes([self.player_run[middle] ^ 0x40]) +
            self.player_run[middle + 1:],
            "a byte changed near the end": self.player_run[:-8] + bytes([self.player_run[-8] ^ 1]) +
            self.player_run[-7:],
            "junk after it": self.player_run + b"\x00" * 64,
        }
        _, bob = self.server.player("Bob")
        for what, body in edits.items():
            _, state = self.verdict(bob, body)
            self.assertEqual(state["status"], "rejected", what)
            self.assertTrue(state["reason"], what)
        _, state = self.verdict(bob, self.player_run)  # Ann's run sent again by Bob
        self.assertEqual(state["status"], "rejected")
        self.assertIn(run, state["reason"])
        # One row on all the boards: Ann's.
        self.assertEqual(sum(len(self.server.board(level)) for level in range(1, 5)), 1)

    def test_the_autopilots_run_is_verified_as_a_bots_and_kept_off_the_board(self):
        _, token = self.server.player("Robo")
        _, state = self.verdict(token, self.bot_run)
        self.assertEqual((state["status"], state["bot"]), ("verified", True), state)
        self.assertEqual(self.server.board(state["level"]), [])


def main():
    global DB
    usage = subprocess.run([GAME, "--help"], capture_output=True, text=True).stdout
    if "--verify" not in usage or "--record" not in usage:
        print("server_loop: this game binary records or verifies no replays yet")
        return 77
    shutil.rmtree(WORKDIR, ignore_errors=True)
    os.makedirs(WORKDIR)
    DB = harness.Postgres(WORKDIR) if KIND == "postgres" else harness.Sqlite(WORKDIR)
    try:
        result = unittest.TextTestRunner(verbosity=2).run(
            unittest.defaultTestLoader.loadTestsFromModule(sys.modules[__name__]))
    finally:
        DB.stop()
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
