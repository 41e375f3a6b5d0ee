"""The web build in headless Chromium, played with real touch, key and lifecycle events.

    browser_test.py CASE --site DIR --salon PROGRAM --out DIR

CASE is one of the functions named in CASES. `play` runs one driver script both ways: in the
browser through real input events (the page's test clock, ?steps=0, runs the frames the script
waits) and in the headless driver; the two traces must be equal, the screenshots of the same
moments must match within a tolerance, and the screenshots before and after each action must show
that it changed the picture. Exit status 0 passes, 1 fails, 77 skips (no browser).
"""

import argparse
import io
import json
import os
import random
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, BrowserError, Site, find_chromium  # noqa: E402

from PIL import Image, ImageChops  # noqa: E402

DESIGN_W, DESIGN_H = 768, 1024

# A screenshot of the browser matches the headless one of the same moment when at most this share
# of its pixels differ by more than PIXEL_TOLERANCE in any channel (the two rasterisers round edges
# and blends differently).
PIXEL_TOLERANCE = 24
MATCH_SHARE = 0.005
# An action changed the picture when at least this share of the pixels of its box changed.
CHANGE_SHARE = 0.01

# Played by both: the loading screen into the title and the hub, each section with real input,
# and the page's lifecycle in between. A trailing "# browser: ..." says how the browser makes the
# same event: a back key by Escape or by the back gesture, a new surface by a turned screen or a
# lost WebGL context. Points are design points, with whole pixels at both surface sizes.
PLAY = """\
wait 12.6
screenshot loading
tap 657 404          # on to the title
wait 1.5
screenshot title
touch began 400 776  # browser: with the next (two fingers: Chromium makes an event of each)
touch began 152 600
frames 2
touch ended 400 776  # browser: with the next
touch ended 152 600
frames 10
touch began 300 300  # a finger the browser takes back
frames 2
touch cancelled 300 300
frames 10
tap 592 396          # browser: mouse; on to the hub
wait 1
screenshot hub
tap 192 772          # the spa makeover
wait 2
screenshot makeover_before
drag 120 140 416 488 1   # the sponge taken and dragged over her face
wait 1
screenshot makeover_after
pause                # browser: hidden
wait 1
resume               # browser: shown
wait 0.5
back                 # browser: escape
wait 1
tap 576 772          # makeup
wait 2
screenshot makeup_before
tap 716 396          # an eyeliner on her eyes
wait 1.1
screenshot makeup_after
surface 1024 768     # browser: turned
wait 0.5
screenshot makeup_turned
back                 # browser: gesture
wait 1
tap 376 348          # dress-up
wait 2
screenshot dressup_before
tap 728 524          # a dress
wait 1.3
screenshot dressup_after
surface 1024 768     # browser: context
wait 0.5
screenshot dressup_restored
surface 768 1024     # browser: turned
wait 0.5
back                 # browser: escape
wait 1
back                 # the hub back to the title
wait 1
back                 # browser: escape; the title: the game ends
wait 1
"""

# A page of 384 x 512 CSS pixels on a screen of twice the density; points on even design units.
DENSE = """\
wait 12.6
tap 656 404          # on to the title
wait 1.5
screenshot title
tap 592 396          # on to the hub
wait 1
screenshot hub
"""

# The screenshots that must differ, an action's before and after, and where: her face, her eyes
# (portrait), her dress (the screen turned), as boxes of CSS pixels.
CHANGES = [("makeover_before", "makeover_after", (200, 300, 620, 800)),
           ("makeup_before", "makeup_after", (250, 420, 560, 540)),
           ("dressup_before", "dressup_after", (420, 260, 620, 640))]


def design_to_css(x, y, width, height):
    """The show-all mapping of the engine: design point to CSS pixels of a page of this size."""
    scale = min(width / DESIGN_W, height / DESIGN_H)
    ox = (width - DESIGN_W * scale) / 2
    oy = (height - DESIGN_H * scale) / 2
    return ox + x * scale, oy + (DESIGN_H - y) * scale


