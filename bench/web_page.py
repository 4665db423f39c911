#!/usr/bin/python3
"""bench/web_page.py [--seconds S] [--rounds N] [--web DIR] [--shots DIR]: the web build beside
the native one.

  the cost of drawing, for the default scene and the heaviest (--model rolling --stars 38
    --solid) on a 1280x720 canvas, S seconds (default 30) of each after 5 s of warm-up,
    the three at once (so that the rest of the machine weighs on them alike), N rounds
    (default 3) of them, the median shown:
    - the page in headless Chromium: CPU time of its renderer and GPU processes;
    - a minimal page in the same browser that only puts on a canvas the same rectangles of
      the same frames (recorded from the page beforehand, replayed at the page's frame
      rate): what this way of drawing costs at the least;
    - native: nightfog --root on an Xvfb of that size, the CPU time of both;
  the page at Speed 1, the heaviest scene at 640x480: frames a second, and the time from
    the page's start to its first frame;
  the drawing alone, headless on the virtual clock: 1000 frames natively and as
    WebAssembly under node;
  what the page ships: each file raw and gzip-compressed (as scripts/web serves it).

DIR (default build/web) is the page to measure, for instance a copy of an older build.
--shots DIR keeps a screenshot of each page at the end of its run. Needs scripts/build
release and scripts/build web. Not a test: figures vary with the machine.
"""
import argparse
import asyncio
import gzip
import os
import pathlib
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests" / "web"))
import browser  # noqa: E402

SIZE = (1280, 720)
SCENES = [("default scene", []), ("heaviest scene", ["--model", "rolling", "--stars", "38", "--solid"])]
RECORDED_FRAMES = 60  # the minimal page plays these in a loop
WARM_UP = 5.0  # seconds each page runs before it is measured
SPEED1 = ["--speed", "1", "--stars", "38", "--solid", "--flat"]
TICK = os.sysconf("SC_CLK_TCK")

# Keeps what the page puts on a canvas, rectangle by rectangle, from frame FROM on for
# COUNT frames (a frame ends where the page counts a present).
RECORDER = """
(() => {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  const rec = window.nightfogRecording = {from: %d, count: %d, parts: [], times: []};
  CanvasRenderingContext2D.prototype.putImageData = function(image, dx, dy, sx, sy, sw, sh) {
    put.apply(this, arguments);
    const frame = +(document.body.dataset.presents || 0) + 1 - rec.from;
    if (frame < 0 || frame >= rec.count) return;
    if (rec.times[frame] === undefined) rec.times[frame] = performance.now();
    if (sx === undefined) { sx = 0; sy = 0; sw = image.width; sh = image.height; }
    const bytes = new Uint8ClampedArray(sw * sh * 4);
    for (let row = 0; row < sh; ++row) {
      const at = ((sy + row) * image.width + sx) * 4;
      bytes.set(image.data.subarray(at, at + sw * 4), row * sw * 4);
    }
    rec.parts.push(new Int32Array([frame, dx + sx, dy + sy, sw, sh]), bytes);
  };
})();
"""
UPLOAD = ("fetch('/recording', {method: 'POST', body: new Blob(nightfogRecording.parts)})"
          ".then(r => r.ok)")

MINIMAL = """<!doctype html>
<html><head><meta charset="utf-8"><title>minimal</title>
<style>html, body { margin: 0; background: #000; overflow: hidden; }
#screen { display: block; image-rendering: pixelated; }</style></head>
<body><canvas id="screen" width="%d" height="%d"></canvas>
<script>
(async () => {
  const fps = +new URLSearchParams(location.search).get('fps'), frames = [];
  for (let i = 0; i < %d; ++i) frames.push([]);
  const data = await (await fetch('/recording')).arrayBuffer(), view = new DataView(data);
  for (let at = 0; at < data.byteLength;) {
    const f = view.getInt32(at, true), x = view.getInt32(at + 4, true), y = view.getInt32(at + 8, true);
    const w = view.getInt32(at + 12, true), h = view.getInt32(at + 16, true);
    at += 20;
    frames[f].push([new ImageData(new Uint8ClampedArray(data, at, w * h * 4), w, h), x, y]);
    at += w * h * 4;
  }
  const context = document.getElementById('screen').getContext('2d');
  const start = performance.now();
  let shown = 0;
  const next = () => {
    for (const [image, x, y] of frames[shown %% frames.length]) context.putImageData(image, x, y);
    document.body.dataset.presents = String(++shown);
    setTimeout(next, Math.max(0, start + shown * 1000 / fps - performance.now()));
  };
  next();
})();
</script></body></html>
"""


class BenchHandler(browser.QuietHandler):
    """The page's folder, and the recording: POSTed by the recorder, read by the minimal page."""
    recording = b""
    rate = 0.0  # frames a second of the recorded page
    minimal = b""

    def do_POST(self):
        if self.path != "/recording":
            self.send_error(404)
            return
        BenchHandler.recording = self.rfile.read(int(self.headers["Content-Length"]))
        self.send_response(204)
        self.end_headers()

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        body = {"/recording": BenchHandler.recording, "/minimal.html": BenchHandler.minimal}.get(path)
        if body is None:
            super().do_GET()
            return
        self.send_response(200)
        self.send_header("Content-Type", "text/html" if path.endswith(".html") else "application/octet-stream")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


