#!/usr/bin/env python3
"""localweb run by the site's owner on a machine with a second account, which
asks for the site's pages and fills the shared temporary folder, as /tmp is
shared:

- the site links to programs and folders outside it ("outdir" to a folder
  of programs, "linkprog" and "linkbat.bat" to programs, a link to the
  system's /usr/bin, a Pass rule's folder with a link out of it); the other
  account's requests run none of them (403), while the page behind the
  folder link is served and the site's own programs and the Pass rule's own
  program run;
- the other account fills the temporary folder with every name the server
  once gave its response files ("CGI<pid>-0000.tmp" to "-FFFF.tmp", its
  process number shown by ps) and with folders named as the server names
  its own; CGI keeps working, and the other account can neither list nor
  enter the server's folder;
- the server is killed (kill -9); the next start removes the folder it left
  and nothing of the other account's; Ctrl+C then ends that one, which takes
  its own folder with it.

The second account is made with useradd for the test and removed after, so
the test runs as root; elsewhere it says why it is skipped.
"""

import json
import os
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import answers, free_port  # noqa: E402
from checks import check, finish, write  # noqa: E402

CGI_HEAD = "#!/bin/sh\nprintf 'Content-type: text/plain\\n\\n'\n"
# Run by the other account: fetches each URL and prints [status, body] pairs.
FETCH = """
import json, sys, urllib.error, urllib.request
out = []
for url in sys.argv[1:]:
    try:
        with urllib.request.urlopen(url, timeout=60) as answer:
            out.append([answer.status, answer.read().decode("latin-1")])
    except urllib.error.HTTPError as error:
        out.append([error.code, ""])
print(json.dumps(out))
"""
# Run by the other account: every name the server once gave its response
# files, and folders named as the server names its own ("CGI<pid>-XXXXXX"),
# closed to everyone else; then what it may see of the server's folder.
FLOOD = """
import json, os, sys
temp, pid = sys.argv[1], sys.argv[2]
for n in range(0x10000):
    open(os.path.join(temp, "CGI%s-%04X.tmp" % (pid, n)), "w").close()
for n in range(100):
    os.mkdir(os.path.join(temp, "CGI%s-d%05d" % (pid, n)), 0o700)
seen = {}
for name in os.listdir(temp):
    path = os.path.join(temp, name)
    if name.startswith("CGI%s-" % pid) and os.stat(path).st_uid != os.getuid():
        try:
            seen[name] = os.listdir(path)
        except PermissionError:
            seen[name] = "refused"
print(json.dumps(seen))
"""


class Account:
    """A throwaway local account, removed again by remove()."""

    def __init__(self):
        self.name = f"weftother{os.getpid() % 100000}"
        subprocess.run(["useradd", "--no-create-home", "--home-dir", "/nonexistent", "--shell",
                        "/usr/sbin/nologin", self.name], check=True)
        entry = pwd.getpwnam(self.name)
        self.uid, self.gid = entry.pw_uid, entry.pw_gid

    def run(self, args, background=False):
        options = dict(user=self.uid, group=self.gid, extra_groups=[], cwd="/", stdin=subprocess.DEVNULL,
                       stdout=subprocess.PIPE, text=True,
                       env={"PATH": "/usr/bin:/bin", "HOME": "/nonexistent", "LANG": "C.UTF-8"})
        if background:
            return subprocess.Popen(args, **options)
        return subprocess.run(args, **options, timeout=600).stdout

    def fetch(self, urls):
        return [tuple(pair) for pair in json.loads(self.run(["/usr/bin/python3", "-c", FETCH, *urls]))]

    def remove(self):
        subprocess.run(["userdel", self.name], check=False)


def program(path, text):
    write(path, text)
    os.chmod(path, 0o755)


def make_drive(top):
    """Drive C: with the site in "site" and programs beside it."""
    marks = os.path.join(top, "marks.txt")
    outside = os.path.join(top, "outside")
    program(os.path.join(outside, "prog"), f"#!/bin/sh\necho prog >>{marks}\n{CGI_HEAD}echo prog\n")
    write(os.path.join(outside, "out.bat"),
          f"@echo off\r\necho bat>>{marks}\r\necho Content-type: text/plain\r\necho.\r\necho bat\r\n")
    write(os.path.join(outside, "album.htm"), "<p>an album from another disk</p>\n")
    program(os.path.join(top, "tools", "ok"), CGI_HEAD + "echo tool\n")
    os.symlink("../outside/prog", os.path.join(top, "tools", "bad"))
    site = os.path.join(top, "site")
    write(os.path.join(site, "index.htm"), "<p>home</p>\n")
    program(os.path.join(site, "cgi", "hello"), CGI_HEAD + 'echo "hello [$QUERY_STRING]"\n')
    os.symlink("../outside", os.path.join(site, "outdir"))
    os.symlink("../outside/prog", os.path.join(site, "linkprog"))
    os.symlink("../outside/out.bat", os.path.join(site, "linkbat.bat"))
    os.symlink("/usr/bin", os.path.join(site, "sysbin"))
    write(os.path.join(site, "localweb.cfg"), "Pass /tools/ C:/tools/\n")
    return site, marks


