#!/usr/bin/env python3
"""Figures of the web build, measured side by side in one run of headless Chromium:

    figures.py --site build/web/site [--runs N] [--soak SECONDS] [--out DIR] [--json FILE]

the download size of the build and of the pack (raw and gzip -9), the time from navigation to the
first frame on localhost, the engine's PNG decoder on the whole pack against the browser's own
decoding, every screen's first visit at the fastest pace a child taps (the page in real time, each
button tapped ten times a second until its screen shows: the build and first frame of each, and
the costliest animation frame of the whole way), the busiest frames (the makeover with the
tweezers swept over the brows and every burst alive), each against plain WebGL drawing that
frame's own quads right after it in the same page, and the page's memory (the live decoded
images, the heap in use, the JS heap, and the wasm memory reserved, which only grows) after all
six screens and, with --soak, over that many seconds of random play. --json writes the figures as
Google Benchmark's aggregates (web_page/...), for scripts/bench's table and budgets.
"""

import argparse
import gzip
import json
import os
import random
import statistics
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "hosts", "web"))
from browser import Browser, Site  # noqa: E402
from browser_test import Page  # noqa: E402
from network import aggregate  # noqa: E402

SYNC = "(() => { const gl = document.getElementById('canvas').getContext('webgl'); " \
       "gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4)); })()"


def compressed(path):
    """The bytes a player gets of a site file: its brotli copy when there is one, else itself."""
    for suffix in (".br", ".gz"):
        if os.path.isfile(path + suffix):
            return os.path.getsize(path + suffix)
    return os.path.getsize(path)


def sizes(site):
    """Raw and as served (brotli where the site has a copy): the program, the page's own files and
    the pack's bundles; and what a first visit fetches before the game starts."""
    sys.path.insert(0, os.path.join(here, "..", "..", "tests", "hosts", "web"))
    from network_test import site_index  # noqa: E402
    index = site_index(site)
    code = [index["code"]["js"]["file"], index["code"]["wasm"]["file"]]
    bundles = [b["file"] for b in index["bundles"]]
    page = [n for n in os.listdir(site) if not n.endswith((".gz", ".br")) and n not in code + bundles]
    total = {}
    for what, names in (("program", code), ("page", page), ("pack", bundles)):
        total[what] = (sum(os.path.getsize(os.path.join(site, n)) for n in names),
                       sum(compressed(os.path.join(site, n)) for n in names))
    first = [n for n in page if n not in ("sw.js",)] + code + bundles[:1]
    total["before the game starts"] = (sum(os.path.getsize(os.path.join(site, n)) for n in first),
                                       sum(compressed(os.path.join(site, n)) for n in first))
    return total


def first_frame(site, runs=3):
    """Each run's navigation to the game's first drawn frame, and of that the start-up after the
    program and the first bundle were in (the shaders, the loading screen's build and first draw),
    in ms."""
    out = []
    for _ in range(runs):
        browser = Browser()
        try:
            browser.open(site.url())
            first_ms = browser.wait_for("window.salon && salon.firstFrameMs", 60)
            bytes_in = browser.evaluate("performance.getEntriesByName('salon-first-bytes')[0].startTime")
            out.append({"first_frame_ms": first_ms, "after_last_byte_ms": first_ms - bytes_in})
        finally:
            browser.close()
    return out


def memory(browser):
    browser.call("HeapProfiler.collectGarbage")  # what is kept, not what waits for collection
    return browser.evaluate("({ js: performance.memory ? performance.memory.usedJSHeapSize : 0, "
                            "wasm: Module.HEAP8.length, heap: Module._salon_figures_heap_bytes(), "
                            "textures: Module._salon_figures_texture_bytes() })")


