"""Headless Chromium driven through the DevTools protocol, and a static server for the site.

Plain Python on Debian's python3-websocket: start the browser on a fresh profile, open a page, run
script in it, send real touch and key events, take screenshots.
"""

import base64
import http.server
import json
import os
import re
import shutil
import socketserver
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websocket

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "hosts", "web"))
import serve  # noqa: E402  the content types the site needs


def find_chromium():
    """The browser named by SALON_CHROMIUM, else chromium (or a Chrome) on the PATH."""
    named = os.environ.get("SALON_CHROMIUM")
    if named:
        return named
    for name in ("chromium", "chromium-browser", "google-chrome", "chrome"):
        found = shutil.which(name)
        if found:
            return found
    return None


class Site:
    """The build's site on a loopback port, served as hosts/web/serve.py serves it (compressed
    copies, cache headers), with switches a test flips to play a bad network or a bad host. Each
    switch names files by a piece of their name ("bundle-makeover", ".wasm"). Closing it is the
    network going off."""

    def __init__(self, root):
        self.root = root
        self.fail = {}        # piece -> HTTP status answered instead
        self.hold = {}        # piece -> threading.Event: the answer waits until it is set
        self.stall = {}       # piece -> threading.Event: half the body, then nothing until it is set
        self.reset = set()    # pieces whose connection is closed with no answer
        self.replace = {}     # piece -> function(bytes) -> the bytes answered instead (status 200)
        self.no_store = False  # every answer says Cache-Control: no-store (only the worker keeps files)
        self.config = None     # replaces config.js when set
        self.requests = []
        site = self

        class Handler(serve.Handler):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=site.root, **kwargs)

            @property
            def cache_override(self):
                return "no-store" if site.no_store else None

            def switch(self, table):
                for piece, value in list(table.items()):
                    if piece in self.path:
                        return value
                return None

            def do_GET(self):
                path = self.path.split("?")[0]
                site.requests.append(path)
                if any(piece in path for piece in site.reset):
                    self.close_connection = True
                    self.connection.shutdown(2)
                    return
                status = self.switch(site.fail)
                if status:
                    self.send_error(status)
                    return
                held = self.switch(site.hold)
                if held is not None:
                    held.wait(60)
                if site.config is not None and re.search(r"/config(\.[0-9a-f]{12})?\.js$", path):
                    self.send_bytes(site.config.encode(), "text/javascript")
                    return
                change = self.switch(site.replace)
                if change is not None:
                    file = self.site_file()
                    with open(file, "rb") as f:
                        self.send_bytes(change(f.read()), self.guess_type(file))
                    return
                super().do_GET()

            def copy_body(self, f):
                stalled = self.switch(site.stall)
                if stalled is None:
                    return super().copy_body(f)
                data = f.read()
                self.wfile.write(data[: len(data) // 2])
                self.wfile.flush()
                stalled.wait(60)
                return None

            def send_bytes(self, body, kind):
                self.send_response(200)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Cache-Control", "no-store" if site.no_store else "no-cache")
                self.end_headers()
                self.wfile.write(body)

        class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
            daemon_threads = True
            allow_reuse_address = True

        self.server = Server(("127.0.0.1", 0), Handler)
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def url(self, query=""):
        return f"http://127.0.0.1:{self.port}/index.html{query}"

    def wait_requested(self, piece, timeout=60.0):
        """Until the page has asked for a file whose name holds the piece."""
        deadline = time.time() + timeout
        while not any(piece in path for path in list(self.requests)):
            if time.time() > deadline:
                raise TimeoutError(f"the page never asked for {piece}")
            time.sleep(0.05)

    def release(self):
        """Every held or stalled answer goes on."""
        for event in list(self.hold.values()) + list(self.stall.values()):
            event.set()

    def close(self):
        self.release()
        self.server.shutdown()
        self.server.server_close()


class BrowserError(Exception):
    pass


class Browser:
    """One headless Chromium with one page, on a profile of its own (kept across reloads, so the
    service worker and the cache of a first visit are there for the second)."""

    def __init__(self, width=768, height=1024, scale=1.0):
        exe = find_chromium()
        if exe is None:
            raise BrowserError("no chromium on the PATH (or set SALON_CHROMIUM)")
        self.profile = tempfile.mkdtemp(prefix="salon-chromium-")
        args = [
            exe, "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--remote-debugging-port=0", f"--user-data-dir={self.profile}", "--no-first-run",
            "--no-default-browser-check", "--disable-background-networking", "--disable-component-update",
            "--disable-sync", "--disable-quic", "--disable-extensions", "--mute-audio",
            "--autoplay-policy=user-gesture-required", "--disable-features=Translate,MediaRouter",
            "--disable-renderer-backgrounding", "--disable-background-timer-throttling",
            "--enable-precise-memory-info",
            f"--window-size={width},{height}", "about:blank",
        ]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium will not start as root with its sandbox
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port = self._wait_port()
        pages = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=10))
        page = next(p for p in pages if p.get("type") == "page")
        self.ws = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=60, suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.console = []
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.set_size(width, height, scale)

    def _wait_port(self):
        marker = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while time.time() < deadline:
            if self.process.poll() is not None:
                raise BrowserError(f"chromium exited with status {self.process.returncode}")
            try:
                with open(marker) as f:
                    return int(f.readline())
            except (OSError, ValueError):
                time.sleep(0.05)
        raise BrowserError("chromium did not open its DevTools port")

    def _take(self, message):
        if "method" in message:
            if message["method"] == "Runtime.consoleAPICalled":
                args = message["params"]["args"]
                self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
            elif message["method"] == "Runtime.exceptionThrown":
                details = message["params"]["exceptionDetails"]
                self.console.append("exception: " + details.get("exception", {}).get("description", details["text"]))
            self.events.append(message)

    def call(self, method, **params):
        self.next_id += 1
        wanted = self.next_id
        self.ws.send(json.dumps({"id": wanted, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == wanted:
                if "error" in message:
                    raise BrowserError(f"{method}: {message['error']}")
                return message.get("result", {})
            self._take(message)

    def evaluate(self, expression, wait=True):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=wait)
        if "exceptionDetails" in result:
            raise BrowserError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout=60.0, what=None):
        """The expression's value once it is true; until then a page still loading may not have
        what it names yet."""
        deadline = time.time() + timeout
        error = None
        while time.time() < deadline:
            try:
                value = self.evaluate(expression)
                if value:
                    return value
            except BrowserError as e:
                error = e
            time.sleep(0.05)
        raise BrowserError(f"timed out waiting for {what or expression} ({error}); console: {self.console[-20:]}")

    def open(self, url):
        self.call("Page.navigate", url=url)

    def set_size(self, width, height, scale=1.0):
        """The page's viewport (CSS pixels) and device pixel ratio, as a phone or window would have
        it; portrait or landscape by its shape."""
        orientation = {"type": "portraitPrimary", "angle": 0} if height >= width else {"type": "landscapePrimary", "angle": 90}
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                  mobile=False, screenOrientation=orientation)
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def touch(self, kind, points):
        """One touch event: kind is touchStart, touchMove, touchEnd or touchCancel; points are
        (x, y, id) in CSS pixels (none for an end of every touch)."""
        self.call("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1} for x, y, i in points])

    def key(self, key, code=None, key_code=0):
        for kind in ("keyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", type=kind, key=key, code=code or key,
                      windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code)

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)

    def screenshot(self):
        """The page as PNG bytes."""
        return base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])

    def close(self):
        try:
            self.ws.close()
        except Exception:  # noqa: BLE001 - closing what may already be gone
            pass
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)
