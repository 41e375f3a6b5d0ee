#!/usr/bin/env python3
"""Writes the web site: the page, the program and the asset pack in bundles, as a CDN serves it.

    site.py --site DIR --sources DIR --program DIR --assets DIR [--more-games-url URL]
            [--wasm-opt PATH] [--brotli PATH]

Every file but the page (index.html) and the service worker (sw.js) is named after its contents
(page.1a2b3c4d5e6f.js), so a host may keep it for a year; the page and the worker name them. The
pack goes out in bundles in the order a child meets the screens (see docs/web.md); their index,
with each bundle's size and SHA-256, is written into the page. Beside each file that shrinks, a
gzip (.gz) and a brotli (.br) copy are written for hosts that send precompressed files.
"""

import argparse
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

# The screens in the order a child meets them, as the pack's screen list names them.
SCREENS = ["loading", "title", "hub", "makeover", "makeup", "dressup"]
# The screen list itself, which the game reads as it starts.
SCREEN_LIST = "screen_images.txt"
# Sounds this large are the music loop: a browser plays nothing before the first touch, so it comes
# after the makeover's bundle, in time for the child's first taps.
MUSIC_BYTES = 256 * 1024
# Bundles in download order: each screen's own, the small files every screen may use (sounds, particle
# descriptions and the images they name) before the title, the music after the makeover.
ORDER = ["loading", "shared", "title", "hub", "makeover", "music", "makeup", "dressup"]
# A download that makes no progress for this long has failed.
STALL_MS = 10000
# Files whose copies are not compressed further (their bytes are compressed already).
INCOMPRESSIBLE = (".png",)
# Text files of the site whose references to other site files are rewritten to the hashed names.
REFERRING = (".html", ".css", ".webmanifest")
# The page and the worker keep their names: they are what a visit asks for first.
FIXED_NAMES = ("index.html", "sw.js")


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def hashed_name(name, data):
    stem, ext = os.path.splitext(name)
    return f"{stem}.{sha256(data)[:12]}{ext}"


def family(name):
    """"Dress_Use (7).png" and "Dress_Use (8).png" are of one family: the game asks for any of them."""
    return re.sub(r"\d+", "#", name)


def read_screen_list(text):
    """Each screen's images, as the pack's screen list gives them (docs/assets.md)."""
    lists = {}
    screen = None
    for line in text.splitlines():
        if line.startswith("screen "):
            screen = line[len("screen "):]
            lists[screen] = []
        elif line.startswith("image ") and screen is not None:
            lists[screen].append(line[len("image "):])
    return lists


def assign(names, sizes, lists):
    """The bundle of each file of the pack's top folder (see ORDER)."""
    owner = {SCREEN_LIST: "loading"} if SCREEN_LIST in names else {}
    # A whole image family goes with the first screen that asks for one of it: the items of a panel,
    # the choices a section shows (a lipstick chosen in the makeup, shown again in the dress-up).
    families = {}
    for screen in SCREENS:
        for name in lists.get(screen, []):
            families.setdefault(family(name), screen)
            if name in names:
                owner.setdefault(name, families[family(name)])
    for name in names:
        if name in owner:
            continue
        if family(name) in families and name.endswith(".png"):
            owner[name] = families[family(name)]
        elif name.endswith(".mp3") and sizes[name] >= MUSIC_BYTES:
            owner[name] = "music"
        else:
            owner[name] = "shared"
    return owner


def compressed_copies(path, data, brotli):
    """path.gz and path.br beside path when they are smaller; stale copies go."""
    made = []
    if not path.endswith(INCOMPRESSIBLE):
        packed = gzip.compress(data, 9, mtime=0)
        if len(packed) < len(data) * 0.95:
            write_if_changed(path + ".gz", packed)
            made.append(path + ".gz")
        if brotli:
            subprocess.run([brotli, "-q", "11", "-f", "-o", path + ".br.new", path], check=True)
            with open(path + ".br.new", "rb") as f:
                packed = f.read()
            os.remove(path + ".br.new")
            if len(packed) < len(data) * 0.95:
                write_if_changed(path + ".br", packed)
                made.append(path + ".br")
    return made