class Page:
    """The game's page in the browser, with the script's commands as real events."""

    def __init__(self, browser, site, query="?trace&steps=0", size=(DESIGN_W, DESIGN_H), scale=1.0, loaded=True):
        self.browser = browser
        self.size = size
        self.scale = scale
        browser.set_size(*self.size, scale)
        browser.open(site.url(query))
        browser.wait_for("window.salon && salon.started", 60, "the game to start")
        if loaded:
            # Every bundle in, so that no screen waits for its files and the frames are the driver's.
            browser.wait_for("salon.loaded", 60, "every bundle")

    def css(self, x, y):
        return design_to_css(x, y, *self.size)

    def frames(self, n):
        if n > 0:
            self.browser.evaluate(f"salon.advance({n})")

    def tap(self, x, y):
        cx, cy = self.css(x, y)
        self.browser.touch("touchStart", [(cx, cy, 1)])
        self.frames(1)
        self.browser.touch("touchEnd", [])

    def click(self, x, y):
        # The mouse, pressed for a frame.
        cx, cy = self.css(x, y)
        self.browser.call("Input.dispatchMouseEvent", type="mouseMoved", x=cx, y=cy)
        self.browser.call("Input.dispatchMouseEvent", type="mousePressed", x=cx, y=cy, button="left", clickCount=1)
        self.frames(1)
        self.browser.call("Input.dispatchMouseEvent", type="mouseReleased", x=cx, y=cy, button="left", clickCount=1)

    def touch(self, phase, points):
        # One event of the driver's `touch PHASE X Y ...`: fingers 1, 2, ... at the points.
        kinds = {"began": "touchStart", "moved": "touchMove", "ended": "touchEnd", "cancelled": "touchCancel"}
        css = [(*self.css(x, y), i + 1) for i, (x, y) in enumerate(points)]
        self.browser.touch(kinds[phase], css if phase in ("began", "moved") else [])

    def drag(self, x1, y1, x2, y2, seconds):
        n = round(seconds * 60)
        self.browser.touch("touchStart", [(*self.css(x1, y1), 1)])
        for i in range(1, n + 1):
            self.frames(1)
            f = i / n
            x, y = (x2, y2) if i == n else (x1 + (x2 - x1) * f, y1 + (y2 - y1) * f)
            self.browser.touch("touchMove", [(*self.css(x, y), 1)])
        self.browser.touch("touchEnd", [])

    def hide(self, hidden):
        # A tab opened over the page hides it, as a switched tab or a locked screen does; bringing
        # the page's tab back shows it.
        if hidden:
            self.cover = self.browser.call("Target.createTarget", url="about:blank")["targetId"]
            self.browser.wait_for("document.visibilityState === 'hidden'", 10, "the page to be hidden")
        else:
            me = self.browser.call("Target.getTargetInfo")["targetInfo"]["targetId"]
            self.browser.call("Target.activateTarget", targetId=me)
            self.browser.call("Target.closeTarget", targetId=self.cover)
            self.browser.wait_for("document.visibilityState === 'visible'", 10, "the page to be shown")

    def turn(self, width, height):
        before = self.browser.evaluate("salon.surfaces()")
        self.size = (width / self.scale, height / self.scale)
        self.browser.set_size(*self.size, self.scale)
        self.browser.wait_for(f"salon.surfaces() > {before}", 10, "the new surface")

    def lose_context(self):
        before = self.browser.evaluate("salon.surfaces()")
        self.browser.evaluate("""(() => {
            const gl = document.getElementById('canvas').getContext('webgl');
            const ext = gl.getExtension('WEBGL_lose_context');
            ext.loseContext();
            setTimeout(() => ext.restoreContext(), 50);
        })()""")
        self.browser.wait_for(f"salon.surfaces() > {before}", 10, "the restored context")

    def screenshot(self):
        # The picture alone: the page's own buttons over its corner are hidden meanwhile.
        self.browser.evaluate("document.getElementById('controls').style.visibility = 'hidden'")
        shot = Image.open(io.BytesIO(self.browser.screenshot())).convert("RGB")
        self.browser.evaluate("document.getElementById('controls').style.visibility = ''")
        return shot

    def trace(self):
        return self.browser.evaluate("salon.trace")


