#!/usr/bin/env python3
"""The page as a visitor meets it, in headless Chromium: the Desktop dialog first (as
natively), its Test over it and back, the idle timer, input (wheel, touch drag, a hidden
tab, reduced motion), each failure said on the page, a phone's screen, what a screen
reader gets, and a console and network log without errors.

usage: web_visitor_test.py NATIVE_PROGRAM NATIVE_DESKTOP CHROMIUM WEB_DIR
"""
import asyncio
import json
import pathlib
import shutil
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import browser  # noqa: E402
import web_runs  # noqa: E402
from web_page_test import run_in_browser  # noqa: E402
from web_runs import Case  # noqa: E402

VIEW = dict(width=800, height=600, deviceScaleFactor=1, mobile=False)
STATE = "JSON.stringify({d: document.body.dataset, status: document.getElementById('status').textContent," \
        " output: document.getElementById('output').textContent})"
PREVENTED = "window.addEventListener('keydown', e => { window.lastKeyPrevented = e.defaultPrevented; });"
DESKTOP_RUNS = "document.body.dataset.running === 'nightfog-desktop' && document.body.dataset.presents"
# Where the Desktop dialog's controls are on the screen (its template at 20,20 in dialog units).
TEST_BUTTON = (355, 82)
SETUP_BUTTON = (355, 116)
SET_PASSWORD_BUTTON = (337, 182)
PASSWORD_PROTECTED = (70, 184)
OK_BUTTON = (177, 238)


async def state(page):
    return json.loads(await page.evaluate(STATE))


async def fresh(page, url, metrics=VIEW, scripts=(), media=()):
    """A new document: the viewport, scripts run before the page's own, emulated media."""
    await page.call("Emulation.setDeviceMetricsOverride", **metrics)
    await page.call("Emulation.setEmulatedMedia", features=[dict(name=n, value=v) for n, v in media])
    added = [(await page.call("Page.addScriptToEvaluateOnNewDocument", source=source))["identifier"]
             for source in scripts]
    await page.open(url)
    for identifier in added:  # for this document only
        await page.call("Page.removeScriptToEvaluateOnNewDocument", identifier=identifier)


