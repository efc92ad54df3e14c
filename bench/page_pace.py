#!/usr/bin/python3
"""The page's pace in headless Chromium: the default scene's animation (and
the same with particles and paths) for some seconds, as ticks a second on
the page's clock and pictures put on the canvas per tick.

    bench/page_pace.py <cylflow.html> [seconds]
"""

import os
import sys
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

page = os.path.abspath(sys.argv[1])
seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 20.0


def run(view_keys):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for a in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1000,800"):
        options.add_argument(a)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    try:
        driver.get("file://" + page)
        while not driver.execute_script("return window.cylflowReady === true"):
            time.sleep(0.05)

        def mouse(kind, x, y, button="none"):
            px, py = driver.execute_script("""
                const b = document.getElementById('picture').getBoundingClientRect();
                return [b.left + (arguments[0] + 0.5) * b.width / 810, b.top + (arguments[1] + 0.5) * b.height / 570];
            """, x, y)
            driver.execute_cdp_cmd("Input.dispatchMouseEvent", {"type": kind, "x": px, "y": py, "button": button,
                                                                "clickCount": 0 if kind == "mouseMoved" else 1})

        def click(x, y):
            mouse("mousePressed", x, y, "left")
            mouse("mouseReleased", x, y, "left")

        # The crossing of the fluid scene: placed at (100, 285), 5 px a tick.
        mouse("mouseMoved", 100, 285)
        click(100, 285)
        mouse("mouseMoved", 200, 285)
        click(200, 285)
        mouse("mouseMoved", 201, 285)
        for digit in view_keys:
            driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "rawKeyDown", "key": digit, "code": "Digit" + digit,
                                                              "modifiers": 2, "windowsVirtualKeyCode": ord(digit)})
        click(201, 285)
        mouse("mouseMoved", 202, 285)
        time.sleep(1)
        start = driver.execute_script("return [performance.now(), cylflowPace.ticks, cylflowPace.draws]")
        time.sleep(seconds)
        end = driver.execute_script("return [performance.now(), cylflowPace.ticks, cylflowPace.draws]")
        ticks = end[1] - start[1]
        draws = end[2] - start[2]
        return ticks / ((end[0] - start[0]) / 1000), draws / max(ticks, 1)
    finally:
        driver.quit()


for name, keys in (("default scene", ""), ("particles and paths", "12")):
    rate, per_tick = run(keys)
    print("%-22s %6.2f ticks a second, %4.2f pictures drawn a tick" % (name, rate, per_tick))
