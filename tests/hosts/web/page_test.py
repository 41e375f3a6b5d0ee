"""The page's extras in headless Chromium, with real touches on a phone and a tablet held both
ways, at two and three device pixels a CSS pixel: the gate, the row of buttons, the turn-me sign,
the photos and the parents' corner, the back key in bursts, the closing screen.

    page_test.py CASE --site DIR --salon PROGRAM --out DIR

Exit status 0 passes, 1 fails, 77 skips (no browser).
"""

import io
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test  # noqa: E402
from browser import Browser, BrowserError, Site  # noqa: E402
from browser_test import Page, play_headless, tap_css, without_repeat_counts, words_to_number  # noqa: E402
from network_test import site_index  # noqa: E402

from PIL import Image, ImageChops  # noqa: E402

# The phone upright, the tablet upright, the phone sideways: CSS pixels and device pixel ratio.
PHONE = (390, 844, 3)
TABLET = (820, 1180, 2)
SIDEWAYS = (844, 390, 3)
SIZES = [PHONE, TABLET, SIDEWAYS]
# The gate must also fit the smallest screens it may meet.
SMALL = [(320, 320, 2), (568, 320, 2), (320, 568, 2)]

LOADING = round(12.6 * 60)  # frames until the loading screen's Play and More are in


def rect(browser, selector):
    return browser.evaluate(f"""(() => {{
        const e = document.querySelector({json.dumps(selector)});
        if (!e) return null;
        const r = e.getBoundingClientRect();
        return {{left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height}};
    }})()""")


def rects(browser, selector):
    return browser.evaluate(f"""[...document.querySelectorAll({json.dumps(selector)})]
        .filter((e) => e.getClientRects().length > 0)
        .map((e) => {{ const r = e.getBoundingClientRect();
            return {{id: e.id || e.textContent.trim(), left: r.left, top: r.top, right: r.right, bottom: r.bottom,
                     width: r.width, height: r.height}}; }})""")


def tap(browser, selector):
    r = rect(browser, selector)
    if r is None or r["width"] == 0:
        raise BrowserError(f"nothing to tap: {selector} is not shown")
    tap_css(browser, r["left"] + r["width"] / 2, r["top"] + r["height"] / 2)


def shown(browser, selector):
    return browser.evaluate(f"(() => {{ const e = document.querySelector({json.dumps(selector)}); "
                            "return !!e && e.getClientRects().length > 0; })()")


def overlap(a, b):
    return a["left"] < b["right"] - 0.5 and b["left"] < a["right"] - 0.5 and \
        a["top"] < b["bottom"] - 0.5 and b["top"] < a["bottom"] - 0.5


def open_page(browser, site, size, query="?trace&steps=0"):
    w, h, scale = size
    page = Page(browser, site, query=query, size=(w, h), scale=scale)
    page.frames(LOADING)
    return page


def pass_gate(browser, failures, what):
    """A grown-up reads the number and types it by touch, then OK."""
    words = browser.evaluate("document.getElementById('gate-question').dataset.words")
    for digit in str(words_to_number(words)):
        tap(browser, f"#gate-keys button[data-digit='{digit}']")
    tap(browser, "#gate-ok")
    if shown(browser, "#gate"):
        failures.append(f"{what}: the right answer did not pass the gate")


def gate_seen_whole(browser, size, failures):
    """Every part of the open gate is on the screen, none over another, big enough for a finger."""
    w, h, _ = size
    parts = rects(browser, "#gate-title, #gate-question, #gate-answer, #gate-keys button, #gate-actions button, "
                           ".gate-actions button")
    where = f"{w} x {h}"
    if len(parts) < 15:
        failures.append(f"{where}: the gate shows only {len(parts)} of its parts")
    for p in parts:
        if p["left"] < -0.5 or p["top"] < -0.5 or p["right"] > w + 0.5 or p["bottom"] > h + 0.5:
            failures.append(f"{where}: the gate's {p['id']!r} is cut off at {p}")
    buttons = [p for p in parts if p["id"] not in ("gate-title", "gate-question", "gate-answer")]
    for p in buttons:
        if min(p["width"], p["height"]) < 34:
            failures.append(f"{where}: the gate's {p['id']!r} is {p['width']:.0f} x {p['height']:.0f}, too small a target")
    for i, a in enumerate(parts):
        for b in parts[i + 1:]:
            if overlap(a, b):
                failures.append(f"{where}: the gate's {a['id']!r} and {b['id']!r} overlap")