def play_in_browser(page, script, shots):
    held = []  # fingers of `touch` lines the browser sends in one event with the next
    for raw in script.splitlines():
        words = raw.split("#")[0].split()
        how = raw.split("# browser:")[1].strip() if "# browser:" in raw else ""
        if not words:
            continue
        verb, args = words[0], [float(w) if verb_is_numeric(w) else w for w in words[1:]]
        if verb == "wait":
            page.frames(round(args[0] * 60))
        elif verb == "frames":
            page.frames(int(args[0]))
        elif verb == "tap" and how.startswith("mouse"):
            page.click(*args)
        elif verb == "touch":
            held += [(args[i], args[i + 1]) for i in range(1, len(args), 2)]
            if not how.startswith("with the next"):
                page.touch(args[0], held)
                held = []
        elif verb == "tap":
            if "sound_before_touch" not in shots:
                # Headless Chromium lets a page's sound start without a touch; the lock a phone's
                # browser keeps until the first touch is stood in for by suspending the context.
                page.browser.evaluate("Module.salonAudio.suspend()")
                shots["sound_before_touch"] = page.browser.wait_for(
                    "salon.audio().context === 'suspended' && salon.audio()", 10, "the sound locked")
            page.tap(*args)
            if "sound_after_touch" not in shots:
                shots["sound_after_touch"] = page.browser.wait_for(
                    "salon.audio().context === 'running' && salon.audio()", 10, "the sound unlocked by a touch")
        elif verb == "drag":
            page.drag(*args)
        elif verb == "back":
            if how == "gesture":
                before = page.browser.evaluate("salon.backs")
                page.browser.evaluate("history.back()")
                page.browser.wait_for(f"salon.backs > {before}", 10, "the back gesture")
            else:
                page.browser.key("Escape", "Escape", 27)
        elif verb in ("pause", "resume"):
            page.hide(verb == "pause")
            state = "suspended" if verb == "pause" else "running"
            shots["sound_" + verb] = page.browser.wait_for(f"salon.audio().context === '{state}' && salon.audio()", 10)
        elif verb == "surface":
            if how == "context":
                page.lose_context()
            else:
                page.turn(int(args[0]), int(args[1]))
        elif verb == "screenshot":
            shots[words[1]] = page.screenshot()
        else:
            raise ValueError(f"the browser has no {verb}")


def verb_is_numeric(word):
    try:
        float(word)
        return True
    except ValueError:
        return False


def play_headless(salon, script, out, surface=(DESIGN_W, DESIGN_H), language="en"):
    """The same script in the headless driver, in `language`: its trace, and its screenshots by name."""
    lines = []
    for raw in script.splitlines():
        words = raw.split("#")[0].split()
        if words and words[0] == "screenshot":
            lines.append(f"screenshot {os.path.join(out, 'headless_' + words[1] + '.png')}")
        else:
            lines.append(raw)
    trace_file = os.path.join(out, "headless_trace.jsonl")
    subprocess.run([salon, "--headless", "--frame", f"{surface[0]}x{surface[1]}", "--language", language,
                    "--script", "-", "--trace", trace_file],
                   input="\n".join(lines) + "\n",
                   text=True, check=True, timeout=300)
    with open(trace_file) as f:
        trace = [line.rstrip("\n") for line in f if line.strip()]
    return trace


def changed_share(a, b):
    if a.size != b.size:
        return 1.0
    diff = ImageChops.difference(a, b).convert("L").point(lambda v: 255 if v > PIXEL_TOLERANCE else 0)
    return sum(diff.histogram()[255:]) / (a.size[0] * a.size[1])


def without_repeat_counts(trace):
    # The driver reports how often a warning repeated when its run stops; the page goes on.
    return [line for line in trace if not ('"ev": "warning"' in line and '"count":' in line)]


