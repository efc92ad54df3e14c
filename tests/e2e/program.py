"""The running program as a person sees it: its windows, menus and pictures.

Every position comes from the windows found on the screen: the main window's
geometry, the white drawing area inside it, the menu titles read off the menu
bar, the dialogs' geometry and the marks inside them.
"""

import math
import time
from array import array

from session import NotYet, check, require, wait_until
from xscreen import Frame


def rgb(r, g, b):
    return r << 16 | g << 8 | b


def channels(value):
    return (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF


WHITE = rgb(255, 255, 255)
RED = rgb(255, 0, 0)
MAROON = rgb(128, 0, 0)
BLUE = rgb(0, 0, 255)
VECTOR = rgb(179, 64, 191)
ACCEPT_MARK = rgb(0, 128, 0)
TITLE_TEXT = rgb(0xBB, 0x51, 0xCE)

AREA_SIZE = (810, 570)
RADIUS = 30
SETTINGS_TITLE = "Настройки$"
# Qt's own dialogs, in Russian like the rest of the program.
COLOUR_DIALOG_TITLE = "^Выбор цвета$"
SAVE_DIALOG_TITLE = "^Сохранить как$"


def dark(value):
    return max(channels(value)) < 90


def clusters(indices, gap):
    """Runs of sorted indices whose neighbours lie at most gap apart, as (first, last)."""
    runs = []
    for i in indices:
        if runs and i - runs[-1][1] <= gap:
            runs[-1][1] = i
        else:
            runs.append([i, i])
    return [tuple(r) for r in runs]


def rect_minus(rect, hole):
    """The parts of rect outside hole, as up to four rectangles."""
    x, y, w, h = rect
    hx, hy, hw, hh = hole
    left, top = max(x, hx), max(y, hy)
    right, bottom = min(x + w, hx + hw), min(y + h, hy + hh)
    if left >= right or top >= bottom:
        return [rect]
    parts = [(x, y, w, top - y), (x, bottom, w, y + h - bottom), (x, top, left - x, bottom - top),
             (right, top, x + w - right, bottom - top)]
    return [p for p in parts if p[2] > 0 and p[3] > 0]


def same_in(a, b, rects):
    return all(a.same(b, r) for r in rects)


class Dialog:
    def __init__(self, window):
        self.window = window
        self.rect = window.geometry()


def shrink(frame, scale):
    """A frame of whole blocks of scale x scale screen pixels as one pixel each, placed at the
    frame's own corner; every block must be of one colour (a picture enlarged pixel for pixel)."""
    if scale == 1:
        return frame
    width, height = frame.width // scale, frame.height // scale
    values = array("I")
    for y in range(height):
        rows = [frame.row(frame.top + y * scale + k, frame.left, frame.left + width * scale) for k in range(scale)]
        line = rows[0][::scale]
        for k in range(scale):
            for j in range(scale):
                require(rows[k][j::scale] == line,
                        f"the blocks of picture row {y} are not of one colour: the picture is not enlarged pixel "
                        f"for pixel")
        values.extend(line)
    return Frame(frame.left, frame.top, width, height, values)


class Program:
    """The running program; scale is the factor its windows are enlarged by on the screen.

    Pictures of the drawing area (grab_area) come at the picture's own size,
    one value per picture pixel, whatever the scale; area coordinates are
    picture pixels."""

    def __init__(self, session, scale=1, settings_title=SETTINGS_TITLE):
        self.s = session
        self.scale = scale
        self.settings_title = settings_title
        self.main = session.main
        self.rect = self.main.geometry()
        frame = wait_until("the blank drawing area", self._find_area, timeout=20)
        self.titles = self._find_menu_titles(frame)
        check(len(self.titles) == 3, f"expected the three menu titles, found {len(self.titles)} words")

    # ---- layout read off the screen ---------------------------------------

    def _find_area(self):
        """Finds the white rectangle of the drawing area's size in the main window."""
        frame = self.s.grab(self.rect)
        x0, y0, w, h = self.rect
        width, height = self.screen_area_size()
        column = x0 + w // 2
        for y in range(y0 + 1, y0 + h - height + 1):
            if frame.at(column, y) != WHITE or frame.at(column, y - 1) == WHITE:
                continue
            left = column
            while left > x0 and frame.at(left - 1, y) == WHITE:
                left -= 1
            if left + width > x0 + w:
                continue
            if frame.count(WHITE, (left, y, width, height)) != width * height:
                continue
            if left + width < x0 + w and frame.at(left + width, y) == WHITE:
                continue
            if y + height < y0 + h and frame.at(left, y + height) == WHITE:
                continue
            self.area = (left, y)
            return frame
        raise NotYet(f"no blank white rectangle of {width} x {height} in the main window")

    def _find_menu_titles(self, frame):
        x0, y0, w, h = self.rect
        probe = x0 + w - 3
        bar_colour = frame.at(probe, y0)
        bottom = y0
        while bottom < y0 + h and frame.at(probe, bottom) == bar_colour:
            bottom += 1
        self.menu_bar = (x0, y0, w, bottom - y0)
        columns = [x for x in range(x0, x0 + w)
                   if any(dark(frame.at(x, y)) for y in range(y0, bottom))]
        return [((a + b) // 2, (y0 + bottom) // 2) for a, b in clusters(columns, gap=5 * self.scale)]

    # ---- pointer on the drawing area ------------------------------------

    def screen_area_size(self):
        return round(AREA_SIZE[0] * self.scale), round(AREA_SIZE[1] * self.scale)

    def at_area(self, x, y, within=(0, 0)):
        """The screen point of the area's point (x, y): the device pixel within the picture pixel's block."""
        return self.area[0] + x * self.scale + within[0], self.area[1] + y * self.scale + within[1]

    def area_rect(self):
        """The area in the frames grab_area gives."""
        return (*self.area, *AREA_SIZE)

    def screen_area_rect(self):
        return (*self.area, *self.screen_area_size())

    def move(self, x, y, within=(0, 0)):
        """Moves the pointer to the drawing area's point (x, y)."""
        self.s.move(*self.at_area(x, y, within))

    def click_and_move(self, x, y):
        """A left click where the pointer is, then a move to the area's point (x, y), at once."""
        self.s.click_then_move(*self.at_area(x, y))

    def grab_area(self):
        return shrink(self.s.grab(self.screen_area_rect()), self.scale)

    def pixel(self, frame, x, y):
        return frame.at(self.area[0] + x, self.area[1] + y)

    # ---- menus -----------------------------------------------------------

    def popups(self):
        found = self.s.xdo_lines("search", "--onlyvisible", "--classname", "cylflow")
        return [w for w in found if w != self.main.id]

    def choose(self, menu, item):
        """Opens the menu, given as (title index, number of entries), and clicks its item-th entry."""
        title, entries = menu
        check(not self.popups(), "a popup or dialog is already open")
        self.s.move(*self.titles[title])
        self.s.click(1)
        popup = wait_until("the menu to open", lambda: self._one_popup(), timeout=10)
        rect = popup.geometry()
        lines = wait_until("the menu's entries", lambda: self._menu_lines(rect, entries), timeout=10)
        self.s.move(rect[0] + rect[2] // 2, lines[item])
        self.s.click(1)
        wait_until("the menu to close", lambda: require(popup.id not in self.popups(), "it is still open"))

    def _one_popup(self):
        popups = self.popups()
        require(len(popups) == 1, f"{len(popups)} popups are shown")
        return self.s.window(popups[0])

    def _menu_lines(self, rect, entries):
        """The middle rows of the entries' texts."""
        frame = self.s.grab(rect)
        x, y, w, h = rect
        rows = [yy for yy in range(y, y + h) if any(dark(v) for v in frame.row(yy, x, x + w))]
        lines = [(a + b) // 2 for a, b in clusters(rows, gap=2)]
        require(len(lines) == entries, f"the menu shows {len(lines)} lines of text, not {entries}")
        return lines

    # ---- the settings dialog ----------------------------------------------

    def settings_dialog(self):
        return Dialog(self.s.find_window(self.settings_title))

    def accept_settings(self, dialog):
        """Clicks the green check mark of the settings dialog and waits for it to close."""
        frame = self.s.grab(dialog.rect)
        marks = frame.points(ACCEPT_MARK, dialog.rect)
        check(len(marks) >= 10, "the settings dialog shows no green check mark")
        xs = [p[0] for p in marks]
        ys = [p[1] for p in marks]
        self.s.move((min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2)
        self.s.click(1)
        self.s.wait_window_gone(self.settings_title)

    # ---- pictures --------------------------------------------------------

    def disc(self, frame, colour=RED):
        """The centre (area coordinates) and pixel count of the disc of the given colour."""
        points = frame.points(colour, self.area_rect())
        if not points:
            return None, 0
        cx = sum(p[0] for p in points) / len(points) - self.area[0]
        cy = sum(p[1] for p in points) / len(points) - self.area[1]
        return (cx, cy), len(points)


def ring(cx, cy, radius, steps=24):
    for k in range(steps):
        a = 2 * math.pi * (k + 0.5) / steps
        yield round(cx + radius * math.cos(a)), round(cy + radius * math.sin(a))


def settle(what, grab, rects, interval=0.5, timeout=15):
    """Waits until two grabs interval seconds apart agree in the rectangles; gives the later."""
    state = {"last": grab()}

    def probe():
        time.sleep(interval)
        now = grab()
        before, state["last"] = state["last"], now
        require(same_in(before, now, rects), "the picture still changes")
        return now

    return wait_until(what, probe, timeout=timeout, interval=0)
