"""The page's loader and service worker under a bad network, a bad host and a damaged cache, in
headless Chromium:

    network_test.py CASE --site DIR --salon PROGRAM --out DIR [--program DIR --assets DIR]

Offline visits are tried against a server that answers Cache-Control: no-store, so that only the
service worker can keep a file (the browser's HTTP cache would answer otherwise, whatever the worker
does). Exit status 0 passes, 1 fails, 77 skips (no browser).
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
from browser import Browser, BrowserError, Site  # noqa: E402
import browser_test  # noqa: E402
from browser_test import Page, tap_element  # noqa: E402

WEB = os.path.join(here, "..", "..", "..", "hosts", "web")
LOADING = round(12.6 * 60)  # frames of the loading screen's bar and slide-in
CACHES = "caches.keys().then((k) => k.filter((n) => n.startsWith('salon-')).sort())"
CACHED = """(async () => {
    const out = [];
    for (const name of (await caches.keys()).filter((n) => n.startsWith('salon-')))
        for (const r of await (await caches.open(name)).keys()) out.push(new URL(r.url).pathname);
    return out.sort();
})()"""


def site_index(root):
    """The bundle index the page carries."""
    with open(os.path.join(root, "index.html")) as f:
        text = f.read()
    return json.loads(re.search(r'<script id="salon-index" type="application/json">(.*?)</script>', text, re.S).group(1))


def build_paths(root):
    """What the service worker keeps of the build: every file but the worker and the copies."""
    languages = {b["file"] for b in site_index(root)["bundles"] if "language" in b}
    names = [n for n in os.listdir(root) if not n.endswith((".gz", ".br")) and n != "sw.js" and n not in languages]
    return sorted(["/"] + ["/" + n for n in names])


def bundle(root, name):
    return next(b["file"] for b in site_index(root)["bundles"] if b["name"] == name)


def second_build(args, out):
    """Another build of the same game: its settings differ, so every file named after its contents
    that carries them (and the page) is new."""
    sources = os.path.join(out, "sources")
    shutil.rmtree(sources, ignore_errors=True)
    shutil.copytree(os.path.join(WEB, "site"), sources)
    with open(os.path.join(sources, "config.js"), "a") as f:
        f.write("// the next build\n")
    site = os.path.join(out, "next-site")
    subprocess.run([sys.executable, os.path.join(WEB, "site.py"), "--site", site, "--sources", sources,
                    "--program", args.program, "--assets", args.assets], check=True, stdout=subprocess.DEVNULL)
    return site


def failure_shown(browser, what):
    browser.wait_for("!document.getElementById('loader-retry').hidden", 30, what)
    return browser.evaluate("document.getElementById('loader-text').textContent")


def scenes(browser):
    return [json.loads(line)["name"] for line in browser.evaluate("salon.trace") if '"ev": "scene"' in line]


def warnings(browser):
    return [line for line in browser.evaluate("salon.trace") if '"ev": "warning"' in line]


def plays(browser, failures, what):
    """The game started and its loading screen ran into the title's Play."""
    browser.wait_for("window.salon && salon.started", 30, f"the game {what}")
    browser.evaluate(f"salon.advance({LOADING})")
    if scenes(browser)[:1] != ["lodingscreen"] or warnings(browser):
        failures.append(f"{what}: scenes {scenes(browser)}, warnings {warnings(browser)}")


def kept_whole(browser, root, what, timeout=30):
    wanted = build_paths(root)
    browser.wait_for("navigator.serviceWorker.ready.then((r) => !!r.active)", timeout, f"the worker ({what})")
    deadline = time.time() + timeout
    while time.time() < deadline:
        if browser.evaluate(CACHED) == wanted:
            return True
        time.sleep(0.1)
    return False


def offline_visit(browser, site, failures, what):
    """The network goes off; a new visit plays to the title from the worker's copy alone."""
    site.close()
    try:
        urllib.request.urlopen(site.url(), timeout=5)
        failures.append("the site still answers: the test did not cut it off")
    except OSError:
        pass
    page = Page(browser, site)
    page.frames(LOADING)
    page.tap(657, 404)
    page.frames(30)
    if scenes(browser) != ["lodingscreen", "HelloWorld"] or warnings(browser):
        failures.append(f"{what}: offline the game played {scenes(browser)} with warnings {warnings(browser)}")