class Server:
    """localweb of the site's owner (this account), in the site's folder."""

    def __init__(self, bin_dir, top, site, temp):
        self.port = free_port()
        self.log = open(os.path.join(top, f"localweb-{self.port}.log"), "w+")
        env = dict(os.environ, WEFTDRIVES=f"C={top}", TEMP=temp, WEFTREGISTRY=os.path.join(top, "registry.txt"))
        for name in ("COMSPEC", "TMP", "WEFTLOG"):
            env.pop(name, None)
        self.process = subprocess.Popen([os.path.join(bin_dir, "localweb"), f"/P:{self.port}", "/C:localweb.cfg"],
                                        cwd=site, env=env, stdin=subprocess.DEVNULL, stdout=self.log,
                                        stderr=subprocess.STDOUT)
        self.base = f"http://127.0.0.1:{self.port}"
        deadline = time.time() + 30
        while time.time() < deadline and self.process.poll() is None and not answers(self.port):
            time.sleep(0.05)
        if self.process.poll() is not None or not answers(self.port):
            self.stop(signal.SIGKILL)
            raise RuntimeError("localweb did not start")

    def folders(self, temp):
        """The server's own response folders in the temporary folder."""
        prefix = f"CGI{self.process.pid}-"
        return [name for name in os.listdir(temp) if name.startswith(prefix) and
                os.stat(os.path.join(temp, name)).st_uid == os.getuid()]

    def stop(self, sig=signal.SIGINT):
        if self.process.poll() is None:
            self.process.send_signal(sig)
        try:
            return self.process.wait(30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            return self.process.wait()

    def output(self):
        self.log.seek(0)
        return self.log.read()


FORBIDDEN = ["/site/outdir/prog.cgi", "/site/outdir/out.bat", "/site/linkprog.cgi", "/site/linkbat.bat",
             "/site/sysbin/true.cgi", "/tools/bad.cgi"]


def probe_links(other, server, marks):
    """The other account's requests run no program that a link leads to."""
    got = other.fetch([server.base + url for url in FORBIDDEN])
    for url, (status, _) in zip(FORBIDDEN, got):
        check(status == 403, f"{url}: status {status}, not 403")
    check(not os.path.exists(marks), f"a program outside the site ran: {open(marks).read() if os.path.exists(marks) else ''}")
    got = other.fetch([server.base + "/site/outdir/album.htm", server.base + "/site/cgi/hello.cgi?x=1",
                       server.base + "/tools/ok.cgi"])
    check(got[0] == (200, "<p>an album from another disk</p>\n"), f"the page behind the folder link: {got[0]}")
    check(got[1] == (200, "hello [x=1]\n"), f"the site's own program: {got[1]}")
    check(got[2] == (200, "tool\n"), f"the Pass rule's program: {got[2]}")


def hello_works(other, server, what, count=10):
    urls = [f"{server.base}/site/cgi/hello.cgi?n={n}" for n in range(count)]
    got = other.fetch(urls)
    bad = [(n, pair) for n, pair in enumerate(got) if pair != (200, f"hello [n={n}]\n")]
    check(not bad, f"{what}: CGI answers {bad[:3]}")


def flood_temp(other, server, temp):
    """The other account fills the temporary folder while CGI requests go on."""
    flood = other.run(["/usr/bin/python3", "-c", FLOOD, temp, str(server.process.pid)], background=True)
    while flood.poll() is None:
        hello_works(other, server, "while the other account fills TEMP", 3)
    seen = json.loads(flood.stdout.read())
    flood.wait()
    check(flood.returncode == 0, f"the flood ended with {flood.returncode}")
    own = server.folders(temp)
    check(len(own) == 1, f"the server's folders: {own}")
    for name in own:
        check(seen.get(name) == "refused", f"the other account saw into {name}: {seen.get(name)}")
        mode = os.stat(os.path.join(temp, name)).st_mode & 0o777
        check(mode == 0o700, f"{name} has mode {mode:o}")
    hello_works(other, server, "after the other account filled TEMP", 20)


def main():
    if os.geteuid() != 0:
        print("SKIP: making a second local account (useradd) needs root")
        return 0
    if not shutil.which("useradd"):
        print("SKIP: no useradd to make a second local account")
        return 0
    bin_dir = os.path.abspath(sys.argv[1])
    top = tempfile.mkdtemp(prefix="weft-accounts-")
    # The shared temporary folder, as /tmp is: everyone may write, only the
    # owner of a name may remove it.
    temp = tempfile.mkdtemp(prefix="weft-sharedtmp-")
    os.chmod(temp, 0o1777)
    other = None
    servers = []
    try:
        other = Account()
        site, marks = make_drive(top)
        first = Server(bin_dir, top, site, temp)
        servers.append(first)
        probe_links(other, first, marks)
        flood_temp(other, first, temp)
        # Killed, it leaves its folder; the next start removes that alone.
        left = first.folders(temp)
        first.stop(signal.SIGKILL)
        check(len(left) == 1 and os.path.isdir(os.path.join(temp, left[0])), f"the killed server left {left}")
        decoys = sorted(name for name in os.listdir(temp) if os.stat(os.path.join(temp, name)).st_uid == other.uid)
        second = Server(bin_dir, top, site, temp)
        servers.append(second)
        hello_works(other, second, "the next server")
        check(not any(os.path.exists(os.path.join(temp, name)) for name in left),
              "the next start left the killed server's folder")
        now = sorted(name for name in os.listdir(temp) if os.stat(os.path.join(temp, name)).st_uid == other.uid)
        check(now == decoys and len(decoys) == 0x10000 + 100,
              f"the other account's names: {len(now)} of {len(decoys)} kept")
        probe_links(other, second, marks)
        code = second.stop()
        check(code == 0, f"the server ended with {code}: {second.output()}")
        check(second.folders(temp) == [], "the stopped server left its folder")
        check("Error" not in second.output(), f"the server reported: {second.output()}")
    finally:
        for server in servers:
            server.stop(signal.SIGKILL)
        if other:
            other.remove()
        shutil.rmtree(temp, ignore_errors=True)
        shutil.rmtree(top, ignore_errors=True)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
