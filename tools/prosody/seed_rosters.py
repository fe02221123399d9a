#!/usr/bin/env python3
"""Makes players and contacts mutual friends in a stopped Prosody's internal storage.

    seed_rosters.py DATA_DIR HOST --players 1000,1001 --contacts 901=Mei,902=Jun

Every player gets every contact on his roster with subscription "both" and the contact's
name, and every contact gets every player with subscription "both", so each sees the
other's presence from the first login on. Their rosters are replaced. Run it before
Prosody starts: a running server keeps the rosters of online users in memory.
"""

import argparse
import os
import re
import sys


def lua_string(text):
    escaped = text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n").replace("\r", "\\r")
    return '"' + escaped.replace("\0", "\\0") + '"'


def encode_node(text):
    # Prosody's file names: every non-alphanumeric byte as %xx.
    return "".join(c if c.isascii() and c.isalnum() else "".join("%%%02x" % b for b in c.encode()) for c in text)


def write_roster(data_dir, host, user, items):
    folder = os.path.join(data_dir, encode_node(host), "roster")
    os.makedirs(folder, exist_ok=True)
    lines = ["return {", "\t[false] = { version = 1; pending = {}; };"]
    for jid, name in items:
        name_field = "name = %s; " % lua_string(name) if name else ""
        lines.append('\t[%s] = { subscription = "both"; %sgroups = {}; };' % (lua_string(jid), name_field))
    with open(os.path.join(folder, encode_node(user) + ".dat"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n};\n")


def parse_list(text):
    return [part for part in text.split(",") if part]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("data_dir")
    parser.add_argument("host")
    parser.add_argument("--players", required=True, help="comma-separated user names")
    parser.add_argument("--contacts", required=True, help="comma-separated user=Name pairs")
    args = parser.parse_args()
    players = parse_list(args.players)
    contacts = []
    for pair in parse_list(args.contacts):
        user, _, name = pair.partition("=")
        contacts.append((user, name))
    node = re.compile(r"^[^@/\s\"'<>&:]+$")
    for user in players + [user for user, _ in contacts]:
        if not node.match(user):
            print("seed_rosters: not a user name: %r" % user, file=sys.stderr)
            return 2
    for player in players:
        write_roster(args.data_dir, args.host, player, [("%s@%s" % (u, args.host), n) for u, n in contacts])
    for user, _ in contacts:
        write_roster(args.data_dir, args.host, user, [("%s@%s" % (p, args.host), "") for p in players])
    return 0


if __name__ == "__main__":
    sys.exit(main())
