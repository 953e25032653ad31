#!/usr/bin/env python3
"""The score server's API and its faults, against real server processes on 127.0.0.1 and a real database.
The same suite runs on SQLite and on PostgreSQL:
  server_api.py SERVER_BINARY sqlite|postgres WORKDIR
Verification here uses scripted_verifier.py (crashes, hangs and verdicts on demand); the loop with the game's
own replays is server_loop.py."""
import os
import shutil
import signal
import socket
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402
from harness import scripted  # noqa: E402

SERVER, KIND, WORKDIR = sys.argv[1], sys.argv[2], os.path.abspath(sys.argv[3])
VERIFIER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "scripted_verifier.py")
DB = None


class ServerCase(unittest.TestCase):
    args = ()

    def setUp(self):
        self.dir = os.path.join(WORKDIR, self.id().rsplit(".", 1)[1])
        os.makedirs(self.dir, exist_ok=True)
        self.db = DB.fresh()
        self.servers = []
        self.server = self.start()

    def start(self, *extra, db=None):
        args = ["--game", VERIFIER, "--workers", "2", "--verify-wall-seconds", "3", "--verify-cpu-seconds", "2",
                "--runs-burst", "1000", "--writes-burst", "1000", *self.args, *extra]
        server = harness.Server(SERVER, db or self.db, self.dir, args)
        self.servers.append(server)
        return server

    def tearDown(self):
        for s in self.servers:
            s.stop()

    def verified_run(self, token, words, server=None):
        res = (server or self.server).submit(token, scripted(words))
        self.assertEqual(res.status, 202, res)
        return res.body["id"], (server or self.server).wait_run(res.body["id"])


class Players(ServerCase):
    def test_a_new_player_gets_an_id_and_a_token_kept_only_as_its_hash(self):
        pid, token = self.server.player("Ann")
        self.assertRegex(pid, "^[0-9a-f]{32}$")
        self.assertRegex(token, "^[0-9a-f]{64}$")
        self.server.stop()
        if KIND == "sqlite":
            with open(self.db, "rb") as f:
                stored = f.read()
            for extra in ("-wal",):
                if os.path.exists(self.db + extra):
                    stored += open(self.db + extra, "rb").read()
            self.assertNotIn(token.encode(), stored)
            import hashlib
            self.assertIn(hashlib.sha256(token.encode()).hexdigest().encode(), stored)

    def test_names_are_checked_and_every_refusal_says_why(self):
        cases = [
            ({"name": ""}, "empty"),
            ({"name": "   "}, "only spaces"),
            ({"name": " Ann"}, "space"),
            ({"name": "A\nnn"}, "control character"),
            ({"name": "A\u202enn"}, "control character"),
            ({"name": "x" * 10240}, "longer than 24"),
            ({"name": "\u00e9" * 25}, "longer than 24"),
            ({"name": 12}, "name"),
            ({}, "name"),
        ]
        for payload, why in cases:
            res = self.server.json("POST", "/v1/players", payload)
            self.assertEqual(res.status, 400, (payload, res))
            self.assertIn(why, res.body["error"])
        for raw in (b'{"name": "\xff\xfeAnn"}', b'{"name": "\\udc00"}', b"not json", b"[1]"):
            res = self.server.request("POST", "/v1/players", raw, {"Content-Type": "application/json"})
            self.assertEqual(res.status, 400, (raw, res))
            self.assertTrue(res.body["error"])

    def test_a_name_that_looks_like_sql_is_only_a_name(self):
        name = "x'); DROP TABLE runs;--"
        _, token = self.server.player(name)
        self.verified_run(token, "score=50 run=c1")
        _, other = self.server.player("\u30e6\u30fc\u30b6\u30fc \U0001F697")
        self.verified_run(other, "score=40 run=c2")
        rows = self.server.board(1)
        self.assertEqual([r["name"] for r in rows], [name, "\u30e6\u30fc\u30b6\u30fc \U0001F697"])