def case_gate(args, failures):
    """At each size the gate before the parents' corner is seen whole, cancelled and passed by
    touch; with no address for more games, More gives a sign one tap closes, with no keypad."""
    site = Site(args.site)
    try:
        for size in SIZES + SMALL:
            browser = Browser()
            try:
                page = open_page(browser, site, size)
                where = f"{size[0]} x {size[1]}"
                tap(browser, "#parents-button")
                browser.wait_for("!document.getElementById('gate').hidden", 10, "the gate")
                gate_seen_whole(browser, size, failures)
                tap(browser, "#gate-cancel")
                if shown(browser, "#gate") or shown(browser, "#parents"):
                    failures.append(f"{where}: Cancel did not close the gate")
                tap(browser, "#parents-button")
                pass_gate(browser, failures, where)
                if not shown(browser, "#parents"):
                    failures.append(f"{where}: the parents' corner did not open past the gate")
                if size == PHONE:
                    # The corner's sound row is the row's sound button.
                    tap(browser, "#parents-sound")
                    if not browser.evaluate("salon.audio().muted && document.getElementById('mute')"
                                            ".getAttribute('aria-pressed') === 'true'"):
                        failures.append(f"the corner's sound row did not mute: {browser.evaluate('salon.audio()')}")
                    tap(browser, "#parents-sound")
                tap(browser, "#parents-close")
                if shown(browser, "#parents"):
                    failures.append(f"{where}: Close left the parents' corner open")
                if size in SIZES and size != SIDEWAYS:
                    # More on the loading screen, with no address set: the friendly sign.
                    browser.evaluate("window.outcomes = []; document.addEventListener('salon-more-games', "
                                     "(e) => outcomes.push(e.detail.outcome))")
                    page.tap(657, 228)
                    browser.wait_for("!document.getElementById('soon').hidden", 10, "the sign")
                    if shown(browser, "#gate-keys button") or shown(browser, "#gate"):
                        failures.append(f"{where}: the sign for no address shows a keypad")
                    sign = rect(browser, ".soon-card")
                    if sign["left"] < 0 or sign["right"] > size[0] or sign["top"] < 0 or sign["bottom"] > size[1]:
                        failures.append(f"{where}: the sign is cut off: {sign}")
                    tap_css(browser, sign["left"] + 10, sign["top"] + 10)  # one tap anywhere on it
                    if shown(browser, "#soon") or browser.evaluate("outcomes") != ["nothing"]:
                        failures.append(f"{where}: one tap did not close the sign: {browser.evaluate('outcomes')}")
                if any('"ev": "log"' in line for line in page.trace()):
                    failures.append(f"{where}: touches on the gate or the sign reached the game")
            finally:
                browser.close()
        # With an address, the corner has the more-games link; it always says its version and
        # what it does with data.
        more = f"http://127.0.0.1:{site.port}/more-games"
        site.config = "window.SALON_CONFIG = { moreGamesUrl: %s };" % json.dumps(more)
        browser = Browser()
        try:
            open_page(browser, site, PHONE)
            tap(browser, "#parents-button")
            pass_gate(browser, failures, "the corner with an address")
            link, version, privacy = browser.evaluate(
                "[document.getElementById('parents-more').hidden ? '' : document.getElementById('parents-more-link').href, "
                "document.getElementById('parents-version').textContent, document.getElementById('privacy').textContent]")
            print(f"the corner: more games {link!r}, version {version!r}")
            if link != more:
                failures.append(f"the corner's more-games link is {link!r}, expected {more!r}")
            index = site_index(args.site)
            if version != index["version"]:
                failures.append(f"the corner says version {version!r}, the build is {index['version']!r}")
            words = " ".join(privacy.split())
            if not all(p in words for p in ("collects nothing", "sends nothing", "no advertisements", "without a connection")):
                failures.append(f"the privacy note says {words!r}")
        finally:
            browser.close()
    finally:
        site.close()


