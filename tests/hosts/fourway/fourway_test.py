"""One script through the four hosts gives one trace.

    fourway_test.py --script FILE --salon PROGRAM --assets DIR --site DIR --xvfb XVFB_SH
                    --java JAVA --jar JAR --jni-dir DIR --gl-helper LIB [--jvm-preload LIB] --out DIR

The script (the driver's format) is played by the headless driver, by the desktop window's
`--script` under X (a private Xvfb when DISPLAY is unset), by the page in headless Chromium
(`?trace&steps=0`, real touch, key and tab events, as browser_test.py plays it) and by the JVM
through the JNI natives (SalonScriptPlayer, with the library's `nativeTrace` and a GLES2 context
current). The four traces must be the same bytes. Then the driver, the window and the JVM play it
again on a copy of the pack without the title's particle description, whose warning then repeats:
the three must count it alike (the page plays the site's own pack). Each trace is kept in --out.
Exit status 0 passes, 1 fails, 77 skips (no browser or no web build, as the browser tests skip).
"""

import argparse
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "web"))
from browser import Browser, BrowserError, Site  # noqa: E402
from browser_test import Page, browser_and_site_here, play_in_browser  # noqa: E402

SURFACE = "768x1024"
LANGUAGE = "en"
# Built with every visit of the title: missing, its warning repeats when the script comes back there.
TITLE_PARTICLES = "golden_dot.plist"


def with_asan_options(env, options):
    env = dict(env)
    env["ASAN_OPTIONS"] = ":".join(o for o in (env.get("ASAN_OPTIONS"), options) if o)
    return env


def driver(args, out, assets, name):
    trace = os.path.join(out, name + ".jsonl")
    subprocess.run([args.salon, "--headless", "--frame", SURFACE, "--language", LANGUAGE, "--assets", assets,
                    "--script", args.script, "--trace", trace], check=True, timeout=300)
    return trace