def write_if_changed(path, data):
    """Writes `data` unless the file holds it already (its time is kept for the build's checks)."""
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    with open(path + ".new", "wb") as f:
        f.write(data)
    os.replace(path + ".new", path)


def rewrite_references(text, renamed):
    for old, new in renamed.items():
        text = re.sub(r'(["\'(])' + re.escape(old) + r'(["\')])', lambda m: m.group(1) + new + m.group(2), text)
    return text


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    return int.from_bytes(header[16:20], "big"), int.from_bytes(header[20:24], "big")


def optimised_wasm(path, wasm_opt):
    """The program, made smaller by wasm-opt when it can (size first), else as it is."""
    with open(path, "rb") as f:
        data = f.read()
    if not wasm_opt:
        return data
    out = path + ".opt"
    subprocess.run([wasm_opt, "-Oz", "--strip-debug", "--strip-producers", path, "-o", out], check=True)
    with open(out, "rb") as f:
        smaller = f.read()
    os.remove(out)
    return smaller if len(smaller) < len(data) else data


def pack_files(assets):
    """The pack's files: (bundle key, name in the page's folder, path). Files in a folder of the
    pack are a language's: they go in bundles of their own beside the base ones."""
    top = sorted(n for n in os.listdir(assets) if os.path.isfile(os.path.join(assets, n)))
    languages = {}
    for entry in sorted(os.listdir(assets)):
        folder = os.path.join(assets, entry)
        if os.path.isdir(folder):
            for root, _, files in os.walk(folder):
                for name in sorted(files):
                    path = os.path.join(root, name)
                    languages.setdefault(entry, []).append((os.path.relpath(path, assets).replace(os.sep, "/"), name))
    return top, languages


