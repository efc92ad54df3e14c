#!/usr/bin/env python3
"""Starts the real program many times against one Xvfb, as a test suite does, and expects every start to show its
window.

    restarts.py --program build/cylflow [--starts N]

Between two starts no client is connected, so Xvfb resets itself, and a start that comes while it does finds the
display refusing connections; the program waits for it. Exit status: 0 passed, 1 failed, 77 the tools are missing.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from session import Failure, NotYet, Session, _die_with_parent, _stop, require, wait_until  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--starts", type=int, default=100)
    args = parser.parse_args()
    if any(shutil.which(t) is None for t in ("Xvfb", "xdotool")):
        print("skipped: Xvfb or xdotool not installed")
        return 77
    # Only the X server of a session: no connection of the driver's own keeps the server from resetting.
    server = Session(os.path.abspath(args.program))
    server.tmp = tempfile.mkdtemp(prefix="cylflow-restarts-")
    failed = []
    try:
        server._start_xvfb()
        env = dict(os.environ, DISPLAY=f":{server.display}", QT_QPA_PLATFORM="xcb", HOME=server.tmp,
                   XDG_RUNTIME_DIR=server.tmp, XDG_CONFIG_HOME=server.tmp)
        server.env = env
        for start in range(args.starts):
            log_path = os.path.join(server.tmp, "program.log")
            with open(log_path, "wb") as log:
                program = subprocess.Popen([server.program], env=env, cwd=server.tmp, stdin=subprocess.DEVNULL,
                                           stdout=log, stderr=log, preexec_fn=_die_with_parent)
            try:
                def shown():
                    code = program.poll()
                    if code is not None:
                        raise Failure(f"ended with exit code {code}")
                    require(server.xdo_lines("search", "--onlyvisible", "--pid", program.pid), "no window yet")

                wait_until("the main window", shown, timeout=20)
            except (Failure, NotYet) as e:
                with open(log_path, encoding="utf-8", errors="replace") as f:
                    failed.append(f"start {start + 1}: {e}: {f.read().strip()}")
            finally:
                _stop(program)
    finally:
        _stop(server.xvfb)
        shutil.rmtree(server.tmp, ignore_errors=True)
    for line in failed:
        print(line)
    print(f"{args.starts - len(failed)} of {args.starts} starts showed the window")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
