"""The site writer (hosts/web/site.py) on a small pack of its own: the bundles come in the order a
child meets the screens, each file once, image families with the screen that shows the first of
them, the music after the makeover, a language's files in bundles of their own beside the base
ones; and the site it writes names every file but the page and the worker after its contents, with
the index's digests true to the bytes.

    site_test.py   (exit status 0 passes)
"""

import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

here = os.path.dirname(os.path.abspath(__file__))
WEB = os.path.join(here, "..", "..", "..", "hosts", "web")
sys.path.insert(0, WEB)
import site as writer  # noqa: E402  hosts/web/site.py, not Python's own site module

if not hasattr(writer, "bundles_of"):  # Python's site module was found first
    import importlib.util
    found = importlib.util.spec_from_file_location("site_writer", os.path.join(WEB, "site.py"))
    writer = importlib.util.module_from_spec(found)
    found.loader.exec_module(writer)

PNG = b"\x89PNG\r\n\x1a\n" + b"\0\0\0\rIHDR" + (4).to_bytes(4, "big") + (2).to_bytes(4, "big") + b"\x08\x06\0\0\0" + b"pixels"

# name -> size; the screen list below names some of them.
PACK = {
    "Portrait_BG.png": 40, "Play_Button.png": 10, "Tittle_01.png": 20, "Hub_BG.png": 30,
    "Face.png": 50, "Dress_Use (1).png": 15, "Dress_Use (2).png": 16, "Dress_Use (10).png": 17,
    "Lips_Use (1).png": 11, "Lips_Use (4).png": 12, "Shoap1.png": 8, "star.plist": 5,
    "Button_Click.mp3": 6, "All Fall Down.mp3": writer.MUSIC_BYTES,
}
LIST = """salon screen images 1
screen loading
image Portrait_BG.png
image Play_Button.png
screen title
image Tittle_01.png
image Play_Button.png
screen hub
image Hub_BG.png
screen makeover
image Face.png
screen makeup
image Lips_Use (1).png
screen dressup
image Face.png
image Dress_Use (1).png
image Lips_Use (4).png
end
"""


def write_pack(root, languages=()):
    for name, size in PACK.items():
        with open(os.path.join(root, name), "wb") as f:
            f.write((PNG if name.endswith(".png") else b"x") + bytes(max(0, size - 1)))
    with open(os.path.join(root, writer.SCREEN_LIST), "w") as f:
        f.write(LIST)
    for language in languages:
        os.makedirs(os.path.join(root, language))
        for name in ("Play_Button.png", "Dress_Use (2).png"):
            with open(os.path.join(root, language, name), "wb") as f:
                f.write(PNG + language.encode())


class Bundles(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="salon-site-test-")

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def bundles(self):
        return [(b["name"], b.get("language"), [n for n, _ in b["files"]]) for b in writer.bundles_of(self.root)]

    def test_in_the_order_a_child_meets_the_screens_each_file_once(self):
        write_pack(self.root)
        got = self.bundles()
        self.assertEqual([name for name, _, _ in got],
                         ["loading", "shared", "title", "hub", "makeover", "music", "makeup", "dressup"])
        files = {name: names for name, _, names in got}
        self.assertEqual(files["loading"], ["Play_Button.png", "Portrait_BG.png", writer.SCREEN_LIST])
        self.assertEqual(files["title"], ["Tittle_01.png"], "Play_Button.png came with the loading screen")
        self.assertEqual(files["makeover"], ["Face.png"])
        self.assertEqual(files["music"], ["All Fall Down.mp3"])
        self.assertEqual(files["shared"], ["Button_Click.mp3", "Shoap1.png", "star.plist"])
        self.assertEqual(files["makeup"], ["Lips_Use (1).png", "Lips_Use (4).png"], "the family goes with its first screen")
        self.assertEqual(files["dressup"], ["Dress_Use (1).png", "Dress_Use (10).png", "Dress_Use (2).png"])
        every = [n for _, _, names in got for n in names]
        self.assertEqual(sorted(every), sorted(list(PACK) + [writer.SCREEN_LIST]))

    def test_a_languages_files_follow_the_base_bundle_of_their_names(self):
        write_pack(self.root, languages=("de",))
        got = self.bundles()
        self.assertIn(("loading", "de", ["de/Play_Button.png"]), got)
        self.assertIn(("dressup", "de", ["de/Dress_Use (2).png"]), got)
        names = [(n, lang) for n, lang, _ in got]
        self.assertEqual(names.index(("loading", "de")), names.index(("loading", None)) + 1)

    def test_the_site_names_files_after_their_contents_and_its_index_is_true(self):
        write_pack(self.root)
        program = os.path.join(self.root, "program")
        os.makedirs(program)
        for name, data in (("salon.js", b"// the game\n" * 50), ("salon.wasm", b"\0asm" + bytes(500))):
            with open(os.path.join(program, name), "wb") as f:
                f.write(data)
        shutil.copy(os.path.join(self.root, "Play_Button.png"), os.path.join(self.root, "Blush_Move_Brush_Button.png"))
        site = os.path.join(self.root, "site")
        subprocess.run([sys.executable, os.path.join(WEB, "site.py"), "--site", site, "--sources",
                        os.path.join(WEB, "site"), "--program", program, "--assets", self.root],
                       check=True, stdout=subprocess.DEVNULL)
        names = [n for n in os.listdir(site) if not n.endswith((".gz", ".br"))]
        fixed = sorted(n for n in names if not re.search(r"\.[0-9a-f]{12}\.", n))
        self.assertEqual(fixed, ["index.html", "sw.js"])
        for name in names:
            if name not in fixed:
                with open(os.path.join(site, name), "rb") as f:
                    self.assertIn(hashlib.sha256(f.read()).hexdigest()[:12], name)
        with open(os.path.join(site, "index.html")) as f:
            page = f.read()
        index = json.loads(re.search(r'<script id="salon-index" type="application/json">(.*?)</script>', page, re.S).group(1))
        for entry in index["bundles"] + list(index["code"].values()):
            with open(os.path.join(site, entry["file"]), "rb") as f:
                data = f.read()
            self.assertEqual((len(data), hashlib.sha256(data).hexdigest()), (entry["bytes"], entry["sha256"]))
        self.assertEqual(index["screens"]["title"], "title")
        self.assertNotIn('src="page.js"', page, "the page names the hashed files")
        with open(os.path.join(site, "sw.js")) as f:
            worker = f.read()
        self.assertIn(index["version"], worker)


if __name__ == "__main__":
    unittest.main()
