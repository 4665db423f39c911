#!/usr/bin/env python3
"""The page in a real browser (headless Chromium over the DevTools protocol), served
from 127.0.0.1: the virtual clock's frame as the native snapshot, the live saver drawing,
moving and ending on a mouse movement, the dialog as natively and its OK kept across a
reload, and the password gate.

usage: web_page_test.py NATIVE_PROGRAM CHROMIUM WEB_DIR
"""
import asyncio
import json
import os
import pathlib
import shutil
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import browser  # noqa: E402
import web_runs  # noqa: E402
from web_runs import Case  # noqa: E402

SIZE = ["--size", "640x480"]
BLACK_OR_NOT = "(() => { const c = document.getElementById('screen'); const d = c.getContext('2d')" \
               ".getImageData(0, 0, c.width, c.height).data; let n = 0;" \
               " for (let i = 0; i < d.length; i += 4) if (d[i] || d[i + 1] || d[i + 2]) ++n; return n; })()"
PROFILE = "localStorage.getItem(Object.keys(localStorage).find(k => k.endsWith('/control.ini')) || '')"


class Checks:
    def __init__(self):
        self.failures = []

    def expect(self, ok, what):
        print(("ok   " if ok else "FAIL ") + what)
        if not ok:
            self.failures.append(what)


def grey_box(png):
    """Where the native picture has dialog face grey: the dialogs, which the saver does not draw over."""
    done = subprocess.run(["convert", str(png), "-fill", "black", "+opaque", "srgb(192,192,192)",
                           "-format", "%@", "info:"], capture_output=True, text=True)
    return done.stdout.strip()


def crop(png, box, out):
    subprocess.run(["convert", str(png), "-crop", box, "+repage", str(out)], check=True)
    return out


def native(program, case, folder):
    web_runs.run([program], case, folder)
    return folder