class Submissions(ServerCase):
    def test_runs_need_a_players_token(self):
        for headers, why in (({}, "Bearer token is needed"), ({"Authorization": "Bearer " + "0" * 64}, "not a player"),
                             ({"Authorization": "Basic abc"}, "not a player")):
            res = self.server.request("POST", "/v1/runs", scripted("score=1"), headers)
            self.assertEqual(res.status, 401, res)
            self.assertIn(why, res.body["error"])
            self.assertEqual(res.headers.get("WWW-Authenticate"), "Bearer")

    def test_bodies_that_are_no_replay_are_refused_with_the_reason(self):
        _, token = self.server.player()
        for body, status, why in ((b"", 400, "empty"), (b"PK\x03\x04zip", 400, "zstd"),
                                  (harness.ZSTD_MAGIC + b"x" * (1024 * 1024), 413, "")):
            res = self.server.submit(token, body)
            self.assertEqual(res.status, status, res)
            if why:
                self.assertIn(why, res.body["error"])
        self.assertEqual(self.server.board(1), [])

    def test_a_verified_run_goes_on_the_board_and_its_replay_can_be_watched(self):
        pid, token = self.server.player("Ann")
        body = scripted("score=1234 level=2 run=d1")
        res = self.server.submit(token, body)
        self.assertEqual(res.status, 202)
        run = res.body["id"]
        self.assertEqual(self.server.wait_run(run), {"status": "verified", "score": 1234, "reason": "", "bot": False,
                                                     "level": 2})
        rows = self.server.board(2)
        self.assertEqual(len(rows), 1)
        self.assertEqual({k: rows[0][k] for k in ("rank", "name", "score", "run")},
                         {"rank": 1, "name": "Ann", "score": 1234, "run": run})
        self.assertRegex(rows[0]["date"], r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$")
        self.assertEqual(self.server.board(1), [])
        replay = self.server.request("GET", "/v1/runs/%s/replay" % run)
        self.assertEqual((replay.status, replay.raw), (200, body))
        self.assertEqual(self.server.request("GET", "/v1/runs/" + "0" * 32).status, 404)
        self.assertEqual(self.server.request("GET", "/v1/runs/../etc").status, 404)

    def test_a_rejected_run_says_why_and_stays_off_the_board(self):
        _, token = self.server.player()
        _, state = self.verified_run(token, "reject=state_hash_3_differs_at_frame_540")
        self.assertEqual(state["status"], "rejected")
        self.assertEqual(state["reason"], "state_hash_3_differs_at_frame_540")
        self.assertEqual(self.server.board(1), [])

    def test_a_bots_run_is_verified_but_kept_off_the_board(self):
        _, token = self.server.player()
        _, state = self.verified_run(token, "score=900 bot=yes run=e1")
        self.assertEqual((state["status"], state["bot"]), ("verified", True))
        self.assertIn("bot", state["reason"])
        self.assertEqual(self.server.board(1), [])

    def test_the_same_run_twice_or_under_another_player_is_one_row(self):
        _, ann = self.server.player("Ann")
        _, bob = self.server.player("Bob")
        body = scripted("score=300 run=f1")
        first = self.server.submit(ann, body).body["id"]
        self.assertEqual(self.server.submit(ann, body).body["id"], first)  # the same bytes again: the same run
        self.server.wait_run(first)
        again = self.server.submit(bob, body).body["id"]
        self.assertNotEqual(again, first)
        state = self.server.wait_run(again)
        self.assertEqual(state["status"], "rejected")
        self.assertIn(first, state["reason"])
        # The same run in other bytes (recompressed, say) is the same run too.
        copy = self.server.submit(ann, scripted("score=300  run=f1")).body["id"]
        self.assertEqual(self.server.wait_run(copy)["status"], "rejected")
        self.assertEqual([(r["name"], r["score"]) for r in self.server.board(1)], [("Ann", 300)])


class Boards(ServerCase):
    def test_a_board_ranks_each_players_best_and_asks_are_checked(self):
        players = {}
        for i, name in enumerate(["Ann", "Bob", "Cat", "Dan", "Eve"]):
            players[name] = self.server.player(name)
        for name, score in (("Ann", 100), ("Bob", 500), ("Cat", 300), ("Ann", 700), ("Dan", 200), ("Eve", 250),
                            ("Ann", 50)):
            self.verified_run(players[name][1], "score=%d run=%s%d" % (score, name.lower().encode().hex(), score))
        rows = self.server.board(1)
        self.assertEqual([(r["rank"], r["name"], r["score"]) for r in rows],
                         [(1, "Ann", 700), (2, "Bob", 500), (3, "Cat", 300), (4, "Eve", 250), (5, "Dan", 200)])
        for period in ("all", "week", "day"):
            self.assertEqual(len(self.server.board(1, "?period=" + period)), 5)
        self.assertEqual([r["name"] for r in self.server.board(1, "?limit=2")], ["Ann", "Bob"])
        around = self.server.board(1, "?limit=3&around=" + players["Eve"][0])
        self.assertEqual([(r["rank"], r["name"]) for r in around], [(3, "Cat"), (4, "Eve"), (5, "Dan")])
        at_top = self.server.board(1, "?limit=3&around=" + players["Ann"][0])
        self.assertEqual([(r["rank"], r["name"]) for r in at_top], [(1, "Ann"), (2, "Bob"), (3, "Cat")])
        at_bottom = self.server.board(1, "?limit=4&around=" + players["Dan"][0])
        self.assertEqual([(r["rank"], r["name"]) for r in at_bottom], [(2, "Bob"), (3, "Cat"), (4, "Eve"), (5, "Dan")])
        self.assertEqual(self.server.board(1, "?around=" + "f" * 32), [])
        for query in ("0", "x", "1?period=year", "1?limit=0", "1?limit=101", "1?limit=-1", "1?around=x'--",
                      "99999999999"):
            res = self.server.request("GET", "/v1/boards/" + query)
            self.assertEqual(res.status, 400, (query, res))
            self.assertTrue(res.body["error"])


class Workers(ServerCase):
    args = ("--verify-attempts", "3")

    def test_a_verifier_that_crashes_hangs_spins_or_says_nothing_is_retried_then_the_run_rejected(self):
        _, token = self.server.player()
        started = time.monotonic()
        # A spinning verifier meets its CPU limit, or on a busy machine its wall-time limit first.
        for mode, why in (("crash", "signal 11"), ("hang", "wall-time"), ("spin", ""), ("silent", "no verdict")):
            run = self.server.submit(token, scripted(mode)).body["id"]
            state = self.server.wait_run(run, timeout=90)
            self.assertEqual(state["status"], "rejected", (mode, state))
            self.assertIn("failed on this replay 3 times", state["reason"])
            self.assertIn(why, state["reason"])
        self.assertLess(time.monotonic() - started, 80)
        self.assertEqual(self.server.request("GET", "/healthz").status, 200)

    def test_a_worker_killed_mid_verification_has_the_run_verified_again(self):
        self.server.stop()
        self.server = self.start("--verify-wall-seconds", "60")  # only the kill below ends the first attempt
        _, token = self.server.player("Ann")
        marker = os.path.join(self.dir, "first-attempt")
        run = self.server.submit(token, scripted("once-hang=%s score=77 run=a7" % marker)).body["id"]
        deadline = time.monotonic() + 20
        while not (os.path.exists(marker) and open(marker).read()):
            self.assertLess(time.monotonic(), deadline)
            time.sleep(0.05)
        os.kill(int(open(marker).read()), signal.SIGKILL)
        state = self.server.wait_run(run)
        self.assertEqual((state["status"], state["score"]), ("verified", 77))
        self.assertEqual([r["score"] for r in self.server.board(1)], [77])

    def test_a_full_queue_answers_503_and_loses_nothing(self):
        self.server.stop()
        idle = self.start("--workers", "0", "--queue-limit", "3")
        _, token = idle.player()
        accepted = [idle.submit(token, scripted("score=%d run=b%d" % (i, i))) for i in range(3)]
        self.assertEqual([r.status for r in accepted], [202] * 3)
        full = idle.submit(token, scripted("score=9 run=b9"))
        self.assertEqual(full.status, 503)
        self.assertIn("queue is full", full.body["error"])
        self.assertGreater(int(full.headers["Retry-After"]), 0)
        idle.stop()
        busy = self.start()
        for r in accepted:
            self.assertEqual(busy.wait_run(r.body["id"])["status"], "verified")
        self.assertEqual(busy.submit(token, scripted("score=9 run=b9")).status, 202)

    def test_a_server_killed_at_any_moment_keeps_every_run_it_accepted(self):
        self.server.stop()
        _, token = self.start().player()
        accepted = []
        for round in range(4):
            server = self.start("--workers", "1")
            # Kill it while it answers submissions and verifies them: every run answered 202 must survive.
            for i in range(5):
                res = server.submit(token, scripted("score=%d run=%02d%02d" % (round * 10 + i, round, i)))
                self.assertEqual(res.status, 202)
                accepted.append(res.body["id"])
            server.stop(signal.SIGKILL)
        final = self.start("--workers", "4")
        for run in accepted:
            self.assertEqual(final.wait_run(run, timeout=90)["status"], "verified")


class Limits(ServerCase):
    def test_runs_are_rate_limited_per_player_and_per_address(self):
        self.server.stop()
        server = self.start("--runs-per-minute", "6", "--runs-burst", "2", "--writes-per-minute", "6",
                            "--writes-burst", "5")
        _, ann = server.player("Ann")
        statuses = [server.submit(ann, scripted("score=%d run=%d" % (i, i))).status for i in range(3)]
        self.assertEqual(statuses, [202, 202, 429])
        limited = server.submit(ann, scripted("score=5 run=5"))
        self.assertIn("this player", limited.body["error"])
        self.assertGreater(int(limited.headers["Retry-After"]), 0)
        # The address has spent its five writes (a player and four runs): the next player waits too.
        res = server.json("POST", "/v1/players", {"name": "Bob"})
        self.assertEqual(res.status, 429)
        self.assertIn("this address", res.body["error"])

    def test_idle_and_slow_connections_are_bounded_and_timed_out(self):
        self.server.stop()
        server = self.start("--threads", "16", "--backlog", "8", "--read-timeout", "1")
        idle = [socket.create_connection(("127.0.0.1", server.port)) for _ in range(200)]
        slow = socket.create_connection(("127.0.0.1", server.port))
        slow.sendall(b"GET /healthz HTTP/1.1\r\nHost: x\r\n")
        # While those hold every thread, a new client is answered, if only with 503, never left hanging.
        started = time.monotonic()
        res = server.request("GET", "/healthz", timeout=10)
        self.assertIn(res.status, (200, 503))
        self.assertLess(time.monotonic() - started, 8)
        # Every idle connection is closed by the server within its timeouts.
        deadline = time.monotonic() + 30
        for s in idle + [slow]:
            s.settimeout(max(0.1, deadline - time.monotonic()))
            try:
                while s.recv(4096):
                    pass
            except ConnectionResetError:
                pass
            s.close()
        self.assertLess(time.monotonic(), deadline)
        self.assertEqual(server.request("GET", "/healthz").status, 200)


class Service(ServerCase):
    args = ("--cors-origin", "https://play.example")

    def test_cors_headers_go_only_to_configured_origins(self):
        ok = self.server.request("GET", "/v1/boards/1", headers={"Origin": "https://play.example"})
        self.assertEqual(ok.headers.get("Access-Control-Allow-Origin"), "https://play.example")
        other = self.server.request("GET", "/v1/boards/1", headers={"Origin": "https://evil.example"})
        self.assertNotIn("Access-Control-Allow-Origin", other.headers)
        pre = self.server.request("OPTIONS", "/v1/runs", headers={
            "Origin": "https://play.example", "Access-Control-Request-Method": "POST",
            "Access-Control-Request-Headers": "authorization"})
        self.assertEqual(pre.status, 204)
        self.assertIn("POST", pre.headers["Access-Control-Allow-Methods"])
        self.assertIn("Authorization", pre.headers["Access-Control-Allow-Headers"])

    def test_a_game_binary_that_cannot_run_stops_the_server_at_its_start(self):
        # Else every run would be rejected for the server's own fault.
        done = subprocess.run([SERVER, "--db", DB.fresh(), "--listen", "127.0.0.1:0", "--work-dir", self.dir,
                               "--game", os.path.join(self.dir, "no-such-game")], capture_output=True, text=True,
                              timeout=60)
        self.assertEqual(done.returncode, 1)
        self.assertIn("cannot be run", done.stderr)

    def test_health_metrics_and_one_log_line_per_request_without_secrets(self):
        _, token = self.server.player()
        self.verified_run(token, "score=5 run=99")
        self.assertEqual(self.server.request("GET", "/healthz").body, {"status": "ok"})
        metrics = self.server.request("GET", "/metrics").raw.decode()
        self.assertIn("th_runs_accepted_total 1", metrics)
        self.assertIn("th_runs_verified_total 1", metrics)
        self.assertIn("th_runs_pending 0", metrics)
        self.assertIn("# TYPE th_http_responses_total counter", metrics)
        self.server.stop()
        text = open(self.server.log_path).read()
        self.assertNotIn(token, text)
        requests = [e for e in self.server.logged() if e["event"] == "request"]
        # Lines are written as answers finish, so two requests close together may log in either order.
        asked = [(e["method"], e["path"]) for e in requests]
        self.assertEqual(asked.count(("POST", "/v1/players")), 1)
        self.assertEqual(asked.count(("POST", "/v1/runs")), 1)
        self.assertTrue(all({"status", "us", "addr", "t"} <= e.keys() for e in requests))

    def test_the_database_unreachable_answers_503_and_the_server_recovers(self):
        _, token = self.server.player()
        asks = [lambda: self.server.json("POST", "/v1/players", {"name": "Bob"}),
                lambda: self.server.submit(token, scripted("score=1 run=1"))]
        if KIND == "postgres":
            DB.stop(remove=False)
            release = DB.start
            asks.append(lambda: self.server.request("GET", "/healthz"))
        else:
            # Another process holds SQLite's write lock past the server's wait: writes cannot get through.
            import sqlite3
            holder = sqlite3.connect(self.db, timeout=1, isolation_level=None)
            holder.execute("BEGIN IMMEDIATE")
            holder.execute("UPDATE players SET name = name")
            release = holder.rollback
        try:
            for ask in asks:
                res = ask()
                self.assertEqual(res.status, 503, res)
                self.assertIn("database", res.body["error"])
                self.assertTrue(res.headers.get("Retry-After"))
        finally:
            release()
        deadline = time.monotonic() + 20
        while self.server.request("GET", "/healthz").status != 200:
            self.assertLess(time.monotonic(), deadline)
            time.sleep(0.2)
        self.verified_run(token, "score=5 run=55")
        self.assertEqual([r["score"] for r in self.server.board(1)], [5])


def main():
    global DB
    shutil.rmtree(WORKDIR, ignore_errors=True)
    os.makedirs(WORKDIR)
    DB = harness.Postgres(WORKDIR) if KIND == "postgres" else harness.Sqlite(WORKDIR)
    try:
        suite = unittest.defaultTestLoader.loadTestsFromModule(sys.modules[__name__])
        result = unittest.TextTestRunner(verbosity=2).run(suite)
    finally:
        DB.stop()
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
