#!/usr/bin/env python3
"""Captures what comes down the programming lead while `tq47 read` reads a
tr640-sim: the radio's frames and the lead's echo, in the order they arrive.

    capture_upload.py BUILD/bin DOCUMENT.tqd OUT.bin

tq47 talks to a pseudo-terminal of this script's own; the script passes each
byte on to the simulator's device and back, and keeps the bytes coming from
the simulator. Bytes the radio sends before the computer's first byte (the
READY of switching on) are passed over: a port being opened discards them.
"""
import os
import select
import subprocess
import sys
import tempfile
import tty


def main():
    bindir, document, out = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as workdir:
        captured = capture(bindir, document, workdir)
    with open(out, "wb") as f:
        f.write(captured)
    print(f"{len(captured)} bytes")


def capture(bindir, document, workdir):
    sim = subprocess.Popen([os.path.join(bindir, "tr640-sim"), "--image", document],
                           stdout=subprocess.PIPE, text=True)
    radio = os.open(sim.stdout.readline().strip(), os.O_RDWR | os.O_NOCTTY)
    tty.setraw(radio)
    master, slave = os.openpty()
    tty.setraw(slave)
    device = os.ttyname(slave)
    os.close(slave)
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(workdir, "backups"))
    result = os.path.join(workdir, "read.tqd")
    reader = subprocess.Popen([os.path.join(bindir, "tq47"), "read", "--force", "--port", device, result], env=env)

    captured = bytearray()
    computer_spoke = False
    while reader.poll() is None:
        ready, _, _ = select.select([master, radio], [], [], 0.1)
        if master in ready:
            try:
                data = os.read(master, 4096)
            except OSError:  # tq47 closed its end
                data = b""
            if data:
                computer_spoke = True
                os.write(radio, data)
        if radio in ready:
            data = os.read(radio, 4096)
            if computer_spoke:
                captured += data
                os.write(master, data)
    sim.terminate()
    sim.wait()
    os.close(master)
    os.close(radio)
    if reader.returncode != 0:
        sys.exit("tq47 read failed")
    with open(result, "rb") as read, open(document, "rb") as held:
        if read.read() != held.read():
            sys.exit("tq47 read did not get the document back")
    return bytes(captured)


if __name__ == "__main__":
    main()