async def test_page(program, chrome, server, box, checks):
    socket = await browser.connect(chrome)
    page = browser.Page(socket)
    await page.call("Page.enable")
    work = box.root

    # The virtual clock: frame 300 on the canvas as natively.
    ref = native(program, Case("frames", ["--frames", "300", "/s"]), work / "frames")
    await page.open(server.url(["--headless", "--frames", "300", "/s"]))
    status = await page.wait_for("document.body.dataset.exitStatus")
    await page.canvas_png(work / "frames.png")
    checks.expect(status == "0", f"virtual clock run ends with status 0 (got {status})")
    differ = web_runs.differing_pixels(ref / "end.png", work / "frames.png")
    checks.expect(differ == 0, f"frame 300 of the virtual clock as natively ({differ} pixels differ)")
    # Served as scripts/web serves it: the script and the module came compressed.
    sizes = await page.evaluate("performance.getEntriesByType('resource').filter(e => "
                                "/nightfog\\.(js|wasm)$/.test(e.name)).map(e => [e.name.split('/').pop(), "
                                "e.encodedBodySize, e.decodedBodySize])")
    checks.expect(len(sizes) == 2 and all(sent * 2 < size for _, sent, size in sizes),
                  f"the script and the module arrive gzip-compressed (name, bytes sent, bytes: {sizes})")

    # The live saver draws, moves, and a mouse movement ends it with status 0.
    await page.open(server.url(SIZE + ["/s"]))
    await page.wait_for("document.body.dataset.firstFrameMs")
    await asyncio.sleep(1.0)
    await page.canvas_png(work / "live1.png")
    lit = await page.evaluate(BLACK_OR_NOT)
    await asyncio.sleep(0.5)
    await page.canvas_png(work / "live2.png")
    checks.expect(lit > 0, f"the live saver draws ({lit} pixels lit)")
    moved = web_runs.differing_pixels(work / "live1.png", work / "live2.png")
    checks.expect(bool(moved), f"the live saver moves ({moved} pixels changed in 0.5 s)")
    await page.screenshot(work / "live-page.png")
    # Apart in time, as a hand moves: the saver compares each movement with the last.
    for x, y in [(300, 200), (360, 260), (420, 320)]:
        await page.move_mouse(x, y)
        await asyncio.sleep(0.2)
    status = await page.wait_for("document.body.dataset.exitStatus", timeout=20)
    checks.expect(status == "0", f"a mouse movement ends the saver with status 0 (got {status})")

    # The dialog as natively (the caret blinks: either phase), TAB, a value, OK.
    await page.evaluate("localStorage.clear()")
    shots = "100 snapshot {dir}/on.png\n800 snapshot {dir}/off.png\n900 key ESCAPE\n"
    ref = native(program, Case("dialog", ["/c"], shots), work / "dialog")
    await page.open(server.url(SIZE + ["/c"]))
    await page.wait_for("document.body.dataset.firstFrameMs")
    await asyncio.sleep(0.3)
    await page.canvas_png(work / "dialog.png")
    await page.screenshot(work / "dialog-page.png")
    differ = min(web_runs.differing_pixels(ref / s, work / "dialog.png") for s in ["on.png", "off.png"])
    checks.expect(differ == 0, f"the dialog looks as natively ({differ} pixels differ)")
    await page.key("Tab", 9)
    await page.type("7")
    await page.key("Enter", 13, text="\r")
    await page.wait_for("document.body.dataset.exitStatus", timeout=20)
    kept = await page.evaluate(PROFILE) or ""
    profile_key = await page.evaluate("Object.keys(localStorage).find(k => k.endsWith('/control.ini'))")
    checks.expect("Stars=7" in kept, "OK writes the typed value into control.ini in localStorage")
    await page.reload()
    await page.wait_for("!!document.body.dataset.firstFrameMs")
    await asyncio.sleep(0.3)
    await page.canvas_png(work / "reloaded.png")
    # The store holds the file's bytes one to a character.
    after = web_runs.Case("dialog after OK", ["/c"], shots, settings=kept.encode("latin-1"))
    ref = native(program, after, work / "dialog-after")
    differ = min(web_runs.differing_pixels(ref / s, work / "reloaded.png") for s in ["on.png", "off.png"])
    checks.expect(differ == 0, f"after a reload the dialog shows the kept value ({differ} pixels differ)")

    # The gate: the wrong password shows the notice; the right one ends the saver.
    # The profile where the dialog's OK put it, stored while no run is on the page.
    await page.open(server.url(["--version"]))
    await page.wait_for("document.body.dataset.exitStatus")
    protected = json.dumps(web_runs.PROTECTED.decode("latin-1"))
    await page.evaluate(f"localStorage.clear(); localStorage.setItem({json.dumps(profile_key)}, {protected})")
    script = ("1000 key F2\n1100 type secrets\n1200 key RETURN\n1250 snapshot {dir}/notice.png\n"
              "1300 key RETURN\n1400 key F2\n1500 type secret\n1600 key RETURN\n")
    ref = native(program, Case("gate", ["--until", "5000", "/s"], script, settings=web_runs.PROTECTED),
                 work / "gate")
    await page.open(server.url(SIZE + ["/s"]))
    await page.wait_for("document.body.dataset.firstFrameMs")
    await asyncio.sleep(0.3)
    await page.key("F2", 113)
    await asyncio.sleep(0.3)
    await page.type("secrets")
    await page.key("Enter", 13, text="\r")
    await asyncio.sleep(0.5)
    await page.canvas_png(work / "notice.png")
    await page.screenshot(work / "notice-page.png")
    area = grey_box(ref / "notice.png")
    differ = web_runs.differing_pixels(crop(ref / "notice.png", area, work / "notice-native.png"),
                                       crop(work / "notice.png", area, work / "notice-web.png"))
    checks.expect(differ == 0, f"the wrong password shows the notice as natively in {area} ({differ} differ)")
    running = await page.evaluate("document.body.dataset.exitStatus === undefined")
    checks.expect(running, "the saver still runs after the wrong password")
    await page.key("Enter", 13, text="\r")
    await asyncio.sleep(0.3)
    await page.screenshot(work / "acknowledged-page.png")
    await page.key("F2", 113)
    await asyncio.sleep(0.3)
    await page.type("secret")
    await page.screenshot(work / "right-page.png")
    await page.key("Enter", 13, text="\r")
    status = await page.wait_for("document.body.dataset.exitStatus", timeout=20)
    checks.expect(status == "0", f"the right password ends the saver with status 0 (got {status})")
    await socket.close()


def run_in_browser(chromium, web_dir, test, seconds):
    """Runs test(chrome, server, box, checks), a coroutine, against the page of web_dir in
    a fresh Chromium; 1 when the build is missing or stale or a check failed, else 0."""
    if web_runs.check_build(web_dir / "nightfog.js"):
        return 1
    checks = Checks()
    with web_runs.Sandbox() as box:
        server = browser.PageServer(web_dir)
        chrome = browser.Browser(chromium)
        try:
            asyncio.run(asyncio.wait_for(test(chrome, server, box, checks), seconds))
        finally:
            chrome.close()
            server.close()
            # NIGHTFOG_WEB_KEEP=DIR keeps the pictures of the run, to look at.
            if os.environ.get("NIGHTFOG_WEB_KEEP"):
                shutil.copytree(box.root, os.environ["NIGHTFOG_WEB_KEEP"], dirs_exist_ok=True)
    return 1 if checks.failures else 0


def main():
    program, chromium, web_dir = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
    return run_in_browser(chromium, web_dir,
                          lambda chrome, server, box, checks: test_page(program, chrome, server, box, checks),
                          300)


if __name__ == "__main__":
    sys.exit(main())
