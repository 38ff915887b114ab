#!/usr/bin/env python3
"""Every library and font a build links, compiles in or bundles has a notice, with its version.

  notices_check.py BUILD_DIR SOURCE_DIR

Desktop: the Debian packages that own the libraries on the executable's link line (ninja's own
command), its NEEDED entries, and every header its objects were compiled from (ninja's deps).
Web: the source packages scripts/web fetches, the font it cuts, the host headers cmake/web.cmake
lets in and emscripten's runtime. Each must be in packaging/third-party.json for that build, and
the desktop notices the build wrote must hold every entry at the version dpkg has now, with its
licence text. The web notices are checked the same way when a web build is there (build-web/).
"""
import json
import os
import pathlib
import re
import subprocess
import sys
import tempfile

build, source = (pathlib.Path(a).resolve() for a in sys.argv[1:3])
sys.path.insert(0, str(source / "packaging"))
import notices  # noqa: E402

failures = []


def fail(message):
    failures.append(message)


def run(*argv, cwd=None):
    return subprocess.run(argv, capture_output=True, text=True, cwd=cwd, check=True).stdout


def owners(paths):
    """path -> the Debian package that installed it (realpath tried too); missing when none did."""
    paths = sorted(set(paths))
    found = {}
    for batch in (paths, [os.path.realpath(p) for p in paths]):
        r = subprocess.run(["dpkg", "-S", *batch], capture_output=True, text=True)
        for line in r.stdout.splitlines():
            pkgs, _, path = line.partition(": ")
            if path in batch:
                found.setdefault(path, pkgs.split(",")[0].split(":")[0].strip())
    return {p: found.get(p) or found.get(os.path.realpath(p)) for p in paths}


def check_covered(build_name, used, declared):
    """used: {package: why} against the packages the list declares for the build."""
    for pkg, why in sorted(used.items(), key=lambda kv: kv[0] or ""):
        if pkg is None:
            fail(f"{build_name}: {why} comes from no Debian package, so it can have no notice")
        elif pkg not in declared:
            fail(f"{build_name}: {pkg} ({why}) has no notice: add it to packaging/third-party.json")


entries = notices.load()

# ---- desktop ----------------------------------------------------------------------------
link = run("ninja", "-C", str(build), "-t", "commands", "yoink").strip().splitlines()[-1].split()
libs = [t for t in link if t.startswith("/") and re.search(r"\.(so[.0-9]*|a)$", t)]
for t in link:
    if t.startswith("-l"):
        # What the linker would take: the shared library, else the archive (libdl is only that).
        found = [run("g++", f"-print-file-name=lib{t[2:]}{ext}").strip() for ext in (".so", ".a")]
        libs.append(next((f for f in found if f.startswith("/")), t))
ours = [t for t in link if t.endswith(".a") and not t.startswith("/")]
objects = [l for l in run("ninja", "-C", str(build), "-t", "inputs", "yoink").split() if l.endswith(".o")]
headers = set()
for line in run("ninja", "-C", str(build), "-t", "deps", *objects).splitlines():
    line = line.strip()
    if line.startswith("/usr/") or line.startswith("/opt/") or line.startswith("/lib"):
        headers.add(line)
needed = re.findall(r"\(NEEDED\)\s+Shared library: \[(.+?)\]", run("readelf", "-d", str(build / "yoink")))
# A sanitizer build's runtimes are instruments of that build; no package ships them.
needed = [s for s in needed if not re.match(r"lib(a|ub|t|l)san\.so", s)]
resolved = dict(re.findall(r"^\s*(\S+) => (\S+)", run("ldd", str(build / "yoink")), re.M))
for soname in needed:
    if soname not in resolved:
        fail(f"desktop: NEEDED {soname} does not resolve")
libs += [resolved[s] for s in needed if s in resolved]
if not objects or not headers or not needed:
    fail(f"desktop: found {len(objects)} objects, {len(headers)} headers, {len(needed)} NEEDED: the probe is broken")

used = {}
for path, pkg in owners(libs).items():
    used.setdefault(pkg, f"links {path}")
for path, pkg in owners(headers).items():
    used.setdefault(pkg, f"compiles in {path}")
declared = {p: e for e in entries for p in e.get("desktop", [])}
check_covered("desktop", used, declared)