def decoding(browser):
    """The engine's decoder over the pack's images, and the browser's (createImageBitmap and
    getImageData, which the engine would need for its RGBA pixels)."""
    engine_ms = browser.evaluate("Module._salon_figures_decode_pack()")
    browser_ms = browser.evaluate("""(async () => {
        const index = JSON.parse(document.getElementById('salon-index').textContent);
        const canvas = new OffscreenCanvas(1, 1);
        const ctx = canvas.getContext('2d', { willReadFrequently: true });
        let spent = 0;
        for (const b of index.bundles.filter((b) => !b.language)) {
            const bytes = new Uint8Array(await (await fetch(b.file)).arrayBuffer());
            let at = 0;
            const start = performance.now();
            for (const f of b.files) {
                if (f.name.endsWith('.png')) {
                    const bitmap = await createImageBitmap(new Blob([bytes.subarray(at, at + f.size)]),
                        { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
                    canvas.width = bitmap.width; canvas.height = bitmap.height;
                    ctx.clearRect(0, 0, bitmap.width, bitmap.height);
                    ctx.drawImage(bitmap, 0, 0);
                    ctx.getImageData(0, 0, bitmap.width, bitmap.height);
                    bitmap.close();
                }
                at += f.size;
            }
            spent += performance.now() - start;
        }
        return spent;
    })()""")
    return engine_ms, browser_ms


# The fastest pace: what is tapped on each screen (design point, or None for the back key) and the
# screen that shows once it took; each first visit of the five screens after the loading screen.
FASTEST_ROUTE = (
    ((657, 404), "HelloWorld"),
    ((592, 396), "level_screen"),
    ((192, 772), "makeover_section"),
    (None, "level_screen"),
    ((576, 772), "makeup_section"),
    (None, "level_screen"),
    ((376, 348), "dressup_section"),
)


def fastest_pace(site, taps_per_second=10):
    """The page in real time, a child tapping each way on as fast as it goes: every screen's first
    visit (its build and first drawn frame, in ms) and every animation frame's work."""
    browser = Browser()
    try:
        page = Page(browser, site, query="?trace")
        shown = 0
        for point, screen in FASTEST_ROUTE:
            deadline = time.time() + 30
            while time.time() < deadline:
                scenes = browser.evaluate("salon.trace.filter(l => JSON.parse(l).ev === 'scene')"
                                          ".map(l => JSON.parse(l).name)")
                if len(scenes) > shown and scenes[-1] == screen:
                    shown = len(scenes)
                    break
                if point is None:
                    browser.key("Escape", "Escape", 27)
                else:
                    browser.touch("touchStart", [(*page.css(*point), 1)])
                    time.sleep(0.02)
                    browser.touch("touchEnd", [])
                time.sleep(1 / taps_per_second)
            else:
                raise RuntimeError(f"{screen} never showed")
        time.sleep(1)
        return json.loads(browser.evaluate("Module.UTF8ToString(Module._salon_figures_frame_costs())"))
    finally:
        browser.close()


def busiest(page, browser, out, frames=60):
    """The makeover's sweep: each frame of the game, then the plain page's draw of that same frame's
    quads, in turns in the same page, so the two compare like with like whatever the frame holds."""
    page.frames(round(12.6 * 60))
    page.tap(657, 404)
    page.frames(90)
    page.tap(592, 396)
    page.frames(60)
    page.tap(192, 772)
    page.frames(120)
    page.drag(120, 140, 416, 488, 1)  # the sponge: bubbles
    page.frames(30)
    page.tap(406, 455)  # the nose: a reward burst
    page.frames(30)
    for _ in range(2):  # on to the tweezers' page
        page.tap(710, 191)
        page.frames(30)
    with open(os.path.join(here, "plain.js")) as f:
        browser.evaluate(f.read())
    browser.touch("touchStart", [(*page.css(232, 90), 1)])
    times, plain, quads, runs = [], [], [], []
    for i in range(frames):
        x = 370.0 + (i % 30) * 9.0  # along both brows, again and again
        browser.touch("touchMove", [(*page.css(x, 600), 1)])
        times.append(browser.evaluate(f"(() => {{ const t0 = performance.now(); salon.advance(1); {SYNC}; "
                                      "return performance.now() - t0; })()"))
        quads.append(browser.evaluate("Module._salon_last_quads()"))
        runs.append(browser.evaluate("plain.setup(JSON.parse(Module.UTF8ToString(Module._salon_figures_draw_list())))"))
        plain.append(browser.evaluate("(() => { const t0 = performance.now(); plain.frame(); "
                                      "plain.gl.readPixels(0, 0, 1, 1, plain.gl.RGBA, plain.gl.UNSIGNED_BYTE, new Uint8Array(4));"
                                      " return performance.now() - t0; })()"))
    if out:
        with open(os.path.join(out, "busiest.png"), "wb") as f:
            f.write(browser.screenshot())
    browser.touch("touchEnd", [])
    return times, plain, quads, runs