def cpu_seconds(pid):
    try:
        fields = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    except OSError:
        return 0.0
    return (int(fields[11]) + int(fields[12])) / TICK


def descendants(pid):
    children = {}
    for entry in pathlib.Path("/proc").iterdir():
        if entry.name.isdigit():
            try:
                parent = int((entry / "stat").read_text().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError):
                continue
            children.setdefault(parent, []).append(int(entry.name))
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def drawing_processes(chrome):
    """The browser's renderer and GPU processes."""
    kept = []
    for pid in descendants(chrome.process.pid):
        try:
            line = pathlib.Path(f"/proc/{pid}/cmdline").read_bytes()
        except OSError:
            continue
        if b"--type=renderer" in line or b"--type=gpu-process" in line:
            kept.append(pid)
    return kept


async def browser_cpu(server, url, seconds, shot):
    """CPU seconds of the renderer and GPU processes over seconds of the page at url, and
    the frames it counted meanwhile."""
    chrome = browser.Browser("chromium", window=SIZE)
    try:
        socket = await browser.connect(chrome)
        page = browser.Page(socket)
        await show_whole_canvas(page)
        await page.open(url)
        await page.wait_for("+(document.body.dataset.presents || 0) > 1")
        # Past the start: the module's optimised code is compiled in the first seconds.
        await asyncio.sleep(WARM_UP)
        pids = drawing_processes(chrome)
        before = {pid: cpu_seconds(pid) for pid in pids}
        frames = int(await page.evaluate("document.body.dataset.presents"))
        await asyncio.sleep(seconds)
        frames = int(await page.evaluate("document.body.dataset.presents")) - frames
        used = sum(cpu_seconds(pid) - before.get(pid, 0.0) for pid in drawing_processes(chrome))
        if shot:
            await page.screenshot(shot)
        await socket.close()
        return used, frames / seconds
    finally:
        chrome.close()


async def record(server, scene):
    """The rectangles the page puts for RECORDED_FRAMES frames, from its second second on."""
    chrome = browser.Browser("chromium", window=SIZE)
    try:
        socket = await browser.connect(chrome)
        page = browser.Page(socket)
        await page.call("Page.enable")
        await show_whole_canvas(page)
        first = 40  # past the first paint of the whole screen
        await page.call("Page.addScriptToEvaluateOnNewDocument", source=RECORDER % (first, RECORDED_FRAMES))
        await page.open(server.url(size_args() + scene + ["/s"]))
        await page.wait_for(f"+(document.body.dataset.presents || 0) >= {first + RECORDED_FRAMES}")
        if not await page.evaluate(UPLOAD):
            raise RuntimeError("the recording was not taken")
        BenchHandler.rate = await page.evaluate(
            "(() => { const t = nightfogRecording.times; return (t.length - 1) * 1000 / (t[t.length - 1] - t[0]); })()")
        await socket.close()
    finally:
        chrome.close()
    return len(BenchHandler.recording)


async def show_whole_canvas(page):
    # A headless window's page is shorter than the window by what the browser keeps for itself.
    await page.call("Emulation.setDeviceMetricsOverride", width=SIZE[0], height=SIZE[1],
                    deviceScaleFactor=1, mobile=False)


def size_args():
    return ["--size", f"{SIZE[0]}x{SIZE[1]}"]


class PrivateXvfb:
    def __init__(self, folder):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{SIZE[0]}x{SIZE[1]}x24", "-nolisten", "tcp"],
            pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as pipe:
            self.display = ":" + pipe.readline().strip()

    def close(self):
        self.process.terminate()
        self.process.wait()


def native_cpu(native, scene, seconds, warm_up):
    """CPU seconds of nightfog --root and its Xvfb over seconds of the scene."""
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, TMPDIR=folder, XDG_RUNTIME_DIR=folder)
        env.pop("WAYLAND_DISPLAY", None)
        xvfb = PrivateXvfb(folder)
        env["DISPLAY"] = xvfb.display
        saver = subprocess.Popen([str(native), "--root", "--windir", folder] + scene, env=env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(warm_up)
            pids = [saver.pid, xvfb.process.pid]
            before = [cpu_seconds(pid) for pid in pids]
            time.sleep(seconds)
            used = sum(cpu_seconds(pid) - b for pid, b in zip(pids, before))
            if saver.poll() is not None:
                raise RuntimeError(f"nightfog --root ended early with status {saver.returncode}")
        finally:
            saver.send_signal(signal.SIGTERM)
            saver.wait()
            xvfb.close()
    return used


async def side_by_side(server, native, scene, seconds, shot):
    """The page, the minimal page (at the frame rate of the recorded page) and native, all at once, so that the rest of the machine weighs on
    them alike: page CPU, page frames/s, minimal CPU, minimal frames/s, native CPU."""
    url = server.url(size_args() + scene + ["/s"])
    minimal_url = server.url(None).replace("index.html", f"minimal.html?fps={BenchHandler.rate:.3f}")
    page, minimal, native_s = await asyncio.gather(
        browser_cpu(server, url, seconds, shot("page")),
        browser_cpu(server, minimal_url, seconds, shot("minimal")),
        asyncio.to_thread(native_cpu, native, scene, seconds, WARM_UP + 1.0))
    return page + minimal + (native_s,)


def timed(args):
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, TMPDIR=folder, NODE_PATH="/usr/share/nodejs")
        start = time.monotonic()
        subprocess.run(args + ["--headless", "--windir", folder, "--frames", "1000"] + SPEED1 + ["/s"],
                       check=True, capture_output=True, env=env)
        return time.monotonic() - start