def play_both(args, script, failures, size=(DESIGN_W, DESIGN_H), scale=1.0):
    """Plays `script` in the browser and in the headless driver (on a surface of the page's
    pixels); the traces must be equal and each screenshot must match the headless one. Gives the
    browser's trace, its screenshots and what it said of the sound by name."""
    site = Site(args.site)
    browser = Browser()
    shots = {}
    try:
        page = Page(browser, site, size=size, scale=scale)
        play_in_browser(page, script, shots)
        web_trace = page.trace()
        shots["sound_end"] = browser.evaluate("Object.assign(salon.audio(), "
                                              "{ closing: !document.getElementById('closing').hidden })")
    finally:
        browser.close()
        site.close()
    sounds = {name: shots.pop(name) for name in list(shots) if name.startswith("sound_")}
    for name, shot in shots.items():
        shot.save(os.path.join(args.out, f"browser_{name}.png"))
    with open(os.path.join(args.out, "browser_trace.jsonl"), "w") as f:
        f.write("\n".join(web_trace) + "\n")
    surface = (round(size[0] * scale), round(size[1] * scale))
    headless_trace = play_headless(args.salon, script, args.out, surface)
    if without_repeat_counts(web_trace) != without_repeat_counts(headless_trace):
        for i, (w, h) in enumerate(zip(web_trace, headless_trace)):
            if w != h:
                failures.append(f"the traces part at line {i + 1}:\n  browser:  {w}\n  headless: {h}")
                break
        else:
            failures.append(f"the traces differ in length: browser {len(web_trace)}, headless {len(headless_trace)}")
    for name, shot in shots.items():
        headless = Image.open(os.path.join(args.out, f"headless_{name}.png")).convert("RGB")
        share = changed_share(shot, headless)
        print(f"{name}: {share:.4%} of the pixels differ from the headless screenshot")
        if share > MATCH_SHARE:
            failures.append(f"{name}: {share:.2%} of the pixels differ from the headless screenshot")
    return web_trace, shots, sounds


def case_play(args, failures):
    web_trace, shots, sounds = play_both(args, PLAY, failures)
    scenes = [json.loads(line)["name"] for line in web_trace if '"ev": "scene"' in line]
    expected = ["lodingscreen", "HelloWorld", "level_screen", "makeover_section", "level_screen", "makeup_section",
                "level_screen", "dressup_section", "level_screen", "HelloWorld"]
    if scenes != expected:
        failures.append(f"scenes {scenes}, expected {expected}")
    if not web_trace or json.loads(web_trace[-1])["ev"] != "end" or not sounds["sound_end"].get("closing"):
        failures.append("the game's end did not leave the closing screen")
    for kind in ("music_pause", "music_resume", "textures_reloaded"):
        if not any(f'"ev": "{kind}"' in line for line in web_trace):
            failures.append(f"no {kind} in the browser's trace")
    # Sound waits for the first touch (the browser's autoplay rule); the music asked for at launch
    # plays from then on; a hidden page pauses it, a shown one resumes it.
    expected_sound = {"sound_before_touch": ("suspended", "playing"), "sound_after_touch": ("running", "playing"),
                      "sound_pause": ("suspended", "paused"), "sound_resume": ("running", "playing")}
    for name, (context, music) in expected_sound.items():
        got = sounds.get(name, {})
        if (got.get("context"), got.get("music")) != (context, music):
            failures.append(f"{name}: the sound is {got}, expected context {context} and music {music}")


    for before, after, box in CHANGES:
        share = changed_share(shots[before].crop(box), shots[after].crop(box))
        if share < CHANGE_SHARE:
            failures.append(f"{after} looks like {before} in {box}: {share:.4%} of the pixels changed")


def case_dense(args, failures):
    """A screen of twice the density: the canvas has two pixels a CSS pixel each way, the picture
    is drawn at the surface's pixels, and touches land where they do in the driver on that surface."""
    _, shots, _ = play_both(args, DENSE, failures, size=(DESIGN_W / 2, DESIGN_H / 2), scale=2.0)
    if shots["title"].size != (DESIGN_W, DESIGN_H):
        failures.append(f"the screenshot of a 384 x 512 page at twice the density is {shots['title'].size}")
    bounded_trace(args, failures)


def bounded_trace(args, failures, limit=40):
    """?trace=N keeps the latest N lines at most and counts those it let go: the same taps traced
    without a limit end with the very lines kept."""
    traces = {}
    site = Site(args.site)
    try:
        for query in (f"?trace={limit}&steps=0", "?trace&steps=0"):
            browser = Browser()
            try:
                page = Page(browser, site, query)
                for _ in range(60):
                    page.tap(100, 100)  # a log line each, on the loading screen
                traces[query] = browser.evaluate("({ lines: salon.trace, dropped: salon.traceDropped })")
            finally:
                browser.close()
    finally:
        site.close()
    kept, full = traces[f"?trace={limit}&steps=0"], traces["?trace&steps=0"]["lines"]
    if not 0 < len(kept["lines"]) <= limit or kept["lines"] != full[-len(kept["lines"]):]:
        failures.append(f"?trace={limit} kept {len(kept['lines'])} lines, not the latest {limit} at most of {len(full)}")
    if kept.get("dropped", 0) + len(kept["lines"]) != len(full):
        failures.append(f"?trace={limit} counted {kept.get('dropped')} lines let go, not {len(full) - len(kept['lines'])}")