async def desktop(page, server, work, desktop_program, checks):
    # The Desktop dialog opens as natively, the keys are the page's while it runs.
    ref = work / "desktop"
    web_runs.run([desktop_program], Case("desktop", ["--size", "800x600", "--until", "500"]), ref)
    await fresh(page, server.url(None))
    await page.wait_for(DESKTOP_RUNS)
    await page.evaluate(PREVENTED)
    await asyncio.sleep(0.3)
    await page.canvas_png(work / "desktop.png")
    differ = web_runs.differing_pixels(ref / "end.png", work / "desktop.png")
    checks.expect(differ == 0, f"the page opens the Desktop dialog as natively ({differ} pixels differ)")

    # Test: the saver over the Desktop, full screen from that click; a movement ends it
    # and the Desktop is back, in front.
    await page.click(*TEST_BUTTON)
    await page.wait_for("document.body.dataset.running === 'nightfog'", timeout=20)
    await page.wait_for("document.querySelectorAll('canvas').length === 2")
    await asyncio.sleep(0.5)
    await page.screenshot(work / "test-page.png")
    full = await page.evaluate("!!document.fullscreenElement")
    checks.expect(full, "Test runs the saver full screen")
    for x, y in [(300, 200), (360, 260), (420, 320)]:
        await page.move_mouse(x, y)
        await asyncio.sleep(0.2)
    await page.wait_for("document.body.dataset.ends === '1'", timeout=20)
    await page.wait_for(DESKTOP_RUNS)
    after = await page.evaluate("[document.querySelectorAll('canvas').length, !!document.fullscreenElement,"
                                " document.getElementById('screen').getAttribute('aria-hidden')]")
    checks.expect(after == [1, False, "false"],
                  f"after the saver the Desktop is in front again, out of full screen ({after})")
    await page.key("a", 65, code="KeyA", text="a")
    prevented = await page.evaluate("window.lastKeyPrevented")
    checks.expect(prevented is True, "keys go to the program while it runs")

    # Setup... shows the saver's settings over the Desktop; Cancel comes back.
    await page.click(*SETUP_BUTTON)
    await page.wait_for("document.body.dataset.running === 'nightfog' && document.querySelectorAll('canvas').length === 2")
    await asyncio.sleep(0.5)
    await page.screenshot(work / "setup-page.png")
    await page.key("Escape", 27)
    await page.wait_for("document.body.dataset.ends === '2'", timeout=20)
    await page.wait_for(DESKTOP_RUNS)
    checks.expect(True, "Setup... shows the settings dialog over the Desktop, and Cancel comes back")

    # Set Password..., Password Protected and OK, as on the desktop: Test then asks for
    # the password, which a screen reader is not told, and the right one ends the saver.
    await page.click(*SET_PASSWORD_BUTTON)
    await asyncio.sleep(0.5)
    await page.type("abc")
    await page.key("Tab", 9)
    await page.type("abc")
    await page.key("Enter", 13, text="\r")
    await asyncio.sleep(0.3)
    await page.click(*PASSWORD_PROTECTED)
    await asyncio.sleep(0.2)
    await page.click(*OK_BUTTON)
    await page.wait_for("document.body.dataset.ends === '3'", timeout=20)
    await page.wait_for(DESKTOP_RUNS)
    kept = await page.evaluate("localStorage.getItem('nightfog:/config/nightfog/control.ini') || ''")
    said = (await state(page))["status"]
    checks.expect("PWProtected=1" in kept and "Saved" in said,
                  f"Set Password and Password Protected are kept by OK ({said!r})")
    await page.click(*TEST_BUTTON)
    await page.wait_for("document.body.dataset.running === 'nightfog'", timeout=20)
    await asyncio.sleep(1.0)
    await page.key("a", 65, code="KeyA", text="a")
    await asyncio.sleep(0.5)
    await page.type("ab")
    await asyncio.sleep(0.5)
    await page.screenshot(work / "gate-page.png")
    tree = json.dumps(ax_nodes((await page.call("Accessibility.getFullAXTree"))["nodes"]), ensure_ascii=False)
    running = await page.evaluate("document.body.dataset.running")
    checks.expect(running == "nightfog" and "textbox" in tree and '"ab"' not in tree,
                  f"a key asks for the password; its edit is in the tree, the typed text is not ({running})")
    await page.type("c")
    await page.key("Enter", 13, text="\r")
    await page.wait_for("document.body.dataset.ends === '4'", timeout=20)
    await page.wait_for(DESKTOP_RUNS)
    checks.expect(True, "the right password ends the saver and the Desktop is back")
    await page.evaluate("localStorage.clear()")

    # The idle timer: win.ini's delay without input runs the saver over the Desktop.
    await page.evaluate("localStorage.setItem('nightfog:/config/nightfog/win.ini',"
                        " '[windows]\\r\\nScreenSaveActive=1\\r\\nScreenSaveTimeOut=2\\r\\n')")
    await page.reload()
    await page.wait_for(DESKTOP_RUNS)
    await page.wait_for("document.body.dataset.running === 'nightfog'", timeout=15)
    checks.expect(True, "two seconds without input run the saver (ScreenSaveTimeOut=2)")
    await page.call("Input.dispatchMouseEvent", type="mouseWheel", x=400, y=300, deltaX=0, deltaY=120)
    await page.wait_for(DESKTOP_RUNS, timeout=20)
    checks.expect(True, "a notch of the wheel ends the saver and the Desktop is back")
    await page.evaluate("localStorage.clear()")

    # A run that ended leaves the keys to the browser (F5, Ctrl+R reload).
    await fresh(page, server.url(["--version"]))
    await page.wait_for("document.body.dataset.exitStatus")
    await page.evaluate(PREVENTED)
    await page.key("F5", 116)
    prevented = await page.evaluate("window.lastKeyPrevented")
    checks.expect(prevented is False, f"after the end of a run F5 is the browser's (prevented: {prevented})")


