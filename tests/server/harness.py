"""Real score-server processes on 127.0.0.1 over a real database: a SQLite file, or a PostgreSQL cluster the
harness starts in a temporary folder (as the postgres user when run as root), on a unix socket there."""
import glob
import http.client
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time

ZSTD_MAGIC = b"\x28\xb5\x2f\xfd"


class Sqlite:
    name = "sqlite"

    def __init__(self, root):
        self.root = root
        self.count = 0

    def fresh(self):
        self.count += 1
        return os.path.join(self.root, "runs-%d.db" % self.count)

    def stop(self):
        pass


class Postgres:
    """A PostgreSQL cluster of its own; fresh() gives the URI of a new, empty database."""
    name = "postgres"

    def __init__(self, root):
        bindir = sorted(glob.glob("/usr/lib/postgresql/*/bin"))[-1]
        self.bin = lambda tool: os.path.join(bindir, tool)
        self.folder = tempfile.mkdtemp(prefix="th-pg-", dir="/tmp")
        os.chmod(self.folder, 0o755)
        self.data = os.path.join(self.folder, "data")
        self.as_user = []
        if os.geteuid() == 0:
            self.as_user = ["runuser", "-u", "postgres", "--"]
            shutil.chown(self.folder, "postgres")
        self.port = free_port()
        self.count = 0
        self.run([self.bin("initdb"), "-D", self.data, "-A", "trust", "-U", "postgres", "--no-sync", "-E", "UTF8"])
        self.start()

    def run(self, argv):
        subprocess.run(self.as_user + argv, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def start(self):
        options = "-k %s -p %d -c listen_addresses='' -c fsync=on -c max_connections=300" % (self.folder, self.port)
        self.run([self.bin("pg_ctl"), "-D", self.data, "-o", options, "-w", "-l",
                  os.path.join(self.folder, "log"), "start"])

    def stop(self, remove=True):
        self.run([self.bin("pg_ctl"), "-D", self.data, "-m", "fast", "-w", "stop"])
        if remove:
            shutil.rmtree(self.folder, ignore_errors=True)

    def fresh(self):
        self.count += 1
        name = "runs%d" % self.count
        self.run([self.bin("createdb"), "-h", self.folder, "-p", str(self.port), "-U", "postgres", name])
        return "postgresql://postgres@/%s?host=%s&port=%d" % (name, self.folder, self.port)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    """One tilt-highway-server process; its log (one JSON line a request) goes to a file."""

    def __init__(self, binary, db, workdir, args=()):
        self.log_path = os.path.join(workdir, "server-%d.log" % time.monotonic_ns())
        self.log = open(self.log_path, "w")
        self.proc = subprocess.Popen([binary, "--db", db, "--listen", "127.0.0.1:0", "--work-dir", workdir, *args],
                                     stdout=subprocess.PIPE, stderr=self.log, text=True)
        line = self.proc.stdout.readline()
        if not line.startswith("listening 127.0.0.1:"):
            self.proc.kill()
            raise RuntimeError("the server did not start: " + open(self.log_path).read())
        self.port = int(line.rsplit(":", 1)[1])

    def request(self, method, path, body=None, headers=None, timeout=20):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout)
        try:
            conn.request(method, path, body=body, headers=headers or {})
            res = conn.getresponse()
            data = res.read()
            return Response(res.status, dict(res.getheaders()), data)
        finally:
            conn.close()

    def json(self, method, path, payload=None, token=None):
        headers = {"Content-Type": "application/json"}
        if token:
            headers["Authorization"] = "Bearer " + token
        return self.request(method, path, json.dumps(payload) if payload is not None else None, headers)

    def player(self, name="Ann"):
        res = self.json("POST", "/v1/players", {"name": name})
        assert res.status == 201, res
        return res.body["id"], res.body["token"]

    def submit(self, token, replay):
        return self.request("POST", "/v1/runs", replay, {"Authorization": "Bearer " + token,
                                                         "Content-Type": "application/octet-stream"})

    def wait_run(self, run, timeout=60, until=("verified", "rejected")):
        deadline = time.monotonic() + timeout
        while True:
            res = self.request("GET", "/v1/runs/" + run)
            if res.status == 200 and res.body["status"] in until:
                return res.body
            if time.monotonic() > deadline:
                raise AssertionError("run %s still %s" % (run, res.body))
            time.sleep(0.05)

    def board(self, level, query=""):
        res = self.request("GET", "/v1/boards/%s%s" % (level, query))
        assert res.status == 200, res
        return res.body["rows"]

    def stop(self, sig=None):
        if self.proc.poll() is None:
            if sig is None:
                self.proc.terminate()
            else:
                self.proc.send_signal(sig)
            self.proc.wait(timeout=60)
        self.proc.stdout.close()
        self.log.close()
        return self.proc.returncode

    def logged(self):
        return [json.loads(line) for line in open(self.log_path) if line.startswith("{")]


class Response:
    def __init__(self, status, headers, data):
        self.status = status
        self.headers = headers
        self.raw = data
        try:
            self.body = json.loads(data) if data else None
        except ValueError:
            self.body = None

    def __repr__(self):
        return "%d %s %r" % (self.status, self.headers, self.raw[:300])


def scripted(words):
    """A body for the scripted verifier (see scripted_verifier.py)."""
    return ZSTD_MAGIC + words.encode()
