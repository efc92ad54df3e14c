#!/usr/bin/python3
"""The page in headless Chromium, used as a person uses it: the pointer
dialogue, the menus and the dialogs, the keys, saving, English, touch and
device-pixel ratios; its saved pictures against the desktop program's.

    test_page.py <cylflow.html> <desktop_scene> [<work folder>]

Run by Debian's own python3 with python3-selenium, chromium and
chromium-driver. Mouse and touch go through DevTools, at CSS pixels.
"""

import os
import subprocess
import sys
import tempfile
import time
import traceback

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

PAGE, DESKTOP = sys.argv[1], sys.argv[2]
WORK = sys.argv[3] if len(sys.argv) > 3 else tempfile.mkdtemp(prefix="page-")
os.makedirs(WORK, exist_ok=True)
URL = "file://" + os.path.abspath(PAGE)

# A scene of the page and of the desktop: placed, velocity, the family.
FAMILY = ["move:300:330", "click", "move:380:300", "click", "move:385:300"]


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


def wait_until(what, probe, timeout=10.0):
    end = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.05)


class Page:
    def __init__(self, query="", lang="en-US", size=(1000, 800), ratio=1.0, touch=False):
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for a in ("--headless=new", "--no-sandbox", "--disable-gpu", "--lang=" + lang,
                  "--window-size=%d,%d" % size):
            options.add_argument(a)
        options.add_experimental_option("prefs", {"intl.accept_languages": lang})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.downloads = tempfile.mkdtemp(prefix="downloads-", dir=WORK)
        self.cdp("Browser.setDownloadBehavior", behavior="allow", downloadPath=self.downloads)
        self.cdp("Emulation.setDeviceMetricsOverride", width=size[0], height=size[1], deviceScaleFactor=ratio,
                 mobile=touch)
        if touch:
            self.cdp("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        self.driver.get(URL + query)
        wait_until("the page to start", lambda: self.js("return window.cylflowReady === true"))

    def close(self):
        self.driver.quit()

    def cdp(self, command, **params):
        return self.driver.execute_cdp_cmd(command, params)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def call(self, name, *args):
        return self.js("return Module._cf_%s(...arguments)" % name, *args)

    def text(self, element_id):
        return self.js("return document.getElementById(arguments[0]).textContent", element_id)

    def line(self, n):
        return self.text("line%d" % n)

    def step(self):
        return self.call("step")

    # The CSS point at the centre of a picture pixel.
    def point(self, x, y):
        return self.js("""
            const c = document.getElementById('picture'), b = c.getBoundingClientRect();
            const w = Module._cf_area_width(), h = Module._cf_area_height();
            return [b.left + (arguments[0] + 0.5) * b.width / w, b.top + (arguments[1] + 0.5) * b.height / h];
        """, x, y)

    def mouse(self, kind, x, y, button="none"):
        px, py = self.point(x, y)
        self.cdp("Input.dispatchMouseEvent", type=kind, x=px, y=py, button=button,
                 clickCount=1 if kind != "mouseMoved" else 0)

    def move(self, x, y):
        self.mouse("mouseMoved", x, y)
        self.at = (x, y)

    def click(self, button="left"):
        x, y = self.at
        self.mouse("mousePressed", x, y, button)
        self.mouse("mouseReleased", x, y, button)

    def touch(self, kind, points):
        self.cdp("Input.dispatchTouchEvent", type=kind,
                 touchPoints=[dict(zip(("x", "y"), self.point(x, y))) for x, y in points])

    def key(self, key, code=None, ctrl=False):
        code = code or key
        vk = {"Escape": 27, " ": 32, "F1": 112, "Enter": 13, "ArrowDown": 40, "Tab": 9}.get(key)
        if vk is None and len(key) == 1:
            vk = ord(key.upper())
        base = dict(key=key, code=code, modifiers=2 if ctrl else 0, windowsVirtualKeyCode=vk or 0)
        self.cdp("Input.dispatchKeyEvent", type="rawKeyDown", **base)
        self.cdp("Input.dispatchKeyEvent", type="keyUp", **base)

    def menu(self, title, item):
        self.js("""
            const top = [...document.querySelectorAll('#menubar button.top')].find(b => b.textContent === arguments[0]);
            top.click();
            const li = [...top.parentNode.querySelectorAll('li')].find(l => l.textContent.startsWith(arguments[1]));
            li.click();
        """, title, item)

    def script(self, events):
        """Replays the desktop_scene events in the page."""
        for event in events:
            parts = event.split(":")
            if parts[0] == "move":
                self.move(int(parts[1]), int(parts[2]))
            elif parts[0] == "click":
                self.click()
            elif parts[0] == "right":
                self.click("right")
            elif parts[0] == "view":
                self.key(str(int(parts[1]) + 1), "Digit%d" % (int(parts[1]) + 1), ctrl=True)
            else:
                raise ValueError(event)

    # Every device pixel of the canvas shows the picture pixel under its centre.
    def canvas_shows_picture(self):
        return self.js("""
            const c = document.getElementById('picture');
            const w = Module._cf_picture_width(), h = Module._cf_picture_height();
            const aw = Module._cf_area_width(), ah = Module._cf_area_height();
            const at = Module._cf_picture();
            const picture = HEAPU8.slice(at, at + w * h * 4);
            const shown = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            let wrong = 0;
            for (let y = 0; y < c.height; ++y) {
              const py = Math.floor((y + 0.5) * ah / c.height);
              for (let x = 0; x < c.width; ++x) {
                const px = Math.floor((x + 0.5) * aw / c.width);
                const i = 4 * (y * c.width + x), j = 4 * (py * w + px);
                if (shown[i] !== picture[j] || shown[i + 1] !== picture[j + 1] || shown[i + 2] !== picture[j + 2])
                  ++wrong;
              }
            }
            return [wrong, c.width, c.height];
        """)

    # The picture's pixels of the streamlines' colour, pure blue.
    def blue_pixels(self):
        return self.js("""const at = Module._cf_picture();
            const d = HEAPU8.subarray(at, at + Module._cf_picture_width() * Module._cf_picture_height() * 4);
            let n = 0; for (let i = 0; i < d.length; i += 4) if (d[i] === 0 && d[i + 1] === 0 && d[i + 2] === 255) ++n;
            return n;""")

    def save(self, name):
        self.key("s", "KeyS", ctrl=True)
        wait_until("the save dialog", lambda: self.js("return !!document.getElementById('save-name')"))
        self.js("""const n = document.getElementById('save-name'); n.value = arguments[0];
                   document.getElementById('save-ok').click();""", name)
        path = os.path.join(self.downloads, name)
        wait_until("the download of " + name, lambda: os.path.exists(path) and os.path.getsize(path) > 0)
        time.sleep(0.2)
        return path

    def error_box(self):
        return self.js("""const b = document.getElementById('error-box');
            return b ? [document.getElementById('error-box-title').textContent,
                        document.getElementById('error-text').textContent] : null;""")


def desktop_picture(name, events):
    path = os.path.join(WORK, name)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    subprocess.run([DESKTOP, path] + events, check=True, env=env, stderr=subprocess.DEVNULL)
    return path


def pixels(path):
    return subprocess.run(["convert", path, "rgb:-"], check=True, capture_output=True).stdout


# ---- The cases ----------------------------------------------------------------

def case_dialogue():
    """Place, velocity, family, animation, pause, resume, stop, Esc, with the mouse."""
    p = Page()
    try:
        p.move(300, 330)
        check(p.line(1) == "300 : 330", "placing writes the centre: " + p.line(1))
        p.click()
        p.move(380, 300)
        check(p.line(1).startswith("Скорость цилиндра равна:"), "the velocity line: " + p.line(1))
        check(p.line(1).endswith("Vx = 4;  Vy = 1.5"), "the components: " + p.line(1))
        p.click()
        p.move(385, 300)
        check(p.step() == 4, "the family is drawn: step %d" % p.step())
        blue = p.blue_pixels()
        check(blue > 100, "the streamlines are blue: %d pixels" % blue)
        p.click()
        p.move(395, 300)
        check(p.step() == 6 and p.call("timer") == 1, "the animation runs")
        time.sleep(0.5)
        check(p.line(1).startswith("Скорость цилиндра равна:"), "the ticks write the motion line")
        wrong, w, h = p.canvas_shows_picture()
        check(wrong == 0, "the canvas shows the picture: %d pixels differ" % wrong)
        p.click("right")
        check(p.call("timer") == 0, "the right button pauses")
        p.key(" ")
        check(p.call("timer") == 1, "Space resumes")
        p.click()
        p.move(400, 300)
        check(p.step() == 0 and p.call("timer") == 0 and p.line(2) == "", "a click and a move stop the run")
        p.move(200, 200)
        p.click()
        p.move(250, 200)
        check(p.step() == 1, "a new cylinder is placed")
        p.key("Escape")
        check(p.step() == 0 and p.line(1) == "250 : 200", "Esc starts anew under the pointer: " + p.line(1))
    finally:
        p.close()


def case_settings_error():
    """A bad value in the dialog: the desktop's error box, the dialog kept open, the program going on."""
    p = Page()
    try:
        p.menu("Настройки", "Параметры")
        check(p.text("settings-title") == "Параметры", "the dialog's title")
        p.js("const f = document.getElementById('edit-width'); f.focus(); f.value = 'abc';"
             "f.dispatchEvent(new Event('input'));")
        p.js("document.getElementById('accept').click()")
        box = p.error_box()
        check(box == ["Cylflow", "'abc' is not a valid integer value."], "the error box: %r" % (box,))
        p.key("Enter")
        check(p.error_box() is None, "OK closes the box")
        check(p.js("return !!document.getElementById('settings')"), "the dialog stays open")
        p.js("const f = document.getElementById('edit-width'); f.value = '400';"
             "f.dispatchEvent(new Event('input')); document.getElementById('accept').click();")
        check(not p.js("return !!document.getElementById('settings')"), "the accept closes the dialog")
        check(p.call("area_width") == 400, "the area takes the width")
        p.move(100, 100)
        check(p.line(1) == "100 : 100", "the pointer works on")
    finally:
        p.close()


def case_viscous():
    """The viscous fluid: the caption, the dialog under its name, no streamlines."""
    p = Page()
    try:
        p.menu("Настройки", "Вязкая жидкость")
        check(p.text("settings-title") == "Вязкая жидкость", "the dialog under the fluid's name")
        p.js("document.getElementById('accept').click()")
        check(p.js("return document.title") == "Движение цилиндра в вязкой жидкости", "the caption")
        p.script(FAMILY)
        check(p.step() == 3, "the family step waits for a click: %d" % p.step())
        blue = p.blue_pixels()
        check(blue == 0, "no streamlines in the viscous fluid: %d" % blue)
    finally:
        p.close()


def case_saved_pictures():
    """The saved BMP and PNG equal the desktop program's pictures of the same scenes, with the lines."""
    scenes = {
        "family": FAMILY,
        "particles-cylinder-frame": FAMILY + ["view:0", "view:3"],
        "pressure-force": FAMILY + ["view:4", "view:5"],
    }
    for name, events in scenes.items():
        desktop = desktop_picture(name + "-desktop.bmp", events)
        p = Page()
        try:
            p.script(events)
            page = p.save(name + ".bmp")
            check(open(page, "rb").read() == open(desktop, "rb").read(),
                  name + ": the page's BMP differs from the desktop's")
            png = p.save(name + ".png")
            check(pixels(png) == pixels(desktop), name + ": the page's PNG differs from the desktop's BMP")
        finally:
            p.close()


def case_english_and_separator():
    """?lang=en: the English texts; a Russian browser's decimal comma."""
    p = Page("?lang=en")
    try:
        titles = p.js("return [...document.querySelectorAll('#menubar button.top')].map(b => b.textContent)")
        check(titles == ["File", "Settings", "View"], "the English menus: %r" % titles)
        p.script(FAMILY[:3])
        check(p.line(1).startswith("Cylinder speed:"), "the English line: " + p.line(1))
    finally:
        p.close()
    p = Page(lang="ru-RU")
    try:
        p.script(FAMILY[:3])
        check(p.line(1).endswith("Vx = 4;  Vy = 1,5"), "the decimal comma: " + p.line(1))
    finally:
        p.close()


def case_touch():
    """One finger: moving moves, lifting clicks; two fingers' tap is the right button."""
    p = Page(size=(412, 915), ratio=2.625, touch=True)
    try:
        heights = p.js("return [...document.querySelectorAll('#menubar button.top')].map(b => b.offsetHeight)")
        check(min(heights) >= 44, "menu titles 44 CSS px tall on a touch screen: %r" % heights)
        p.touch("touchStart", [(300, 330)])
        p.touch("touchEnd", [])
        check(p.step() == 1 and p.line(1) == "300 : 330", "a tap places the cylinder")
        p.touch("touchStart", [(360, 330)])
        p.touch("touchMove", [(380, 300)])
        p.touch("touchEnd", [])
        check(p.step() == 2, "the velocity is fixed: step %d" % p.step())
        p.touch("touchStart", [(385, 300)])
        p.touch("touchEnd", [])
        check(p.step() == 5, "the family drawn and a tap: step %d" % p.step())
        p.touch("touchStart", [(395, 300)])
        check(p.call("timer") == 1, "the finger's move starts the run")
        p.touch("touchStart", [(395, 300), (200, 200)])
        p.touch("touchEnd", [])
        check(p.call("timer") == 0 and p.step() == 6, "a second finger pauses, and lifting them clicks nothing")
        p.js("document.getElementById('right-button').click()")
        check(p.call("timer") == 1, "the button resumes")
    finally:
        p.close()


def case_device_pixel_ratios():
    """Crisp at ratios 1, 1.5 and 2, and the pointer on the picture pixel under it."""
    for ratio in (1, 1.5, 2):
        p = Page(size=(900, 700), ratio=ratio)
        try:
            p.move(123, 321)
            check(p.line(1) == "123 : 321", "ratio %s: the pointer lands on its pixel: %s" % (ratio, p.line(1)))
            wrong, w, h = p.canvas_shows_picture()
            css = p.js("const b = document.getElementById('picture').getBoundingClientRect(); return [b.width, b.height]")
            check(abs(w - css[0] * ratio) < 1 and abs(h - css[1] * ratio) < 1,
                  "ratio %s: a canvas pixel for each device pixel: %s x %s for %r" % (ratio, w, h, css))
            check(wrong == 0, "ratio %s: %d device pixels show another picture pixel" % (ratio, wrong))
        finally:
            p.close()


def case_keyboard():
    """The menus with the keyboard, F1's help, Ctrl+digits."""
    p = Page()
    try:
        p.js("[...document.querySelectorAll('#menubar button.top')][2].focus()")
        p.key("ArrowDown")
        check(p.js("return document.activeElement.getAttribute('role')") == "menuitemcheckbox", "Down opens Вид")
        p.key("Enter")
        check(p.js("return document.activeElement.textContent") == "Вид", "the focus back on the title")
        check(p.js("return [...document.querySelectorAll('li[role=menuitemcheckbox]')][0].getAttribute('aria-checked')")
              == "true", "Enter chose Частицы жидкости")
        p.key("2", "Digit2", ctrl=True)
        check(p.js("return [...document.querySelectorAll('li[role=menuitemcheckbox]')][1].getAttribute('aria-checked')")
              == "true", "Ctrl+2 chose the paths")
        p.key("F1")
        check(p.js("return !!document.getElementById('help')"), "F1 opens the help")
        check("Ctrl+S" in p.text("help") and "Ctrl+Q" not in p.text("help"), "the help lists the page's keys")
        p.key("Escape")
        check(not p.js("return !!document.getElementById('help')"), "Esc closes the help")
        label = p.js("return document.getElementById('picture').getAttribute('aria-label')")
        check(label.startswith("Сдвиньте мышь"), "the drawing area's text alternative: %r" % label)
        unnamed = p.js("""return [...document.querySelectorAll('button, select, input, [role^=menuitem]')]
            .filter(e => !(e.getAttribute('aria-label') || e.textContent.trim() || e.labels && e.labels.length))
            .map(e => e.outerHTML)""")
        check(not unnamed, "controls without a name: %r" % unnamed)
    finally:
        p.close()


def main():
    cases = [case_dialogue, case_settings_error, case_viscous, case_saved_pictures, case_english_and_separator,
             case_touch, case_device_pixel_ratios, case_keyboard]
    only = os.environ.get("PAGE_CASE")
    failed = 0
    for case in cases:
        if only and only not in case.__name__:
            continue
        start = time.monotonic()
        try:
            case()
            print("ok   %-30s %.1f s" % (case.__name__, time.monotonic() - start))
        except Exception:
            failed += 1
            print("FAIL %s" % case.__name__)
            traceback.print_exc()
    print("%d failed" % failed)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