def all_screens(page):
    page.frames(round(12.6 * 60))
    page.tap(657, 404)
    page.frames(90)
    page.tap(592, 396)
    page.frames(60)
    for section in ((192, 772), (576, 772), (376, 348)):
        page.tap(*section)
        page.frames(150)
        page.browser.key("Escape", "Escape", 27)
        page.frames(60)


def soak(page, browser, seconds, seed=7):
    """Random play for `seconds` of wall time, as fast as the frames run: memory now and then."""
    rng = random.Random(seed)
    samples = []
    end = time.time() + seconds
    while time.time() < end:
        x, y = rng.uniform(0, 768), rng.uniform(0, 1024)
        kind = rng.random()
        # No back key: on the title it ends the game; the screens' own back buttons are tapped.
        if kind < 0.6:
            page.tap(x, y)
        else:
            page.drag(x, y, rng.uniform(0, 768), rng.uniform(0, 1024), 0.3)
        page.frames(rng.randrange(30, 300))
        if browser.evaluate("!document.getElementById('gate').hidden"):
            browser.key("Escape", "Escape", 27)
        if not samples or time.time() - samples[-1][0] > 30:
            samples.append((time.time(), memory(browser)))
    samples.append((time.time(), memory(browser)))
    return samples


def pace_rows(runs):
    """scripts/bench's rows of the fastest pace: each screen's first visit (real_time, ms) over the
    runs, and each run's costliest animation frame and frames over 16.7 ms (the first, the loading
    screen's, left out as the page's start-up)."""
    rows = []
    for screen in PACE_SCREENS:
        ms = [v["ms"] for r in runs for v in r["visits"] if v["screen"] == screen]
        rows += aggregate(f"web_page/first_visit/{screen}", [{"ms": m, "slowest_ms": max(ms)} for m in ms], "ms")
    frames = [{"costliest_frame_ms": max(r["frames"][1:]),
               "frames_over_16_7ms": sum(1 for f in r["frames"][1:] if f > 1000 / 60)} for r in runs]
    return rows + aggregate("web_page/fastest_pace", frames, "costliest_frame_ms")