text_file = build / "packaging" / "third-party-notices.txt"
header_file = build / "generated" / "third_party_notices.h"
text = text_file.read_text(encoding="utf-8") if text_file.is_file() else fail(f"no {text_file}") or ""
short = header_file.read_text(encoding="utf-8") if header_file.is_file() else fail(f"no {header_file}") or ""
for e in entries:
    if "desktop" not in e:
        continue
    version = notices.installed_version(e["desktop"][0])
    line = f"{e['name']} {version}: "
    if line not in text or line not in short:
        fail(f"desktop: the notices lack '{line}' (is the build older than the installed package?)")
    licence = notices.installed_copyright(e["desktop"]).read_text(encoding="utf-8", errors="replace")
    if licence.strip() not in text:
        fail(f"desktop: the notices lack the licence text of {e['name']}")

# ---- web --------------------------------------------------------------------------------
script = (source / "scripts" / "web").read_text(encoding="utf-8")
web_cmake = (source / "cmake" / "web.cmake").read_text(encoding="utf-8")
web_used = {}
for pkg in re.findall(r"\bfetch (\S+) '", script):
    web_used[f"source:{pkg}"] = "compiled to WebAssembly by scripts/web"
# Bullet is the game build's own, on both targets: its source package comes in through cmake/bullet.cmake.
if "include(cmake/bullet.cmake)" in web_cmake:
    web_used["source:bullet"] = "compiled to WebAssembly by cmake/bullet.cmake"
for font in re.findall(r"pyftsubset (\S+)", script):
    web_used.setdefault(owners([font])[font], f"the page's font, cut from {font}")
dirs = []
for group in re.findall(r"foreach\(dir ([^)]*)\)\s*\n\s*file\(CREATE_LINK /usr/include/\$\{dir\}", web_cmake):
    dirs += group.split()
dirs += re.findall(r"CREATE_LINK /usr/include/([^\s$]+)", web_cmake)
for path, pkg in owners([f"/usr/include/{d}" for d in dirs]).items():
    web_used.setdefault(pkg, f"headers {path}")
if "emcmake" in script or "emcc" in script:
    web_used.setdefault("emscripten", "its runtime and system libraries are linked into the wasm")
if len(dirs) < 5 or not any(k.startswith("source:") for k in web_used):
    fail(f"web: found {len(dirs)} header folders and sources {sorted(web_used)}: the probe is broken")
web_declared = {p: e for e in entries for p in e.get("web", [])}
web_declared.update({f"source:{e['web_source']}": e for e in entries if "web_source" in e})
check_covered("web", web_used, web_declared)

# The web notices from a prefix's build stamps, on a small fixture: the version and text are the
# stamped source folder's, and a source with no build stops the notices, naming it.
# (Only the compiled sources: the host's packages may lack the web toolchain.)
sources_only = [e for e in entries if "web_source" in e]
with tempfile.TemporaryDirectory() as tmp:
    prefix = pathlib.Path(tmp, "prefix")
    prefix.mkdir()
    for n, e in enumerate(sources_only):
        folder = pathlib.Path(tmp, "src", f"{e['web_source']}-{n}", "debian")
        folder.mkdir(parents=True)
        (folder / "changelog").write_text(f"{e['web_source']} (9.{n}-1) unstable; urgency=medium\n")
        (folder / "copyright").write_text(f"Licence text of {e['web_source']}\n")
        (prefix / f".built-{n}").write_text(str(folder.parent) + "\n")
    web_items = {i["name"]: i for i in notices.gather(sources_only, "web", prefix)}
    for n, e in enumerate(sources_only):
        got = web_items.get(e["name"], {})
        if got.get("version") != f"9.{n}-1" or got.get("text") != f"Licence text of {e['web_source']}\n":
            fail(f"web: {e['name']} from the fixture reads {got.get('version')!r}, {got.get('text')!r}")
    (prefix / ".built-0").unlink()
    try:
        notices.gather(sources_only, "web", prefix)
        fail("web: a source with no build stamp went unnoticed")
    except notices.NoticeError as err:
        if sources_only[0]["web_source"] not in str(err):
            fail(f"web: the missing source is not named: {err}")

# A web build on this machine: its notices hold every web entry, from the sources it built.
web_dir = pathlib.Path(os.environ.get("YOINK_WEB_DIR", source / "build-web"))
site_notices = web_dir / "site" / "third-party-notices.txt"
if site_notices.is_file():
    site = site_notices.read_text(encoding="utf-8")
    for item in notices.gather(entries, "web", [web_dir / "prefix", web_dir / "game" / "bullet"]):
        if f"{item['name']} {item['version']}: " not in site or item["text"].strip() not in site:
            fail(f"web: {site_notices} lacks {item['name']} {item['version']} or its licence text")
else:
    print(f"no web build at {web_dir}: its notices were not checked")

for f in failures:
    print("FAIL:", f)
if not failures:
    print(f"desktop: {len(used)} packages, web: {len(web_used)} inputs, each with its notice")
sys.exit(1 if failures else 0)
