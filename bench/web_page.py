#!/usr/bin/python3
"""bench/web_page.py: the web build beside the native one.

  the page in headless Chromium: frames put on the canvas per second at Speed 1 with the
    heaviest scene, and the time from the page's start to its first frame;
  the drawing alone, headless on the virtual clock: 1000 frames of that scene natively
    and as WebAssembly under node;
  the sizes: the module (and gzip-compressed), the native program.

Needs scripts/build release and scripts/build web. Not a test: figures vary with the machine.
"""
import asyncio
import gzip
import os
import pathlib
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests" / "web"))
import browser  # noqa: E402

HEAVIEST = ["--speed", "1", "--stars", "38", "--solid", "--flat"]
SECONDS = 5.0


def timed(args):
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, TMPDIR=folder, NODE_PATH="/usr/share/nodejs")
        start = time.monotonic()
        subprocess.run(args + ["--headless", "--windir", folder, "--frames", "1000"] + HEAVIEST + ["/s"],
                       check=True, capture_output=True, env=env)
        return time.monotonic() - start


async def page_figures(chrome, server):
    socket = await browser.connect(chrome)
    page = browser.Page(socket)
    await page.open(server.url(["--size", "640x480"] + HEAVIEST + ["/s"]))
    first = int(await page.wait_for("document.body.dataset.firstFrameMs"))
    before = int(await page.evaluate("document.body.dataset.presents"))
    await asyncio.sleep(SECONDS)
    after = int(await page.evaluate("document.body.dataset.presents"))
    await socket.close()
    return first, (after - before) / SECONDS


def native_live_rate(native):
    """Frames a second of the native program on an Xvfb of its own (a window of the
    page's size, the real clock): the Rectangle lines of its trace over the run."""
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, TMPDIR=folder, XDG_RUNTIME_DIR=folder)
        env.pop("WAYLAND_DISPLAY", None)
        read, write = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "800x600x24", "-nolisten", "tcp"],
                                pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        os.close(write)
        with os.fdopen(read) as pipe:
            env["DISPLAY"] = ":" + pipe.readline().strip()
        try:
            trace = pathlib.Path(folder) / "trace.txt"
            subprocess.run([str(native), "--windir", folder, "--window", "--geometry", "640x480+0+0",
                            "--until", str(int(SECONDS * 1000)), "--trace", str(trace)] + HEAVIEST + ["/s"],
                           check=True, capture_output=True, env=env, timeout=60)
            frames = sum(1 for line in trace.read_text().splitlines() if line.startswith("Rectangle "))
        finally:
            xvfb.terminate()
            xvfb.wait()
    return frames / SECONDS


def main():
    web = ROOT / "build" / "web"
    native = ROOT / "build" / "release" / "nightfog"
    server, chrome = browser.PageServer(web), browser.Browser("chromium")
    try:
        first, rate = asyncio.run(page_figures(chrome, server))
    finally:
        chrome.close()
        server.close()
    wasm = (web / "nightfog.wasm").read_bytes()
    script = (web / "nightfog.js").read_bytes()
    native_s = timed([str(native)])
    node_s = timed(["node", str(web / "nightfog-node.js")])
    print(f"page, Speed 1, heaviest scene ({' '.join(HEAVIEST)}): {rate:.1f} frames/s on the canvas")
    print(f"native on an Xvfb, a 640x480 window, the same scene: {native_live_rate(native):.1f} frames/s")
    print(f"page start to first frame: {first} ms")
    print(f"1000 frames headless: native {native_s:.2f} s, WebAssembly under node {node_s:.2f} s")
    print(f"module: {len(wasm)} bytes ({len(gzip.compress(wasm))} gzipped), script {len(script)} bytes "
          f"({len(gzip.compress(script))} gzipped); native program {native.stat().st_size} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