async def input_cases(page, server, work, checks):
    # A touch drag ends the saver as a movement does.
    await fresh(page, server.url(["--size", "640x480", "/s"]))
    await page.call("Emulation.setTouchEmulationEnabled", enabled=True)
    await page.wait_for("document.body.dataset.firstFrameMs")
    await asyncio.sleep(0.5)
    await page.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[dict(x=100, y=100)])
    for x in (160, 220, 280, 340):
        await page.call("Input.dispatchTouchEvent", type="touchMove", touchPoints=[dict(x=x, y=100)])
        await asyncio.sleep(0.2)
    await page.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    status = await page.wait_for("document.body.dataset.exitStatus", timeout=20)
    checks.expect(status == "0", f"a touch drag ends the saver with status 0 (got {status})")
    await page.call("Emulation.setTouchEmulationEnabled", enabled=False)

    # A hidden page draws nothing; shown again, the saver goes on.
    await fresh(page, server.url(["--size", "640x480", "/s"]))
    await page.wait_for("document.body.dataset.presents > 10")
    hide = "(h => { Object.defineProperty(document, 'hidden', {value: h, configurable: true});" \
           " document.dispatchEvent(new Event('visibilitychange')); })"
    await page.evaluate(hide + "(true)")
    await page.wait_for("document.getElementById('screen').dataset.asleep === 'yes'")
    before = int(await page.evaluate("document.body.dataset.presents"))
    await asyncio.sleep(0.5)
    hidden = int(await page.evaluate("document.body.dataset.presents"))
    await page.evaluate(hide + "(false)")
    await page.wait_for(f"document.body.dataset.presents > {hidden + 5}")
    checks.expect(hidden == before, f"a hidden page draws nothing ({hidden - before} frames while hidden)")

    # Reduced motion: the saver does not start unasked; the Desktop shows instead.
    await fresh(page, server.url(["/s"]), media=[("prefers-reduced-motion", "reduce")])
    await page.wait_for(DESKTOP_RUNS)
    said = (await state(page))["status"]
    checks.expect("reduced motion" in said, f"with reduced motion the Desktop shows and says why ({said!r})")
    # Nor does the idle timer start it, however short the delay.
    await page.evaluate("localStorage.setItem('nightfog:/config/nightfog/win.ini',"
                        " '[windows]\\r\\nScreenSaveActive=1\\r\\nScreenSaveTimeOut=1\\r\\n')")
    await page.wait_for("document.body.dataset.idle === 'off: reduced motion'")
    await asyncio.sleep(2.0)
    running = await page.evaluate("document.body.dataset.running")
    checks.expect(running == "nightfog-desktop", f"with reduced motion the idle timer is off ({running})")
    await page.evaluate("localStorage.clear()")
    await page.call("Emulation.setEmulatedMedia", features=[])


FAILURES = [
    # name, command line, scripts before the page, what the page must say or show
    ("site data blocked", None,
     ["Object.defineProperty(window, 'localStorage', {get() { throw new DOMException('no', 'SecurityError'); }})"],
     lambda s: s["d"].get("running") == "nightfog-desktop" and "keeps no data" in s["status"]),
    ("a screen beyond the page's memory", ["--size", "16384x16384", "/s"], [],
     lambda s: s["d"].get("exitStatus") == "2" and "2048 MiB a web page can have" in s["status"]),
    ("the largest screen", ["--size", "32767x32767", "/s"], [],
     lambda s: s["d"].get("exitStatus") == "2" and "needs about" in s["status"]),
    ("a side beyond the limit", ["--size", "99999x99999", "/s"], [],
     lambda s: s["d"].get("exitStatus") == "2" and "from 1 to 32767" in s["status"]),
    ("--help", ["--help"], [],
     lambda s: s["d"].get("exitStatus") == "0" and "--frames" in s["output"] and "--root" not in s["output"]
     and "--display" not in s["output"] and "--window-id" not in s["output"]),
]


async def failures(page, server, work, web_dir, checks):
    for name, args, scripts, said in FAILURES:
        await fresh(page, server.url(args), scripts=scripts)
        await page.wait_for("document.body.dataset.exitStatus || document.body.dataset.presents")
        await asyncio.sleep(0.3)
        got = await state(page)
        checks.expect(said(got), f"{name}: said on the page ({got['status']!r})")
    await fresh(page, server.url(["--help"]), metrics=dict(VIEW, height=300))
    await page.wait_for("document.body.dataset.exitStatus")
    scrolls = await page.evaluate("(o => o.scrollHeight > o.clientHeight && getComputedStyle(o).overflowY"
                                  " === 'auto')(document.getElementById('output'))")
    checks.expect(scrolls, "--help is scrollable on the page")
    await page.screenshot(work / "help-page.png")

    # The store full at the dialog's OK: the program's failed-save box, the run goes on.
    await fresh(page, server.url(["--size", "640x480", "/c"]))
    await page.wait_for("document.body.dataset.firstFrameMs")
    await asyncio.sleep(0.3)
    await page.canvas_png(work / "before-ok.png")
    await page.evaluate("Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); }")
    await page.key("Enter", 13, text="\r")
    await asyncio.sleep(0.5)
    await page.canvas_png(work / "full.png")
    await page.screenshot(work / "full-page.png")
    running = await page.evaluate("document.body.dataset.exitStatus === undefined")
    shown = web_runs.differing_pixels(work / "before-ok.png", work / "full.png")
    checks.expect(running and bool(shown), f"a full store at OK shows a box and the dialog stays ({shown} pixels)")

    # Opened from a file, and with the module missing or cut.
    await page.open("file://" + str(web_dir / "index.html"))
    said = await page.wait_for("document.body.dataset.failure")
    checks.expect("scripts/web" in said, f"from file:// the page says to serve it ({said!r})")
    for name, cut in [("missing", None), ("cut", 100000)]:
        broken = work / f"served-{name}"
        shutil.copytree(web_dir, broken)
        wasm = broken / "nightfog.wasm"
        if cut is None:
            wasm.unlink()
        else:
            wasm.write_bytes(wasm.read_bytes()[:cut])
        other = browser.PageServer(broken)
        try:
            await page.open(other.url(None))
            said = await page.wait_for("document.body.dataset.failure")
        finally:
            other.close()
        word = "missing" if cut is None else "damaged"
        checks.expect("nightfog.wasm" in said and word in said, f"nightfog.wasm {name}: said ({said!r})")


