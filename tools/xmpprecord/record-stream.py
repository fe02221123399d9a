#!/usr/bin/env python3
"""Records a busy server-to-client XMPP stream from a local Prosody for the parse benchmark.

    record-stream.py OUTPUT [--size BYTES] [--tables-ns URI] [--players N]

Starts Prosody on a free port of 127.0.0.1 from a config generated in a temporary folder,
registers the accounts with prosodyctl and drives raw clients over plain TCP (no TLS, so the
recorded bytes are the stream as the client's parser sees it after decryption). One client,
the watcher, has its received bytes written to OUTPUT: its first stream, SASL, the restarted
stream, a large roster, subscribed contacts' presences, vCards with photos, a busy room with
long history and many occupants, and private chats, repeated until OUTPUT holds at least
--size bytes, then the closing of the stream. Everything is generated here, deterministically
apart from the server's ids and time stamps.
"""

import argparse
import base64
import hashlib
import os
import random
import re
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib
from concurrent.futures import ThreadPoolExecutor
from xml.sax.saxutils import escape, quoteattr

DOMAIN = "localhost"
ROOM_SERVICE = "conference.localhost"
ROOM = "lobby@" + ROOM_SERVICE
PASSWORD = "secret"
WAIT_SECONDS = 30

RULESETS = ["Classic", "MCR", "EMA", "Japanese", "Kansai", "HongKong"]
LEVELS = ["Low", "Medium", "High", "Practice"]
# Chat in several scripts, so that the stream holds multi-byte UTF-8 as the client's does.
WORDS = ("east south west north wind dragon bamboo circle character pung kong chow riichi "
         "tenpai dora mahjong seat round hand discard draw wall flower season honour "
         "麻将 東風 南風 立直 自摸 和了 荘家 碰 杠 吃 听牌 花牌 "
         "vent tuile défausse").split()


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def png(width, height, rnd):
    """An RGB PNG: a gradient with noise, so that it does not compress to nothing."""
    base = (rnd.randrange(256), rnd.randrange(256), rnd.randrange(256))
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            for c in range(3):
                rows.append((base[c] + x * (c + 1) + y * (3 - c) + rnd.randrange(48)) & 0xFF)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + chunk(b"IEND", b""))


def sentence(rnd, words):
    return " ".join(rnd.choice(WORDS) for _ in range(words)).capitalize() + "."


def table_paths(rnd, count):
    return ["101/Regular/%s/%s/%d" % (rnd.choice(RULESETS), rnd.choice(LEVELS), rnd.randrange(1, 100000))
            for _ in range(count)]


class Client:
    """A raw XMPP client on a plain socket; a thread collects what the server sends."""

    def __init__(self, port, user, keep_all=False):
        self.user = user
        self.jid = "%s@%s" % (user, DOMAIN)
        self.keep_all = keep_all
        self.sock = socket.create_connection(("127.0.0.1", port))
        self.received = bytearray()
        self.total = 0
        self.cond = threading.Condition()
        self.closed = False
        self.next_id = 0
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        while True:
            try:
                data = self.sock.recv(65536)
            except OSError:
                data = b""
            with self.cond:
                if not data:
                    self.closed = True
                    self.cond.notify_all()
                    return
                self.received += data
                self.total += len(data)
                self.cond.notify_all()

    def send(self, text):
        self.sock.sendall(text.encode("utf-8"))

    def mark(self):
        with self.cond:
            return len(self.received)

    def wait_for(self, needle, start=0):
        """Waits until the bytes received from `start` on hold `needle`; returns the end of it."""
        needle = needle.encode("utf-8")
        deadline = time.monotonic() + WAIT_SECONDS
        with self.cond:
            while True:
                at = self.received.find(needle, start)
                if at >= 0:
                    return at + len(needle)
                if self.closed:
                    raise RuntimeError("%s: stream closed while waiting for %r" % (self.user, needle))
                left = deadline - time.monotonic()
                if left <= 0:
                    raise RuntimeError("%s: no %r from the server" % (self.user, needle))
                self.cond.wait(left)

    def drop_seen(self):
        """Forgets what was received (not for the watcher, whose bytes are the recording)."""
        if not self.keep_all:
            with self.cond:
                self.received.clear()

    def new_id(self):
        self.next_id += 1
        return "%s-%d" % (self.user, self.next_id)

    def request(self, iq):
        """Sends an iq (with {id} in it) and waits for its answer."""
        ident = self.new_id()
        start = self.mark()
        self.send(iq.replace("{id}", ident))
        self.wait_for("id='%s'" % ident, start)

    def open_stream(self):
        start = self.mark()
        self.send("<?xml version='1.0'?><stream:stream to='%s' xmlns='jabber:client' "
                  "xmlns:stream='http://etherx.jabber.org/streams' version='1.0'>" % DOMAIN)
        self.wait_for("</stream:features>", start)

    def login(self, resource="bench"):
        self.open_stream()
        start = self.mark()
        token = base64.b64encode(("\0%s\0%s" % (self.user, PASSWORD)).encode()).decode()
        self.send("<auth xmlns='urn:ietf:params:xml:ns:xmpp-sasl' mechanism='PLAIN'>%s</auth>" % token)
        self.wait_for("<success", start)
        self.open_stream()
        self.request("<iq type='set' id='{id}'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'>"
                     "<resource>%s</resource></bind></iq>" % resource)

    def close(self):
        start = self.mark()
        try:
            self.send("</stream:stream>")
            self.wait_for("</stream:stream>", start)
        finally:
            self.sock.close()


