#!/usr/bin/env python3
"""End-to-end runs of cylflow: the real program in its own Xvfb, driven with xdotool.

    run_e2e.py --program build/cylflow [--artifacts DIR] [--shots DIR] SCENARIO
    run_e2e.py --program build/cylflow --screenshot docs/screenshot.png
    run_e2e.py --program build/cylflow --loops-screenshot docs/loops.png
    run_e2e.py --program build/cylflow --pressure-screenshot docs/pressure.png

Each scenario starts its own X server and program and ends both, whatever
happens. Scenarios that show windows for a person to look at write them as
PNG files into the --shots folder. Exit status: 0 passed, 1 failed, 77 the
tools are missing.
"""

import argparse
import math
import re
import os
import shutil
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import time
from array import array

# The helper modules sit beside this file; no bytecode is left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from program import (AREA_SIZE, BLUE, COLOUR_DIALOG_TITLE, MAROON, RADIUS, RED, SAVE_DIALOG_TITLE, SETTINGS_TITLE,  # noqa: E402
                     TITLE_TEXT, VECTOR, WHITE, Program, channels, dark, rect_minus, rgb, ring, same_in, settle)
from session import Failure, NotYet, Session, check, require, wait_until, watch, write_png  # noqa: E402
from xscreen import Frame  # noqa: E402

# Menus as (title index, number of entries) and their entries by index.
FILE_MENU, SETTINGS_MENU, VIEW_MENU = (0, 4), (1, 3), (2, 6)
SAVE_ITEM, COPY_ITEM, RECORD_ITEM, EXIT_ITEM = 0, 1, 2, 3
IDEAL_ITEM, VISCOUS_ITEM, PROPERTIES_ITEM = 0, 1, 2
PARTICLES_ITEM, PATHS_ITEM, LAB_FRAME_ITEM, CYLINDER_FRAME_ITEM = 0, 1, 2, 3
PRESSURE_ITEM, FORCE_ITEM = 4, 5
PARTICLE = rgb(0, 128, 0)
PATH = rgb(128, 128, 0)
IDEAL_TITLE = "Движение цилиндра в идеальной жидкости"
VISCOUS_TITLE = "Движение цилиндра в вязкой жидкости"
ENGLISH_IDEAL_TITLE = "Cylinder moving in an ideal fluid"
ENGLISH_VISCOUS_TITLE = "Cylinder moving in a viscous fluid"
ENGLISH_SETTINGS_TITLE = "Settings$"
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"

# Where scenarios put the windows they show for a person to look at; None: nowhere.
SHOTS = None


def shoot(name, frame):
    if SHOTS:
        os.makedirs(SHOTS, exist_ok=True)
        write_png(os.path.join(SHOTS, name + ".png"), frame)
        log(f"shot {name}.png")


def log(text):
    print(text, flush=True)


def fmt(point):
    return "nowhere" if point is None else f"({point[0]:.0f}, {point[1]:.0f})"


# ---- checks on the drawing area --------------------------------------------

def on_axes(x, y, cx, cy):
    return abs(x - cx) <= 1 or abs(y - cy) <= 1


def near_segment(x, y, cx, cy, dx, dy, within=2.5):
    length2 = dx * dx + dy * dy
    t = max(0.0, min(1.0, ((x - cx) * dx + (y - cy) * dy) / length2))
    return math.hypot(x - cx - t * dx, y - cy - t * dy) <= within


def expect_cylinder(p, frame, cx, cy, colour=RED, clear_around=True, shaft=None, axes=True, shafts=()):
    """A filled disc of the radius about (cx, cy) with the axes through its centre.

    shaft is the vector drawn from the centre, whose pixels cover the disc,
    shafts any others drawn from it; the dotted streamlines cross the axes,
    which are then not looked at."""
    covering = ([shaft] if shaft else []) + list(shafts)
    for r in (5, 12, 19, RADIUS - 4):
        for x, y in ring(cx, cy, r):
            if any(near_segment(x, y, cx, cy, *v) for v in covering):
                continue
            if not on_axes(x, y, cx, cy):
                got = p.pixel(frame, x, y)
                require(got == colour, f"disc pixel ({x}, {y}) is {channels(got)}, not {channels(colour)}")
    if clear_around:
        for x, y in ring(cx, cy, RADIUS + 5, steps=36):
            if not on_axes(x, y, cx, cy) and 0 <= x < AREA_SIZE[0] and 0 <= y < AREA_SIZE[1]:
                got = p.pixel(frame, x, y)
                require(got == WHITE, f"pixel ({x}, {y}) just outside the disc is {channels(got)}, not white")
    for d in (RADIUS + 15, RADIUS + 40) if axes else ():
        for x, y in ((cx + d, cy), (cx - d, cy), (cx, cy + d), (cx, cy - d)):
            if 0 <= x < AREA_SIZE[0] - 12 and 12 <= y < AREA_SIZE[1]:
                got = p.pixel(frame, x, y)
                require(got == MAROON, f"axis pixel ({x}, {y}) is {channels(got)}, not maroon")


def expect_only_cylinder(p, frame, cx, cy, colour=RED):
    """Nothing on the white background but the disc at (cx, cy) and its axes with their arrowheads."""
    expect_cylinder(p, frame, cx, cy, colour)
    width, height = AREA_SIZE
    ax, ay = p.area
    for y in range(height):
        values = frame.row(ay + y, ax, ax + width)
        if values.count(WHITE) == width:
            continue
        for x, v in enumerate(values):
            if v == WHITE:
                continue
            if (x - cx) ** 2 + (y - cy) ** 2 <= (RADIUS + 2) ** 2:
                continue
            if on_axes(x, y, cx, cy) and v == MAROON:
                continue
            # The arrowheads at the top of the vertical axis and the right end of the horizontal one.
            if v == MAROON and ((abs(x - cx) <= 12 and y <= 12) or (x >= width - 12 and abs(y - cy) <= 12)):
                continue
            raise NotYet(f"pixel ({x}, {y}) is {channels(v)}: more than the cylinder and its axes")


def expect_blank(p, frame):
    require(frame.count(WHITE, p.area_rect()) == AREA_SIZE[0] * AREA_SIZE[1], "the drawing area is not blank")


def near(frame, p, x, y, colour):
    """Whether a pixel within one of (x, y) has the colour."""
    return any(p.pixel(frame, x + dx, y + dy) == colour for dx in (-1, 0, 1) for dy in (-1, 0, 1))


def disc_moved_from(p, frame, origin, colour=RED):
    centre, count = p.disc(frame, colour)
    require(count > 1500, f"the disc is not in view ({count} pixels of its colour)")
    shift = math.dist(centre, origin)
    require(shift >= 3, f"the disc is still at {origin} (moved {shift:.1f} px)")
    return centre


# ---- steps of the experiment -------------------------------------------------

def place(p, cx, cy, colour=RED):
    p.move(cx, cy)
    wait_until(f"the cylinder at ({cx}, {cy})",
               lambda: expect_only_cylinder(p, p.grab_area(), cx, cy, colour))


def pick_velocity(p, cx, cy, dx, dy):
    """Clicks to fix the cylinder and drags the velocity to (cx + dx, cy + dy)."""
    p.s.click(1)
    p.move(cx + dx, cy + dy)

    def shaft():
        frame = p.grab_area()
        expect_shaft(p, frame, cx, cy, dx, dy)
        expect_cylinder(p, frame, cx, cy, clear_around=False, shaft=(dx, dy))
        return frame

    return wait_until("the velocity vector", shaft)


def expect_shaft(p, frame, cx, cy, dx, dy):
    """The vector's colour on the shaft from (cx, cy) to (cx + dx, cy + dy)."""
    length = math.hypot(dx, dy)
    # The part of the shaft outside the disc, well before the arrowhead.
    for t in ((RADIUS + 5) / length, (length - 14) / length):
        if t <= 0 or t >= 1:
            continue
        x, y = round(cx + t * dx), round(cy + t * dy)
        require(near(frame, p, x, y, VECTOR), f"no vector colour on the shaft near ({x}, {y})")


def show_family(p, cx, cy, velocity, then_x, then_y, shafts=()):
    """Clicks to fix the velocity (or the acceleration) and moves: the streamline family appears. shafts are the
    other vectors drawn from the centre."""
    p.s.click(1)
    p.move(then_x, then_y)

    def family():
        frame = p.grab_area()
        blue = frame.count(BLUE, p.area_rect())
        require(blue > 30, f"only {blue} blue pixels: no streamline family")
        expect_cylinder(p, frame, cx, cy, clear_around=False, shaft=velocity, axes=False, shafts=shafts)
        return frame

    return wait_until("the streamline family", family)


def start_animation(p, then_x, then_y):
    p.click_and_move(then_x, then_y)


# ---- scenarios ---------------------------------------------------------------

def scenario_experiment(s):
    p = Program(s)
    expect_blank(p, p.grab_area())
    # From the lower left corner towards the upper right one: the longest way
    # through the area for a speed just fast enough to show a streamline.
    cx, cy = 45, 525
    place(p, cx, cy)
    pick_velocity(p, cx, cy, 40, -27)
    show_family(p, cx, cy, (40, -27), cx + 45, cy - 20)

    start_animation(p, cx + 50, cy - 10)
    moving = wait_until("the cylinder to move", lambda: disc_moved_from(p, p.grab_area(), (cx, cy)), timeout=10,
                        interval=0.01)
    log(f"the cylinder moved from ({cx}, {cy}) to {fmt(moving)}")
    p.s.click(3)
    paused = settle("the animation to pause", p.grab_area, [p.area_rect()])
    where = disc_moved_from(p, paused, (cx, cy))
    log(f"paused with the cylinder at {fmt(where)}")
    time.sleep(0.5)
    check(same_in(paused, p.grab_area(), [p.area_rect()]), "the paused picture changed")

    p.s.click(3)
    resumed = wait_until("the animation to resume", lambda: disc_moved_from(p, p.grab_area(), where), timeout=10,
                         interval=0.01)
    log(f"resumed: the cylinder moved on to {fmt(resumed)}")

    p.click_and_move(cx + 60, cy - 15)
    stopped = settle("the animation to stop", p.grab_area, [p.area_rect()])
    log(f"stopped with the cylinder at {fmt(p.disc(stopped)[0])}")

    # Only a stopped experiment places anew, and only a stopped timer leaves the new picture alone.
    place(p, 405, 285)
    time.sleep(0.5)
    expect_only_cylinder(p, p.grab_area(), 405, 285)