async def slow_network(page, server, work, checks):
    # 200 kB/s: a loading line at once, and the saver's first frame before the fonts.
    await page.call("Network.enable")
    await page.call("Network.setCacheDisabled", cacheDisabled=True)
    await page.call("Network.emulateNetworkConditions", offline=False, latency=20,
                    downloadThroughput=200 * 1024, uploadThroughput=200 * 1024)
    await page.call("Page.navigate", url=server.url(["--size", "640x480", "/s"]))
    loading = await page.wait_for("document.readyState !== 'loading' && document.getElementById('status').textContent")
    checks.expect("Loading" in loading, f"a slow network shows a loading line ({loading!r})")
    await page.wait_for("document.body.dataset.firstFrameMs && document.body.dataset.fontsMs", timeout=60)
    times = await page.evaluate("[+document.body.dataset.firstFrameMs, +document.body.dataset.fontsMs]")
    checks.expect(times[0] < times[1], f"the saver's first frame does not wait for the fonts (frame, fonts ms: {times})")
    await page.screenshot(work / "slow-page.png")
    await page.call("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
                    uploadThroughput=-1)
    await page.call("Network.setCacheDisabled", cacheDisabled=False)


# Viewports: the CSS pixels a Win16 pixel takes must be whole device pixels, the Desktop
# dialog (about 420 pixels wide) must fit, and its 16-pixel text be at least 10 CSS px.
VIEWPORTS = [
    ("a phone", dict(width=390, height=844, deviceScaleFactor=3, mobile=True), 2),
    ("a HiDPI desktop", dict(width=1280, height=720, deviceScaleFactor=2, mobile=False), 2),
    ("a desktop", dict(width=1280, height=720, deviceScaleFactor=1, mobile=False), 1),
]


async def viewports(page, server, work, checks):
    for name, metrics, wanted in VIEWPORTS:
        await fresh(page, server.url(None), metrics=metrics)
        await page.wait_for(DESKTOP_RUNS)
        await asyncio.sleep(0.3)
        got = await page.evaluate("(c => [innerWidth, c.width, parseFloat(c.style.width), devicePixelRatio])"
                                  "(document.getElementById('screen'))")
        layout, pixels, css, dpr = got
        per_pixel = css * dpr / pixels
        text_css = 16 * css / pixels
        checks.expect(layout == metrics["width"] and css <= layout and abs(per_pixel - wanted) < 1e-6 and
                      pixels >= 420 and text_css >= 10,
                      f"{name} lays out {layout} px wide, {per_pixel:g} device pixels a pixel, "
                      f"text {text_css:.1f} px ({got})")
        await page.screenshot(work / f"{name.replace(' ', '-')}.png")


def ax_nodes(tree, values=False):
    """(role, name, properties) of each node a screen reader is given (with its value)."""
    nodes = []
    for n in tree:
        if n.get("ignored"):
            continue
        properties = {p["name"]: p["value"].get("value") for p in n.get("properties", [])}
        if values and "value" in n:
            properties["value"] = n["value"].get("value")
        nodes.append((n.get("role", {}).get("value"), n.get("name", {}).get("value", ""), properties))
    return nodes