def luminance(rgb):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def css_rgb(text):
    return tuple(int(float(v)) for v in text[text.index("(") + 1:text.index(")")].split(",")[:3])


def case_buttons(args, failures):
    """The page's buttons are at least 48 CSS px, at least 8 px apart, in a band beside the picture
    or on a solid backing, and stand out at least 3:1 from what is behind them."""
    site = Site(args.site)
    try:
        for size in SIZES + [(1024, 768, 1)]:
            w, h, scale = size
            where = f"{w} x {h}"
            browser = Browser()
            try:
                page = open_page(browser, site, size)
                buttons = rects(browser, "#controls button")
                # Sideways the turn-me sign covers the game: nothing to photograph there.
                expected = 3 if size == SIDEWAYS else 4
                if len(buttons) != expected:
                    failures.append(f"{where}: {len(buttons)} page buttons shown, expected {expected}")
                for b in buttons:
                    if b["width"] < 48 or b["height"] < 48:
                        failures.append(f"{where}: {b['id']} is {b['width']:.0f} x {b['height']:.0f} CSS px")
                    if b["left"] < 0 or b["top"] < 0 or b["right"] > w or b["bottom"] > h:
                        failures.append(f"{where}: {b['id']} is off the screen")
                for a, b in zip(buttons, buttons[1:]):
                    gap = max(b["left"] - a["right"], b["top"] - a["bottom"], a["left"] - b["right"], a["top"] - b["bottom"])
                    if gap < 8:
                        failures.append(f"{where}: {a['id']} and {b['id']} are {gap:.1f} px apart")
                placed = browser.evaluate("document.getElementById('controls').dataset.where")
                picture = browser.evaluate("(() => { const k = canvas.clientWidth / canvas.width; "
                                           "return [0, 1, 2, 3].map((i) => Module._salon_picture(i) * k); })()")
                pic = {"left": picture[0], "top": picture[1], "right": picture[0] + picture[2], "bottom": picture[1] + picture[3]}
                row = rect(browser, "#controls")
                opaque = browser.evaluate("getComputedStyle(document.getElementById('controls')).backgroundColor.startsWith('rgb(')")
                if placed in ("top-band", "side-band"):
                    if any(overlap(b, pic) for b in buttons):
                        failures.append(f"{where}: the row is said to be in a band but lies over the picture")
                elif not (placed == "backing" and opaque):
                    failures.append(f"{where}: the row lies over the picture ({placed}) without a solid backing")
                print(f"{where}: the row is placed {placed}")
                # Against what is behind: the picture without the row, around the outermost edge.
                shot = page.screenshot()
                outer = [row] if placed == "backing" else buttons
                ring = browser.evaluate("getComputedStyle(document.querySelector('#controls button')).borderTopColor")
                edge = browser.evaluate("getComputedStyle(document.getElementById('controls')).borderTopColor") \
                    if placed == "backing" else ring
                icon = browser.evaluate("getComputedStyle(document.querySelector('#controls svg')).fill")
                face = browser.evaluate("getComputedStyle(document.querySelector('#controls button')).backgroundColor")
                if contrast(css_rgb(icon), css_rgb(face)) < 3:
                    failures.append(f"{where}: the icons stand out {contrast(css_rgb(icon), css_rgb(face)):.2f}:1 from the buttons")
                worst = 99.0
                for o in outer:
                    for x in range(int(o["left"]), int(o["right"]), 3):
                        for y in (int(o["top"]) + 1, int(o["bottom"]) - 2):
                            px = shot.getpixel((min(shot.width - 1, int(x * scale)), min(shot.height - 1, int(y * scale))))
                            worst = min(worst, contrast(css_rgb(edge), px))
                print(f"{where}: the row's edge stands out at least {worst:.2f}:1 from what is behind it")
                if worst < 3:
                    failures.append(f"{where}: the row's edge stands out only {worst:.2f}:1 from what is behind it")
            finally:
                browser.close()
    finally:
        site.close()


