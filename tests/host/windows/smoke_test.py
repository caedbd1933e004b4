#!/usr/bin/env python3
"""Starts the Windows host under Wine against the stand-in engine and checks,
from the stand-in's log, what the host did: the engine project and the
arguments it passed, the window it opened (hidden, scaled for the monitor,
shown on the first frame), the plug-ins it registered, the messages it
handed the engine first, its exit codes, and where its output goes when it
is started from a console window.

Run through with_wine.sh: smoke_test.py --program EXE --spawn EXE --version TEXT
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile


def real_plugin_names():
    """The plug-ins of the real plug-in library, in its order, as its header
    publishes them (the stand-in registers the same list)."""
    header = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                          "src", "plugins", "include", "zuvex", "plugins.h")
    with open(header, encoding="utf-8") as text:
        table = re.search(r"kZuvexPluginNames\[\]\s*=\s*\{([^}]*)\}", text.read())
    return re.findall(r'"([^"]+)"', table.group(1)) if table else []


PLUGINS = real_plugin_names()
failures = []
passes = []


def check(condition, what):
    if condition:
        passes.append(what)
    else:
        failures.append(what)
        print("FAIL:", what)


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def install(program, folder, with_module=True):
    """The program and its libraries, laid out as a user gets them."""
    stage = os.path.dirname(program)
    for name in ("zuvex_iptv.exe", "zuvex_engine.dll", "zuvex_plugins.dll"):
        shutil.copy(os.path.join(stage, name), folder)
    os.makedirs(os.path.join(folder, "data", "assets"))
    if with_module:
        open(os.path.join(folder, "data", "app.so"), "wb").close()


def run(args, folder, arguments, dpi=None, script=""):
    env = dict(os.environ, ZUVEX_STANDIN_SCRIPT=script)
    env.pop("ZUVEX_STANDIN_DPI", None)
    if dpi:
        env["ZUVEX_STANDIN_DPI"] = str(dpi)
    exe = windows_path(os.path.join(folder, "zuvex_iptv.exe"))
    # Files, not pipes: Wine's own services may inherit the streams and
    # outlive the program.
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        code = subprocess.run(["wine", args.spawn, exe] + arguments, env=env, stdout=out, stderr=err,
                              stdin=subprocess.DEVNULL, timeout=120, cwd="/").returncode
        err.seek(0)
        stderr = err.read().decode(errors="replace")
    log_path = os.path.join(folder, "standin.log")
    log = open(log_path, encoding="utf-8").read().splitlines() if os.path.exists(log_path) else []
    print(f"exit code {code}; stderr: {stderr.strip()!r}")
    print("\n".join("  " + line for line in log))
    return code, stderr, log


def run_from_console(args, folder):
    """The program started from a console window it shares nothing with:
    answers its exit code and the console's text."""
    env = dict(os.environ, ZUVEX_STANDIN_SCRIPT="close")
    env.pop("ZUVEX_STANDIN_DPI", None)
    exe = windows_path(os.path.join(folder, "zuvex_iptv.exe"))
    text_path = os.path.join(folder, "console.txt")
    code = subprocess.run(["wineconsole", args.spawn, "--console-text", windows_path(text_path), exe], env=env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
                          timeout=120, cwd="/").returncode
    text = open(text_path, encoding="utf-8", errors="replace").read() if os.path.exists(text_path) else ""
    print(f"console: {text.strip()!r}")
    return code, text


def line(log, prefix):
    found = [entry for entry in log if entry.startswith(prefix)]
    return found[0] if found else ""


def index(log, prefix):
    for i, entry in enumerate(log):
        if entry.startswith(prefix):
            return i
    return -1