class Scene:
    def __init__(self, port, players, tables_ns, rnd):
        self.port = port
        self.tables_ns = tables_ns
        self.rnd = rnd
        self.players = [Client(port, "player%02d" % i) for i in range(1, players + 1)]
        self.photos = {}

    def presence_payload(self, client, paths):
        tables = "".join("<path>%s</path>" % escape(p) for p in paths)
        return ("<status>%s</status><priority>5</priority><tables xmlns=%s>%s</tables>"
                "<x xmlns='vcard-temp:x:update'><photo>%s</photo></x>"
                % (escape(sentence(self.rnd, 4)), quoteattr(self.tables_ns), tables, self.photos[client.user]))

    def set_vcard(self, client, number):
        """A vCard with a new photo; the presences that follow carry its hash."""
        side = self.rnd.choice([48, 64, 80])
        photo = png(side, side, self.rnd)
        self.photos[client.user] = hashlib.sha1(photo).hexdigest()
        encoded = base64.encodebytes(photo).decode().strip()
        client.request(
            "<iq type='set' id='{id}'><vCard xmlns='vcard-temp'><FN>Player %d</FN><NICKNAME>%s</NICKNAME>"
            "<ADR><LOCALITY>%s</LOCALITY><CTRY>%s</CTRY></ADR><DESC>%s</DESC>"
            "<PHOTO><TYPE>image/png</TYPE><BINVAL>%s</BINVAL></PHOTO></vCard></iq>"
            % (number, client.user, self.rnd.choice(["Lyon", "Osaka", "Porto", "Tianjin", "Aarhus"]),
               self.rnd.choice(["FR", "JP", "PT", "CN", "DK"]), escape(sentence(self.rnd, 12)), encoded))

    def announce(self, client, join=False):
        """Own presence with table paths and photo hash, and the same in the room (joining it)."""
        paths = table_paths(self.rnd, self.rnd.randrange(1, 4))
        client.send("<presence>%s</presence>" % self.presence_payload(client, paths))
        muc = "<x xmlns='http://jabber.org/protocol/muc'><history maxstanzas='0'/></x>" if join else ""
        client.send("<presence to='%s/%s'>%s%s</presence>"
                    % (ROOM, client.user, self.presence_payload(client, paths), muc))