def scenes(page):
    return [json.loads(line)["name"] for line in page.trace() if '"ev": "scene"' in line]


def case_turn(args, failures):
    """A phone turned sideways shows the turn-me sign and sends the game to the background; turned
    back it goes on where it was. A tablet turned sideways plays on."""
    site = Site(args.site)
    browser = Browser()
    try:
        page = open_page(browser, site, PHONE)
        page.turn(SIDEWAYS[0] * SIDEWAYS[2], SIDEWAYS[1] * SIDEWAYS[2])
        browser.wait_for("!document.getElementById('turn').hidden", 10, "the turn-me sign")
        sign = rect(browser, ".turn-phone")
        if sign["top"] < 0 or sign["bottom"] > SIDEWAYS[1]:
            failures.append(f"the turn-me picture is cut off: {sign}")
        events = [json.loads(line)["ev"] for line in page.trace()]
        if "music_pause" not in events or not any('"running": false' in line for line in page.trace()):
            failures.append(f"turned sideways the game was not paused: {events[-6:]}")
        frames = browser.evaluate("salon.frames()")
        centre = (SIDEWAYS[0] / 2, SIDEWAYS[1] / 2)
        tap_css(browser, *centre)  # a child's taps on the sign do not reach the game
        page.frames(60)
        if any('"ev": "log"' in line for line in page.trace()):
            failures.append("a tap on the turn-me sign reached the game")
        shot = Image.open(io.BytesIO(browser.screenshot())).convert("RGB")
        shot.save(os.path.join(args.out, "turned.png"))
        page.turn(PHONE[0] * PHONE[2], PHONE[1] * PHONE[2])
        browser.wait_for("document.getElementById('turn').hidden", 10, "the sign to go")
        if not any('"ev": "music_resume"' in line for line in page.trace()):
            failures.append("turned back the game did not resume")
        page.tap(657, 404)  # on to the title, from where it was
        page.frames(60)
        if scenes(page) != ["lodingscreen", "HelloWorld"]:
            failures.append(f"turned back the game played {scenes(page)}")
        print(f"turned sideways at frame {frames}; the game went on turned back: {scenes(page)}")
    finally:
        browser.close()
    browser = Browser()
    try:
        page = open_page(browser, site, TABLET)
        page.turn(TABLET[1] * TABLET[2], TABLET[0] * TABLET[2])
        page.frames(10)
        if shown(browser, "#turn") or any('"ev": "music_pause"' in line for line in page.trace()):
            failures.append("a tablet turned sideways was told to turn back")
    finally:
        browser.close()
        site.close()


def design_area(shot, browser):
    """The design picture of a screenshot, in device pixels."""
    left, top, width, height = (round(v) for v in browser.evaluate("[0, 1, 2, 3].map((i) => Module._salon_picture(i))"))
    return shot.crop((left, top, left + width, top + height))


def differing_share(a, b, tolerance=24):
    if a.size != b.size:
        return 1.0
    diff = ImageChops.difference(a.convert("RGB"), b.convert("RGB")).convert("L").point(lambda v: 255 if v > tolerance else 0)
    return sum(diff.histogram()[255:]) / (a.size[0] * a.size[1])


def open_corner(browser, failures, what):
    tap(browser, "#parents-button")
    browser.wait_for("!document.getElementById('gate').hidden", 10, "the gate")
    pass_gate(browser, failures, what)
    browser.wait_for("!document.getElementById('parents').hidden && 'count' in document.getElementById('gallery').dataset",
                     10, "the parents' corner and its photos")
    return gallery(browser)