def scenario_menu(s):
    p = Program(s)
    p.choose(SETTINGS_MENU, PROPERTIES_ITEM)
    dialog = p.settings_dialog()
    properties = read_view(s, dialog)
    check(properties["buttons"] < 1500 and not properties["red"] and not properties["blue"],
          f"the properties view shows colour buttons: {describe(properties)}")
    log(f"properties: {describe(properties)}")
    p.accept_settings(dialog)

    p.choose(SETTINGS_MENU, IDEAL_ITEM)
    dialog = p.settings_dialog()
    ideal = read_view(s, dialog)
    expect_colour_view(ideal)
    log(f"ideal fluid: {describe(ideal)}")
    check(ideal["title"] != properties["title"], "the title reads the same for the ideal fluid as for the properties")
    p.accept_settings(dialog)
    check(p.main.name() == IDEAL_TITLE, f"the main window is called {p.main.name()!r}")

    # A slow motion along the bottom of the area (0.3 px a tick, about 19 px a
    # second), so the cylinder stays in view beside the dialog for many seconds.
    cx, cy = 120, 520
    place(p, cx, cy)
    p.click_and_move(cx + 6, cy)
    p.click_and_move(cx + 9, cy + 9)
    start_animation(p, cx + 12, cy + 12)
    moving = wait_until("the cylinder to move", lambda: disc_moved_from(p, p.grab_area(), (cx, cy)), timeout=10)
    log(f"the cylinder moved from ({cx}, {cy}) to {fmt(moving)}")

    p.choose(SETTINGS_MENU, VISCOUS_ITEM)
    dialog = p.settings_dialog()
    viscous = read_view(s, dialog)
    expect_colour_view(viscous)
    log(f"viscous fluid: {describe(viscous)}")
    check(viscous["title"] not in (ideal["title"], properties["title"]), "the viscous fluid's title reads as another")
    check(p.main.name() == VISCOUS_TITLE, f"the main window is called {p.main.name()!r}")
    outside = rect_minus(p.area_rect(), dialog.rect)
    frozen = settle("the picture to freeze behind the dialog", p.grab_area, outside)
    log(f"frozen with the cylinder at {fmt(disc_moved_from(p, frozen, moving))}")
    p.accept_settings(dialog)
    time.sleep(0.5)
    after = p.grab_area()
    check(same_in(frozen, after, outside), "the picture moved again in the viscous fluid")
    check(p.main.name() == VISCOUS_TITLE, f"the main window is called {p.main.name()!r}")


def read_view(s, dialog):
    """What tells the settings dialog's views apart."""
    frame = wait_until("the settings dialog to be drawn", lambda: _drawn(s, dialog))
    x, y, w, h = dialog.rect
    values = frame.values
    title = frozenset((px - x, py - y) for px, py in frame.points(TITLE_TEXT, dialog.rect))
    # Push buttons have faces of light neutral grey; only the colour view has more than the accept button.
    buttons = sum(1 for v in values if channels(v)[0] == channels(v)[1] == channels(v)[2] and 228 <= (v & 0xFF) < 255)
    red = sum(1 for v in values if channels(v)[0] > 200 and channels(v)[1] < 60 and channels(v)[2] < 60)
    blue = sum(1 for v in values if channels(v)[2] > 200 and channels(v)[0] < 60 and channels(v)[1] < 60)
    return {"title": title, "buttons": buttons, "red": red, "blue": blue}


def _drawn(s, dialog):
    frame = s.grab(dialog.rect)
    require(frame.count(TITLE_TEXT, dialog.rect) > 50, "no title text yet")
    return frame


def describe(view):
    return f"{len(view['title'])} title pixels, {view['buttons']} button face, {view['red']} red, {view['blue']} blue"


def expect_colour_view(view):
    check(view["buttons"] >= 3000 and view["red"] and view["blue"],
          f"the colour settings are not shown: {describe(view)}")