def prosody_config(folder, port):
    data = os.path.join(folder, "data")
    os.makedirs(data, exist_ok=True)
    path = os.path.join(folder, "prosody.cfg.lua")
    with open(path, "w") as f:
        f.write("""-- Generated for one recording
run_as_root = true
daemonize = false
pidfile = "{folder}/prosody.pid"
data_path = "{data}"
certificates = "{folder}"
log = {{ {{ levels = {{ min = "info" }}, to = "file", filename = "{folder}/prosody.log" }} }}
interfaces = {{ "127.0.0.1" }}
c2s_interfaces = {{ "127.0.0.1" }}
c2s_ports = {{ {port} }}
c2s_direct_tls_ports = {{ }}
legacy_ssl_ports = {{ }}
s2s_ports = {{ }}
component_ports = {{ }}
http_ports = {{ }}
https_ports = {{ }}
modules_enabled = {{ "roster", "saslauth", "disco", "vcard", "ping", "posix" }}
modules_disabled = {{ "s2s", "tls", "admin_socket" }}
c2s_require_encryption = false
allow_unencrypted_plain_auth = true
authentication = "internal_plain"
storage = "internal"
c2s_stanza_size_limit = 1024 * 1024
limits = {{ }}

VirtualHost "{domain}"

Component "{rooms}" "muc"
  restrict_room_creation = "local"
  muc_room_locking = false
  muc_room_default_history_length = 1000
  max_history_messages = 1000
""".format(folder=folder, data=data, port=port, domain=DOMAIN, rooms=ROOM_SERVICE))
    return path


