"""Reads the pixels of an X server's screen over its local socket.

A minimal client of the X11 protocol: the connection set-up and GetImage on
the root window, nothing else. It only knows the 24-bit true-colour screens
that Xvfb -screen 0 WxHx24 makes (32 bits per pixel, least significant byte
first), and says so when it meets anything else.
"""

import socket
import struct
import sys
from array import array

GET_IMAGE = 73
Z_PIXMAP = 2


def _pad4(n):
    return (n + 3) & ~3


class XError(Exception):
    pass


class Frame:
    """A rectangle of the screen as 0xRRGGBB values, addressed in screen coordinates."""

    def __init__(self, left, top, width, height, values):
        self.left = left
        self.top = top
        self.width = width
        self.height = height
        self.values = values  # array('I'), row after row

    def contains(self, x, y):
        return self.left <= x < self.left + self.width and self.top <= y < self.top + self.height

    def at(self, x, y):
        if not self.contains(x, y):
            raise IndexError(f"({x}, {y}) lies outside the frame {self.left},{self.top} {self.width}x{self.height}")
        return self.values[(y - self.top) * self.width + (x - self.left)]

    def rgb(self, x, y):
        v = self.at(x, y)
        return (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF

    def row(self, y, x0, x1):
        """The values of row y from x0 up to, not including, x1."""
        start = (y - self.top) * self.width
        return self.values[start + x0 - self.left:start + x1 - self.left]

    def rows(self, rect):
        x, y, w, h = rect
        return [self.row(yy, x, x + w) for yy in range(y, y + h)]

    def count(self, value, rect):
        return sum(r.count(value) for r in self.rows(rect))

    def points(self, value, rect):
        """Every point of the rectangle that holds the value."""
        x, y, w, h = rect
        found = []
        for yy in range(y, y + h):
            r = self.row(yy, x, x + w)
            if value not in r:
                continue
            found.extend((x + i, yy) for i, v in enumerate(r) if v == value)
        return found

    def same(self, other, rect):
        return all(a == b for a, b in zip(self.rows(rect), other.rows(rect)))


class XScreen:
    def __init__(self, display_number):
        if array("I").itemsize != 4:
            raise XError("this Python has no 32-bit unsigned array type")
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(f"/tmp/.X11-unix/X{display_number}")
        # Little-endian client, protocol 11.0, no authorisation.
        self.sock.sendall(struct.pack("<BxHHHHxx", 0x6C, 11, 0, 0, 0))
        status, _, _, _, length = struct.unpack("<BBHHH", self._receive(8))
        body = self._receive(length * 4)
        if status != 1:
            raise XError(f"the X server refused the connection: {body[: body.find(0) if 0 in body else 80]!r}")
        vendor_length = struct.unpack_from("<H", body, 16)[0]
        screens, formats = body[20], body[21]
        if screens < 1 or body[22] != 0:
            raise XError("expected a screen with least significant byte first images")
        offset = 32 + _pad4(vendor_length)
        bits_per_pixel = {}
        for _ in range(formats):
            depth, bpp = body[offset], body[offset + 1]
            bits_per_pixel[depth] = bpp
            offset += 8
        self.root = struct.unpack_from("<I", body, offset)[0]
        self.width, self.height = struct.unpack_from("<HH", body, offset + 20)
        depth = body[offset + 38]
        if depth != 24 or bits_per_pixel.get(24) != 32:
            raise XError(f"expected a 24-bit screen stored in 32 bits, got depth {depth}")
        self.sequence = 0

    def close(self):
        self.sock.close()

    def _receive(self, n):
        chunks = []
        while n > 0:
            chunk = self.sock.recv(min(n, 1 << 20))
            if not chunk:
                raise XError("the X server closed the connection")
            chunks.append(chunk)
            n -= len(chunk)
        return b"".join(chunks)

    def grab(self, left=0, top=0, width=None, height=None):
        """The screen rectangle now, clipped to the screen."""
        width = self.width - left if width is None else width
        height = self.height - top if height is None else height
        right = min(left + width, self.width)
        bottom = min(top + height, self.height)
        left, top = max(left, 0), max(top, 0)
        width, height = right - left, bottom - top
        if width <= 0 or height <= 0:
            raise XError("the rectangle lies outside the screen")
        self.sock.sendall(struct.pack("<BBHIhhHHI", GET_IMAGE, Z_PIXMAP, 5, self.root, left, top, width, height,
                                      0xFFFFFFFF))
        self.sequence = (self.sequence + 1) & 0xFFFF
        while True:
            head = self._receive(32)
            if head[0] == 0:
                raise XError(f"GetImage failed with X error {head[1]}")
            if head[0] == 1:
                break
            # An event: the server sends some, such as MappingNotify, to
            # every client whether it asked or not.
        if struct.unpack_from("<H", head, 2)[0] != self.sequence:
            raise XError("the reply does not answer the request")
        length = struct.unpack_from("<I", head, 4)[0]
        data = bytearray(self._receive(length * 4))
        # Pixels are B, G, R and an unused byte that need not be zero.
        data[3::4] = bytes(len(data) // 4)
        values = array("I")
        values.frombytes(bytes(data[: width * height * 4]))
        if sys.byteorder != "little":
            values.byteswap()
        return Frame(left, top, width, height, values)