def case_offline(args, failures):
    """A first visit downloads each file once and keeps the whole build; a second one with the network
    off plays, with the mute switch as the first left it."""
    site = Site(args.site)
    site.no_store = True
    browser = Browser()
    try:
        Page(browser, site)
        tap_element(browser, "#mute")
        if not kept_whole(browser, args.site, "first visit"):
            failures.append(f"the first visit kept {browser.evaluate(CACHED)}, not the build")
        twice = sorted({p for p in site.requests if site.requests.count(p) > 1 and p.endswith((".bin", ".wasm"))})
        if twice:
            failures.append(f"the first visit downloaded {twice} more than once")
        offline_visit(browser, site, failures, "the second visit")
        if not browser.evaluate("salon.audio().muted && document.getElementById('mute').getAttribute('aria-pressed') === 'true'"):
            failures.append(f"the mute switch was not remembered: {browser.evaluate('salon.audio()')}")
    finally:
        browser.close()


def case_update(args, failures):
    """A new build installs beside the one in use and takes over only once no page of the old one is
    open; then only its cache is left, and it plays."""
    site = Site(args.site)
    browser = Browser()
    try:
        Page(browser, site)
        kept_whole(browser, args.site, "the old build")
        old = browser.evaluate(CACHES)
        site.root = second_build(args, args.out)
        new = "salon-" + site_index(site.root)["version"]
        browser.evaluate("navigator.serviceWorker.getRegistration().then((r) => r.update())")
        browser.wait_for("navigator.serviceWorker.getRegistration().then((r) => !!r.waiting)", 30, "the new build's worker")
        if browser.evaluate(CACHES) != sorted(old + [new]):
            failures.append(f"while the old page is open the caches are {browser.evaluate(CACHES)}")
        browser.open("about:blank")  # the last page of the old build goes
        time.sleep(1)
        page = Page(browser, site)
        browser.wait_for(f"{CACHES}.then((k) => k.length === 1 && k[0] === '{new}')", 30, "the old cache to go")
        page.frames(LOADING)
        if scenes(browser)[:1] != ["lodingscreen"]:
            failures.append("the new build did not play")
    finally:
        browser.close()
        site.close()


def case_retry(args, failures):
    """A failed download of the first bundle says so with Try again, which then loads the game."""
    site = Site(args.site)
    site.fail["bundle-loading"] = 503
    browser = Browser()
    try:
        browser.open(site.url("?trace&steps=0"))
        text = failure_shown(browser, "the retry")
        if "could not be downloaded" not in text or browser.evaluate("document.getElementById('loader').hidden"):
            failures.append(f"the failed download shows {text!r}")
        site.fail.clear()
        tap_element(browser, "#loader-retry")
        plays(browser, failures, "after the retry")
    finally:
        browser.close()
        site.close()


def case_late(args, failures):
    """A child faster than the network: the makeover's bundle is late. The hub stays with a friendly
    sign, nothing is warned of, and the makeover comes as soon as its files are in."""
    site = Site(args.site)
    site.hold["bundle-makeover"] = threading.Event()
    browser = Browser()
    try:
        page = Page(browser, site, loaded=False)
        # The bundles come one after another: once the makeover's is asked for, every bundle before
        # it is in, and the loading screen and the title play as on any network (a loaded machine may
        # otherwise still be serving the title's bundle while the frames are run).
        site.wait_requested("bundle-makeover")
        page.frames(LOADING)
        page.tap(657, 404)
        page.frames(90)
        page.tap(592, 396)
        page.frames(60)
        page.tap(192, 772)  # the spa sign, before its files are in
        page.frames(120)
        browser.wait_for("!document.getElementById('waiting').hidden", 10, "the waiting sign")
        with open(os.path.join(args.out, "waiting.png"), "wb") as f:
            f.write(browser.screenshot())
        if scenes(browser)[-1] != "level_screen" or warnings(browser):
            failures.append(f"while the files are on their way: scenes {scenes(browser)}, warnings {warnings(browser)}")
        site.release()
        browser.wait_for("salon.loaded", 30, "the rest of the bundles")
        page.frames(2)
        if scenes(browser)[-1] != "makeover_section" or warnings(browser):
            failures.append(f"once the files came: scenes {scenes(browser)}, warnings {warnings(browser)}")
        if browser.evaluate("!document.getElementById('waiting').hidden"):
            failures.append("the waiting sign stayed")
    finally:
        browser.close()
        site.close()