def gallery(browser):
    return browser.evaluate("[...document.querySelectorAll('#gallery .photo')].map((e) => Number(e.dataset.id))")


def case_photos(args, failures):
    """A photo taken by touch is the design picture; behind the gate it is in the gallery after a
    reload and with the network off; saved it is a PNG of the same picture; deleted it is gone.
    The game's trace is the headless driver's all along."""
    site = Site(args.site)
    downloads = os.path.join(args.out, "downloads")
    os.makedirs(downloads, exist_ok=True)
    for name in os.listdir(downloads):
        os.remove(os.path.join(downloads, name))
    browser = Browser()
    try:
        page = open_page(browser, site, PHONE)
        browser.wait_for("navigator.serviceWorker.ready.then((r) => !!r.active)", 30, "the service worker")
        shot = design_area(page.screenshot(), browser)
        tap(browser, "#camera")
        browser.wait_for("salon.photos.list().then((p) => p.length === 1)", 10, "the photo kept")
        if not browser.evaluate("document.getElementById('flash').classList.contains('go')"):
            failures.append("no flash when the photo was taken")
        photo = Image.open(io.BytesIO(bytes(browser.evaluate(
            "salon.photos.list().then((p) => p[0].png.arrayBuffer()).then((b) => [...new Uint8Array(b)])"))))
        photo.save(os.path.join(args.out, "photo.png"))
        share = differing_share(photo, shot)
        print(f"the photo is {photo.size}; {share:.4%} of its pixels differ from the picture on the screen")
        if share > 0.005:
            failures.append(f"the photo is not the picture: {photo.size} against {shot.size}, {share:.2%} differ")
        page.tap(640, 384)  # the game goes on: the title (a point of whole pixels on both)
        page.frames(90)
        # The headless driver plays the same and hears the same.
        trace = page.trace()
        headless = play_headless(args.salon, "wait 12.6\ntap 640 384\nwait 1.5\n", args.out,
                                 (PHONE[0] * PHONE[2], PHONE[1] * PHONE[2]))
        if without_repeat_counts(trace) != without_repeat_counts(headless):
            failures.append(f"the photo changed the game's trace:\n  {trace}\n  {headless}")

        # After a reload, and then with the network off, the photo is behind the gate.
        for how in ("reload", "offline"):
            if how == "offline":
                site.close()
            page = open_page(browser, site, PHONE)
            kept = open_corner(browser, failures, how)
            if len(kept) != 1:
                failures.append(f"after a {how} the gallery holds {kept}")
                continue
            tap(browser, "#parents-close")

        # Saved: a download of the very photo; deleted: gone from the gallery and the store.
        browser.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads, eventsEnabled=True)
        open_corner(browser, failures, "save")
        tap(browser, "#gallery .photo")
        browser.wait_for("!document.getElementById('viewer').hidden", 10, "the photo seen large")
        tap(browser, "#viewer-save")
        deadline = time.time() + 20
        saved = []
        while time.time() < deadline and not saved:
            saved = [n for n in os.listdir(downloads) if n.endswith(".png")]
            time.sleep(0.1)
        if not saved:
            failures.append("Save wrote no PNG")
        else:
            print(f"saved as {saved[0]}")
            with open(os.path.join(downloads, saved[0]), "rb") as f:
                if Image.open(f).tobytes() != photo.tobytes():
                    failures.append("the saved PNG is not the photo")
        tap(browser, "#viewer-delete")  # asks once more
        if not shown(browser, "#viewer") or browser.evaluate("salon.photos.list().then((p) => p.length)") != 1:
            failures.append("one tap on Delete deleted the photo without asking")
        tap(browser, "#viewer-delete")
        browser.wait_for("document.getElementById('viewer').hidden && !document.getElementById('gallery-empty').hidden",
                         10, "the gallery empty")
        if gallery(browser) or browser.evaluate("salon.photos.list().then((p) => p.length)") != 0:
            failures.append("the deleted photo is still kept")
        tap(browser, "#parents-close")

        # At most MAX_PHOTOS are kept, the oldest going first.
        most = browser.evaluate("salon.photos.MAX_PHOTOS")
        ids = browser.evaluate(f"(async () => {{ const ids = []; for (let i = 0; i < {most + 2}; i += 1) "
                               "ids.push(await salon.photos.take()); return ids; })()")
        kept = browser.evaluate("salon.photos.list().then((p) => p.map((x) => x.id))")
        if kept != ids[2:]:
            failures.append(f"{most + 2} photos taken, kept {len(kept)}: {kept[:3]}..., expected the last {most}")
    finally:
        browser.close()