def register(config, users):
    def one(user):
        subprocess.run(["prosodyctl", "--config", config, "register", user, DOMAIN, PASSWORD], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    with ThreadPoolExecutor(max_workers=8) as pool:
        list(pool.map(one, users))


def wait_listening(port, server, log):
    deadline = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < deadline:
        if server.poll() is not None:
            raise RuntimeError("prosody exited with %d; its log:\n%s" % (server.returncode, read_text(log)))
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return
        except OSError:
            time.sleep(0.1)
    raise RuntimeError("prosody does not listen on port %d" % port)


def read_text(path):
    try:
        with open(path, errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def record(output, size, players, tables_ns, roster_items, history):
    rnd = random.Random(2112)
    folder = tempfile.mkdtemp(prefix="xmpprecord-")
    server = None
    try:
        port = free_port()
        config = prosody_config(folder, port)
        register(config, ["watcher"] + ["player%02d" % i for i in range(1, players + 1)])
        server = subprocess.Popen(["prosody", "--config", config, "-F"], stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL, cwd=folder)
        wait_listening(port, server, os.path.join(folder, "prosody.log"))
        return drive(port, output, size, players, tables_ns, roster_items, history, rnd)
    finally:
        if server is not None:
            server.terminate()
            try:
                server.wait(10)
            except subprocess.TimeoutExpired:
                server.kill()
                server.wait()
        shutil.rmtree(folder, ignore_errors=True)


def acknowledge_pushes(client, start):
    with client.cond:
        seen = bytes(client.received[start:])
    for ident in re.findall(rb"<iq[^>]*type='set'[^>]*>", seen):
        match = re.search(rb"id='([^']*)'", ident)
        if match:
            client.send("<iq type='result' id='%s'/>" % match.group(1).decode())


def drive(port, output, size, players, tables_ns, roster_items, history, rnd):
    scene = Scene(port, players, tables_ns, rnd)
    for number, player in enumerate(scene.players, 1):
        player.login()
        scene.set_vcard(player, number)
    # The room and its history before the watcher comes: everyone joins, then talks.
    for player in scene.players:
        start = player.mark()
        scene.announce(player, join=True)
        player.wait_for("<status code='110'/>", start)
    for i in range(history):
        speaker = scene.players[i % players]
        speaker.send("<message to='%s' type='groupchat' id='%s'><body>%s</body></message>"
                     % (ROOM, speaker.new_id(), escape(sentence(rnd, rnd.randrange(3, 30)))))
    last = scene.players[(history - 1) % players]
    last.request("<iq type='get' to='%s' id='{id}'><ping xmlns='urn:xmpp:ping'/></iq>" % ROOM_SERVICE)
    for player in scene.players:
        player.drop_seen()

    watcher = Client(port, "watcher", keep_all=True)
    watcher.login("client")
    # A large roster: once the roster was requested, every set comes back as a push that the
    # client acknowledges.
    watcher.request("<iq type='get' id='{id}'><query xmlns='jabber:iq:roster'/></iq>")
    groups = ["Friends", "Club", "Tournament", "Regulars", "Managers"]
    for i in range(roster_items):
        start = watcher.mark()
        ident = watcher.new_id()
        watcher.send("<iq type='set' id='%s'><query xmlns='jabber:iq:roster'><item jid='friend%03d@%s' "
                     "name=%s><group>%s</group></item></query></iq>"
                     % (ident, i, DOMAIN, quoteattr("Friend %d %s" % (i, rnd.choice(WORDS))), rnd.choice(groups)))
        watcher.wait_for("id='%s'" % ident, start)
        acknowledge_pushes(watcher, start)
    # Subscriptions to the players, accepted, so that their presences reach the watcher.
    for player in scene.players:
        start = player.mark()
        watcher.send("<presence to='%s' type='subscribe'/>" % player.jid)
        player.wait_for("type='subscribe'", start)
        player.send("<presence to='%s' type='subscribed'/>" % watcher.jid)
    watcher.request("<iq type='get' id='{id}'><query xmlns='jabber:iq:roster'/></iq>")
    scene.photos["watcher"] = ""
    start = watcher.mark()
    watcher.send("<presence>%s</presence>" % scene.presence_payload(watcher, table_paths(rnd, 2)))
    watcher.send("<presence to='%s/watcher'>%s<x xmlns='http://jabber.org/protocol/muc'>"
                 "<history maxstanzas='%d'/></x></presence>"
                 % (ROOM, scene.presence_payload(watcher, table_paths(rnd, 2)), history))
    watcher.wait_for("<subject", start)

    # Rounds of room traffic: tables change, photos change now and then (the watcher fetches
    # the vCards whose photo hash it has not seen, as an avatar cache does), lines in the
    # room, private chats, and now and then the roster again.
    fetched = {}
    round_number = 0
    while watcher.mark() < size:
        round_number += 1
        for player in scene.players:
            if fetched.get(player.user) != scene.photos[player.user]:
                watcher.request("<iq type='get' to='%s' id='{id}'><vCard xmlns='vcard-temp'/></iq>" % player.jid)
                fetched[player.user] = scene.photos[player.user]
        for number, player in enumerate(scene.players, 1):
            if rnd.randrange(4) == 0:
                scene.set_vcard(player, number)
            for _ in range(2):
                scene.announce(player)
            for _ in range(3):
                player.send("<message to='%s' type='groupchat' id='%s'><body>%s</body></message>"
                            % (ROOM, player.new_id(), escape(sentence(rnd, rnd.randrange(3, 30)))))
            if rnd.randrange(3) == 0:
                player.send("<message to='%s/client' type='chat' id='%s'><body>%s</body>"
                            "<active xmlns='http://jabber.org/protocol/chatstates'/></message>"
                            % (watcher.jid, player.new_id(), escape(sentence(rnd, rnd.randrange(3, 20)))))
                watcher.send("<message to='%s/bench' type='chat' id='%s'><body>%s</body></message>"
                             % (player.jid, watcher.new_id(), escape(sentence(rnd, rnd.randrange(3, 20)))))
        # Everything of this round has reached the watcher once the room echoes its own line.
        start = watcher.mark()
        ident = watcher.new_id()
        watcher.send("<message to='%s' type='groupchat' id='%s'><body>round %d</body></message>"
                     % (ROOM, ident, round_number))
        watcher.wait_for("id='%s'" % ident, start)
        if round_number % 4 == 0:
            watcher.request("<iq type='get' id='{id}'><query xmlns='jabber:iq:roster'/></iq>")
        for player in scene.players:
            player.drop_seen()

    watcher.close()
    for player in scene.players:
        player.close()
    with open(output, "wb") as f:
        f.write(watcher.received)
    return len(watcher.received), round_number


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("output")
    parser.add_argument("--size", type=int, default=6 * 1024 * 1024, help="least size of the recording in bytes")
    parser.add_argument("--players", type=int, default=40)
    parser.add_argument("--roster", type=int, default=400, help="roster items of the watcher")
    parser.add_argument("--history", type=int, default=400, help="room messages before the watcher joins")
    parser.add_argument("--tables-ns", default="http://quillorna.net/protocol/tablepresence")
    args = parser.parse_args()
    if shutil.which("prosody") is None or shutil.which("prosodyctl") is None:
        sys.exit("record-stream.py: prosody is not installed (scripts/deps installs it)")
    started = time.monotonic()
    partial = args.output + ".part"
    size, rounds = record(partial, args.size, args.players, args.tables_ns, args.roster, args.history)
    os.replace(partial, args.output)
    print("recorded %d bytes in %d rounds (%.1f s) into %s" % (size, rounds, time.monotonic() - started, args.output))


if __name__ == "__main__":
    main()