def bundles_of(assets):
    top, languages = pack_files(assets)
    sizes = {n: os.path.getsize(os.path.join(assets, n)) for n in top}
    lists = {}
    if SCREEN_LIST in top:
        with open(os.path.join(assets, SCREEN_LIST), encoding="utf-8") as f:
            lists = read_screen_list(f.read())
    owner = assign(top, sizes, lists)
    bundles = []
    for key in ORDER:
        files = [(n, os.path.join(assets, n)) for n in top if owner[n] == key]
        if files:
            bundles.append({"name": key, "files": files})
        # A language's files follow the base bundle that holds the same names (a word image beside
        # the screen that shows it), each language its own small bundle.
        for language, entries in languages.items():
            mine = [(rel, os.path.join(assets, rel)) for rel, name in entries if owner.get(name, "shared") == key]
            if mine:
                bundles.append({"name": key, "language": language, "files": mine})
    return bundles


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True)
    parser.add_argument("--sources", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--more-games-url", default="")
    parser.add_argument("--wasm-opt", default="")
    parser.add_argument("--brotli", default="")
    args = parser.parse_args()
    if not os.path.isdir(args.assets):
        sys.exit(f"site.py: no asset pack in {args.assets}: build a native configuration first (its assets folder)")
    os.makedirs(args.site, exist_ok=True)

    out = {}  # site name -> bytes
    renamed = {}

    def put(name, data, fixed=False):
        final = name if fixed else hashed_name(name, data)
        out[final] = data
        if not fixed:
            renamed[name] = final
        return final

    # The program.
    with open(os.path.join(args.program, "salon.js"), "rb") as f:
        js = f.read()
    wasm = optimised_wasm(os.path.join(args.program, "salon.wasm"), args.wasm_opt)
    code = {"js": put("salon.js", js), "wasm": put("salon.wasm", wasm)}

    # The pack, in bundles.
    index = {"stallMs": STALL_MS, "bundles": []}
    for b in bundles_of(args.assets):
        data = bytearray()
        files = []
        for name, path in b["files"]:
            with open(path, "rb") as f:
                part = f.read()
            data += part
            files.append({"name": name, "size": len(part)})
        data = bytes(data)
        tag = b["name"] + ("-" + b["language"] if "language" in b else "")
        entry = {"name": b["name"], "file": put(f"bundle-{tag}.bin", data), "bytes": len(data),
                 "sha256": sha256(data), "files": files}
        if "language" in b:
            entry["language"] = b["language"]
        index["bundles"].append(entry)
    # The last bundle each screen needs: its own, else the one before it in ORDER.
    names = [b["name"] for b in index["bundles"]]
    index["screens"] = {}
    for screen in SCREENS:
        before = [k for k in ORDER[:ORDER.index(screen) + 1] if k in names]
        if before:
            index["screens"][screen] = before[-1]
    index["code"] = {k: {"file": v, "bytes": len(out[v]), "sha256": sha256(out[v])} for k, v in code.items()}

    # The page's own files: leaves first, then those that name them.
    sources = sorted(n for n in os.listdir(args.sources) if os.path.isfile(os.path.join(args.sources, n)))
    icon_source = os.path.join(args.assets, "Blush_Move_Brush_Button.png")
    with open(icon_source, "rb") as f:
        put("icon.png", f.read())
    width, height = png_size(icon_source)
    more = args.more_games_url.replace("\\", "\\\\").replace('"', '\\"')
    texts = {}
    for name in sources:
        with open(os.path.join(args.sources, name), "rb") as f:
            data = f.read()
        if name.endswith((".js", ".css", ".html", ".webmanifest")):
            text = data.decode("utf-8").replace("@MORE_GAMES_URL@", more).replace("@ICON_SIZE@", f"{width}x{height}")
            texts[name] = text
        elif name not in FIXED_NAMES:
            put(name, data)
    for name in sorted(texts, key=lambda n: (n.endswith(REFERRING), n)):
        if name in FIXED_NAMES:
            continue
        text = rewrite_references(texts[name], renamed) if name.endswith(REFERRING) else texts[name]
        put(name, text.encode("utf-8"))

    # The build's version: every file's bytes. The page carries the index, the worker the version
    # and every file with its digest.
    version = sha256("".join(f"{n} {sha256(d)}\n" for n, d in sorted(out.items())).encode())[:16]
    index["version"] = version
    page = rewrite_references(texts["index.html"], renamed)
    inline = json.dumps(index, separators=(",", ":")).replace("</", "<\\/")
    page = page.replace("@SITE_INDEX@", inline)
    # The program and the first bundle are asked for as the page's head is read, beside its scripts.
    first = [index["code"]["wasm"]["file"], index["code"]["js"]["file"], index["bundles"][0]["file"]]
    page = page.replace("@PRELOAD@", "\n".join(f'<link rel="preload" href="{n}" as="fetch" crossorigin>' for n in first))
    put("index.html", page.encode("utf-8"), fixed=True)
    # A language's bundles are kept by the page that fetched them (its child's language only), so
    # the worker neither fetches every language's nor calls a copy without them broken.
    languages = {b["file"] for b in index["bundles"] if "language" in b}
    files = [{"url": "./", "sha256": sha256(out["index.html"])}]
    files += [{"url": n, "sha256": sha256(d)} for n, d in sorted(out.items()) if n not in languages]
    worker = texts["sw.js"].replace("@VERSION@", version).replace("@FILES@", json.dumps(files, indent=1))
    put("sw.js", worker.encode("utf-8"), fixed=True)

    made = set()
    for name, data in out.items():
        path = os.path.join(args.site, name)
        write_if_changed(path, data)
        made.add(name)
        made.update(os.path.basename(p) for p in compressed_copies(path, data, args.brotli))
    # What an earlier build left goes: a site holds one build.
    for name in os.listdir(args.site):
        if name not in made:
            path = os.path.join(args.site, name)
            if os.path.isdir(path):
                shutil.rmtree(path)
            else:
                os.remove(path)
    total = sum(b["bytes"] for b in index["bundles"])
    print(f"-- web site {args.site}: version {version}, {len(index['bundles'])} bundles, {total} bytes of pack, "
          f"program {len(js)} + {len(wasm)} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
