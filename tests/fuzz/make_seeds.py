#!/usr/bin/env python3
"""Writes the small hand-made seeds of tests/fuzz/corpus/. The data files in
corpus/data_file/ are the program's own: tq47 new (plain, --band uhf,
--demo), tr640-sim --save (a factory radio), and the first 300 bytes of the
demo document."""
import os
import struct
import sys

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def put(target, name, data):
    os.makedirs(os.path.join(here, target), exist_ok=True)
    with open(os.path.join(here, target, name), "wb") as f:
        f.write(data)


def checksum(data, start=0):
    return (sum(data) + start) & 0xFF


def image():
    img = bytearray((i * 7 + i // 128) & 0xFF for i in range(7296))
    img[56 * 128 + 117:56 * 128 + 119] = b"\x12\x67"
    return img


def wire_block(img, n):
    block = bytearray(img[n * 128:(n + 1) * 128])
    if n == 0:
        for i in range(0, 128, 2):
            block[i], block[i + 1] = block[i + 1], block[i]
    return bytes(block)


def frame(img, n, bad=False):
    f = bytes([0x22, 0x82, n]) + wire_block(img, n)
    return f + bytes([(checksum(f) + (1 if bad else 0)) & 0xFF])


img = image()
stream = b"\x50" + b"".join(frame(img, n) for n in range(57))
put("upload_stream", "upload", b"\x00\x00" + stream)
put("upload_stream", "upload-maintenance", b"\x00\x01" + stream)
put("upload_stream", "upload-retry-noise",
    b"\x00\x00\x50" + b"".join((b"\x9a\x01" + frame(img, n, bad=(n == 7)) + (frame(img, n) if n == 7 else b""))
                               for n in range(57)))
put("upload_stream", "upload-line-error-then-pulled",
    b"\x00\x00\x50" + frame(img, 0) + b"\xfe\x00" + frame(img, 1) + b"\xfe\x01" + frame(img, 2) + b"\xfe\x02")
put("upload_stream", "align-upload-and-channel-write",
    b"\x02\x00" + stream + b"\x50" + b"\x06" * 40 + b"\x50")
ident = wire_block(img, 56)
reply = bytes([0xF2, 0x81]) + ident
put("upload_stream", "download",
    b"\x03\x00\x50" + reply + bytes([checksum(ident, 0xF2 + 0x81)]) + b"\x50" + b"\x06" * 57 + b"\x50")

# command_reply: echo flag, then per exchange: command index, payload size,
# payload, what to do (0 send and read the reply, 1 write a block, 2 enter
# command mode), and the radio's bytes as the exchange reads them.
word = bytes([0x12, 0x34])
put("command_reply", "read-word",
    b"\x01" + b"\x04\x01\x05\x00" + b"\x06" + b"\x03" + word + bytes([checksum(word, 0xF0 + 3)]))
put("command_reply", "read-block",
    b"\x01" + b"\x00\x01\x37\x00" + b"\xf2" + b"\x81" + ident + bytes([checksum(ident, 0xF2 + 0x81)]))
put("command_reply", "status",
    b"\x01" + b"\x02\x00\x00" + b"\x06" + b"\x05\x01\x02\xfa\x04" + bytes([checksum(b"\x01\x02\xfa\x04", 0x31 + 5)]))
put("command_reply", "write-block-nak-then-ack", b"\x01" + b"\x00\x00\x01" + bytes(128) + b"\x06\x15\x15\x06")
put("command_reply", "no-echo-refused", b"\x00" + b"\x06\x01\x02\x00" + b"\x15")

put("ini_file", "written-by-the-program",
    b"/tmp/radio.tqd\0"
    b"[Initialize]\nCOM_PORT=2\nCX=800\nCY=600\nMAXIMIZED=0\n\n"
    b"[ITEM]\n" + b"".join(b"ITEM%d=1\n" % i for i in range(16)) +
    b"\n[Ports]\nCOM1=/dev/ttyUSB0\nCOM2=/dev/ttyACM0\nCOM3=/dev/ttyUSB2\nCOM4=/dev/ttyUSB3\n"
    b"\n[RecentFiles]\nFile1=/home/dealer/fire.tqd\nFile2=\"/home/dealer/a, b.tqd\"\n"
    b"File3=/home/dealer/\\x65e5.tqd\n")
put("ini_file", "odd-lines",
    b"a \"quoted\" value\0; comment\n[Initialize\nCOM_PORT=99\nCX=-5\n=novalue\n[RecentFiles]\r\nFile1=\\\"x\\\\y\\\"\r\n"
    b"[Security]\nACCESS_CODE=@ByteArray(\\0)\n")

# cell_edit: per step: operation, channel, column, text NUL-terminated, and
# for a paste the answer and a column flag.
def step(op, ch, col, text):
    return bytes([op, ch, col]) + text + b"\0"


put("cell_edit", "frequencies-and-tags",
    step(1, 0, 2, b"151.12500") + step(1, 1, 3, b"156.800") + step(1, 2, 1, b"REPEATER") +
    step(2, 3, 2, b"999.99999") + step(0, 0, 2, b"1x5.2") + step(5, 0, 2, b""))
put("cell_edit", "paste",
    step(3, 0, 0, b"5") + b"\x01\x00" + step(3, 4, 6, b"Wide") + b"\x00\x02" +
    step(3, 6, 4, b"  -12 dB") + b"\x01\x03" + step(4, 0, 0, b"+0012abc") + step(1, 30, 9, b"Off"))

# dialog_text: table, image bytes to change (count, then place and value),
# then steps: control, operation, text or index.
put("dialog_text", "power-saving", b"\x00\x00" + b"\x00\x01123\0" + b"\x01\x00\xff\xff\0" + b"\x02\x02\x00\x05\x01")
put("dialog_text", "typing", b"\x03\x01\x10\x00\x7f" + b"\x00\x03ABC-12\0" + b"\x01\x01-5\0" + b"\x02\x04")
put("dialog_text", "band-change", b"\x05\x00" + b"\x00\x02\x00\x01\x01" + b"\x01\x01150\0" + b"\x01")

# csv_import: options (group to fill, 10 and above: by the rows' numbers;
# bit 4 skip refused rows), then the text. chirp-demo.csv and
# tq47-group1.csv are the program's own (tq47 export --format chirp-csv and
# tq47 channels --format csv --group 1 of the demo document).
chirp = (b"Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
         b"CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n")
put("csv_import", "chirp-hand-made",
    b"\x0f" + chirp +
    b"1,REPEATER,146.520000,+,0.600000,Tone,100.0,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\r\n"
    b"2,\"A, B\",446.006250,split,446.500000,DTCS,88.5,88.5,754,RN,754,Tone->Tone,NFM,6.25,S,Low,,,,,\r\n"
    b"3,,999.000000,,0,Cross,67.0,254.1,023,NN,411,DTCS->Tone,AM,12.5,,,,,,,\r\n")
put("csv_import", "fill-group-2-skip-refused",
    b"\x11" + chirp + b"9,X,151.625000,-,0.1,TSQL,103.5,103.5,023,NN,023,Tone->Tone,FM,5.00,,,,,,,\r\n"
    b"bad row,\r\n\"unterminated\r\n")

put("csv_import", "chirp-steps-and-watts",
    b"\x1f" + chirp +
    b"1,DISPATCH,155.475000,,0.000000,TSQL,88.5,156.7,023,NN,023,Tone->Tone,FM,5.00,,5.0W,,,,,\r\n"
    b"2,MURS,151.820000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,12.50,,2.0W,,,,,\r\n"
    b"3,SPLIT,146.520000,split,150.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,1W,,,,,\r\n"
    b"3,AGAIN,146.550000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,fast,P,0.5,,,,,\r\n")

# json_import: odd first byte for edits (two bytes of line number, 0-based
# in the demo document's JSON, then the value up to NUL), even for text.
def edit(line, value):
    return struct.pack(">H", line) + value + b"\0"


put("json_import", "text-top-level", b"\x00" + b'{"format": "tq47 document", "version": 1, "image": {}}')
put("json_import", "text-deep", b"\x00" + b"[" * 40 + b"]" * 40)
put("json_import", "edit-channel-and-group",
    b"\x01" + edit(21, b'"146.52000"') + edit(25, b'"REPEATER"') + edit(5810, b'"FIRE DEPT"') +
    edit(5806, b"30"))
put("json_import", "edit-settings-offset-row",
    b"\x01" + edit(6375, b'"On"') + edit(6474, b'"-5.00000"') + edit(5898, b'"00 01 02"'))

# align_reply: 13 bytes of block 0 (ten bases, D/A, settings A and B), 9
# record bytes for each of channels 1-8, the echo flag, then the steps (call
# and arguments, the radio's bytes in between): here mostly ACKs.
memory = bytes([150, 110, 120, 130, 140, 145, 30, 25, 160, 165, 77, 16, 0x7A])
memory += bytes([0x00, 0, 0x00, 0x7F, 0x7F, 128, 0, 0, 0])
memory += bytes([0x0A, 0, 0x60, 5, 5, 100, 0x85, 0x03, 0x90])
memory += bytes([0x07, 0x10, 0x60, 5, 5, 0, 0x7F, 0xFF, 0x00])
memory += bytes([0x01, 0, 0x60, 5, 0x85, 90, 0, 0, 0])
memory += bytes(9 * 4)
acks = b"\x06" * 12
put("align_reply", "select-start-value-end",
    memory + b"\x01" + b"\x02\x01" + acks + b"\x03\x00" + acks + b"\x05\x03\x01\x06" + b"\x05\x01" + acks)
put("align_reply", "da-item-and-store",
    memory + b"\x01" + b"\x03\x05" + acks + b"\x04\x50\x00" + acks + b"\x05\x01" + acks +
    b"\x05" + b"\x06\x03\x00\x4d\x83" * 14)
put("align_reply", "words-and-status",
    memory + b"\x00" + b"\x00\x05\x12\x34\x01\x06\x03\x12\x34\x79" + b"\x01\x06\x05\x00\x00\x80\x00\xb6")
