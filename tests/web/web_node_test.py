#!/usr/bin/env python3
"""The web build's program under node (its files are the real ones) against the native
program on the same headless runs: the same exit status, the same pictures to the
pixel, the same control.ini.

usage: web_node_test.py NATIVE_PROGRAM NODE WEB_MODULE.js
"""
import pathlib
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import web_runs  # noqa: E402


def main():
    native, node, module = sys.argv[1], sys.argv[2], sys.argv[3]
    if web_runs.check_build(module):
        return 1
    failures = []
    for case in web_runs.CASES:
        with web_runs.Sandbox() as box:
            here, there = box.root / "native", box.root / "web"
            status_native, err_native = web_runs.run([native], case, here)
            status_web, err_web = web_runs.run([node, module], case, there)
            problems = []
            if status_web != status_native:
                problems.append(f"status {status_web}, natively {status_native}: {err_web.strip()[:300]}")
            for shot in ["end.png"] + case.shots:
                if not (here / shot).exists():
                    problems.append(f"the native run left no {shot}")
                    continue
                differ = web_runs.differing_pixels(here / shot, there / shot)
                if differ != 0:
                    problems.append(f"{shot}: {differ} pixels differ")
            ini_native = here / "windows" / "control.ini"
            ini_web = there / "windows" / "control.ini"
            if ini_native.exists() != ini_web.exists() or (
                    ini_native.exists() and ini_native.read_bytes() != ini_web.read_bytes()):
                problems.append("control.ini differs")
            print(f"{case.name}: {'; '.join(problems) or 'same'}")
            failures += [f"{case.name}: {p}" for p in problems]
    # What a page cannot have is refused when the command line is read, with the reason.
    with web_runs.Sandbox() as box:
        done = subprocess.run([node, module, "--idle"], capture_output=True, timeout=60,
                              env=web_runs.private_environment(box.root))
        said = done.stderr.decode(errors="replace")
        ok = done.returncode == 2 and "--idle is not available in a web page" in said
        print(f"--idle: {'refused' if ok else 'not refused'}")
        if not ok:
            failures.append(f"--idle: status {done.returncode}, said {said.strip()[:300]!r}")
    for failure in failures:
        print("FAIL " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
