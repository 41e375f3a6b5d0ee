#!/usr/bin/env python3
"""The web build on a phone's network: first visits in headless Chromium over an emulated link,
served as hosts/web/serve.py serves the site (compressed copies, cache headers), each in a fresh
profile:

    network.py --site build/web/site [--runs N] [--json FILE]

For slow 4G (150 ms round trip, 1.6 Mbit/s down, 750 kbit/s up) and fast 4G (40 ms, 9 Mbit/s,
1.5 Mbit/s): the time from navigation to the game's first drawn frame, the bytes that came before
it, the start-up after the program and the first bundle were in, and a child at the fastest pace
(each Play tapped as soon as it shows, then the spa sign): the bytes by the time the makeover is
built and how long any screen waited for its files. Then an
offline second visit: whether it plays. Prints the median and the spread of each figure over the
runs; --json writes them as Google Benchmark's aggregates, for scripts/bench's table and budgets.
"""

import argparse
import json
import os
import statistics
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "hosts", "web"))
from browser import Browser, Site  # noqa: E402
from browser_test import design_to_css  # noqa: E402

PROFILES = {
    "slow4g": {"latency": 150, "downloadThroughput": 1.6e6 / 8, "uploadThroughput": 750e3 / 8},
    "fast4g": {"latency": 40, "downloadThroughput": 9e6 / 8, "uploadThroughput": 1.5e6 / 8},
}


class Counted:
    """The bytes of every response as they arrive (the network's, compressed), by DevTools time."""

    def __init__(self, browser):
        self.browser = browser
        self.parts = []  # (timestamp, encoded bytes)
        self.start = None
        browser.call("Network.enable")

    def take(self):
        for m in self.browser.events:
            method = m.get("method")
            if method == "Network.requestWillBeSent" and self.start is None and m["params"].get("type") == "Document":
                self.start = m["params"]["timestamp"]
            elif method == "Network.dataReceived":
                self.parts.append((m["params"]["timestamp"], m["params"]["encodedDataLength"]))
            elif method == "Network.loadingFinished":
                # What the chunks did not count (headers, or a response sent whole).
                self.parts.append((m["params"]["timestamp"], 0, m["params"]["requestId"], m["params"]["encodedDataLength"]))
        self.browser.events.clear()

    def bytes_by(self, seconds):
        """Bytes received within `seconds` of the navigation."""
        self.take()
        by_request = {}
        total = 0
        for part in self.parts:
            if part[0] - self.start > seconds:
                continue
            total += part[1]
            if len(part) == 4:
                by_request[part[2]] = part[3]
        finished = sum(by_request.values())
        return max(total, finished)


def css_tap(browser, x, y):
    cx, cy = design_to_css(x, y, 768, 1024)
    browser.touch("touchStart", [(cx, cy, 1)])
    browser.touch("touchEnd", [])


def scenes(browser):
    return [json.loads(line)["name"] for line in browser.evaluate("salon.trace") if '"ev": "scene"' in line]


def wait_frames(browser, frames, deadline):
    while browser.evaluate("salon.frames()") < frames:
        if time.time() > deadline:
            raise RuntimeError(f"the game did not reach frame {frames}")
        time.sleep(0.02)


def wait_scene(browser, name, deadline):
    while name not in scenes(browser):
        if time.time() > deadline:
            raise RuntimeError(f"no {name} (scenes {scenes(browser)})")
        time.sleep(0.02)
    return browser.evaluate("salon.frames()")


