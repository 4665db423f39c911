"""What the web tests share: the headless runs they compare, a sandbox per run, and
picture comparison with ImageMagick."""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile


# What the web build is made of, in the source tree: a file changed there since the build
# makes the build stale, and a comparison of it with the native program meaningless.
SOURCE_TREE = pathlib.Path(__file__).resolve().parents[2]
BUILT_FROM = ["CMakeLists.txt", "cmake", "desktop_applet", "diagnostics", "eye", "geometry",
              "motion", "resources", "saver", "scene", "scripts/web-fonts", "shapes", "shell",
              "web", "win16"]
TO_DO = ("build the web build with scripts/build web (or point NIGHTFOG_WEB_DIR at one), "
         "or configure with -DNIGHTFOG_WEB_TESTS=OFF to run the other tests without it")


def newest_source():
    newest, where = 0.0, None
    for part in BUILT_FROM:
        top = SOURCE_TREE / part
        for path in [top] if top.is_file() else top.rglob("*"):
            if path.is_file() and path.stat().st_mtime > newest:
                newest, where = path.stat().st_mtime, path
    return newest, where


def check_build(path):
    """0 when the web build's file at path is there and the build was brought up to date
    (its .built stamp) after every change to what it is made of; otherwise says what is
    wrong and what to do, and returns 1."""
    path = pathlib.Path(path)
    if not path.exists():
        print(f"{path} is missing: {TO_DO}", file=sys.stderr)
        return 1
    stamp = path.parent / ".built"
    built = (stamp if stamp.exists() else path).stat().st_mtime
    newest, where = newest_source()
    if newest > built:
        print(f"{path} is older than {where.relative_to(SOURCE_TREE)}: the web build is stale; "
              f"{TO_DO}", file=sys.stderr)
        return 1
    return 0

# Protected by "secret", stored scrambled, in the password section of code page 932.
PROTECTED = ("[ScreenSaver.Vesko]\r\nPWProtected=1\r\n"
             "[スクリーン セーバー]\r\nパスワード=9j/l>{\r\n").encode("cp932")


class Case:
    """One headless run: launcher options and command line, an optional input script
    ({dir} stands for the run's folder), the control.ini it starts with (bytes), and the
    pictures the script takes (names in {dir})."""

    def __init__(self, name, words, script="", settings=None, shots=()):
        self.name, self.words, self.script = name, words, script
        self.settings, self.shots = settings, list(shots)


# The same runs as the native tests make: both models, the heaviest scene for long,
# the dialog with keys and its OK, and the password gate wrong and right.
CASES = [
    Case("fling stars", ["--frames", "300", "/s"]),
    Case("rolling plane", ["--model", "rolling", "--solid", "--stars", "12", "--frames", "300", "/s"]),
    Case("heaviest scene, 3000 frames",
         ["--speed", "1", "--stars", "38", "--solid", "--flat", "--frames", "3000", "/s"]),
    Case("dialog: TAB, a value and OK", ["/c"],
         "500 snapshot {dir}/dialog.png\n600 key TAB\n700 type 7\n800 snapshot {dir}/typed.png\n"
         "900 key RETURN\n", shots=["dialog.png", "typed.png"]),
    Case("password gate: wrong, then right", ["--until", "5000", "/s"],
         "1000 key F2\n1100 type secrets\n1200 key RETURN\n1250 snapshot {dir}/notice.png\n"
         "1300 key RETURN\n1400 key F2\n1500 type secret\n1550 snapshot {dir}/typed.png\n"
         "1600 key RETURN\n", settings=PROTECTED, shots=["notice.png", "typed.png"]),
]


class Sandbox:
    """A folder of the test's own under $TMPDIR, removed after."""

    def __enter__(self):
        self.root = pathlib.Path(tempfile.mkdtemp(prefix="nightfog-web-"))
        return self

    def __exit__(self, *exc):
        shutil.rmtree(self.root, ignore_errors=True)


def private_environment(folder):
    """The environment with TMPDIR and XDG_RUNTIME_DIR of folder's own (the instance
    lock and a browser's sockets go there, and go with it)."""
    env = dict(os.environ)
    for name, sub in (("TMPDIR", "tmp"), ("XDG_RUNTIME_DIR", "run")):
        path = pathlib.Path(folder) / sub
        path.mkdir(mode=0o700, parents=True, exist_ok=True)
        env[name] = str(path)
    return env


def run(command, case, folder, timeout=600):
    """Runs command + the case in folder; returns (status, stderr)."""
    windows = folder / "windows"
    windows.mkdir(parents=True)
    if case.settings is not None:
        (windows / "control.ini").write_bytes(case.settings)
    args = list(command) + ["--headless", "--windir", str(windows), "--snapshot", str(folder / "end.png")]
    if case.script:
        script = folder / "script.txt"
        script.write_text(case.script.replace("{dir}", str(folder)))
        args += ["--script", str(script)]
    done = subprocess.run(args + case.words, capture_output=True, timeout=timeout,
                          env=dict(private_environment(folder), NODE_PATH="/usr/share/nodejs"))
    return done.returncode, done.stderr.decode(errors="replace")


def differing_pixels(a, b):
    """`compare -metric AE`: the number of pixels that differ; None when they cannot be compared."""
    done = subprocess.run(["compare", "-metric", "AE", str(a), str(b), "null:"], capture_output=True)
    try:
        return int(float(done.stderr.decode().split()[0]))
    except (ValueError, IndexError):
        return None
