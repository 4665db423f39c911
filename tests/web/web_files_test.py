#!/usr/bin/env python3
"""What the page is sent: the one font file scripts/web-fonts makes of the layer's two, and
scripts/web sending the build's compressed copies to a client that takes gzip.

usage: web_files_test.py WEB_DIR
"""
import gzip
import pathlib
import shutil
import subprocess
import sys
import tempfile
import urllib.request

ROOT = pathlib.Path(__file__).resolve().parents[2]
A_JP, A_OTHER = "41:" + "1" * 32, "41:" + "2" * 32
B = "42:" + "3" * 32
HIRAGANA_A = "3042:" + "4" * 64         # in the Japanese file only
ONE = "4E00:" + "5" * 64                # in the other file only
E_ACUTE = "E9:" + "6" * 32              # not in code page 932


def fonts(failures):
    with tempfile.TemporaryDirectory() as folder:
        source, out = pathlib.Path(folder) / "unifont", pathlib.Path(folder) / "out"
        source.mkdir()
        out.mkdir()
        (source / "unifont_jp.hex").write_text("\n".join([HIRAGANA_A, A_JP]) + "\n")
        (source / "unifont.hex").write_text("\n".join([A_OTHER, B, ONE, E_ACUTE]) + "\n")
        (out / "unifont.hex.gz").write_bytes(b"left by an older build")
        subprocess.run([sys.executable, str(ROOT / "scripts" / "web-fonts"), str(source), str(out)], check=True)
        lines = gzip.decompress((out / "glyphs.hex.gz").read_bytes()).decode().splitlines()
        want = [A_JP, B, HIRAGANA_A, ONE]
        if lines != want:
            failures.append(f"web-fonts: the Japanese form first, sorted, code page 932 only: {lines} != {want}")
        left = sorted(p.name for p in out.iterdir())
        if left != ["glyphs.hex.gz"]:
            failures.append(f"web-fonts leaves only its one file: {left}")


def fetch(url, method="GET", accept=None):
    request = urllib.request.Request(url, method=method)
    if accept is not None:
        request.add_header("Accept-Encoding", accept)
    with urllib.request.urlopen(request) as reply:
        return reply.headers.get("Content-Encoding"), reply.headers.get("Content-Type"), reply.read()


def served(web, failures):
    """The folder's files as scripts/web sends them, and a file changed since its copy."""
    serving(web, failures)
    with tempfile.TemporaryDirectory() as folder:
        changed = pathlib.Path(folder) / "web"
        shutil.copytree(web, changed)
        (changed / "nightfog.js").write_bytes((web / "nightfog.js").read_bytes()[:1000])
        server, base = start(changed)
        try:
            got, _, body = fetch(f"{base}/nightfog.js", accept="gzip")
            if got is not None or body != (changed / "nightfog.js").read_bytes():
                failures.append(f"scripts/web sends a file changed since its copy as it is now (sent {got}, "
                                f"{len(body)} bytes)")
        finally:
            server.terminate()
            server.wait()


def start(web):
    server = subprocess.Popen([sys.executable, str(ROOT / "scripts" / "web"), "--dir", str(web)],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return server, server.stdout.readline().split()[0].rsplit("/", 1)[0]


def serving(web, failures):
    server, base = start(web)
    try:
        for name, kind in [("nightfog.wasm", "application/wasm"), ("nightfog.js", "text/javascript"),
                           ("index.html", "text/html")]:
            raw = (web / name).read_bytes()
            cases = [("gzip, deflate, br", "gzip"), ("br;q=1.0, gzip;q=0.5", "gzip"), ("gzip;q=0", None),
                     ("identity", None), (None, None)]
            for accept, encoding in cases:
                got, got_kind, body = fetch(f"{base}/{name}", accept=accept)
                plain = gzip.decompress(body) if got == "gzip" else body
                if got != encoding or plain != raw or got_kind != kind:
                    failures.append(f"scripts/web {name}, Accept-Encoding {accept}: sent {got} {got_kind}, "
                                    f"{len(body)} bytes; wanted {encoding} {kind}, the file's {len(raw)} bytes")
            got, _, body = fetch(f"{base}/{name}", method="HEAD", accept="gzip")
            if got != "gzip" or body:
                failures.append(f"scripts/web HEAD {name}: {got}, {len(body)} bytes of body")
        # A font is already compressed and is sent as it is, for the page to unpack.
        got, _, body = fetch(f"{base}/fonts/glyphs.hex.gz", accept="gzip")
        if got is not None or body != (web / "fonts" / "glyphs.hex.gz").read_bytes():
            failures.append(f"scripts/web sends the font file as it is (got {got})")
    finally:
        server.terminate()
        server.wait()


def main():
    web = pathlib.Path(sys.argv[1])
    failures = []
    fonts(failures)
    if not (web / "nightfog.wasm").exists():
        failures.append(f"{web} has no web build: build it with scripts/build web")
    elif not (web / "nightfog.wasm.gz").exists():
        failures.append(f"{web} has no compressed copies: build it again with scripts/build web")
    else:
        served(web, failures)
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