async def speed1_figures(server):
    chrome = browser.Browser("chromium")
    try:
        socket = await browser.connect(chrome)
        page = browser.Page(socket)
        await page.open(server.url(["--size", "640x480"] + SPEED1 + ["/s"]))
        first = int(await page.wait_for("document.body.dataset.firstFrameMs"))
        before = int(await page.evaluate("document.body.dataset.presents"))
        await asyncio.sleep(5.0)
        after = int(await page.evaluate("document.body.dataset.presents"))
        await socket.close()
        return first, (after - before) / 5.0
    finally:
        chrome.close()


def shipped(web):
    """The files the page loads: name, bytes, bytes gzip-compressed (the build's compressed
    copy where there is one; a font is sent compressed as it is)."""
    rows = []
    # The page's own files: the folder's less the compressed copies and the node program.
    for path in sorted(p for p in web.iterdir() if p.is_file() and p.suffix != ".gz"
                       and not p.name.startswith((".", "nightfog-node"))):
        data = path.read_bytes()
        copy = path.with_name(path.name + ".gz")
        rows.append((path.name, len(data), copy.stat().st_size if copy.exists() else len(gzip.compress(data, 9))))
    for path in sorted((web / "fonts").glob("*.gz")):
        data = path.read_bytes()
        rows.append((str(path.relative_to(web)), len(gzip.decompress(data)), len(data)))
    return rows


def main():
    parser = argparse.ArgumentParser(description="The web page beside the native program.")
    parser.add_argument("--seconds", type=float, default=30.0)
    parser.add_argument("--web", type=pathlib.Path, default=ROOT / "build" / "web")
    parser.add_argument("--shots", type=pathlib.Path)
    parser.add_argument("--rounds", type=int, default=3, help="of the three at once; the median is shown")
    options = parser.parse_args()
    native = ROOT / "build" / "release" / "nightfog"
    if options.shots:
        options.shots.mkdir(parents=True, exist_ok=True)
    BenchHandler.minimal = (MINIMAL % (SIZE[0], SIZE[1], RECORDED_FRAMES)).encode()
    server = browser.PageServer(options.web, BenchHandler)
    rows = []
    try:
        for name, scene in SCENES:
            shot = (lambda kind: options.shots / f"{name.split()[0]}-{kind}.png") if options.shots else (lambda k: None)
            recorded = asyncio.run(record(server, scene))
            rounds = [asyncio.run(side_by_side(server, native, scene, options.seconds, shot))
                      for _ in range(options.rounds)]
            rows.append((name, scene, recorded, rounds))
        first, speed1_rate = asyncio.run(speed1_figures(server))
    finally:
        server.close()
    print(f"CPU seconds over {options.seconds:g} s at {SIZE[0]}x{SIZE[1]}, median of {options.rounds} rounds"
          f" (page: {options.web}):")
    print("| scene | page (renderer + GPU) | minimal page | page / minimal (each round) | native --root + Xvfb |")
    print("| --- | --- | --- | --- | --- |")
    for name, scene, recorded, rounds in rows:
        flags = f" (`{' '.join(scene)}`)" if scene else ""
        page, rate, minimal, minimal_rate, native_s = (statistics.median(r[i] for r in rounds) for i in range(5))
        ratios = sorted(r[0] / r[2] for r in rounds)
        print(f"| {name}{flags} | {page:.2f} s ({rate:.1f} frames/s) | {minimal:.2f} s ({minimal_rate:.1f} frames/s,"
              f" {RECORDED_FRAMES} frames of {recorded / 1e6:.1f} MB) | {statistics.median(ratios):.2f}"
              f" ({' '.join(f'{x:.2f}' for x in ratios)}) | {native_s:.2f} s |")
    print(f"page, Speed 1, 640x480 ({' '.join(SPEED1)}): {speed1_rate:.1f} frames/s; start to first frame {first} ms")
    print(f"1000 frames headless: native {timed([str(native)]):.2f} s, "
          f"WebAssembly under node {timed(['node', str(options.web / 'nightfog-node.js')]):.2f} s")
    print("| shipped | bytes | gzip-compressed |")
    print("| --- | --- | --- |")
    files = shipped(options.web)
    for name, raw, packed in files:
        print(f"| {name} | {raw} | {packed} |")
    print(f"| all | {sum(f[1] for f in files)} | {sum(f[2] for f in files)} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