# The screens of a fastest-pace run whose first visits count (the loading screen is the start-up's).
PACE_SCREENS = ("HelloWorld", "level_screen", "makeover_section", "makeup_section", "dressup_section")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--runs", type=int, default=3, help="runs of the first frame and of the fastest pace")
    parser.add_argument("--soak", type=float, default=0)
    parser.add_argument("--out", help="where to leave a screenshot of the busiest frame")
    parser.add_argument("--json", help="the figures as Google Benchmark's aggregates")
    args = parser.parse_args()
    for what, (raw, served) in sizes(args.site).items():
        print(f"{what}: {raw} bytes, {served} as served (brotli)")
    # Everything but the sizes is measured on the figures' build of the page, which has the calls
    # below (hosts/web/figures.cpp); the page a player gets has not.
    args.site = os.path.join(os.path.dirname(os.path.abspath(args.site)), "figures-site")
    site = Site(args.site)
    benchmarks = []
    try:
        starts = first_frame(site, args.runs)
        benchmarks += aggregate("web_page/start_after_last_byte", starts, "after_last_byte_ms")
        print(f"navigation to first frame: {statistics.median(s['first_frame_ms'] for s in starts):.0f} ms, of which "
              f"{statistics.median(s['after_last_byte_ms'] for s in starts):.0f} ms after the program and the first "
              f"bundle were in (median of {len(starts)}, fresh profiles; after the last byte "
              f"{min(s['after_last_byte_ms'] for s in starts):.0f} to {max(s['after_last_byte_ms'] for s in starts):.0f})")
        browser = Browser()
        browser.call("Emulation.setCPUThrottlingRate", rate=1)
        try:
            page = Page(browser, site)
            engine_ms, browser_ms = decoding(browser)
            benchmarks += aggregate("web_page/decode_pack", [{"engine_ms": engine_ms, "browser_ms": browser_ms}] * 2,
                                    "engine_ms")
            print(f"decoding the pack's images: engine {engine_ms:.0f} ms, browser {browser_ms:.0f} ms")
            runs = [fastest_pace(site) for _ in range(args.runs)]
            benchmarks += pace_rows(runs)
            for screen in PACE_SCREENS:
                ms = sorted(v["ms"] for r in runs for v in r["visits"] if v["screen"] == screen)
                print(f"first visit at the fastest pace, {screen}: median {statistics.median(ms):.1f} ms "
                      f"({min(ms):.1f} to {max(ms):.1f}, {len(ms)} runs), build and first frame")
            worst = [max(r["frames"][1:]) for r in runs]
            over = sum(1 for r in runs for f in r["frames"][1:] if f > 1000 / 60)
            print(f"costliest animation frame on the way: {statistics.median(worst):.1f} ms "
                  f"({min(worst):.1f} to {max(worst):.1f}); frames over 16.7 ms: {over} of "
                  f"{sum(len(r['frames']) - 1 for r in runs)}")
            times, plain, quads, runs = busiest(page, browser, args.out)
            ratios = sorted(g / p for g, p in zip(times, plain) if p > 0)
            benchmarks += aggregate("web_page/busiest_frame",
                                    [{"ratio": g / p, "game_ms": g, "plain_ms": p, "quads": n}
                                     for g, p, n in zip(times, plain, quads) if p > 0], "game_ms")
            q = statistics.quantiles(ratios, n=4)
            at = quads.index(max(quads))
            print(f"busiest makeover frames: {min(quads)} to {max(quads)} quads ({runs[at]} runs at the most); "
                  f"game {statistics.median(times):.2f} ms (max {max(times):.2f}), plain WebGL on each frame's own "
                  f"quads {statistics.median(plain):.2f} ms (max {max(plain):.2f}), in turns: game / plain median "
                  f"{statistics.median(ratios):.2f}x, quartiles {q[0]:.2f} to {q[2]:.2f}, range {ratios[0]:.2f} to "
                  f"{ratios[-1]:.2f} over {len(ratios)} frames; at the busiest frame {times[at] / plain[at]:.2f}x")
        finally:
            browser.close()
        browser = Browser()
        try:
            page = Page(browser, site)
            all_screens(page)
            m = memory(browser)
            mib = 2**20
            held = {"decoded_images_MiB": m["textures"] / mib, "heap_in_use_MiB": m["heap"] / mib,
                    "beyond_images_MiB": (m["heap"] - m["textures"]) / mib, "js_heap_MiB": m["js"] / mib,
                    "wasm_reserved_MiB": m["wasm"] / mib}
            benchmarks += aggregate("web_page/memory_after_all_screens", [held, held], "heap_in_use_MiB")
            print(f"after all six screens: decoded images {m['textures'] / 2**20:.1f} MiB live, heap in use "
                  f"{m['heap'] / 2**20:.1f} MiB, JS heap {m['js'] / 2**20:.1f} MiB; wasm memory reserved "
                  f"{m['wasm'] / 2**20:.1f} MiB (64 MiB at start, grows and never shrinks)")
            if args.soak > 0:
                samples = soak(page, browser, args.soak)
                first, last = samples[0][1], samples[-1][1]
                played = samples[-1][0] - samples[0][0]
                total = [s[1]["js"] + s[1]["wasm"] for s in samples]
                for t, m in samples:
                    print(f"  {t - samples[0][0]:5.0f} s: JS heap {m['js'] / 2**20:5.1f} MiB, wasm {m['wasm'] / 2**20:5.1f} MiB, "
                          f"heap in use {m['heap'] / 2**20:5.1f} MiB, decoded images {m['textures'] / 2**20:5.1f} MiB")
                print(f"random play for {played:.0f} s ({browser.evaluate('salon.frames()')} frames): "
                      f"JS heap {first['js'] / 2**20:.1f} -> {last['js'] / 2**20:.1f} MiB, wasm "
                      f"{first['wasm'] / 2**20:.1f} -> {last['wasm'] / 2**20:.1f} MiB, "
                      f"total spread {(max(total) - min(total)) / 2**20:.2f} MiB")
        finally:
            browser.close()
    finally:
        site.close()
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"context": {"load": os.getloadavg()}, "benchmarks": benchmarks}, f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
