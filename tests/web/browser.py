"""A headless Chromium of the test's own, driven over the DevTools protocol, and a web
server for the page on 127.0.0.1 on a free port."""
import asyncio
import base64
import functools
import http.server
import importlib.machinery
import importlib.util
import json
import os
import pathlib
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import urllib.parse
import urllib.request

import websockets


class PageServer:
    """Serves a folder on 127.0.0.1 on a port the system picks."""

    def __init__(self, folder, handler_class=None):
        handler = functools.partial(handler_class or QuietHandler, directory=str(folder))
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def url(self, args):
        query = "?args=" + urllib.parse.quote(" ".join(args)) if args is not None else ""
        return f"http://127.0.0.1:{self.server.server_address[1]}/index.html{query}"

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def _web_server_script():
    """scripts/web, whose handler the tests serve the page with, compressed copies and all."""
    path = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "web"
    loader = importlib.machinery.SourceFileLoader("nightfog_web_server", str(path))
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
    loader.exec_module(module)
    return module


web_server = _web_server_script()


class QuietHandler(web_server.Handler):

    def log_message(self, *args):
        pass


class Browser:
    """Chromium without a screen, its profile, TMPDIR and XDG_RUNTIME_DIR in a new folder
    removed after, its DevTools port chosen by itself (read back from DevToolsActivePort)."""

    def __init__(self, executable, window=(800, 600)):
        self.root = tempfile.mkdtemp(prefix="nightfog-chromium-")
        self.profile = os.path.join(self.root, "profile")
        env = dict(os.environ)
        for name, sub in (("TMPDIR", "tmp"), ("XDG_RUNTIME_DIR", "run")):
            env[name] = os.path.join(self.root, sub)
            os.mkdir(env[name], 0o700)
        args = [executable, "--headless", "--disable-gpu", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--user-data-dir=" + self.profile, "--remote-debugging-port=0",
                f"--window-size={window[0]},{window[1]}", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        # A session of its own, so that closing ends its helper processes too: one that
        # outlived the browser would write into the profile after it was removed.
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env,
                                        start_new_session=True)
        port_file = pathlib.Path(self.profile) / "DevToolsActivePort"
        deadline = time.monotonic() + 30
        while not (port_file.exists() and port_file.read_text().strip()):
            if time.monotonic() > deadline or self.process.poll() is not None:
                self.close()
                raise RuntimeError("chromium did not open its DevTools port")
            time.sleep(0.05)
        self.port = int(port_file.read_text().split()[0])

    def page_socket(self):
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list") as reply:
            targets = json.load(reply)
        return next(t["webSocketDebuggerUrl"] for t in targets if t["type"] == "page")

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        shutil.rmtree(self.root, ignore_errors=True)


class Page:
    """One tab: commands by id over its DevTools socket."""

    def __init__(self, socket):
        self.socket = socket
        self.next_id = 0
        self.events = []  # what the page said meanwhile (console, network), in order

    async def call(self, method, **params):
        self.next_id += 1
        wanted = self.next_id
        await self.socket.send(json.dumps({"id": wanted, "method": method, "params": params}))
        while True:
            message = json.loads(await self.socket.recv())
            if "method" in message:
                self.events.append(message)
            if message.get("id") == wanted:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})

    async def evaluate(self, expression):
        result = await self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                                 awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    # The document being left is marked, so that a wait is not answered by it.
    LEFT = "window.nightfogLeft = true"
    LOADED = "!window.nightfogLeft && document.readyState === 'complete' && !!document.getElementById('screen')"

    async def open(self, url):
        await self.evaluate(self.LEFT)
        await self.call("Page.navigate", url=url)
        await self.wait_for(self.LOADED)

    async def reload(self):
        await self.evaluate(self.LEFT)
        await self.call("Page.reload")
        await self.wait_for(self.LOADED)

    async def wait_for(self, expression, timeout=60):
        deadline = time.monotonic() + timeout
        while True:
            try:
                value = await self.evaluate(expression)
            except RuntimeError as e:  # asked while the page changed documents
                if "context" not in str(e).lower() or time.monotonic() > deadline:
                    raise
                value = None
            if value:
                return value
            if time.monotonic() > deadline:
                raise TimeoutError(expression)
            await asyncio.sleep(0.05)

    async def canvas_png(self, path):
        data = await self.evaluate("document.getElementById('screen').toDataURL('image/png')")
        pathlib.Path(path).write_bytes(base64.b64decode(data.split(",", 1)[1]))

    async def screenshot(self, path):
        result = await self.call("Page.captureScreenshot", format="png")
        pathlib.Path(path).write_bytes(base64.b64decode(result["data"]))

    async def key(self, key, vk, code=None, text=None):
        params = dict(key=key, code=code or key, windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk)
        await self.call("Input.dispatchKeyEvent", type="keyDown", **params, **({"text": text} if text else {}))
        await self.call("Input.dispatchKeyEvent", type="keyUp", **params)

    async def type(self, text):
        for ch in text:
            vk = ord(ch.upper()) if ch.isalnum() else 0
            await self.key(ch, vk, code=("Key" + ch.upper()) if ch.isalpha() else ("Digit" + ch), text=ch)

    async def move_mouse(self, x, y):
        await self.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)

    async def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            await self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)


async def connect(browser):
    return await websockets.connect(browser.page_socket(), max_size=64 * 1024 * 1024)