def first_visit(site, profile):
    """One first visit over the link, played at the fastest pace to the makeover."""
    browser = Browser()
    try:
        counted = Counted(browser)
        browser.call("Network.setCacheDisabled", cacheDisabled=True)
        browser.call("Network.emulateNetworkConditions", offline=False, **PROFILES[profile])
        browser.open(site.url("?trace"))
        first_ms = browser.wait_for("window.salon && salon.firstFrameMs", 120, "the first frame")
        bytes_in = browser.evaluate("performance.getEntriesByName('salon-first-bytes')[0].startTime")
        before = counted.bytes_by(first_ms / 1000)
        deadline = time.time() + 120
        # Play slides in from 11.6 s; a child taps it once it is there.
        wait_frames(browser, round(12.1 * 60), deadline)
        css_tap(browser, 657, 404)
        at = wait_scene(browser, "HelloWorld", deadline)
        wait_frames(browser, at + round(1.0 * 60), deadline)  # the title's Play, as it shows
        css_tap(browser, 592, 396)
        at = wait_scene(browser, "level_screen", deadline)
        wait_frames(browser, at + round(0.6 * 60), deadline)  # the signs, as they settle
        css_tap(browser, 192, 772)
        wait_scene(browser, "makeover_section", deadline)
        browser.wait_for("!salon.waiting", 60)
        played_ms = browser.evaluate("performance.now()")
        to_makeover = counted.bytes_by(played_ms / 1000)
        waited = browser.evaluate("salon.waitedMs")
        return {"first_frame_ms": first_ms, "after_last_byte_ms": first_ms - bytes_in,
                "bytes_before_first_frame": before, "bytes_to_makeover": to_makeover, "waited_ms": waited}
    finally:
        browser.close()


def offline_second_visit(site_dir):
    """A first visit, then the network off: does the second visit play?"""
    site = Site(site_dir)
    site.no_store = True
    browser = Browser()
    try:
        browser.open(site.url("?trace&steps=0"))
        browser.wait_for("window.salon && salon.loaded", 60)
        browser.wait_for("navigator.serviceWorker.ready.then((r) => !!r.active)", 60)
        time.sleep(1)
        site.close()
        browser.open(site.url("?trace&steps=0"))
        browser.wait_for("window.salon && salon.started", 30)
        browser.evaluate(f"salon.advance({round(12.6 * 60)})")
        return 1 if scenes(browser)[:1] == ["lodingscreen"] else 0
    except Exception:  # noqa: BLE001 - a visit that does not play is the figure
        return 0
    finally:
        browser.close()


def aggregate(name, runs, time_figure="first_frame_ms"):
    """Google Benchmark's aggregates of one set of runs (dicts of figures): real_time is the figure
    named `time_figure`, in ms (0 when the runs have none)."""
    rows = []
    figures = sorted(runs[0])
    for kind, fn in (("median", statistics.median), ("mean", statistics.mean),
                     ("stddev", lambda v: statistics.stdev(v) if len(v) > 1 else 0.0)):
        row = {"name": f"{name}_{kind}", "run_name": name, "run_type": "aggregate", "aggregate_name": kind,
               "repetitions": len(runs), "time_unit": "ms", "iterations": 1}
        for f in figures:
            row[f] = fn([r[f] for r in runs])
        row["real_time"] = row["cpu_time"] = row[time_figure] if time_figure in row else 0.0
        rows.append(row)
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--json")
    args = parser.parse_args()
    site = Site(args.site)
    results = {}
    try:
        for profile in PROFILES:
            results[profile] = [first_visit(site, profile) for _ in range(args.runs)]
    finally:
        site.close()
    offline = [{"plays": offline_second_visit(args.site)}]
    for profile, runs in results.items():
        for figure in sorted(runs[0]):
            values = [r[figure] for r in runs]
            print(f"{profile} {figure}: median {statistics.median(values):.0f} "
                  f"(min {min(values):.0f}, max {max(values):.0f}, {len(values)} runs)")
    print(f"offline second visit plays: {'yes' if offline[0]['plays'] else 'no'}")
    if args.json:
        benchmarks = []
        for profile, runs in results.items():
            benchmarks += aggregate(f"web_network/{profile}", runs)
        benchmarks += aggregate("web_network/offline_second_visit", offline + offline)
        with open(args.json, "w") as f:
            json.dump({"context": {"load": os.getloadavg()}, "benchmarks": benchmarks}, f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
