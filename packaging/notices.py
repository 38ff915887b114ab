#!/usr/bin/env python3
"""The third-party notices of one build, from packaging/third-party.json and Debian's own records.

  notices.py --build desktop --text OUT.txt --header OUT.h --where TEXT
  notices.py --build web --web-prefix build-web/prefix --text OUT.txt --header OUT.h --where TEXT

Each entry of the list names the Debian packages a build takes it from. Installed packages
("desktop", "web") give their version from dpkg and their licence from
/usr/share/doc/<package>/copyright; a source package the web build compiles ("web_source") gives
both from the folder scripts/web unpacked it into (the one its build stamp in the prefix names).
The text file is the full notices; the header holds the short list the game shows (ASCII: the
web font has nothing else for sure). Files are rewritten only when their text changed.
"""
import argparse
import json
import pathlib
import re
import subprocess
import sys
import textwrap

LIST = pathlib.Path(__file__).with_name("third-party.json")


class NoticeError(Exception):
    pass


def load(path=LIST):
    return json.loads(pathlib.Path(path).read_text(encoding="utf-8"))


def installed_version(package):
    r = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package], capture_output=True, text=True)
    if r.returncode != 0 or not r.stdout:
        raise NoticeError(f"{package} is not installed, so its notice cannot be written")
    return r.stdout


def installed_copyright(packages):
    for p in packages:
        f = pathlib.Path("/usr/share/doc", p, "copyright")
        if f.is_file():
            return f
    raise NoticeError(f"none of {', '.join(packages)} has /usr/share/doc/<package>/copyright")


def changelog_head(folder):
    """(source name, version) from the first line of a source folder's debian/changelog."""
    first = (folder / "debian" / "changelog").read_text(encoding="utf-8", errors="replace").split("\n", 1)[0]
    m = re.match(r"^(\S+) \(([^)]+)\)", first)
    if not m:
        raise NoticeError(f"{folder}/debian/changelog does not start with 'name (version)'")
    return m.group(1), m.group(2)


def built_sources(prefixes):
    """Source package name -> its unpacked folder, for every library the web prefix (or prefixes) was built from."""
    if isinstance(prefixes, (str, pathlib.Path)):
        prefixes = [prefixes]
    found = {}
    for stamp in [s for p in prefixes for s in sorted(pathlib.Path(p).glob(".built-*"))]:
        folder = pathlib.Path(stamp.read_text(encoding="utf-8").strip())
        if not (folder / "debian").is_dir():
            raise NoticeError(f"{stamp} names {folder}, which holds no debian/ folder")
        found[changelog_head(folder)[0]] = folder
    return found


def resolve(entry, build, sources):
    """(version, where the licence text comes from, its path) for one entry, or None when the build lacks it."""
    if build == "web" and "web_source" in entry:
        src = entry["web_source"]
        if src not in sources:
            raise NoticeError(f"the web build has no build of the source package {src} ({entry['name']})")
        folder = sources[src]
        return changelog_head(folder)[1], f"Debian source package {src}", folder / "debian" / "copyright"
    packages = entry.get(build)
    if not packages:
        return None
    label = "Debian package" + ("s " if len(packages) > 1 else " ") + ", ".join(packages)
    return installed_version(packages[0]), label, installed_copyright(packages)


def gather(entries, build, prefix=None):
    sources = built_sources(prefix) if build == "web" else {}
    out = []
    for e in entries:
        r = resolve(e, build, sources)
        if r:
            version, origin, path = r
            out.append(dict(e, version=version, origin=origin, path=str(path),
                            text=pathlib.Path(path).read_text(encoding="utf-8", errors="replace")))
    return out


def summary(items, where):
    lines = ["Yoink uses the work of others under their licences:", ""]
    wrap = textwrap.TextWrapper(76, subsequent_indent="    ", break_long_words=False, break_on_hyphens=False)
    for i in items:
        # "name version:" stays on one line: it is what readers (and the tests) look for.
        head = f"{i['name']} {i['version']}:".replace(" ", "\0")
        lines += [l.replace("\0", " ") for l in wrap.wrap(f"{head} {i['licence']}")]
        if i.get("credit"):
            lines += wrap.wrap("    " + i["credit"])
    lines += ["", "The full licence texts:", where]
    text = "\n".join(lines)
    if not text.isascii():
        raise NoticeError("the short list must be ASCII: " + "".join(c for c in text if not c.isascii()))
    return text


def full_text(items, build, where):
    rule = "-" * 72
    head = f"Third-party notices of Yoink ({build} build)"
    parts = [head, "=" * len(head), "",
             "Yoink links, or has compiled into it, the work of the projects below. Each is used under",
             "its own licence; the version is that of the Debian package the build used, and the text",
             "below each is that package's copyright file.", "", summary(items, where), ""]
    for i in items:
        parts += [rule, f"{i['name']} {i['version']}", f"From: {i['origin']}", f"Licence: {i['licence']}"]
        if i.get("credit"):
            parts.append(i["credit"])
        parts += [f"Copyright file: {i['path']}", "", i["text"].rstrip("\n"), ""]
    return "\n".join(parts) + "\n"


def header(items, where):
    body = summary(items, where)
    return ("// Made by packaging/notices.py at build time: the third-party notices the game shows.\n"
            "#pragma once\n"
            f'inline constexpr const char* kThirdPartyNotices = R"notices({body})notices";\n')


def write_if_changed(path, text):
    p = pathlib.Path(path)
    if p.is_file() and p.read_text(encoding="utf-8") == text:
        return
    p.parent.mkdir(parents=True, exist_ok=True)
    p.write_text(text, encoding="utf-8")


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", choices=["desktop", "web"], required=True)
    ap.add_argument("--list", default=str(LIST))
    ap.add_argument("--web-prefix", action="append",
                    help="build-web/prefix: its .built-* stamps name the source folders (again for another folder "
                    "of stamps: the game build's bullet/, cmake/bullet.cmake)")
    ap.add_argument("--text", required=True, help="the full notices")
    ap.add_argument("--header", help="the short list, as a C++ header")
    ap.add_argument("--where", required=True, help="where the full texts are, for the short list")
    a = ap.parse_args(argv)
    if a.build == "web" and not a.web_prefix:
        ap.error("--build web needs --web-prefix")
    try:
        items = gather(load(a.list), a.build, a.web_prefix)
        write_if_changed(a.text, full_text(items, a.build, a.where))
        if a.header:
            write_if_changed(a.header, header(items, a.where))
    except (NoticeError, OSError) as e:
        print(f"notices: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