def flip(data):
    """The same length, with bytes in the middle changed."""
    middle = len(data) // 2
    return data[:middle] + bytes(b ^ 0x5A for b in data[middle:middle + 64]) + data[middle + 64:]


def portal(data):
    return b"<!doctype html><html><body>Sign in to the network</body></html>"


def case_refused(args, failures):
    """A damaged bundle (the right length, flipped bytes) and a wrong program (a portal's page, status
    200) are failed downloads: the message and Try again, nothing broken kept; with the host mended,
    Try again and every later visit play."""
    for piece, change in (("bundle-loading", flip), (".wasm", portal)):
        site = Site(args.site)
        site.no_store = True
        site.replace[piece] = change
        browser = Browser()
        try:
            browser.open(site.url("?trace&steps=0"))
            text = failure_shown(browser, f"{piece} refused")
            if "could not be downloaded" not in text:
                failures.append(f"{piece}: the page shows {text!r}")
            kept = [p for p in browser.evaluate(CACHED) if piece in p]
            if kept:
                failures.append(f"{piece}: the damaged file was kept: {kept}")
            site.replace.clear()
            tap_element(browser, "#loader-retry")
            plays(browser, failures, f"{piece}: after Try again")
            kept_whole(browser, args.site, piece)
            browser.open(site.url("?trace&steps=0"))
            plays(browser, failures, f"{piece}: the next visit")
        finally:
            browser.close()
            site.close()


def case_stall(args, failures):
    """A download that stops making progress fails (here after 1.5 s, `?stall=1500`), and the
    progress counts the program: it never shows 100 % while the program still downloads."""
    site = Site(args.site)
    site.stall[".wasm"] = threading.Event()
    browser = Browser()
    try:
        browser.open(site.url("?trace&steps=0&stall=1500"))
        seen = set()
        deadline = time.time() + 30
        # The page may not be there yet at the first looks.
        while time.time() < deadline and browser.evaluate("!document.getElementById('loader-retry') || "
                                                          "document.getElementById('loader-retry').hidden"):
            seen.add(browser.evaluate("(document.getElementById('loader-text') || {}).textContent || ''"))
            time.sleep(0.05)
        text = failure_shown(browser, "the stalled download to fail")
        if "could not be downloaded" not in text:
            failures.append(f"the stalled download shows {text!r}")
        if "Loading… 100%" in seen:
            failures.append(f"the progress showed 100 % while the program was still downloading: {sorted(seen)}")
        site.release()
        site.stall.clear()
        tap_element(browser, "#loader-retry")
        plays(browser, failures, "after the stall")
    finally:
        browser.close()
        site.close()


def case_cut(args, failures):
    """A program whose connection is reset with no answer, and a script that is not found (404) while
    the first bundle still downloads: the failure is said, and no progress writes over it."""
    for what, setup in (("reset", lambda s: s.reset.add(".wasm")),
                        ("404", lambda s: (s.fail.update({site_index(args.site)["code"]["js"]["file"]: 404}),
                                           s.hold.update({"bundle-loading": threading.Event()})))):
        site = Site(args.site)
        setup(site)
        browser = Browser()
        try:
            browser.open(site.url("?trace&steps=0"))
            failure_shown(browser, f"the {what} to be said")
            site.release()
            time.sleep(0.5)
            text = browser.evaluate("document.getElementById('loader-text').textContent")
            if "could not be downloaded" not in text or browser.evaluate("document.getElementById('loader-retry').hidden"):
                failures.append(f"{what}: after the failure the page shows {text!r}")
            site.reset.clear()
            site.fail.clear()
            tap_element(browser, "#loader-retry")
            plays(browser, failures, f"{what}: after Try again")
        finally:
            browser.close()
            site.close()


def case_mend(args, failures):
    """A cache that lost a file, or was cleared, is made whole by the next online visit, so the
    offline one after it plays."""
    for what, damage in (("a file gone", "caches.keys().then((k) => caches.open(k.find((n) => n.startsWith('salon-'))))"
                                         ".then((c) => c.keys().then((r) => c.delete(r.find((q) => q.url.includes('page.')))))"),
                         ("the storage cleared", "caches.keys().then((k) => Promise.all(k.map((n) => caches.delete(n))))")):
        site = Site(args.site)
        site.no_store = True
        browser = Browser()
        try:
            Page(browser, site)
            kept_whole(browser, args.site, what)
            browser.evaluate(damage)
            Page(browser, site)
            if not kept_whole(browser, args.site, f"{what}, then an online visit"):
                failures.append(f"{what}: the online visit left the cache with {browser.evaluate(CACHED)}")
            offline_visit(browser, site, failures, what)
        finally:
            browser.close()


