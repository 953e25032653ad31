#!/usr/bin/env python3
"""Seeds the all-time board of level 1 with a million players' verified runs, straight into the server's
database (its schema made by the server itself).  seed_board.py sqlite|postgres DB"""
import subprocess
import sys

kind, db = sys.argv[1], sys.argv[2]
N = int(sys.argv[3]) if len(sys.argv) > 3 else 1_000_000
if kind == "sqlite":
    import sqlite3
    con = sqlite3.connect(db)
    con.execute("PRAGMA synchronous=OFF")
    with con:
        con.executemany("INSERT INTO players VALUES (?, ?, ?, 0)",
                        (("%032x" % i, "Player %d" % i, "%064x" % i) for i in range(N)))
        con.executemany("INSERT INTO board VALUES (1, 0, 0, ?, ?, ?, ?)",
                        (("%032x" % i, (i * 7919) % 250000, 1798000000 + i, "%032x" % (N + i)) for i in range(N)))
    con.execute("ANALYZE")
    con.close()
else:
    sql = """
    INSERT INTO players SELECT lpad(to_hex(i), 32, '0'), 'Player ' || i, lpad(to_hex(i), 64, '0'), 0
      FROM generate_series(0, %(n)d - 1) i;
    INSERT INTO board SELECT 1, 0, 0, lpad(to_hex(i), 32, '0'), (i::bigint * 7919) %% 250000, 1798000000 + i,
      lpad(to_hex(%(n)d + i), 32, '0') FROM generate_series(0, %(n)d - 1) i;
    """ % {"n": N}
    subprocess.run(["psql", db, "-q", "-v", "ON_ERROR_STOP=1", "-c", sql], check=True)
    subprocess.run(["psql", db, "-q", "-c", "VACUUM ANALYZE"], check=True)