NUMBER_WORDS = {w: i for i, w in enumerate(
    "zero one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen sixteen "
    "seventeen eighteen nineteen".split())}
NUMBER_WORDS.update({w: 10 * (i + 2) for i, w in enumerate("twenty thirty forty fifty sixty seventy eighty ninety".split())})


def words_to_number(words):
    """What a grown-up reads: "three hundred and forty-seven" is 347."""
    total = 0
    for word in words.replace("-", " ").split():
        if word == "hundred":
            total *= 100
        elif word != "and":
            total += NUMBER_WORDS[word]
    return total


def element_centre(browser, selector):
    return browser.evaluate(f"""(() => {{
        const r = document.querySelector({json.dumps(selector)}).getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];
    }})()""")


def tap_css(browser, x, y):
    browser.touch("touchStart", [(x, y, 7)])
    browser.touch("touchEnd", [])


def tap_element(browser, selector):
    tap_css(browser, *element_centre(browser, selector))


def gate_open(browser):
    return browser.evaluate("!document.getElementById('gate').hidden")


def open_gate(page):
    page.tap(657, 228)  # More, on the loading screen
    page.browser.wait_for("!document.getElementById('gate').hidden", 10, "the parental gate")


def watch_outcomes(browser):
    browser.evaluate("""(() => {
        window.outcomes = [];
        window.adverts = [];
        document.addEventListener('salon-more-games', (e) => outcomes.push(e.detail));
        document.addEventListener('salon-advertisement', (e) => adverts.push(e.detail));
    })()""")


def opened_pages(browser):
    return [t["url"] for t in browser.call("Target.getTargets")["targetInfos"] if t["type"] == "page"]