def case_backs(args, failures):
    """On the title, a burst of back gestures while the page is busy (a long task, as a screen being
    built) reaches the game as back keys, and the page stays."""
    site = Site(args.site)
    browser = Browser()
    try:
        browser.open(f"http://127.0.0.1:{site.port}/sw.js")  # the site the child came from
        time.sleep(0.5)
        page = open_page(browser, site, PHONE)
        page.tap(657, 404)
        page.frames(90)
        if scenes(page)[-1:] != ["HelloWorld"]:
            failures.append(f"not on the title: {scenes(page)}")
        url = browser.evaluate("location.href")
        browser.evaluate("setTimeout(() => { const t = performance.now(); while (performance.now() - t < 1500); }, 0)")
        browser.evaluate("history.back(); history.back();", wait=False)
        time.sleep(2.5)
        browser.wait_for("document.readyState === 'complete'", 10)
        if browser.evaluate("location.href") != url or not browser.evaluate("!!window.salon && salon.started"):
            failures.append(f"the burst of backs left the page for {browser.evaluate('location.href')}")
        else:
            page.frames(2)
            backs = browser.evaluate("salon.backs")
            ended = browser.evaluate("!document.getElementById('closing').hidden")
            print(f"two backs in a burst: the page heard {backs}, the game ended: {ended}")
            if backs != 2 or not ended:
                failures.append(f"the burst reached the game as {backs} back keys (ended: {ended})")
    finally:
        browser.close()
        site.close()


def case_closing(args, failures):
    """The closing screen, at each size: the game's stage and girl, the words, and a big Play
    again that starts the game afresh."""
    site = Site(args.site)
    try:
        for size in (PHONE, TABLET):
            w, h, _ = size
            browser = Browser()
            try:
                page = open_page(browser, site, size)
                page.tap(657, 404)
                page.frames(90)
                browser.key("Escape", "Escape", 27)  # the title's back key ends the game
                page.frames(2)
                browser.wait_for("!document.getElementById('closing').hidden", 10, "the closing screen")
                time.sleep(0.3)
                Image.open(io.BytesIO(browser.screenshot())).save(os.path.join(args.out, f"closing_{w}x{h}.png"))
                play = rect(browser, "#play-again")
                look = browser.evaluate("[getComputedStyle(document.getElementById('closing')).backgroundImage, "
                                        "document.getElementById('closing-girl').naturalWidth, "
                                        "document.querySelector('#closing h1').textContent]")
                if "blob:" not in look[0] or look[1] == 0 or look[2] != "Thank you for playing!":
                    failures.append(f"{w} x {h}: the closing screen is not in the game's look: {look}")
                if play["height"] < 64 or play["width"] < 0.4 * min(w, 420 / 0.7) or play["bottom"] > h:
                    failures.append(f"{w} x {h}: Play again is {play['width']:.0f} x {play['height']:.0f}")
                tap(browser, "#play-again")
                browser.wait_for("window.salon && salon.started && !salon.ended && salon.frames() === 0", 30,
                                 "the game afresh")
            finally:
                browser.close()
    finally:
        site.close()


CASES = {"gate": case_gate, "buttons": case_buttons, "turn": case_turn, "photos": case_photos, "backs": case_backs,
         "closing": case_closing}


if __name__ == "__main__":
    sys.exit(browser_test.main(CASES))