def scenario_colour(s):
    p = Program(s)
    place(p, 300, 300)
    p.choose(SETTINGS_MENU, IDEAL_ITEM)
    dialog = p.settings_dialog()
    frame = wait_until("the settings dialog to be drawn", lambda: _drawn(s, dialog))
    reds = [pt for pt in frame.points(RED, dialog.rect)]
    check(reds, "no red caption of the cylinder colour button")
    xs, ys = [pt[0] for pt in reds], [pt[1] for pt in reds]
    s.move((min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2)
    s.click(1)
    s.find_window(COLOUR_DIALOG_TITLE)
    s.key("alt+h")
    s.key("ctrl+a")
    s.type("#00a050")
    s.key("Return")
    s.wait_window_gone(COLOUR_DIALOG_TITLE)
    green = rgb(0, 0xA0, 0x50)
    wait_until("the new caption colour",
               lambda: require(s.grab(dialog.rect).count(green, dialog.rect) > 0, "the caption is not green"))
    p.accept_settings(dialog)
    place(p, 500, 250, colour=green)


def family_at_300_330(p):
    """The cylinder at (300, 330) with its velocity and family drawn: the scene the save runs keep."""
    cx, cy = 300, 330
    place(p, cx, cy)
    pick_velocity(p, cx, cy, 70, -45)
    show_family(p, cx, cy, (70, -45), cx + 80, cy - 30)
    return cx, cy


def scenario_save(s):
    p = Program(s)
    cx, cy = family_at_300_330(p)

    folder = tempfile.mkdtemp(prefix="save-", dir=s.tmp)
    target = os.path.join(folder, "picture")
    p.choose(FILE_MENU, SAVE_ITEM)
    s.find_window(SAVE_DIALOG_TITLE)
    s.key("ctrl+a")
    s.type(target)
    s.key("Return")
    s.wait_window_gone(SAVE_DIALOG_TITLE)
    saved = target + ".bmp"
    wait_until("the saved file", lambda: require(os.path.exists(saved), f"{saved} does not exist"))

    described = subprocess.run(["identify", "-format", "%w %h %z %m", saved], capture_output=True, text=True,
                               timeout=30)
    check(described.returncode == 0, f"identify cannot read the file: {described.stderr}")
    # Version 3 is the BMP with the 40-byte header; depth is per channel.
    check(described.stdout.split() == ["810", "570", "8", "BMP3"], f"identify reports {described.stdout!r}")

    width, height, pixels = read_bmp(saved)
    check((width, height) == AREA_SIZE, f"the file holds {width} x {height} pixels")

    def matches():
        frame = p.grab_area()
        ax, ay = p.area
        outside_boxes = 0
        inside_boxes = 0
        first = None
        for y in range(height):
            row = frame.row(ay + y, ax, ax + width)
            saved_row = pixels[y]
            if row == saved_row:
                continue
            for x in range(width):
                if row[x] == saved_row[x]:
                    continue
                # The first line's box starts at (15, 15); the second line is empty here.
                if 15 <= x and 15 <= y < 30:
                    inside_boxes += 1
                else:
                    outside_boxes += 1
                    first = (x, y)
        require(outside_boxes == 0, f"{outside_boxes} pixels differ outside the text boxes, the first at {first}")
        return inside_boxes

    written = wait_until("the drawing area to match the file outside the text boxes", matches)
    check(written > 50, f"the first line's text left only {written} pixels in the file")
    check(pixels[15][15] == WHITE, "the text box is not white")
    check(any(v == 0 for y in range(15, 30) for v in pixels[y][15:400]), "no black text in the first box")


def scenario_save_animating(s):
    """The animation runs on behind the save dialog; the file holds the picture of its closing."""
    p = Program(s)
    # The slowest motion there is, one pixel over the divisor, along the
    # bottom of the area where no dialog covers it.
    cx, cy = 60, 530
    place(p, cx, cy)
    p.click_and_move(cx + 1, cy)
    p.click_and_move(cx + 9, cy + 9)
    start_animation(p, cx + 12, cy + 12)
    moving = wait_until("the cylinder to move", lambda: disc_moved_from(p, p.grab_area(), (cx, cy)), timeout=10)

    target = os.path.join(tempfile.mkdtemp(prefix="save-", dir=s.tmp), "running")
    p.choose(FILE_MENU, SAVE_ITEM)
    dialog = s.find_window(SAVE_DIALOG_TITLE)
    outside = rect_minus(p.area_rect(), dialog.geometry())
    first = p.grab_area()
    wait_until("the picture to change behind the save dialog",
               lambda: require(not same_in(first, p.grab_area(), outside), "the picture stands still"))
    opened = wait_until("the cylinder beside the dialog", lambda: disc_moved_from(p, p.grab_area(), moving))
    log(f"behind the dialog the cylinder went from {fmt(moving)} to {fmt(opened)}")
    s.key("ctrl+a")
    s.type(target)
    s.key("Return")
    s.wait_window_gone(SAVE_DIALOG_TITLE)
    saved = target + ".bmp"
    wait_until("the saved file", lambda: require(os.path.exists(saved), f"{saved} does not exist"))
    width, height, pixels = read_bmp(saved)
    red = [(x, y) for y in range(height) for x, v in enumerate(pixels[y]) if v == RED]
    check(len(red) > 1500, f"the file shows no cylinder ({len(red)} red pixels)")
    centre = (sum(x for x, _ in red) / len(red), sum(y for _, y in red) / len(red))
    log(f"the file shows the cylinder at {fmt(centre)}")
    check(math.dist(centre, moving) > math.dist(opened, moving),
          f"the file shows the cylinder at {fmt(centre)}, not past {fmt(opened)} where it was with the dialog open")


ERROR_BOX_TITLE = "^Cylflow$"


def animation_goes_on(p, over):
    """Waits for the running animation to change the picture outside the windows over it: the program answers."""
    outside = [p.area_rect()]
    for window in over:
        outside = [part for rect in outside for part in rect_minus(rect, window.geometry())]
    first = p.grab_area()
    wait_until("the animation to go on", lambda: require(not same_in(first, p.grab_area(), outside),
                                                         "the picture stands still"), timeout=20)


def file_kind(path):
    mode = os.lstat(path).st_mode
    return "link" if stat.S_ISLNK(mode) else "fifo" if stat.S_ISFIFO(mode) else "device" if stat.S_ISCHR(mode) \
        else "folder" if stat.S_ISDIR(mode) else "file" if stat.S_ISREG(mode) else "other"


def cancel_save_dialog(s):
    """Escape closes the completer's list of names first, if it is open, then the dialog."""
    for _ in range(3):
        s.key("Escape")
        try:
            s.wait_window_gone(SAVE_DIALOG_TITLE, timeout=2)
            return
        except Failure:
            pass
    s.wait_window_gone(SAVE_DIALOG_TITLE)


def scenario_odd_paths(s):
    """Paths that name no ordinary file, typed into the real save dialog while the animation runs: the program
    answers at once, whatever the dialog shows (a folder of /proc, /dev, a FIFO) and whatever is accepted; a save
    to such a name is refused with the error box and leaves it as it was."""
    p = Program(s)
    cx, cy = 60, 530
    place(p, cx, cy)
    p.click_and_move(cx + 1, cy)
    p.click_and_move(cx + 9, cy + 9)
    start_animation(p, cx + 12, cy + 12)
    wait_until("the cylinder to move", lambda: disc_moved_from(p, p.grab_area(), (cx, cy)), timeout=10)

    folder = tempfile.mkdtemp(prefix="odd-", dir=s.tmp)
    fifo = os.path.join(folder, "pipe.bmp")
    os.mkfifo(fifo)
    os.mkdir(os.path.join(folder, "x.bmp"))
    dangling = os.path.join(folder, "gone.bmp")
    os.symlink(os.path.join(folder, "nowhere", "none.bmp"), dangling)
    # (typed path, what accepting it does: "refused" with the error box, "enters" the folder, None: not accepted)
    cases = [("/proc/x.bmp", "refused"), ("/proc/kmsg", None), ("/dev/", None), (fifo, "refused"),
             (os.path.join(folder, "x.bmp"), "enters"), (dangling, "refused")]
    try:
        device = os.path.join(folder, "null.bmp")
        os.mknod(device, 0o600 | stat.S_IFCHR, os.makedev(1, 3))
        cases.append((device, "refused"))
    except OSError as e:
        log(f"no device node of our own ({e}): the devices of /dev are only shown")
    kinds = {path: file_kind(path) for path, _ in cases if os.path.lexists(path) and path.startswith(folder)}
    log(f"as user {os.getuid()}, {len(cases)} paths")

    for path, accepted in cases:
        p.choose(FILE_MENU, SAVE_ITEM)
        dialog = s.find_window(SAVE_DIALOG_TITLE)
        s.wait_focus(dialog)
        s.key("ctrl+a")
        s.type(path)
        animation_goes_on(p, [dialog])
        if accepted is None:
            cancel_save_dialog(s)
        elif accepted == "enters":
            s.key("Return")
            animation_goes_on(p, [dialog])
            check(s.visible_windows(SAVE_DIALOG_TITLE), f"accepting the folder {path} closed the dialog")
            cancel_save_dialog(s)
        else:
            s.key("Return")
            box = s.find_window(ERROR_BOX_TITLE)
            animation_goes_on(p, [box])
            s.key("Return")
            s.wait_window_gone(ERROR_BOX_TITLE)
            check(not s.visible_windows(SAVE_DIALOG_TITLE), "the save dialog is still open")
        log(f"{path}: answered, {accepted or 'typed only'}")
    animation_goes_on(p, [])
    after = {path: file_kind(path) for path in kinds}
    check(after == kinds, f"the odd names changed: {kinds} became {after}")
    check(not os.path.exists(os.path.join(folder, "nowhere")), "a save made the dangling link's folder")


def read_bmp(path):
    """A 24-bit bottom-up BMP file as its size and rows of 0xRRGGBB values, top row first."""
    with open(path, "rb") as f:
        data = f.read()
    check(data[:2] == b"BM", "the file is no BMP file")
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits = struct.unpack_from("<H", data, 28)[0]
    check(bits == 24 and height > 0, f"expected a bottom-up 24-bit BMP, got {bits} bits and height {height}")
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    for y in range(height):
        start = offset + (height - 1 - y) * stride
        line = data[start:start + width * 3]
        rows.append([line[i + 2] << 16 | line[i + 1] << 8 | line[i] for i in range(0, width * 3, 3)])
    return width, height, [array("I", r) for r in rows]


def save_as(p, path, keys=(), title=SAVE_DIALOG_TITLE):
    """Saves the picture through the menu and the save dialog, typing path and then pressing keys."""
    s = p.s
    p.choose(FILE_MENU, SAVE_ITEM)
    s.wait_focus(s.find_window(title))
    s.key("ctrl+a")
    s.type(path)
    for key in keys:
        s.key(key)
    s.key("Return")
    s.wait_window_gone(title)


def wait_for_file(path):
    wait_until(f"the file {path}", lambda: require(os.path.exists(path), f"{path} does not exist"))
    with open(path, "rb") as f:
        return f.read()


def identify(path):
    described = subprocess.run(["identify", "-format", "%m %w %h %z", path], capture_output=True, text=True,
                               timeout=30)
    check(described.returncode == 0, f"identify cannot read {path}: {described.stderr}")
    return described.stdout.split()


def read_png(path):
    """A PNG file's pixels as rows of 0xRRGGBB values, decoded by ImageMagick."""
    width, height = (int(v) for v in identify(path)[1:3])
    raw = subprocess.run(["convert", f"png:{path}", "-depth", "8", "rgb:-"], capture_output=True, timeout=60)
    check(raw.returncode == 0 and len(raw.stdout) == width * height * 3, f"convert cannot decode {path}")
    data = raw.stdout
    rows = []
    for y in range(height):
        line = data[y * width * 3:(y + 1) * width * 3]
        rows.append(array("I", (line[i] << 16 | line[i + 1] << 8 | line[i + 2] for i in range(0, width * 3, 3))))
    return width, height, rows


def expect_png_file(path):
    """A 24-bit PNG of the picture's size: 8 bits a channel, colour type 2 (RGB without alpha)."""
    data = wait_for_file(path)
    check(data[:8] == PNG_SIGNATURE, f"{path} is no PNG file")
    width, height = struct.unpack(">II", data[16:24])
    check((width, height, data[24], data[25]) == (*AREA_SIZE, 8, 2),
          f"{path}: {width} x {height}, {data[24]} bits, colour type {data[25]}")
    check(identify(path) == ["PNG", "810", "570", "8"], f"identify reports {identify(path)} for {path}")


def scenario_png(s):
    """The same scene saved as .bmp and as .png: the same pixels; the bitmap as it always was."""
    p = Program(s)
    cx, cy = family_at_300_330(p)
    folder = tempfile.mkdtemp(prefix="png-", dir=s.tmp)

    # The bitmap first: the filter chosen at first, ".bmp" added to a bare name.
    save_as(p, os.path.join(folder, "picture"))
    bmp = os.path.join(folder, "picture.bmp")
    check(wait_for_file(bmp)[:2] == b"BM", "picture.bmp is no bitmap")
    check(identify(bmp) == ["BMP3", "810", "570", "8"], f"identify reports {identify(bmp)} for the bitmap")
    _, _, bitmap = read_bmp(bmp)

    named = os.path.join(folder, "picture.png")
    save_as(p, named)
    expect_png_file(named)
    upper = os.path.join(folder, "LOUD.PNG")
    save_as(p, upper)
    expect_png_file(upper)
    # The PNG filter chosen in the dialog: a bare name becomes a .png.
    save_as(p, os.path.join(folder, "filtered"), keys=("Tab", "Down"))
    filtered = os.path.join(folder, "filtered.png")
    expect_png_file(filtered)
    check(not os.path.exists(os.path.join(folder, "filtered.bmp")), "the PNG filter made a bitmap as well")

    for path in (named, upper, filtered):
        _, _, pixels = read_png(path)
        differing = sum(1 for a, b in zip(pixels, bitmap) for u, v in zip(a, b) if u != v)
        check(differing == 0, f"{os.path.basename(path)} differs from picture.bmp in {differing} pixels")
    check(any(v == 0 for y in range(15, 30) for v in bitmap[y][15:400]), "no black text in the first box")
    log(f"picture.bmp {os.path.getsize(bmp)} bytes, picture.png {os.path.getsize(named)} bytes, the same pixels")
    check(sorted(os.listdir(folder)) == ["LOUD.PNG", "filtered.png", "picture.bmp", "picture.png"],
          f"the folder holds {sorted(os.listdir(folder))}")


def clipboard_png(s, path):
    """Writes what the clipboard holds as image/png into the file, read with xclip; false while it holds none."""
    with open(path, "wb") as out:
        done = subprocess.run(["xclip", "-display", f":{s.display}", "-selection", "clipboard", "-t", "image/png",
                               "-o"], stdout=out, stderr=subprocess.PIPE, timeout=30)
    return done.returncode == 0 and os.path.getsize(path) > 0


def scenario_copy(s):
    """"Копировать рисунок" by the menu, by Ctrl+C and by Ctrl+C under a Russian keyboard layout: each time the
    clipboard holds the picture "Сохранить" writes, information lines included, and no file is written."""
    check(shutil.which("xclip"), "xclip is missing")
    p = Program(s)
    family_at_300_330(p)
    folder = tempfile.mkdtemp(prefix="copy-", dir=s.tmp)
    saved = os.path.join(folder, "picture.png")
    save_as(p, saved)
    _, _, picture = read_png(saved)
    check(any(v == 0 for y in range(15, 30) for v in picture[y][15:400]), "no black text in the first box")
    for way in ("menu", "us", "ru"):
        # Something else on the clipboard first, so that each copy is seen anew.
        subprocess.run(["xclip", "-display", f":{s.display}", "-selection", "clipboard", "-i"], input=b"text",
                       timeout=30, check=True)
        if way == "menu":
            p.choose(FILE_MENU, COPY_ITEM)
        else:
            keyboard_layout(s, way)
            focus_main(p)
            s.key("ctrl+c")
        copied = os.path.join(folder, f"copied-{way}.png")
        wait_until(f"the picture on the clipboard ({way})", lambda: require(clipboard_png(s, copied), "no image"))
        width, height, pixels = read_png(copied)
        check((width, height) == AREA_SIZE, f"the clipboard's picture is {width} x {height}")
        differing = sum(1 for a, b in zip(pixels, picture) for u, v in zip(a, b) if u != v)
        check(differing == 0, f"the clipboard's picture ({way}) differs from the saved one in {differing} pixels")
    keyboard_layout(s, "us")
    check(sorted(os.listdir(folder)) == ["copied-menu.png", "copied-ru.png", "copied-us.png", "picture.png"],
          f"the folder holds {sorted(os.listdir(folder))}")
    log("the clipboard held the saved picture after the menu, Ctrl+C and Ctrl+С")


def gif_frames(path):
    """The frames of a GIF as gifsicle sees them: their delays in hundredths, and what it warned of."""
    done = subprocess.run(["gifsicle", "--info", path], capture_output=True, text=True, timeout=60)
    check(done.returncode == 0, f"gifsicle cannot read {path}: {done.stderr}")
    delays = [round(float(d) * 100) for d in re.findall(r"delay ([0-9.]+)s", done.stdout)]
    return delays, done.stderr.strip()


def scenario_record(s):
    """"Записать анимацию…" by Ctrl+R: the caption says it records; a run; Ctrl+R again opens the save dialog for a
    GIF, the name typed; the file plays the recorded time, at the program's pace, and ends on the picture shown."""
    check(shutil.which("gifsicle"), "gifsicle is missing")
    p = Program(s)
    caption = p.main.name()
    focus_main(p)
    s.key("ctrl+r")
    wait_until("the caption to say it records",
               lambda: require(p.main.name() == caption + " — запись", f"the caption is {p.main.name()!r}"))
    started = time.monotonic()
    cx, cy = 60, 300
    place(p, cx, cy)
    pick_velocity(p, cx, cy, 60, -8)
    show_family(p, cx, cy, (60, -8), cx + 65, cy + 20)
    start_animation(p, cx + 50, cy + 25)
    time.sleep(1.5)
    p.s.click(3)
    paused = settle("the animation to pause", p.grab_area, [p.area_rect()])
    focus_main(p)
    s.key("ctrl+r")
    recorded = time.monotonic() - started
    s.wait_focus(s.find_window(SAVE_DIALOG_TITLE))
    check(p.main.name() == caption, f"the caption is {p.main.name()!r} after the recording")
    target = os.path.join(tempfile.mkdtemp(prefix="record-", dir=s.tmp), "run")
    s.key("ctrl+a")
    s.type(target)
    s.key("Return")
    s.wait_window_gone(SAVE_DIALOG_TITLE)
    gif = target + ".gif"
    check(wait_for_file(gif)[:6] == b"GIF89a", "the file is no GIF89a")
    delays, warnings = gif_frames(gif)
    check(not warnings, f"gifsicle warns: {warnings}")
    total = sum(delays) / 100
    log(f"{len(delays)} frames, {total:.2f} s of {recorded:.2f} s recorded, {os.path.getsize(gif)} bytes")
    check(len(delays) > 40 and all(d >= 3 for d in delays), f"the delays are {delays[:20]}...")
    # The recording ran from the first Ctrl+R to the second, which the script reaches a moment before it reads
    # the clock: the time played back is within a tenth of a second of it, far within 2 % of a minute.
    check(abs(total - recorded) < 0.15, f"the GIF plays {total:.2f} s of {recorded:.2f} s recorded")
    # The last frame: the paused picture with the information lines written in, as the export writes them.
    last = os.path.join(os.path.dirname(gif), "last.png")
    done = subprocess.run(["convert", gif + "[" + str(len(delays) - 1) + "]", "-coalesce", last],
                          capture_output=True, timeout=60)
    check(done.returncode == 0, f"convert cannot take the last frame: {done.stderr}")
    subprocess.run(["convert", gif, "-coalesce", os.path.join(os.path.dirname(gif), "frame-%d.png")],
                   capture_output=True, timeout=120, check=True)
    _, _, pixels = read_png(os.path.join(os.path.dirname(gif), f"frame-{len(delays) - 1}.png"))
    ax, ay = p.area
    differing = sum(1 for y in range(AREA_SIZE[1]) for x in range(AREA_SIZE[0])
                    if pixels[y][x] != paused.at(ax + x, ay + y) and not (15 <= y < 45))
    check(differing == 0, f"the last frame differs from the paused picture in {differing} pixels below the lines")
    check(any(v == 0 for y in range(15, 30) for v in pixels[y][15:400]), "no text of the first line in the frame")


# Without Qt's Russian translation its save dialog keeps its English title.
ENGLISH_SAVE_DIALOG_TITLE = "^Save As$"


def scenario_english(s):
    """The English interface: captions, menus, the settings dialog's views, Qt's own save dialog."""
    p = Program(s, settings_title=ENGLISH_SETTINGS_TITLE)
    check(p.main.name() == ENGLISH_IDEAL_TITLE, f"the main window is called {p.main.name()!r}")
    cx, cy = family_at_300_330(p)
    shoot("english-main", s.grab(p.rect))

    views = {}
    for name, item in (("ideal", IDEAL_ITEM), ("parameters", PROPERTIES_ITEM), ("viscous", VISCOUS_ITEM)):
        p.choose(SETTINGS_MENU, item)
        dialog = p.settings_dialog()
        caption = dialog.window.name()
        check(caption == " " * 34 + "Settings", f"the settings dialog is called {caption!r}")
        views[name] = read_view(s, dialog)
        log(f"{name}: {describe(views[name])}")
        shoot(f"english-{name}", s.grab(dialog.rect))
        p.accept_settings(dialog)
    expect_colour_view(views["ideal"])
    expect_colour_view(views["viscous"])
    check(views["parameters"]["buttons"] < 1500, f"the parameters view shows colour buttons: "
                                                  f"{describe(views['parameters'])}")
    check(len({views[v]["title"] for v in views}) == 3, "two views show the same title")
    check(p.main.name() == ENGLISH_VISCOUS_TITLE, f"the main window is called {p.main.name()!r}")

    # Qt's own save dialog speaks English too; the picture is saved with the English lines.
    p.choose(FILE_MENU, SAVE_ITEM)
    s.find_window(ENGLISH_SAVE_DIALOG_TITLE)
    # The file name field's cursor blinks every half second: grabs a fifth of a second apart see it
    # in one state often enough, while half a second apart they can keep meeting it in turns.
    shoot("english-save", settle("the save dialog to be drawn", s.grab, [(0, 0, *s.screen_size)], interval=0.2))
    s.key("Escape")
    s.wait_window_gone(ENGLISH_SAVE_DIALOG_TITLE)
    target = os.path.join(tempfile.mkdtemp(prefix="english-", dir=s.tmp), "english.png")
    save_as(p, target, title=ENGLISH_SAVE_DIALOG_TITLE)
    expect_png_file(target)
    _, _, pixels = read_png(target)
    shoot("english-saved", Frame(0, 0, AREA_SIZE[0], AREA_SIZE[1], array("I", [v for row in pixels for v in row])))


def scenario_scale(s):
    """At --scale=2 everything is twice as large, the picture pixel for pixel, and a move to a screen point
    places the cylinder at the picture pixel under it."""
    p = Program(s, scale=2)
    x, y, w, h = p.rect
    ax, ay = p.area
    # The client area runs from the drawing area's corner less (4, 54) twice over to the window's lower
    # right corner, and shows the window's colour below the drawing area.
    client = (x + w - (ax - 8), y + h - (ay - 108))
    check(client == (1638, 1260), f"the client area is {client[0]} x {client[1]}, not 1638 x 1260")
    check(ax - 8 == x, f"the drawing area starts {ax - x} pixels into the window, not 8")
    below = s.grab((ax, ay + 1140, 1620, 12))
    check(below.count(rgb(166, 202, 240), (ax, ay + 1140, 1620, 12)) == 1620 * 12,
          "the 12 rows below the drawing area are not the window's colour")
    expect_blank(p, p.grab_area())
    log(f"main window {w} x {h}, its menu bar {h - client[1]} high, the drawing area at {p.area}")
    # Each of the four screen pixels of a picture pixel counts for that pixel.
    for (cx, cy), within in (((200, 150), (0, 0)), ((201, 151), (1, 1)), ((405, 285), (1, 0)),
                             ((406, 286), (0, 1)), ((577, 399), (1, 1))):
        p.move(cx, cy, within)
        wait_until(f"the cylinder at ({cx}, {cy}) from the screen point {p.at_area(cx, cy, within)}",
                   lambda: expect_only_cylinder(p, p.grab_area(), cx, cy))
    shoot("scale-main", s.grab(p.rect))

    # The saved picture keeps its own size and shows what the screen shows.
    target = os.path.join(tempfile.mkdtemp(prefix="scale-", dir=s.tmp), "scaled")
    save_as(p, target)
    wait_for_file(target + ".bmp")
    width, height, pixels = read_bmp(target + ".bmp")
    check((width, height) == AREA_SIZE, f"the file holds {width} x {height} pixels")
    shown = p.grab_area()
    outside = sum(1 for yy in range(height) for xx in range(width)
                  if pixels[yy][xx] != shown.at(ax + xx, ay + yy) and not (15 <= xx and 15 <= yy < 30))
    check(outside == 0, f"{outside} pixels of the file differ from the screen outside the text box")


PROJECTOR = (1920, 1080)
SMALL_SCREEN = (1024, 768)
PANEL_COLOUR = rgb(95, 160, 160)


def program_output(s):
    with open(s.app_log, encoding="utf-8", errors="replace") as f:
        return f.read()


def blank_in(frame, rect):
    require(frame.count(WHITE, rect) == rect[2] * rect[3], "the rectangle is not all white")
    return frame


def first_white_row(frame, rect):
    x, y, w, h = rect
    for row in range(y, y + h):
        if all(v == WHITE for v in frame.row(row, x, x + w)):
            return row
    raise NotYet("no row of the screen is white across the drawing area's width")


def scenario_scale_fit(s):
    """--scale=fit on a 1920 x 1080 projector: the whole window on the screen, a tenth more would not be, and the
    drawing area enlarged by the scale, blank."""
    x, y, w, h = s.main.geometry()
    log(f"main window {w} x {h} at ({x}, {y})")
    check(x >= 0 and y >= 0 and x + w <= PROJECTOR[0] and y + h <= PROJECTOR[1],
          f"the window {w} x {h} at ({x}, {y}) leaves the screen")
    # The client area is 819 x 630 at scale 1 and the drawing area 810 wide.
    scale = round(w / 819, 1)
    check(scale == 1.6, f"the window is {w} wide: scale {scale}, not 1.6")
    check(h * (scale + 0.1) / scale > PROJECTOR[1] or w * (scale + 0.1) / scale > PROJECTOR[0],
          "a tenth more would fit as well")
    area = (x + w // 4, y + h // 4, w // 2, h // 2)
    frame = wait_until("the blank drawing area", lambda: blank_in(s.grab((x, y, w, h)), area))
    check("--scale" not in program_output(s), f"the program says: {program_output(s)!r}")
    shoot("scale-fit", frame)


def scenario_scale_too_large(s):
    """--scale=2 on a 1920 x 1080 projector: applied as asked, the window's top-left corner on the screen, and one
    line naming the scale that fits."""
    x, y, w, h = s.main.geometry()
    log(f"main window {w} x {h} at ({x}, {y})")
    check((w, h) == (1638, 1296), f"the window is {w} x {h}, not twice 819 x 648")
    check(0 <= x < PROJECTOR[0] and 0 <= y < PROJECTOR[1], f"the window's top-left corner ({x}, {y}) is off screen")
    # The drawing area, 1620 pixels wide, starts 8 pixels into the window; its top rows are on the screen.
    seen = (x + 8, y, 1620, PROJECTOR[1] - y)
    top = wait_until("the drawing area's top rows", lambda: first_white_row(s.grab(seen), seen))
    log(f"the picture starts at ({x + 8}, {top})")
    note = "cylflow: the window at --scale=2 is larger than the screen; --scale=1.6 fits it\n"
    said = wait_until("the note on standard error",
                      lambda: program_output(s) if note in program_output(s) else require(False, "not yet said"))
    check(said.count(note) == 1 and said.count("--scale") == 2, f"the program says: {said!r}")


# The folder of generated C library locales (--locales), for the runs under a desktop's locale.
LOCALES = None


def locale_env(name, locpath):
    """A desktop session's language variables, with glibc looking for its locales only in locpath."""
    return {"LANG": name, "LC_ALL": name, "LANGUAGE": "", "LOCPATH": locpath}


def decimal_point_of(env):
    done = subprocess.run(["locale", "decimal_point"], env=dict(os.environ, **env), capture_output=True, text=True,
                          timeout=30)
    return done.stdout.strip() if done.returncode == 0 and not done.stderr else None


def speed_on_screen(s, folder, name):
    """Places the cylinder and drags a velocity of 4.16… px a tick (3.5, 2.25); gives the information panel as
    shown and the picture saved then."""
    p = Program(s)
    cx, cy = 300, 330
    place(p, cx, cy)
    pick_velocity(p, cx, cy, 70, -45)
    x0, _, w, _ = p.rect
    top = p.menu_bar[1] + p.menu_bar[3]
    panel = (x0, top, w, p.area[1] - top)
    shown = settle("the information panel", lambda: s.grab(panel), [panel])
    target = os.path.join(folder, name)
    save_as(p, target)
    return shown, wait_for_file(target + ".bmp"), panel


def scenario_russian_locale(s):
    """On a Russian desktop the C library, too, runs in ru_RU.UTF-8. The speed line and the saved picture are then
    those of a run whose C library writes numbers with the point while the desktop's language gives the comma:
    numbers do not depend on the C library's locale; and they differ from an American run's."""
    check(LOCALES and os.path.isdir(os.path.join(LOCALES, "ru_RU.UTF-8")), f"no ru_RU.UTF-8 in {LOCALES}")
    russian = locale_env("ru_RU.UTF-8", LOCALES)
    check(decimal_point_of(russian) == ",", "the generated ru_RU.UTF-8 has no decimal comma")
    # The same Russian locale with the numbers of the C library's point: Qt still reads the comma from LANG.
    mixed = os.path.join(tempfile.mkdtemp(prefix="locales-", dir=s.tmp), "ru_RU.UTF-8")
    shutil.copytree(os.path.join(LOCALES, "ru_RU.UTF-8"), mixed)
    shutil.copyfile(os.path.join(LOCALES, "en_US.UTF-8", "LC_NUMERIC"), os.path.join(mixed, "LC_NUMERIC"))
    only_qt = locale_env("ru_RU.UTF-8", os.path.dirname(mixed))
    check(decimal_point_of(only_qt) == ".", "the mixed locale has no decimal point")
    folder = tempfile.mkdtemp(prefix="save-", dir=s.tmp)

    s.restart_program(russian)
    panel_ru, file_ru, rect = speed_on_screen(s, folder, "russian")
    s.restart_program(only_qt)
    panel_qt, file_qt, _ = speed_on_screen(s, folder, "only-qt")
    s.restart_program(locale_env("en_US.UTF-8", LOCALES))
    panel_c, _, _ = speed_on_screen(s, folder, "c")
    shoot("russian-locale-panel", panel_ru)

    check(same_in(panel_ru, panel_qt, [rect]), "the information panel differs from the one whose C library writes the point")
    check(file_ru == file_qt, "the saved picture differs from the one whose C library writes the point")
    check(not same_in(panel_ru, panel_c, [rect]), "the speed reads the same with the comma as with the point")


def expect_whole_on_screen(s, screen, what):
    x, y, w, h = whole = s.main.whole()
    check(s.main.frame_extents() != (0, 0, 0, 0), "openbox did not frame the window")
    check(x >= 0 and y >= 0 and x + w <= screen[0] and y + h <= screen[1],
          f"{what}: the window with its frame, {w} x {h} at ({x}, {y}), leaves the {screen[0]} x {screen[1]} screen")
    return whole


def scenario_framed_fit(s, screen, scale, projector=False):
    """--scale=fit (or --projector) inside openbox's frame: the whole window lies on the screen with the hints off
    and on, at the scale that leaves room for the frame and the hint line; --projector's panel is black on
    white."""
    log(f"frame {s.main.frame_extents()}, window with frame {s.main.whole()}")
    x, y, w, h = s.main.geometry()
    check(w == int(819 * scale + 0.5), f"the window is {w} wide: not at scale {scale}")
    expect_whole_on_screen(s, screen, "hints off")
    p = Program(s, scale=scale)
    p.move(300, 300)
    panel = (x, p.menu_bar[1] + p.menu_bar[3], w, p.area[1] - p.menu_bar[1] - p.menu_bar[3])
    shown = settle("the information panel", lambda: s.grab(panel), [panel])
    half = panel[2] * panel[3] // 2
    white, black, teal = (shown.count(c, panel) for c in (WHITE, 0x000000, PANEL_COLOUR))
    if projector:
        check(white > half and black > 30, f"the panel is not black on white: {white} white and {black} black pixels")
    else:
        check(teal > half, f"the panel is not in its own colour: {teal} of its pixels")
    set_hints(p, True)
    wait_until("the hint line", lambda: require(s.main.geometry()[3] > h, "the window has not grown"))
    grown = expect_whole_on_screen(s, screen, "hints on")
    log(f"with the hint line: {grown}")
    shoot(s.name, s.grab())


HELP_TITLE = "^Справка$"
STATUS_LINE_TEXT_MIN = 200


def menu_bar_frame(p):
    return p.s.grab(p.menu_bar)


def set_hints(p, on):
    """Ticks or unticks "Подсказки" in the parameters view and accepts."""
    s = p.s
    p.choose(SETTINGS_MENU, PROPERTIES_ITEM)
    dialog = p.settings_dialog()
    wait_until("the settings dialog to be drawn", lambda: _drawn(s, dialog))
    x, y, _, _ = dialog.rect
    # The check box sits at (8, 54) in the parameters panel, which sits at (5, 56).
    s.move(x + round((5 + 8 + 7) * p.scale), y + round((56 + 54 + 8) * p.scale))
    s.click(1)
    time.sleep(0.3)
    p.accept_settings(dialog)
    focus_main(p)


def focus_main(p):
    """Gives the main window the keyboard, as a window manager does when a dialog closes."""
    p.s.xdo("windowfocus", "--sync", p.main.id)


def status_ink(p):
    """The dark pixels of the strip below the drawing area, where the status line shows."""
    x, y, w, h = p.main.geometry()
    ax, ay = p.area
    top = ay + AREA_SIZE[1] + 1
    frame = p.s.grab((x, top, w, y + h - top))
    return sum(1 for v in frame.values if dark(v))


def scenario_keys_and_hints(s):
    """Hints ticked: the window grows by a status line that follows the steps; F1 shows the help and Esc
    closes it; Space pauses and resumes the animation; Ctrl+S saves; Alt underlines the access keys only
    while held; unticked, the window is as it was."""
    p = Program(s)
    bar = menu_bar_frame(p)
    s.xdo("keydown", "alt")
    underlined = wait_until("the access keys to show under Alt",
                            lambda: require(not same_in(bar, menu_bar_frame(p), [p.menu_bar]), "nothing changed"))
    del underlined
    s.xdo("keyup", "alt")
    wait_until("the menu bar as it was after Alt",
               lambda: require(same_in(bar, menu_bar_frame(p), [p.menu_bar]), "it still differs"))
    # Alt alone may leave the bar's first title selected for the keyboard; Escape clears it.
    s.key("Escape")
    wait_until("the menu bar as it was",
               lambda: require(same_in(bar, menu_bar_frame(p), [p.menu_bar]), "it still differs"))

    size = p.main.geometry()[2:]
    check(status_ink(p) == 0, "something shows below the drawing area with hints off")
    set_hints(p, True)
    grown = wait_until("the window to grow by the status line",
                       lambda: _grown(p, size))
    log(f"the window grew from {size[0]} x {size[1]} to {grown[0]} x {grown[1]}")
    shoot("hints-main", s.grab(p.main.geometry()))
    ink_placing = wait_until("the hint in the status line", lambda: _ink(p))

    s.key("F1")
    help_window = s.find_window(HELP_TITLE)
    shoot("help", settle("the help to be drawn", s.grab, [help_window.geometry()]))
    s.key("Escape")
    s.wait_window_gone(HELP_TITLE)
    focus_main(p)

    cx, cy = 120, 400
    place(p, cx, cy)
    pick_velocity(p, cx, cy, 60, -20)
    ink_velocity = wait_until("the velocity hint", lambda: _ink(p, other_than=ink_placing))
    show_family(p, cx, cy, (60, -20), cx + 65, cy - 15)
    start_animation(p, cx + 70, cy - 10)
    moving = wait_until("the cylinder to move", lambda: disc_moved_from(p, p.grab_area(), (cx, cy)), timeout=10,
                        interval=0.01)
    running_hint = _ink(p)
    s.key("space")
    paused = settle("the animation to pause under Space", p.grab_area, [p.area_rect()])
    where = disc_moved_from(p, paused, (cx, cy))
    paused_hint = wait_until("the pause hint", lambda: _ink(p, other_than=running_hint))
    log(f"Space paused the cylinder at {fmt(where)} (status line ink {running_hint} -> {paused_hint})")
    s.key("space")
    resumed = wait_until("Space to resume", lambda: disc_moved_from(p, p.grab_area(), where), timeout=10,
                         interval=0.01)
    log(f"Space resumed: the cylinder moved on to {fmt(resumed)}")
    del ink_velocity, moving

    target = os.path.join(tempfile.mkdtemp(prefix="keys-", dir=s.tmp), "keyed")
    s.key("ctrl+s")
    s.find_window(SAVE_DIALOG_TITLE)
    s.key("ctrl+a")
    s.type(target)
    s.key("Return")
    s.wait_window_gone(SAVE_DIALOG_TITLE)
    check(wait_for_file(target + ".bmp")[:2] == b"BM", "Ctrl+S saved no bitmap")

    set_hints(p, False)
    wait_until("the window to shrink back", lambda: require(tuple(p.main.geometry()[2:]) == tuple(size),
                                                             f"it is {p.main.geometry()[2:]}, not {size}"))
    check(status_ink(p) == 0, "something shows below the drawing area with hints off again")


def _grown(p, size):
    now = p.main.geometry()[2:]
    require(now[0] == size[0] and now[1] > size[1] + 10, f"the window is {now[0]} x {now[1]}")
    return now


def _ink(p, other_than=None):
    ink = status_ink(p)
    require(ink > STATUS_LINE_TEXT_MIN, f"only {ink} dark pixels below the drawing area")
    require(other_than is None or ink != other_than, "the status line reads as before")
    return ink


def scenario_exit(s):
    p = Program(s)
    watch(None)
    p.choose(FILE_MENU, EXIT_ITEM)
    code = wait_until("the program to end", lambda: _ended(s), timeout=15)
    check(code == 0, f"the program ended with exit code {code}")


def scenario_no_settings(s):
    """A save, a cancelled save and the exit leave the user's folders as empty as they were."""
    p = Program(s)
    place(p, 300, 300)
    target = os.path.join(tempfile.mkdtemp(prefix="save-", dir=s.tmp), "kept")
    p.choose(FILE_MENU, SAVE_ITEM)
    s.find_window(SAVE_DIALOG_TITLE)
    s.key("ctrl+a")
    s.type(target)
    s.key("Return")
    s.wait_window_gone(SAVE_DIALOG_TITLE)
    wait_until("the saved file", lambda: require(os.path.exists(target + ".bmp"), f"{target}.bmp does not exist"))

    p.choose(FILE_MENU, SAVE_ITEM)
    s.find_window(SAVE_DIALOG_TITLE)
    s.key("Escape")
    s.wait_window_gone(SAVE_DIALOG_TITLE)

    watch(None)
    p.choose(FILE_MENU, EXIT_ITEM)
    code = wait_until("the program to end", lambda: _ended(s), timeout=15)
    check(code == 0, f"the program ended with exit code {code}")
    left = [os.path.relpath(os.path.join(folder, name), s.tmp)
            for top in (s.home, s.config) for folder, dirs, files in os.walk(top) for name in dirs + files]
    check(not left, f"the program left {', '.join(sorted(left))} in the user's folders")


def _ended(s):
    code = s.app.poll()
    require(code is not None, "it still runs")
    return code


def green(p, frame):
    return frame.points(PARTICLE, p.area_rect())


def red_centre(p, frame):
    """The middle of the disc's deep pixels: red with red 5 pixels off on every side, out of reach of the
    dotted lines (whose gaps are red too), paths and particles crossing its rim."""
    red = set(frame.points(RED, p.area_rect()))
    deep = [(x, y) for x, y in red if {(x - 5, y), (x + 5, y), (x, y - 5), (x, y + 5)} <= red]
    require(len(deep) > 1000, f"the disc is not in view ({len(deep)} deep red pixels)")
    xs, ys = [x for x, _ in deep], [y for _, y in deep]
    return (min(xs) + max(xs)) / 2 - p.area[0], (min(ys) + max(ys)) / 2 - p.area[1]


def scenario_view(s, english=False):
    """The "Вид" menu: particles at the family step, moving with the run, paths, the cylinder's frame switched
    while running and while paused by the shortcuts under a Russian keyboard layout, a saved picture."""
    p = Program(s, settings_title=ENGLISH_SETTINGS_TITLE if english else SETTINGS_TITLE)
    cx, cy = 120, 285
    place(p, cx, cy)
    pick_velocity(p, cx, cy, 60, -8)
    show_family(p, cx, cy, (60, -8), cx + 65, cy + 20)
    check(not green(p, p.grab_area()), "particles before they were asked for")
    p.choose(VIEW_MENU, PARTICLES_ITEM)
    wait_until("the particles at the family step",
               lambda: require(len(green(p, p.grab_area())) > 2000, "few green pixels"))
    log(f"{len(green(p, p.grab_area()))} green pixels of particles at the family step")
    if english:
        p.choose(VIEW_MENU, PATHS_ITEM)
    else:
        keyboard_layout(s, "ru")
        s.key("ctrl+2")
    # Back on the drawing area from where the menu was (a move at the family step changes nothing).
    p.move(cx + 60, cy + 60)
    time.sleep(0.3)
    start_animation(p, cx + 50, cy + 25)
    first = green(p, p.grab_area())

    def moved():
        now = p.grab_area()
        require(green(p, now) != first, "the particles stand still")
        require(now.count(PATH, p.area_rect()) > 20, "no paths")
        return now

    wait_until("the particles to move and leave paths", moved, timeout=10, interval=0.05)
    if english:
        p.choose(VIEW_MENU, CYLINDER_FRAME_ITEM)
    else:
        s.key("ctrl+4")

    def standing():
        a = red_centre(p, p.grab_area())
        time.sleep(0.4)
        b = red_centre(p, p.grab_area())
        require(math.dist(a, b) < 0.5, f"the cylinder moved from {fmt(a)} to {fmt(b)} in its own frame")
        return b

    still = wait_until("the cylinder to stand in its own frame", standing, timeout=10, interval=0)
    log(f"in its own frame the cylinder stands at {fmt(still)}")
    p.s.click(3)
    paused = settle("the animation to pause", p.grab_area, [p.area_rect()])
    particles = green(p, paused)
    if english:
        p.choose(VIEW_MENU, LAB_FRAME_ITEM)
    else:
        s.key("ctrl+3")
    switched = wait_until("the laboratory frame's loops",
                          lambda: _changed(p, paused), timeout=10)
    check(green(p, switched) == particles, "the particles moved when the frame was switched while paused")
    log(f"paused and switched: {len(particles)} green pixels in place")
    if not english:
        keyboard_layout(s, "us")  # for typing the file name

    target = os.path.join(tempfile.mkdtemp(prefix="view-", dir=s.tmp), "particles.png")
    save_as(p, target, title=ENGLISH_SAVE_DIALOG_TITLE if english else SAVE_DIALOG_TITLE)
    expect_png_file(target)
    _, _, pixels = read_png(target)
    shown = p.grab_area()
    ax, ay = p.area
    saved_green = [(x, y) for y in range(AREA_SIZE[1]) for x, v in enumerate(pixels[y]) if v == PARTICLE]
    check(len(saved_green) > 2000, f"the saved picture holds {len(saved_green)} particle pixels")
    differing = sum(1 for y in range(AREA_SIZE[1]) for x in range(AREA_SIZE[0])
                    if pixels[y][x] != shown.at(ax + x, ay + y) and not (15 <= x and 15 <= y < 30))
    check(differing == 0, f"{differing} pixels of the saved picture differ from the screen outside the text box")


def keyboard_layout(s, layout):
    done = subprocess.run(["setxkbmap", "-display", f":{s.display}", layout], capture_output=True, text=True,
                          timeout=30)
    check(done.returncode == 0, f"setxkbmap {layout} failed: {done.stderr}")


def _changed(p, before):
    now = p.grab_area()
    require(not same_in(before, now, [p.area_rect()]), "the picture is as it was")
    return now


# ---- the pressure and the force ---------------------------------------------

FORCE = rgb(200, 80, 0)
GREY = rgb(128, 128, 128)
BLACK = rgb(0, 0, 0)
# The colours of the pressure's bands, from the palest out: p above the reference pressure's 1/16, 1/8, ... 2
# times, and below minus those.
HIGH_PRESSURE = tuple(rgb(*c) for c in ((255, 251, 222), (255, 247, 196), (255, 242, 168), (255, 236, 140),
                                        (255, 230, 110), (255, 224, 72)))
LOW_PRESSURE = tuple(rgb(*c) for c in ((236, 247, 255), (216, 242, 255), (198, 239, 255), (182, 237, 255),
                                       (170, 237, 255), (160, 238, 255)))
BANDS = frozenset(HIGH_PRESSURE + LOW_PRESSURE)
# The boxes of the colour bar, the surface plot and the force keep this far from the picture's edges.
BOX_MARGIN = 8
# The surface plot: theta from -180 to 180 degrees, 2 degrees a pixel; p from 2 units at its top, 15 pixels a unit.
PLOT_COLUMNS, PLOT_PER_UNIT = 181, 15


def on_screen(p, rect):
    """A rectangle of area coordinates in the frames grab_area gives."""
    return (p.area[0] + rect[0], p.area[1] + rect[1], rect[2], rect[3])


def band_pixels(p, frame, rect=None):
    """How many pixels of the area (or of its rectangle) show a pressure band's colour other than white."""
    where = on_screen(p, rect) if rect else p.area_rect()
    return sum(frame.count(c, where) for c in BANDS)


def inside(x, y, rects):
    return any(left <= x < left + w and top <= y < top + h for left, top, w, h in rects)


def box_at(p, frame, right, bottom):
    """The grey-bordered box whose corner lies BOX_MARGIN pixels in from the picture's corner on the given sides, as
    a rectangle of area coordinates."""
    width, height = AREA_SIZE
    x0 = width - 1 - BOX_MARGIN if right else BOX_MARGIN
    y0 = height - 1 - BOX_MARGIN if bottom else BOX_MARGIN
    sx, sy = (-1 if right else 1), (-1 if bottom else 1)
    require(p.pixel(frame, x0, y0) == GREY, f"no grey corner at ({x0}, {y0}): {channels(p.pixel(frame, x0, y0))}")
    x1, y1 = x0, y0
    while 0 <= x1 + sx < width and p.pixel(frame, x1 + sx, y0) == GREY:
        x1 += sx
    while 0 <= y1 + sy < height and p.pixel(frame, x0, y1 + sy) == GREY:
        y1 += sy
    left, top, w, h = min(x0, x1), min(y0, y1), abs(x1 - x0) + 1, abs(y1 - y0) + 1
    require(w >= 40 and h >= 30, f"the box at ({x0}, {y0}) is only {w} x {h}")
    for x in range(left, left + w):
        require(p.pixel(frame, x, y1) == GREY, f"the box at ({x0}, {y0}) has a gap in its far side at ({x}, {y1})")
        require(p.pixel(frame, x, y0 - sy) != GREY, f"a grey line runs just outside the box at ({x}, {y0 - sy})")
    for y in range(top, top + h):
        require(p.pixel(frame, x1, y) == GREY, f"the box at ({x0}, {y0}) has a gap in its far side at ({x1}, {y})")
        require(p.pixel(frame, x0 - sx, y) != GREY, f"a grey line runs just outside the box at ({x0 - sx}, {y})")
    # A white box: white is the commonest colour inside the border.
    within = on_screen(p, (left + 1, top + 1, w - 2, h - 2))
    white = frame.count(WHITE, within)
    require(white > within[2] * within[3] // 2, f"the box at ({x0}, {y0}) is not white inside ({white} white pixels)")
    return left, top, w, h


def pressure_boxes(p, frame):
    """The colour bar at the top right, holding every band's colour, and the surface plot at the bottom left."""
    legend = box_at(p, frame, right=True, bottom=False)
    missing = [channels(c) for c in HIGH_PRESSURE + LOW_PRESSURE if frame.count(c, on_screen(p, legend)) < 50]
    require(not missing, f"the colour bar lacks the bands {missing}")
    plot = box_at(p, frame, right=False, bottom=True)
    return legend, plot


def plot_frame(p, frame, box):
    """The surface plot's own frame inside its box, the outermost grey lines across the box as wide as the plot: the
    column of theta -180 degrees, the plot's top row and its height."""
    left, top, w, h = box
    rows = []
    for y in range(top + 1, top + h - 1):
        values = frame.row(p.area[1] + y, p.area[0] + left + 1, p.area[0] + left + w - 1)
        run = 0
        for i, v in enumerate(values):
            run = run + 1 if v == GREY else 0
            if run == PLOT_COLUMNS + 2:
                rows.append((y, left + 1 + i - run + 1))
                break
    require(len(rows) >= 2, f"the plot box shows {len(rows)} grey lines across the plot")
    first, last = rows[0], rows[-1]
    require(first[1] == last[1], "the plot's frame is not a rectangle")
    return first[1] + 1, first[0] + 1, last[0] - first[0] - 1


def expect_steady_plot(p, frame, box):
    """At constant velocity p - p_inf = q (1 - 4 sin^2 theta) on the surface, theta counted from the velocity and
    q = rho W^2 / 2 the plot's unit: the curve is highest, at q, where the surface faces along the velocity (theta
    0 and +-180 degrees) and lowest, at -3q, across it (+-90 degrees)."""
    x0, y0, height = plot_frame(p, frame, box)

    def black_rows(theta):
        x = x0 + (theta + 180) // 2
        rows = [y for y in range(y0, y0 + height) if p.pixel(frame, x, y) == BLACK]
        require(rows, f"no curve at theta {theta}")
        return rows

    for theta in (-180, 0, 180):
        top = min(black_rows(theta)) - y0
        require(abs(top - PLOT_PER_UNIT) <= 1, f"at theta {theta} the curve reaches row {top}, not q's row "
                                               f"{PLOT_PER_UNIT}")
    for theta in (-90, 90):
        bottom = max(black_rows(theta)) - y0
        require(abs(bottom - 5 * PLOT_PER_UNIT) <= 1, f"at theta {theta} the curve reaches row {bottom}, not -3q's row "
                                                      f"{5 * PLOT_PER_UNIT}")


def pressure_cones(p, frame, centre, direction, reach=150, half_angle=25, skip=()):
    """High and low pressure pixels between the disc and reach from the centre, in the cones of the half angle
    (degrees) about the direction: {"ahead", "behind", "left", "right"} to (high, low)."""
    cx, cy = centre
    length = math.hypot(*direction)
    ux, uy = direction[0] / length, direction[1] / length
    limit = math.cos(math.radians(half_angle))
    counts = {side: [0, 0] for side in ("ahead", "behind", "left", "right")}
    ax, ay = p.area
    for y in range(max(0, round(cy - reach)), min(AREA_SIZE[1], round(cy + reach) + 1)):
        x_from, x_to = max(0, round(cx - reach)), min(AREA_SIZE[0], round(cx + reach) + 1)
        row = frame.row(ay + y, ax + x_from, ax + x_to)
        for i, v in enumerate(row):
            if v not in BANDS:
                continue
            x = x_from + i
            dx, dy = x - cx, y - cy
            r = math.hypot(dx, dy)
            if r < RADIUS + 2 or r > reach or inside(x, y, skip):
                continue
            along, across = (dx * ux + dy * uy) / r, (dx * uy - dy * ux) / r
            side = "ahead" if along >= limit else "behind" if -along >= limit else \
                "left" if across >= limit else "right" if -across >= limit else None
            if side:
                counts[side][0 if v in HIGH_PRESSURE else 1] += 1
    return {side: tuple(c) for side, c in counts.items()}


def expect_lobes(p, frame, centre, velocity, skip=()):
    """At constant velocity the pressure is high ahead of the cylinder and behind it, low at its sides."""
    cones = pressure_cones(p, frame, centre, velocity, skip=skip)
    for side in ("ahead", "behind"):
        high, low = cones[side]
        require(high > 1000 and high > 5 * low, f"in the cone {side}: {high} high and {low} low pressure pixels")
    for side in ("left", "right"):
        high, low = cones[side]
        require(low > 1000 and low > 5 * high, f"in the cone {side}: {high} high and {low} low pressure pixels")
    return cones


def force_pixels(p, frame, skip=()):
    """The force colour's pixels of the area outside the rectangles skip, in area coordinates."""
    ax, ay = p.area
    return [(x - ax, y - ay) for x, y in frame.points(FORCE, p.area_rect()) if not inside(x - ax, y - ay, skip)]


def with_force_box(p, frame):
    return frame, force_box(p, frame)


def force_box(p, frame):
    """The force's text box at the bottom right, its first line in the force's colour."""
    box = box_at(p, frame, right=True, bottom=True)
    inked = frame.count(FORCE, on_screen(p, box))
    require(inked > 30, f"only {inked} pixels of the force's colour in its box")
    return box


def expect_force_arrow(p, frame, centre, acceleration, box):
    """The force's arrow from the centre against the acceleration picked, as long as its arrow was dragged; nothing
    of its colour elsewhere outside the box."""
    cx, cy = centre
    fx, fy = -acceleration[0], -acceleration[1]
    length = math.hypot(fx, fy)
    points = force_pixels(p, frame, skip=[box])
    require(len(points) > length, f"only {len(points)} pixels of the force's colour outside its box")
    stray = [pt for pt in points if not near_segment(*pt, cx, cy, fx, fy, within=10)]
    require(not stray, f"{len(stray)} pixels of the force's colour off the arrow towards ({cx + fx:.0f}, "
                       f"{cy + fy:.0f}), the first at {stray[0] if stray else None}")
    for k in range(1, 10):
        x, y = cx + fx * k / 10, cy + fy * k / 10
        require(any(math.dist(pt, (x, y)) <= 2.5 for pt in points), f"the arrow misses ({x:.0f}, {y:.0f})")
    tip = max(((pt[0] - cx) * fx + (pt[1] - cy) * fy) / length for pt in points)
    require(abs(tip - length) <= 3, f"the arrow reaches {tip:.0f} px from the centre, not {length:.0f}")


def no_force_pixels(p, frame, box):
    stray = force_pixels(p, frame, skip=[box])
    require(not stray, f"{len(stray)} pixels of the force's colour outside its box, the first at {stray[0]}"
            if stray else "")


def set_acceleration(p, divisor):
    """Ticks "Движение с ускорением" in the fluid's view of the settings dialog, writes the divisor of the velocity
    and the acceleration, and accepts."""
    s = p.s
    p.choose(SETTINGS_MENU, IDEAL_ITEM)
    dialog = p.settings_dialog()
    wait_until("the settings dialog to be drawn", lambda: _drawn(s, dialog))
    x, y, _, _ = dialog.rect
    # The group "Остальные настройки" sits at (5, 136); in it the check box at (8, 59), 17 high, and the
    # divisor's field at (232, 20), 25 x 20.
    s.move(x + 5 + 8 + 7, y + 136 + 59 + 8)
    s.click(1)
    s.move(x + 5 + 232 + 12, y + 136 + 20 + 10)
    s.click(1)
    s.key("ctrl+a")
    s.type(str(divisor))
    time.sleep(0.3)
    p.accept_settings(dialog)
    focus_main(p)


def pick_acceleration(p, cx, cy, velocity, dx, dy):
    """Clicks to fix the velocity and drags the acceleration to (cx + dx, cy + dy)."""
    p.s.click(1)
    p.move(cx + dx, cy + dy)

    def shaft():
        frame = p.grab_area()
        expect_shaft(p, frame, cx, cy, dx, dy)
        expect_shaft(p, frame, cx, cy, *velocity)
        expect_cylinder(p, frame, cx, cy, clear_around=False, shaft=velocity, shafts=[(dx, dy)])
        return frame

    return wait_until("the acceleration vector", shaft)


def pause_when_moved(p, origin, distance):
    """Waits for the running cylinder to move the distance from origin, pauses it; gives the paused picture."""

    def far_enough():
        centre = red_centre(p, p.grab_area())
        require(math.dist(centre, origin) >= distance, f"the cylinder is at {fmt(centre)}")

    wait_until("the cylinder to move on", far_enough, timeout=20, interval=0.01)
    p.s.click(3)
    return settle("the animation to pause", p.grab_area, [p.area_rect()])


def run_and_pause(p, origin, back, start, distance, what):
    """From the family step: back on the drawing area at back (a move there changes nothing), the animation started
    with a click and a move to start, paused once the cylinder has run the distance. Gives the paused picture, the
    cylinder's centre, the colour bar and the plot's boxes and the force's box."""
    p.move(*back)
    time.sleep(0.3)
    start_animation(p, *start)
    paused = pause_when_moved(p, origin, distance)
    where = red_centre(p, paused)
    log(f"paused with the {what} cylinder at {fmt(where)}")
    legend, plot = pressure_boxes(p, paused)
    return paused, where, legend, plot, force_box(p, paused)


def toggle(p, s, item, english):
    if english:
        p.choose(VIEW_MENU, item)
    else:
        s.key(f"ctrl+{item + 1}")


def scenario_pressure(s, english=False):
    """The "Вид" menu's pressure and force: at the family step, running and paused, at constant velocity and with
    an acceleration; the saved picture is the one shown."""
    p = Program(s, settings_title=ENGLISH_SETTINGS_TITLE if english else SETTINGS_TITLE)
    # At constant velocity, down and to the right: a skew velocity tells the field from its mirror image.
    cx, cy = 200, 170
    velocity = (54, 36)
    place(p, cx, cy)
    pick_velocity(p, cx, cy, *velocity)
    plain = show_family(p, cx, cy, velocity, cx + 60, cy + 45)
    check(band_pixels(p, plain) == 0, "pressure colours before the pressure was asked for")
    if not english:
        keyboard_layout(s, "ru")
    toggle(p, s, PRESSURE_ITEM, english)

    def coloured():
        frame = p.grab_area()
        bands = band_pixels(p, frame)
        require(bands > 20000, f"only {bands} pixels of the pressure's colours")
        return frame, pressure_boxes(p, frame)

    frame, (legend, plot) = wait_until("the pressure at the family step", coloured)
    cones = expect_lobes(p, frame, (cx, cy), velocity, skip=[legend, plot])
    log(f"pressure at the family step: {band_pixels(p, frame)} coloured pixels; high, low pressure {cones}")
    expect_steady_plot(p, frame, plot)
    check(not force_pixels(p, frame), "the force's colour before the force was asked for")

    toggle(p, s, FORCE_ITEM, english)
    frame, constant_box = wait_until("the force's text", lambda: with_force_box(p, p.grab_area()))
    no_force_pixels(p, frame, constant_box)
    shoot(f"pressure-family{'-english' if english else ''}", s.grab(p.rect))

    paused, where, legend, plot, box = run_and_pause(p, (cx, cy), (cx + 70, cy + 60), (cx + 65, cy + 55), 60,
                                                     "steady")
    expect_lobes(p, paused, where, velocity, skip=[legend, plot, box])
    no_force_pixels(p, paused, box)

    toggle(p, s, PRESSURE_ITEM, english)
    toggle(p, s, FORCE_ITEM, english)
    p.move(*(round(v) for v in where))

    def plain_again():
        now = p.grab_area()
        require(band_pixels(p, now) == 0, f"{band_pixels(p, now)} pixels of the pressure's colours")
        require(not force_pixels(p, now), "the force's colour")
        return now

    off = wait_until("the picture without the pressure and the force", plain_again)
    # The same picture, with the blank fluid where the pressure was.
    ax, ay = p.area
    differing = []
    for y in range(AREA_SIZE[1]):
        row = zip(paused.row(ay + y, ax, ax + AREA_SIZE[0]), off.row(ay + y, ax, ax + AREA_SIZE[0]))
        for x, (was, now) in enumerate(row):
            if now != (WHITE if was in BANDS else was) and not inside(x, y, [legend, plot, box]):
                differing.append((x, y))
    check(not differing, f"{len(differing)} pixels differ from the paused picture less the pressure, the first at "
                         f"{differing[0] if differing else None}")
    check(math.dist(red_centre(p, off), where) < 0.5, "the cylinder moved while paused")
    if not english:
        keyboard_layout(s, "us")  # for typing the divisor and the file name

    # Resumed and stopped; then a new experiment with an acceleration, slowed down by the largest divisor.
    p.s.click(3)
    p.click_and_move(cx, cy)
    settle("the animation to stop", p.grab_area, [p.area_rect()])
    set_acceleration(p, 999)
    # Chosen before the cylinder is placed, they show from the family step on.
    p.choose(VIEW_MENU, PRESSURE_ITEM)
    p.choose(VIEW_MENU, FORCE_ITEM)
    cx, cy = 260, 300
    velocity, acceleration = (40, 18), (60, -30)
    place(p, cx, cy)
    pick_velocity(p, cx, cy, *velocity)
    picked = pick_acceleration(p, cx, cy, velocity, *acceleration)
    check(band_pixels(p, picked) == 0 and not force_pixels(p, picked), "the pressure or the force before the family")
    # So slow a velocity has no streamline in view: the family step shows the pressure and the force alone.
    p.s.click(1)
    p.move(cx + 20, cy + 60)

    def shown():
        frame = p.grab_area()
        expect_cylinder(p, frame, cx, cy, clear_around=False, shaft=velocity, axes=False,
                        shafts=[acceleration, (-acceleration[0], -acceleration[1])])
        legend, plot = pressure_boxes(p, frame)
        box = force_box(p, frame)
        expect_force_arrow(p, frame, (cx, cy), acceleration, box)
        return frame, legend, plot, box

    family, legend, plot, box = wait_until("the pressure and the force at the family step", shown)
    # The velocity is small beside the acceleration: the pressure is high ahead of the acceleration, low behind.
    cones = pressure_cones(p, family, (cx, cy), acceleration, skip=[legend, plot, box])
    log(f"accelerating, high and low pressure {cones}")
    (high_ahead, low_ahead), (high_behind, low_behind) = cones["ahead"], cones["behind"]
    check(high_ahead > 1000 and high_ahead > 20 * low_ahead and low_behind > 1000 and low_behind > 20 * high_behind,
          f"ahead of the acceleration {high_ahead} high and {low_ahead} low pressure pixels, behind it {high_behind} "
          f"and {low_behind}")
    check(box[3] > constant_box[3], "the force's text is no longer with an acceleration than without")

    paused, where, legend, _, box = run_and_pause(p, (cx, cy), (cx + 30, cy + 70), (cx + 35, cy + 75), 20,
                                                  "accelerating")
    expect_force_arrow(p, paused, where, acceleration, box)
    check(band_pixels(p, paused) > 20000, "no pressure colours in the paused picture")
    shoot(f"pressure-accelerating{'-english' if english else ''}", s.grab(p.rect))

    target = os.path.join(tempfile.mkdtemp(prefix="pressure-", dir=s.tmp), "pressure.png")
    save_as(p, target, title=ENGLISH_SAVE_DIALOG_TITLE if english else SAVE_DIALOG_TITLE)
    expect_png_file(target)
    _, _, pixels = read_png(target)
    screen = p.grab_area()
    # The two information lines are written at (15, 15) and (15, 30), left of the colour bar.
    lines = [(x, y) for y in range(AREA_SIZE[1])
             for x, v in enumerate(screen.row(ay + y, ax, ax + AREA_SIZE[0])) if pixels[y][x] != v]
    outside = [pt for pt in lines if not (15 <= pt[0] < legend[0] and 15 <= pt[1] < 45)]
    check(not outside, f"{len(outside)} pixels of the saved picture differ from the screen outside the text boxes, "
                       f"the first at {outside[0] if outside else None}")
    check(sum(1 for x, y in lines if y >= 30) > 50, "the saved picture has no second line")
    check(sum(1 for row in pixels for v in row if v in BANDS) > 20000, "the saved picture has no pressure colours")


def take_screenshot(s, out):
    """The main window during an animation, paused with the cylinder near the middle."""
    p = Program(s)
    cx, cy = 80, 520
    place(p, cx, cy)
    pick_velocity(p, cx, cy, 87, -50)
    show_family(p, cx, cy, (87, -50), cx + 95, cy - 40)
    start_animation(p, cx + 100, cy - 35)

    def far_enough():
        centre = disc_moved_from(p, p.grab_area(), (cx, cy))
        require(math.dist(centre, (cx, cy)) > 120, "the cylinder is still near its start")

    wait_until("the cylinder to move", far_enough, interval=0.01)
    s.click(3)
    frame = settle("the animation to pause", lambda: s.grab(p.rect), [p.rect])
    log(f"paused with the cylinder at {fmt(disc_moved_from(p, frame, (cx, cy)))}")
    write_png(out, frame)


def take_loops_screenshot(s, out):
    """The main window with particles and paths, paused when the cylinder has crossed most of the area."""
    p = Program(s)
    cx, cy = 60, 300
    place(p, cx, cy)
    pick_velocity(p, cx, cy, 90, -6)
    show_family(p, cx, cy, (90, -6), cx + 95, cy + 20)
    p.choose(VIEW_MENU, PARTICLES_ITEM)
    p.choose(VIEW_MENU, PATHS_ITEM)
    p.move(cx + 60, cy + 60)
    time.sleep(0.3)
    start_animation(p, cx + 50, cy + 25)

    def far_enough():
        centre = red_centre(p, p.grab_area())
        require(centre[0] > 560, "the cylinder is still on its way")

    wait_until("the cylinder to cross", far_enough, timeout=30, interval=0.01)
    s.click(3)
    frame = settle("the animation to pause", lambda: s.grab(p.rect), [p.rect])
    write_png(out, frame)


def take_pressure_screenshot(s, out):
    """The main window with the pressure and the force about a cylinder set off from rest by an acceleration,
    paused near the middle of the picture once it has gone about its radius: the pressure of the acceleration,
    high ahead and low behind, with the lobes of the velocity it has gained."""
    p = Program(s)
    set_acceleration(p, 999)
    p.choose(VIEW_MENU, PRESSURE_ITEM)
    p.choose(VIEW_MENU, FORCE_ITEM)
    cx, cy = 370, 300
    acceleration = (64, -24)
    place(p, cx, cy)
    # A second click where the first fixed the cylinder keeps the velocity at nought.
    p.s.click(1)
    p.s.click(1)
    p.move(cx + acceleration[0], cy + acceleration[1])
    wait_until("the acceleration vector", lambda: expect_shaft(p, p.grab_area(), cx, cy, *acceleration))
    p.s.click(1)
    p.move(cx + 20, cy + 60)
    wait_until("the pressure at the family step", lambda: require(band_pixels(p, p.grab_area()) > 20000,
                                                                  "no pressure colours"))
    start_animation(p, cx + 25, cy + 65)
    pause_when_moved(p, (cx, cy), 35)
    frame = settle("the animation to pause", lambda: s.grab(p.rect), [p.rect])
    write_png(out, frame)


SCENARIOS = {
    "experiment": scenario_experiment,
    "menu": scenario_menu,
    "colour": scenario_colour,
    "save": scenario_save,
    "save_animating": scenario_save_animating,
    "exit": scenario_exit,
    "no_settings": scenario_no_settings,
    "png": scenario_png,
    "copy": scenario_copy,
    "record": scenario_record,
    "english": scenario_english,
    "scale": scenario_scale,
    "odd_paths": scenario_odd_paths,
    "scale_fit": scenario_scale_fit,
    "scale_too_large": scenario_scale_too_large,
    "keys_and_hints": scenario_keys_and_hints,
    "view": scenario_view,
    "view_english": lambda s: scenario_view(s, english=True),
    "pressure": scenario_pressure,
    "pressure_english": lambda s: scenario_pressure(s, english=True),
    "russian_locale": scenario_russian_locale,
    "framed_fit": lambda s: scenario_framed_fit(s, PROJECTOR, 1.5),
    "framed_fit_small": lambda s: scenario_framed_fit(s, SMALL_SCREEN, 1.1),
    "framed_projector": lambda s: scenario_framed_fit(s, PROJECTOR, 1.5, projector=True),
}

# The scenarios that start the program otherwise than with no options on the
# usual screen: their options, their screen size, and the main window title to
# wait for where it is not the Russian one.
SESSIONS = {
    "english": dict(args=["--lang=en"], main_title="^Cylinder moving"),
    "scale": dict(args=["--scale=2"], screen=(2048, 1536)),
    "scale_fit": dict(args=["--scale=fit"], screen=PROJECTOR),
    "scale_too_large": dict(args=["--scale=2"], screen=PROJECTOR),
    "view_english": dict(args=["--lang=en"], main_title="^Cylinder moving"),
    "pressure_english": dict(args=["--lang=en"], main_title="^Cylinder moving"),
    "framed_fit": dict(args=["--scale=fit"], screen=PROJECTOR, window_manager=True),
    "framed_fit_small": dict(args=["--scale=fit"], screen=SMALL_SCREEN, window_manager=True),
    "framed_projector": dict(args=["--projector"], screen=PROJECTOR, window_manager=True),
}


class Interrupted(Exception):
    pass


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--artifacts")
    parser.add_argument("--screenshot")
    parser.add_argument("--loops-screenshot")
    parser.add_argument("--pressure-screenshot")
    parser.add_argument("--shots")
    parser.add_argument("--locales", help="a folder of generated C library locales, as LOCPATH")
    parser.add_argument("--time-limit", type=int, default=150)
    parser.add_argument("scenario", nargs="?", choices=sorted(SCENARIOS))
    args = parser.parse_args()
    if not args.screenshot and not args.loops_screenshot and not args.pressure_screenshot and not args.scenario:
        parser.error("name a scenario, --screenshot, --loops-screenshot or --pressure-screenshot")

    missing = [t for t in ("Xvfb", "xdotool", "identify") if shutil.which(t) is None]
    if missing:
        print(f"skipped: {', '.join(missing)} not installed")
        return 77

    # A run that hangs or is told to stop still ends its X server and program.
    def stop(signum, _frame):
        raise Interrupted(f"stopped by signal {signum}")

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGALRM, stop)
    signal.alarm(args.time_limit)
    name = args.scenario or ("loops" if args.loops_screenshot else "pressure-screenshot" if args.pressure_screenshot
                             else "screenshot")
    global SHOTS, LOCALES
    SHOTS = args.shots
    LOCALES = args.locales and os.path.abspath(args.locales)
    started = time.monotonic()
    try:
        with Session(os.path.abspath(args.program), artifacts=args.artifacts, name=name,
                     **SESSIONS.get(args.scenario, {})) as s:
            if args.screenshot:
                take_screenshot(s, args.screenshot)
            elif args.loops_screenshot:
                take_loops_screenshot(s, args.loops_screenshot)
            elif args.pressure_screenshot:
                take_pressure_screenshot(s, args.pressure_screenshot)
            else:
                SCENARIOS[args.scenario](s)
    except (Failure, NotYet, Interrupted) as e:
        print(f"{name}: FAILED after {time.monotonic() - started:.1f} s: {e}")
        return 1
    print(f"{name}: passed in {time.monotonic() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