def case_gate(args, failures):
    site = Site(args.site)
    more = f"http://127.0.0.1:{site.port}/more-games"
    site.config = "window.SALON_CONFIG = { moreGamesUrl: %s };" % json.dumps(more)
    browser = Browser()
    try:
        page = Page(browser, site)
        watch_outcomes(browser)
        page.frames(round(12.6 * 60))

        # A child's taps anywhere on the gate, its keys and its OK among them, do not pass it. The
        # gate's numbers come from a seeded source, so the run is the same every time.
        browser.evaluate("(() => { let s = 19; salon.random = () => ((s = (s * 1103515245 + 12345) % 2147483648) / 2147483648); })()")
        rng = random.Random(19)
        open_gate(page)
        keys = browser.evaluate("[...document.querySelectorAll('#gate-keys button, #gate-ok')].map((b) => "
                                "{ const r = b.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })")
        cancel = element_centre(browser, "#gate-cancel")
        opened = 1
        for _ in range(120):
            if not gate_open(browser):
                open_gate(page)
                opened += 1
            x, y = rng.choice(keys) if rng.random() < 0.8 else (rng.uniform(0, 768), rng.uniform(0, 1024))
            if abs(x - cancel[0]) < 90 and abs(y - cancel[1]) < 40:
                continue  # a tap on Cancel only closes the gate
            tap_css(browser, x, y)
        outcomes = [o["outcome"] for o in browser.evaluate("outcomes")]
        print(f"120 random taps on the gate: {len(outcomes)} gates closed ({', '.join(outcomes)})")
        if "passed" in outcomes or more in opened_pages(browser):
            failures.append(f"random taps passed the gate: {outcomes}")
        if "failed" not in outcomes:
            failures.append(f"three wrong answers did not close the gate: {outcomes} after {opened} openings")
        if any('"ev": "log"' in line for line in page.trace()):
            failures.append("taps on the gate reached the game")

        # Cancel, and Escape, return to the game, which goes on.
        for how in ("cancel", "escape"):
            if not gate_open(browser):
                open_gate(page)
            if how == "cancel":
                tap_element(browser, "#gate-cancel")
            else:
                browser.key("Escape", "Escape", 27)
            if gate_open(browser) or browser.evaluate("outcomes[outcomes.length - 1].outcome") != "cancelled":
                failures.append(f"{how} did not close the gate as cancelled")

        # A grown-up reads the number and types it: the more-games address opens, once.
        open_gate(page)
        answer = words_to_number(browser.evaluate("document.getElementById('gate-question').dataset.words"))
        for digit in str(answer):
            tap_element(browser, f"#gate-keys button[data-digit='{digit}']")
        tap_element(browser, "#gate-ok")
        browser.wait_for(f"outcomes.length && outcomes[outcomes.length - 1].outcome === 'passed'", 10, "the gate passed")
        deadline = time.time() + 10
        while more not in opened_pages(browser) and time.time() < deadline:
            time.sleep(0.1)
        if opened_pages(browser).count(more) != 1:
            failures.append(f"the answer {answer} did not open {more} once: {opened_pages(browser)}")
        # The child comes back to the game's tab.
        me = browser.call("Target.getTargetInfo")["targetInfo"]["targetId"]
        browser.call("Target.activateTarget", targetId=me)
        for target in browser.call("Target.getTargets")["targetInfos"]:
            if target["url"] == more:
                browser.call("Target.closeTarget", targetId=target["targetId"])
        browser.wait_for("document.visibilityState === 'visible'", 10, "the game's tab")

        # Back in the game: on to the title and the hub, whose advertisement request goes out as an
        # event with the gate's outcome.
        page.tap(657, 404)
        page.frames(90)
        page.tap(592, 396)
        page.frames(60)
        scenes = [json.loads(line)["name"] for line in page.trace() if '"ev": "scene"' in line]
        if scenes[-2:] != ["HelloWorld", "level_screen"]:
            failures.append(f"the game did not go on after the gate: {scenes}")
        adverts = browser.evaluate("adverts")
        if not adverts or adverts[-1] != {"adUnit": "", "gate": "passed"}:
            failures.append(f"advertisement requests {adverts}")
    finally:
        browser.close()
        site.close()

    # With no address set (the default), More shows a sign with no keypad, one tap closes it, and
    # nothing opens.
    site = Site(args.site)
    browser = Browser()
    try:
        page = Page(browser, site)
        watch_outcomes(browser)
        page.frames(round(12.6 * 60))
        page.tap(657, 228)
        browser.wait_for("!document.getElementById('soon').hidden", 10, "the sign")
        if gate_open(browser):
            failures.append("without an address More opened the gate")
        tap_element(browser, "#soon-title")
        if browser.evaluate("outcomes.map((o) => o.outcome)") != ["nothing"] or len(opened_pages(browser)) != 1:
            failures.append("the sign without an address opened something")
    finally:
        browser.close()
        site.close()


# The title and the hub in a language: their word images, the welcome in its voice.
LANGUAGE = """
wait 12.6
tap 657 405        # the title, with its words and its welcome
wait 1.5
screenshot title
tap 590 397        # the hub's signs
wait 1
screenshot hub
"""


def language_bundles(requests):
    """The languages whose bundles (bundle-SCREEN-CODE.HASH.bin) were asked for."""
    found = (re.match(r"/bundle-[a-z]+-(.+)\.[0-9a-f]{12}\.bin$", path) for path in requests)
    return [m.group(1) for m in found if m]