def case_mixed(args, failures):
    """A build's cache missing one file while the host serves a new build: the page is all the new
    build's, never the old page with the new style sheet."""
    site = Site(args.site)
    site.no_store = True
    browser = Browser()
    try:
        Page(browser, site)
        kept_whole(browser, args.site, "the old build")
        browser.evaluate("caches.keys().then((k) => caches.open(k[0])).then((c) => c.keys()"
                         ".then((r) => c.delete(r.find((q) => q.url.includes('config.')))))")
        site.root = second_build(args, args.out)
        Page(browser, site)
        loaded = browser.evaluate("[...document.querySelectorAll('script[src], link[href]')]"
                                  ".map((e) => e.src || e.href).filter((u) => !u.startsWith('blob:')).map((u) => u.split('/').pop())")
        version = browser.evaluate("SalonLoader.version")
        new = set(os.listdir(site.root))
        if version != site_index(site.root)["version"] or not all(n in new for n in loaded):
            failures.append(f"the page mixes builds: version {version}, files {loaded}")
    finally:
        browser.close()
        site.close()


# Storage that holds one build and not two, played in the new build's worker: a second build's
# cache takes no file (Chromium's quota cannot be set small enough from the DevTools protocol here).
ONE_BUILD_ONLY = b"""
const realPut = Cache.prototype.put;
Cache.prototype.put = async function (...args) {
  const builds = (await caches.keys()).filter((n) => n.startsWith('salon-'));
  if (builds.length > 1) throw new DOMException('the storage is full', 'QuotaExceededError');
  return realPut.apply(this, args);
};
"""


def case_quota(args, failures):
    """Storage too small for two builds: the new build makes room by dropping the old copy as it
    installs, and the next visit plays the new build, offline too."""
    site = Site(args.site)
    site.no_store = True
    browser = Browser()
    try:
        Page(browser, site)
        kept_whole(browser, args.site, "the old build")
        site.root = second_build(args, args.out)
        site.replace["/sw.js"] = lambda data: ONE_BUILD_ONLY + data
        new = "salon-" + site_index(site.root)["version"]
        browser.evaluate("navigator.serviceWorker.getRegistration().then((r) => r.update())")
        browser.wait_for(f"{CACHES}.then((k) => k.includes('{new}'))", 30, "the new build's copy")
        browser.open("about:blank")
        time.sleep(1)
        Page(browser, site)
        browser.wait_for(f"{CACHES}.then((k) => k.length === 1 && k[0] === '{new}')", 30, "the new build alone")
        if not kept_whole(browser, site.root, "the new build"):
            failures.append(f"the new build is not kept whole: {browser.evaluate(CACHED)}")
        if browser.evaluate("SalonLoader.version") != site_index(site.root)["version"]:
            failures.append("the visit after the new build was kept did not play it")
        offline_visit(browser, site, failures, "the new build offline")
    finally:
        browser.close()


def case_file(args, failures):
    """Opened from a file, the page says what to do instead of a Try again that cannot work."""
    browser = Browser()
    try:
        browser.open("file://" + os.path.abspath(os.path.join(args.site, "index.html")))
        browser.wait_for("document.getElementById('loader-text').textContent.includes('web')", 20, "the message")
        text = browser.evaluate("document.getElementById('loader-text').textContent")
        retry_hidden = browser.evaluate("document.getElementById('loader-retry').hidden")
        if "from a file" not in text or not retry_hidden:
            failures.append(f"opened from a file the page says {text!r} (Try again hidden: {retry_hidden})")
    finally:
        browser.close()


CASES = {"offline": case_offline, "update": case_update, "retry": case_retry, "late": case_late,
         "refused": case_refused, "stall": case_stall, "cut": case_cut, "mend": case_mend, "mixed": case_mixed,
         "quota": case_quota, "file": case_file}

if __name__ == "__main__":
    try:
        sys.exit(browser_test.main(CASES))
    except BrowserError as e:
        print("FAIL: " + str(e))
        sys.exit(1)