def check_normal_run(args, folder, dpi, arguments, expected_arguments, frame, script):
    code, _, log = run(args, folder, arguments, dpi=dpi, script=script)
    check(code == 0, f"closing the window ends the program with 0 (got {code})")

    data = windows_path(os.path.join(folder, "data"))
    check(line(log, "create ") == f"create assets={data}\\assets icu={data}\\icudtl.dat "
                                  f"module={data}\\app.so entrypoint=(default)",
          "the engine project points into data beside the program, default entry point")
    got = [entry.split(" ", 2)[2] for entry in log if entry.startswith("arg ")]
    want = [value.encode().hex() or "-" for value in expected_arguments]
    check(got == want, f"arguments arrive as UTF-8 without the program path: {got} != {want}")
    check(line(log, "resources ") == "resources icon-group-101-sizes=7 per-monitor-dpi=1",
          "the program carries its icon in seven sizes, and its manifest makes it per-monitor DPI aware")
    check(line(log, "version ") == f"version company=ZUVEX product=IPTV ZUVEX version={args.version}",
          "the version resource carries the company, product and version+build texts")

    check(PLUGINS, "the real plug-in library's list of plug-ins was read")
    registrars = [entry.split(" ")[1] for entry in log if entry.startswith("registrar ")]
    check(registrars == PLUGINS, f"plug-ins registered in their order: {registrars}")
    channels = [entry for entry in log if entry.startswith("channel ")]
    check(channels == [f"channel {p} by {p}" for p in PLUGINS], "each plug-in got its own registrar")

    check(line(log, "redraw ").startswith(f"redraw visible=0 hosted=1 title=IPTV ZUVEX frame={frame} "
                                          "view-fits-client=1 focus-on-view=1"),
          "the view fills the hidden window, focused, before the first frame; the window is scaled")
    check(line(log, "first-frame ").startswith("first-frame visible=0"),
          "the host never shows the window before the first frame")
    check(line(log, "after-frame-callback ").startswith("after-frame-callback visible=1"),
          "the window shows on the first frame")
    check(0 <= index(log, "registrar ") < index(log, "redraw ") < index(log, "first-frame "),
          "plug-ins are registered before the first frame is asked for")
    destroyed = index(log, "destroy ")
    check(destroyed > index(log, "after-frame-callback ") and line(log, "destroy ") == "destroy window-alive=1",
          "the engine is released while the window is being destroyed")
    return log


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--spawn", required=True)
    parser.add_argument("--version", required=True)
    args = parser.parse_args()
    args.program = os.path.abspath(args.program)
    args.spawn = os.path.abspath(args.spawn)

    with tempfile.TemporaryDirectory() as root:
        print("== 150 %: arguments, fonts, resize, a close request the engine consumes")
        folder = os.path.join(root, "scaled")
        os.makedirs(folder)
        install(args.program, folder)
        arguments = ["\u00e9t\u00e9", "\u65e5\u672c x", "", "\U0001F600", "<lone-surrogate>", "--flag=a b"]
        expected = ["\u00e9t\u00e9", "\u65e5\u672c x", "", "\U0001F600", "", "--flag=a b"]
        log = check_normal_run(args, folder, 144, arguments, expected, "15,15,1920,1080",
                               "fontchange,resize,intercept-close")
        check("fonts-reloaded" in log, "a font change makes the engine reload the system fonts")
        check(line(log, "resized ").endswith("view-fits-client=1 focus-on-view=1"),
              "resizing keeps the view covering the client area")
        check(index(log, "close-intercepted") >= 0
              and line(log, "close-passed ") == "close-passed window-alive=1"
              and index(log, "close-intercepted") < index(log, "close-passed ") < index(log, "destroy "),
              "a close request the engine consumes does not destroy the window")

        print("== 100 %: no arguments")
        folder = os.path.join(root, "plain")
        os.makedirs(folder)
        install(args.program, folder)
        check_normal_run(args, folder, None, [], [], "10,10,1280,720", "close")

        print("== started from a console window")
        folder = os.path.join(root, "console")
        os.makedirs(folder)
        install(args.program, folder)
        _, text = run_from_console(args, folder)
        check("zuvex engine: started" in text, "started from a console, the program's output goes to that console")

        print("== the application module is missing")
        folder = os.path.join(root, "missing")
        os.makedirs(folder)
        install(args.program, folder, with_module=False)
        code, stderr, log = run(args, folder, ["x"], script="close")
        check(code == 1, f"a missing application module ends the program with 1 (got {code})")
        check("Failed to create view controller." in stderr, "the failure is reported on standard error")
        check(not any(entry.startswith(("registrar", "redraw", "first-frame")) for entry in log),
              "nothing is registered or drawn when the engine cannot start")

    print(f"{len(passes)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