def case_language(args, failures):
    """?lang=CODE: the page downloads that language's own files and no other's, and shows and says
    what the driver does in it; a language the pack has no folder for plays in English, said once."""
    for code, own in (("de", "de"), ("ar", "ar"), ("ja", None)):
        site = Site(args.site)
        browser = Browser()
        shots = {}
        try:
            page = Page(browser, site, query=f"?trace&steps=0&lang={code}")
            play_in_browser(page, LANGUAGE, shots)
            web_trace = page.trace()
            fetched = sorted(set(language_bundles(site.requests)))
        finally:
            browser.close()
            site.close()
        if fetched != ([own] if own else []):
            failures.append(f"{code}: the page fetched {fetched} of the languages' files")
        out = os.path.join(args.out, code)
        os.makedirs(out, exist_ok=True)
        headless_trace = play_headless(args.salon, LANGUAGE, out, language=code)
        if without_repeat_counts(web_trace) != without_repeat_counts(headless_trace):
            failures.append(f"{code}: the browser's trace is not the driver's")
        warned = [line for line in web_trace if "no words for the language" in line]
        if len(warned) != (0 if own else 1):
            failures.append(f"{code}: said {warned} of the language")
        for name, shot in shots.items():
            if name.startswith("sound_"):
                continue
            shot.save(os.path.join(out, f"browser_{name}.png"))
            headless = Image.open(os.path.join(out, f"headless_{name}.png")).convert("RGB")
            share = changed_share(shot, headless)
            if share > MATCH_SHARE:
                failures.append(f"{code} {name}: {share:.2%} of the pixels differ from the driver's screenshot")


def case_language_choice(args, failures):
    """A parent's choice of language in the parents' corner is remembered: the page starts again in
    it and downloads its file; the browser's languages come back with the first row."""
    site = Site(args.site)
    browser = Browser()
    try:
        Page(browser, site, query="?steps=0")
        browser.wait_for("salon.parents", 30, "the parents' corner's script")
        browser.evaluate("salon.parents.open()")
        rows = browser.evaluate("Array.from(document.querySelectorAll('#parents-language option'))"
                                ".map(o => [o.value, o.textContent])")
        codes = [code for code, _ in rows]
        if codes != ["", "en", "ar", "de", "es", "fr", "it", "nl", "pl", "pt-BR", "ru", "tr", "zh-Hans"]:
            failures.append(f"the corner offers {codes}")
        names = dict(rows)
        for code, name in (("de", "Deutsch"), ("ar", "العربية")):
            if names.get(code) != name:
                failures.append(f"{code} is named {names.get(code)!r}, not {name!r}")
        site.requests.clear()
        browser.evaluate("(() => { const s = document.getElementById('parents-language'); s.value = 'tr'; "
                         "s.dispatchEvent(new Event('change')); })()", wait=False)
        browser.wait_for("window.salon && salon.started && salon.language === 'tr' && salon.loaded", 60,
                         "the game in Turkish, every bundle in")
        if "tr" not in language_bundles(site.requests):
            failures.append(f"the chosen language's file was not fetched: {site.requests}")
        browser.open(site.url("?steps=0"))
        browser.wait_for("window.salon && salon.started && salon.parents", 60, "the game again")
        if browser.evaluate("salon.language") != "tr":
            failures.append("the parent's choice was not remembered")
        browser.evaluate("salon.parents.open()")
        browser.evaluate("(() => { const s = document.getElementById('parents-language'); s.value = ''; "
                         "s.dispatchEvent(new Event('change')); })()", wait=False)
        browser.wait_for("window.salon && salon.started && salon.language === 'en'", 60, "the browser's language")
        if browser.evaluate("localStorage.getItem('salon.language')") is not None:
            failures.append("the browser's languages did not come back")
    finally:
        browser.close()
        site.close()


CASES = {"play": case_play, "dense": case_dense, "gate": case_gate, "language": case_language,
         "language_choice": case_language_choice}


def browser_and_site_here(site):
    """Whether a browser and the web build are here; when not, says why (the test then skips)."""
    if find_chromium() is None:
        print("skipped: no chromium on the PATH (scripts/setup installs it; SALON_CHROMIUM names another)")
        return False
    if not os.path.isfile(os.path.join(site, "sw.js")):
        print(f"skipped: no web build in {site} (scripts/web-build)")
        return False
    return True


def main(cases=None):
    """Runs the case the command line names, of `cases` (this file's by default)."""
    cases = cases or CASES
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(cases))
    parser.add_argument("--site", required=True)
    parser.add_argument("--salon", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--program", help="the web build's program folder (salon.js, salon.wasm), for a second build")
    parser.add_argument("--assets", help="the pack the site was built from, for a second build")
    args = parser.parse_args()
    if not browser_and_site_here(args.site):
        return 77
    os.makedirs(args.out, exist_ok=True)
    failures = []
    try:
        cases[args.case](args, failures)
    except BrowserError as e:
        failures.append(str(e))
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