async def accessibility(page, server, checks):
    # The Desktop dialog's controls as USER has them: role, text, checked, focus; and a
    # control disabled by the dialog is disabled in the tree.
    await fresh(page, server.url(None))
    await page.wait_for(DESKTOP_RUNS)
    await asyncio.sleep(0.5)
    nodes = ax_nodes((await page.call("Accessibility.getFullAXTree"))["nodes"], values=True)
    wanted = [("application", "nightfog: a Windows 3.1 screen", {}), ("dialog", "Desktop", {}),
              ("radio", "nightfog", {"checked": "true"}), ("radio", "(None)", {"checked": "false"}),
              ("button", "Test", {}), ("button", "Setup...", {}), ("textbox", "Delay", {"value": "2"}),
              ("checkbox", "Password Protected", {"checked": "false"}), ("button", "Set Password...", {}),
              ("button", "OK", {}), ("button", "Cancel", {})]
    missing = [w for w in wanted if not any(r == w[0] and n == w[1] and all(p.get(k) == v for k, v in w[2].items())
                                            for r, n, p in nodes)]
    checks.expect(not missing, f"a screen reader gets the Desktop dialog's controls (missing: {missing})")
    focused = [(r, n) for r, n, p in nodes if p.get("focused") and r != "RootWebArea"]
    checks.expect(focused == [("radio", "(None)")], f"and the control USER has the focus on ({focused})")
    await page.click(130, 82)  # (None): nothing to Test or Set up
    disabled = "Accessibility.getFullAXTree"
    for _ in range(100):
        nodes = ax_nodes((await page.call(disabled))["nodes"])
        if any(r == "button" and n == "Test" and p.get("disabled") for r, n, p in nodes):
            break
        await asyncio.sleep(0.05)
    state_of = {(r, n): p for r, n, p in nodes}
    checks.expect(state_of.get(("button", "Test"), {}).get("disabled") is True and
                  state_of.get(("radio", "(None)"), {}).get("checked") == "true",
                  "choosing (None) disables Test in the tree and checks (None)")
    # A screen reader's press on a control is a click there: Test runs the saver.
    await page.click(130, 106)  # the saver again
    await page.wait_for("!!document.querySelector('#screen-tree [role=button][aria-label=Test]:not([aria-disabled])')")
    await page.evaluate("document.querySelector('#screen-tree [role=button][aria-label=Test]').click()")
    running = await page.wait_for("document.body.dataset.running === 'nightfog'", timeout=20)
    checks.expect(running, "pressing the mirrored Test runs the saver")

    # The end of a run, in the live region.
    await fresh(page, server.url(["--version"]))
    await page.wait_for("document.body.dataset.exitStatus")
    nodes = ax_nodes((await page.call("Accessibility.getFullAXTree"))["nodes"])
    checks.expect(any(r == "status" and "ended with status 0" in n for r, n, _ in nodes) or
                  any(r == "status" for r, _, _ in nodes) and
                  "ended with status 0" in (await state(page))["status"],
                  "the end of a run is said in the live region")


async def test_visitor(program, desktop_program, chrome, server, box, web_dir, checks):
    socket = await browser.connect(chrome)
    page = browser.Page(socket)
    await page.call("Page.enable")
    await page.call("Runtime.enable")
    work = box.root
    await desktop(page, server, work, desktop_program, checks)
    await input_cases(page, server, work, checks)
    clean_from = len(page.events)
    await viewports(page, server, work, checks)
    await accessibility(page, server, checks)
    # What a visitor's console and network log show on every load and end: no error.
    await page.call("Network.enable")
    await fresh(page, server.url(None))
    await page.wait_for(DESKTOP_RUNS)
    await fresh(page, server.url(["--version"]))
    await page.wait_for("document.body.dataset.exitStatus")
    await asyncio.sleep(0.3)
    await page.evaluate("1")
    bad = [e for e in page.events[clean_from:]
           if e["method"] == "Runtime.exceptionThrown"
           or (e["method"] == "Runtime.consoleAPICalled" and e["params"]["type"] in ("error", "warning"))
           or (e["method"] == "Network.responseReceived" and e["params"]["response"]["status"] >= 400)]
    checks.expect(not bad, f"a clean console and no failed request ({[json.dumps(e)[:200] for e in bad]})")
    await failures(page, server, work, web_dir, checks)
    await slow_network(page, server, work, checks)
    await socket.close()


def main():
    program, desktop_program, chromium = sys.argv[1:4]
    web_dir = pathlib.Path(sys.argv[4]).resolve()
    return run_in_browser(
        chromium, web_dir,
        lambda chrome, server, box, checks: test_visitor(program, desktop_program, chrome, server, box,
                                                         web_dir, checks),
        400)


if __name__ == "__main__":
    sys.exit(main())