def start_window(args, out, assets, name):
    """The window plays in real time: it starts first and is waited for last."""
    trace = os.path.join(out, name + ".jsonl")
    env = with_asan_options(os.environ, "detect_leaks=0")  # X11's client libraries, as in the window test
    env.update(SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
    run = '. "$0"; start_display "$1" || exit 1; trap stop_display EXIT; shift; "$@"'
    display = os.path.join(out, name)  # the Xvfb's display number and log
    os.makedirs(display, exist_ok=True)
    with open(os.path.join(out, name + ".out"), "w") as console:
        process = subprocess.Popen(["bash", "-c", run, args.xvfb, display, args.salon, "--frame", SURFACE,
                                    "--language", LANGUAGE, "--assets", assets, "--script", args.script, "--trace",
                                    trace], env=env, stdout=console, stderr=subprocess.STDOUT)
    return process, trace


def wait_for_window(process, out, name):
    try:
        status = process.wait(timeout=300)
    except subprocess.TimeoutExpired:
        process.kill()
        status = process.wait()
    if status != 0:
        with open(os.path.join(out, name + ".out")) as f:
            sys.stdout.write(f.read())
    return status


def jvm(args, out, assets, name):
    trace = os.path.join(out, name + ".jsonl")
    env = dict(os.environ)
    if args.jvm_preload:
        # The library is built with ASan and the JVM is not (see tests/hosts/jni).
        env["LD_PRELOAD"] = args.jvm_preload
        env = with_asan_options(env, "detect_leaks=0:handle_segv=0")
    # The device's language the host passes is the JVM's default locale's.
    subprocess.run([args.java, "-Xcheck:jni", f"-Duser.language={LANGUAGE}", "-Duser.country=US",
                    f"-Djava.library.path={args.jni_dir}", "-cp", args.jar, "SalonScriptPlayer", assets,
                    args.script, trace, args.gl_helper, SURFACE], check=True, timeout=300, env=env)
    return trace


def page(args, out):
    with open(args.script) as f:
        script = f.read()
    site = Site(args.site)
    browser = Browser()
    try:
        # The test clock (?steps=0) runs the frames the script waits, once every bundle is in.
        p = Page(browser, site)
        play_in_browser(p, script, {})
        lines = p.trace()
    finally:
        browser.close()
        site.close()
    trace = os.path.join(out, "page.jsonl")
    with open(trace, "w") as f:
        f.write("".join(line + "\n" for line in lines))
    return trace


def read(trace):
    with open(trace, "rb") as f:
        return f.read()


def first_difference(expected, got):
    a = expected.split(b"\n")
    b = got.split(b"\n")
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return f"line {i + 1}:\n    driver: {x.decode(errors='replace')}\n    this:   {y.decode(errors='replace')}"
    return f"the driver's trace has {len(a) - 1} lines, this one {len(b) - 1}"


def pack_without(assets, out, name):
    """A copy of the pack without the file `name`."""
    copy = os.path.join(out, "pack-without-" + name)
    shutil.rmtree(copy, ignore_errors=True)
    shutil.copytree(assets, copy, ignore=lambda folder, names: [name] if folder == assets else [])
    return copy


def played_what_it_should(trace):
    """The script must have reached what the comparison is about, or equal traces prove little."""
    events = [json.loads(line) for line in trace.decode().splitlines()]
    kinds = [e["ev"] for e in events]
    scenes = [e["name"] for e in events if e["ev"] == "scene"]
    missing = []
    if "makeover_section" not in scenes:
        missing.append("the makeover")
    if "tools_picked.mp3" not in [e.get("file") for e in events if e["ev"] == "effect"]:
        missing.append("a tool taken from the panel")
    for kind in ("music_pause", "music_resume", "end"):
        if kind not in kinds:
            missing.append(kind)
    if scenes[-2:] != ["level_screen", "HelloWorld"]:
        missing.append("the back key out of the makeover and the hub")
    return missing


def main():
    parser = argparse.ArgumentParser()
    for name in ("script", "salon", "assets", "site", "xvfb", "java", "jar", "jni-dir", "gl-helper", "out"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--jvm-preload", default="")
    args = parser.parse_args()
    if not browser_and_site_here(args.site):
        return 77
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)

    sparse = pack_without(args.assets, out, TITLE_PARTICLES)
    windows = {name: start_window(args, out, assets, name)
               for name, assets in (("window", args.assets), ("window-repeats", sparse))}
    traces = {}
    failures = []
    try:
        traces["driver"] = driver(args, out, args.assets, "driver")
        traces["jni"] = jvm(args, out, args.assets, "jni")
        traces["page"] = page(args, out)
        traces["driver-repeats"] = driver(args, out, sparse, "driver-repeats")
        traces["jni-repeats"] = jvm(args, out, sparse, "jni-repeats")
    except (subprocess.SubprocessError, BrowserError) as e:
        failures.append(str(e))
    finally:
        for name, (process, trace) in windows.items():
            status = wait_for_window(process, out, name)
            if status != 0:
                failures.append(f"the {name} exited with status {status}")
            else:
                traces[name] = trace
    if failures:
        for f in failures:
            print("FAIL: " + f)
        return 1

    expected = read(traces["driver"])
    for what in played_what_it_should(expected):
        failures.append(f"the driver's trace does not show {what}: the script no longer plays what it is for")
    for host in ("window", "page", "jni"):
        got = read(traces[host])
        if got != expected:
            failures.append(f"the {host}'s trace is not the driver's, from {first_difference(expected, got)}")
    repeats = read(traces["driver-repeats"])
    counted = f'"text": "missing particle description {TITLE_PARTICLES}", "count": 2}}'.encode()
    if counted not in repeats:
        failures.append(f"the driver's trace without {TITLE_PARTICLES} does not count its warning twice")
    for host in ("window", "jni"):
        got = read(traces[host + "-repeats"])
        if got != repeats:
            failures.append(f"without {TITLE_PARTICLES}, the {host}'s trace is not the driver's, from "
                            f"{first_difference(repeats, got)}")
    for f in failures:
        print("FAIL: " + f)
    if not failures:
        lines = expected.count(b"\n")
        print(f"the driver, the window, the page and the JNI library traced the same {lines} lines; the driver, "
              f"the window and the JNI library counted a repeated warning alike")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
