#!/usr/bin/env python3
"""The robot as deploy/ puts it online: Debian's nginx with the committed site
(its ports and paths moved to loopback and a temporary folder) and a
self-signed certificate, in front of `stats-robot serve` with the unit's
options (--trusted-proxy).
Through HTTPS it uploads logs (HTTP/2 with curl, HTTP/1.1 with Python; one
half-sent while nginx alone holds it), runs the committee's check and reads
the results; it checks the size limits, the plain-HTTP redirect and certbot's
path, and that the robot's request log names the participant's own address. The systemd unit goes through
`systemd-analyze verify` where there is one. Exits 77 (skipped) without nginx.

usage: deploy_test.py STATS_ROBOT WORK_DIR DEPLOY_DIR"""

import http.client
import json
import os
import shlex
import shutil
import signal
import socket
import ssl
import subprocess
import sys
import tempfile
import time

from robot_web import Failures, Robot, TOKEN, cabrillo_log, multipart

SKIP = 77
# The participant: an address of its own on loopback, so that the request log
# can only show it if nginx passed it on (nginx itself reaches the robot from
# 127.0.0.1).
CLIENT = "127.0.0.77"
SPOOFED = "203.0.113.9"  # what a client claims in its own X-Forwarded-For
MIB = 1024 * 1024


def tool(name):
    return shutil.which(name) or next(
        (p for p in ("/usr/sbin/" + name, "/sbin/" + name) if os.access(p, os.X_OK)), None)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def render(text, replacements, label):
    """The committed file with each of its deployment values replaced; every
    one must be there exactly once, so the test never runs a file other than
    the committed one without failing."""
    for old, new in replacements:
        count = text.count(old)
        if count != 1:
            raise SystemExit("%s: expected %r once, found it %d times" % (label, old, count))
        text = text.replace(old, new)
    return text


def unit_serve_options(unit_text):
    """The unit's `serve` options but for the store, the address and the
    token file, which the test chooses, and the address it listens on."""
    command = unit_text.replace("\\\n", " ")
    line = next(l for l in command.splitlines() if l.startswith("ExecStart="))
    words = shlex.split(line[len("ExecStart="):])
    options = words[words.index("serve") + 1:]
    listen, kept = None, []
    for name, value in zip(options[::2], options[1::2]):
        if name == "--listen":
            listen = value
        elif name != "--admin-token-file":
            kept += [name, value]
    return listen, kept


def verify_unit(unit_path, exe, work, t):
    analyze = tool("systemd-analyze")
    if not analyze:
        print("systemd-analyze not installed: the unit is not verified")
        return
    with open(unit_path) as f:
        unit = render(f.read(), [("ExecStart=/usr/local/bin/stats-robot ",
                                  "ExecStart=%s " % os.path.abspath(exe))], "the unit")
    path = os.path.join(work, "stats-robot.service")
    with open(path, "w") as f:
        f.write(unit)
    # verify exits 0 over a setting it cannot parse but names it: any output
    # is a fault.
    done = subprocess.run([analyze, "verify", "--man=no", path], capture_output=True, text=True,
                          timeout=60)
    said = (done.stdout + done.stderr).strip()
    t.check(done.returncode == 0 and not said, "systemd-analyze verify: %d %s" % (
        done.returncode, said))


class Nginx:
    """nginx in the foreground, its files in `folder`, the site rendered for
    loopback."""

    def __init__(self, exe, folder, site_text, robot_port):
        self.exe = exe
        self.folder = folder
        self.site_text = site_text
        self.robot_port = robot_port
        self.process = None

    def start(self):
        for _ in range(3):  # a port taken between choosing it and binding it
            self.https_port, self.http_port = free_port(), free_port()
            self._write_config()
            self.process = subprocess.Popen(
                [self.exe, "-p", self.folder + "/", "-c", self.conf, "-e", self.error_log,
                 "-g", "daemon off;"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=subprocess.STDOUT)
            deadline = time.monotonic() + 20
            while time.monotonic() < deadline and self.process.poll() is None:
                try:
                    socket.create_connection(("127.0.0.1", self.https_port), timeout=1).close()
                    socket.create_connection(("127.0.0.1", self.http_port), timeout=1).close()
                    return self
                except OSError:
                    time.sleep(0.1)
            self.stop()
            if "in use" not in self.errors():
                break
        raise RuntimeError("nginx did not start:\n" + self.errors())

    def _write_config(self):
        f = self.folder
        for sub in ("acme/.well-known/acme-challenge", "temp"):
            os.makedirs(os.path.join(f, sub), exist_ok=True)
        self.error_log = os.path.join(f, "error.log")
        site = render(self.site_text, [
            ("server 127.0.0.1:8080;", "server 127.0.0.1:%d;" % self.robot_port),
            ("listen 80;", "listen 127.0.0.1:%d;" % self.http_port),
            ("listen [::]:80;", ""),
            ("listen 443 ssl http2;", "listen 127.0.0.1:%d ssl http2;" % self.https_port),
            ("listen [::]:443 ssl http2;", ""),
            ("/etc/letsencrypt/live/robot.example.org/fullchain.pem", f + "/cert.pem"),
            ("/etc/letsencrypt/live/robot.example.org/privkey.pem", f + "/key.pem"),
            ("root /var/www/html;", "root %s/acme;" % f),
            ("/var/log/nginx/stats-robot.access.log", f + "/access.log"),
            ("/var/log/nginx/stats-robot.error.log", self.error_log),
        ], "the nginx site")
        listens = [l.split() for l in site.splitlines() if l.strip().startswith("listen ")]
        if not listens or any(not l[1].startswith("127.0.0.1:") for l in listens):
            raise SystemExit("the nginx site listens beyond loopback: %r" % listens)
        with open(os.path.join(f, "site.conf"), "w") as out:
            out.write(site)
        self.conf = os.path.join(f, "nginx.conf")
        temp = os.path.join(f, "temp")
        with open(self.conf, "w") as out:
            out.write("""worker_processes 1;
pid %(f)s/nginx.pid;
events { worker_connections 256; }
http {
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    client_body_temp_path %(t)s/body;
    proxy_temp_path %(t)s/proxy;
    fastcgi_temp_path %(t)s/fastcgi;
    uwsgi_temp_path %(t)s/uwsgi;
    scgi_temp_path %(t)s/scgi;
    include %(f)s/site.conf;
}
""" % {"f": f, "t": temp})

    def errors(self):
        try:
            with open(self.error_log, errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class Https:
    """Requests to nginx from the participant's address, trusting only the
    test's certificate."""

    def __init__(self, port, cafile):
        self.port = port
        self.cafile = cafile
        self.context = ssl.create_default_context(cafile=cafile)

    def request(self, method, path, body=None, headers=None, json_answer=False):
        headers = dict(headers or {})
        if json_answer:
            headers["Accept"] = "application/json"
        connection = http.client.HTTPSConnection("127.0.0.1", self.port, timeout=60,
                                                 context=self.context,
                                                 source_address=(CLIENT, 0))
        try:
            connection.request(method, path, body=body, headers=headers)
            response = connection.getresponse()
            data = response.read()
            if json_answer:
                try:
                    data = json.loads(data)
                except ValueError:
                    data = {"not JSON": data[:200].decode(errors="replace")}
            return response.status, dict(response.getheaders()), data
        finally:
            connection.close()

    def alpn(self):
        with socket.create_connection(("127.0.0.1", self.port), timeout=30,
                                      source_address=(CLIENT, 0)) as raw:
            context = ssl.create_default_context(cafile=self.cafile)
            context.set_alpn_protocols(["h2", "http/1.1"])
            with context.wrap_socket(raw, server_hostname="127.0.0.1") as tls:
                return tls.selected_alpn_protocol(), tls.version()


def robot_connections(port):
    """Established TCP connections to the robot's port on 127.0.0.1."""
    local = "0100007F:%04X" % port
    with open("/proc/net/tcp") as f:
        return sum(1 for line in f.readlines()[1:]
                   if line.split()[1] == local and line.split()[3] == "01")


def log_of_size(call, size):
    """A Cabrillo log of exactly `size` bytes: QSO lines, then SOAPBOX lines
    (11 bytes and their text) to make up the rest."""
    end = b"END-OF-LOG:\r\n"
    head = cabrillo_log(call, qsos=max(1, size // 90))[:-len(end)]
    pad = size - len(head) - len(end)
    assert pad >= 11, "the QSO lines alone fill %d bytes" % size
    lines = []
    while pad > 0:
        room = pad if pad <= 70 else min(70, pad - 11)
        lines.append(b"SOAPBOX: " + b"x" * (room - 11) + b"\r\n")
        pad -= room
    log = head + b"".join(lines) + end
    assert len(log) == size
    return log


def curl_upload(curl, port, cafile, how, stdin=None):
    """POST /logs with curl from the participant's address: `how` its own
    options. (status, HTTP version, answer)."""
    done = subprocess.run(
        [curl, "--silent", "--show-error", "--cacert", cafile, "--interface", CLIENT,
         "--max-time", "60", "-H", "Accept: application/json", "-X", "POST"] + how +
        ["-o", "-", "-w", "\n%{http_code} %{http_version}", "https://127.0.0.1:%d/logs" % port],
        input=stdin, capture_output=True, timeout=90)
    if done.returncode != 0:
        return 0, "", done.stderr.decode(errors="replace")
    body, _, tail = done.stdout.rpartition(b"\n")
    status, version = tail.decode().split()
    try:
        answer = json.loads(body)
    except ValueError:
        answer = body[:200]
    return int(status), version, answer


def main():
    exe, work, deploy = sys.argv[1], sys.argv[2], sys.argv[3]
    nginx_exe, openssl, curl = tool("nginx"), tool("openssl"), tool("curl")
    missing = [n for n, p in (("nginx", nginx_exe), ("openssl", openssl), ("curl", curl)) if not p]
    if missing:
        print("SKIPPED: %s not installed (tools/install-deps.sh installs them)" % ", ".join(missing))
        sys.exit(SKIP)
    t = Failures()
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    verify_unit(os.path.join(deploy, "stats-robot.service"), exe, work, t)
    with open(os.path.join(deploy, "nginx-stats-robot.conf")) as f:
        site_text = f.read()
    with open(os.path.join(deploy, "stats-robot.service")) as f:
        listen, serve_options = unit_serve_options(f.read())
    # nginx passes requests to where the unit has the robot listen.
    t.check("server %s;" % listen in site_text, "the nginx site's upstream is the unit's --listen "
            + str(listen))

    # nginx's workers drop root for nobody: their folder must be theirs to enter.
    folder = tempfile.mkdtemp(prefix="robot-deploy-")
    os.chmod(folder, 0o755)
    nginx = None
    robot = Robot(exe, os.path.join(work, "robot"), extra=serve_options)
    try:
        subprocess.run([openssl, "req", "-x509", "-newkey", "ec", "-pkeyopt",
                        "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj",
                        "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                        "-keyout", folder + "/key.pem", "-out", folder + "/cert.pem"],
                       check=True, capture_output=True, timeout=60)
        cafile = folder + "/cert.pem"
        robot.start()
        nginx = Nginx(nginx_exe, folder, site_text, robot.port).start()
        web = Https(nginx.https_port, cafile)

        protocol, version = web.alpn()
        t.equal(protocol, "h2", "HTTP/2 offered")
        t.check(version in ("TLSv1.2", "TLSv1.3"), "TLS version " + str(version))

        status, _, page = web.request("GET", "/")
        t.check(status == 200 and b'name="log"' in page, "the upload page through HTTPS")

        # The form as a participant's curl sends it, over HTTP/2, claiming
        # another address of its own.
        path = os.path.join(work, "UA3AAA.cbr")
        with open(path, "wb") as f:
            f.write(cabrillo_log("UA3AAA", qsos=30))
        status, version, answer = curl_upload(curl, nginx.https_port, cafile, [
            "--http2", "-H", "X-Forwarded-For: " + SPOOFED, "-F", "log=@" + path])
        t.equal((status, version), (201, "2"), "curl -F over HTTP/2: " + repr(answer))
        t.check(isinstance(answer, dict) and answer.get("call") == "UA3AAA"
                and answer.get("qsos") == 30, "acknowledgement through HTTPS: %r" % (answer,))
        # A participant on a slow line, half of the log sent: nginx holds the
        # request and the robot has no connection for it (GET / went through
        # nginx after it, so nginx would have connected by then). The rest
        # of the log comes, and the whole log is taken.
        log = cabrillo_log("UA7EEE", qsos=40)
        tls = web.context.wrap_socket(
            socket.create_connection(("127.0.0.1", nginx.https_port), timeout=60,
                                     source_address=(CLIENT, 0)), server_hostname="127.0.0.1")
        with tls:
            tls.sendall(b"POST /logs HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                        b"Content-Length: %d\r\n\r\n" % len(log) + log[:len(log) // 2])
            t.equal(web.request("GET", "/")[0], 200, "GET / while an upload waits")
            t.equal(robot_connections(robot.port), 0,
                    "connections to the robot while nginx holds a half-sent upload")
            tls.sendall(log[len(log) // 2:])
            answer = b""
            while True:
                chunk = tls.recv(65536)
                if not chunk:
                    break
                answer += chunk
        t.check(answer.startswith(b"HTTP/1.1 201"), "the half-sent upload, finished: %r" % (
            answer[:60],))
        # Bodies without a length of their own: nginx reads them whole and
        # hands the robot a Content-Length, so neither gets 411.
        for label, call, how in (
                ("an HTTP/2 stream without a length", "UA5CCC", ["--http2", "-T", "-"]),
                ("HTTP/1.1 in chunks", "UA6DDD",
                 ["--http1.1", "-H", "Transfer-Encoding: chunked", "--data-binary", "@-"])):
            status, _, answer = curl_upload(curl, nginx.https_port, cafile, how,
                                            stdin=cabrillo_log(call, qsos=5))
            t.equal((status, isinstance(answer, dict) and answer.get("call")), (201, call),
                    "%s: %r" % (label, answer))

        # The largest log the robot takes, in a form: the body is over 2 MiB
        # with the form around it, and must reach the robot all the same.
        body, content_type = multipart([("log", "big.cbr", log_of_size("UA4BBB", 2 * MIB)),
                                        ("text", None, b"")])
        t.check(len(body) > 2 * MIB, "the form is over 2 MiB")
        status, _, answer = web.request("POST", "/logs", body=body, json_answer=True,
                                        headers={"Content-Type": content_type})
        t.equal((status, answer.get("call")), (201, "UA4BBB"), "a 2 MiB log in a form")
        # A log over the limit: the robot's own refusal, not nginx's.
        status, _, answer = web.request("POST", "/logs", body=b"x" * (2 * MIB + 300 * 1024),
                                        json_answer=True, headers={"Accept-Language": "en"})
        t.equal(status, 413, "a log of 2.3 MiB")
        t.check("larger than the limit" in answer.get("error", ""),
                "the robot's own 413 answers: %r" % (answer,))

        # The committee's check through HTTPS, then the results.
        headers = {"Authorization": "Bearer " + TOKEN[:-1] + "x"}
        status, _, _ = web.request("POST", "/admin/check", body=b"", headers=headers)
        t.equal(status, 401, "a wrong token through nginx")
        headers = {"Authorization": "Bearer " + TOKEN}
        status, _, answer = web.request("POST", "/admin/check", body=b"", headers=headers,
                                        json_answer=True)
        t.check(status in (200, 202), "the check through HTTPS: %d %r" % (status, answer))
        # A check that answers 202 goes on after the answer: its results are
        # asked for until they are published, for a minute at most.
        deadline = time.monotonic() + (60 if status == 202 else 0)
        while True:
            status, _, results = web.request("GET", "/results", json_answer=True)
            if status != 404 or time.monotonic() > deadline:
                break
            time.sleep(0.2)
        t.equal(status, 200, "GET /results through HTTPS")
        stations = sorted(r.get("station") for r in (results or {}).get("results", []))
        t.equal(stations, ["UA3AAA", "UA4BBB", "UA5CCC", "UA6DDD", "UA7EEE"],
                "the results through HTTPS")

        # Plain HTTP: certbot's challenge is served, everything else redirected.
        with open(folder + "/acme/.well-known/acme-challenge/t0ken", "w") as f:
            f.write("t0ken.key\n")
        plain = http.client.HTTPConnection("127.0.0.1", nginx.http_port, timeout=30,
                                           source_address=(CLIENT, 0))
        plain.request("GET", "/results")
        response = plain.getresponse()
        response.read()
        t.check(response.status == 301 and
                (response.getheader("Location") or "").startswith("https://"),
                "plain HTTP redirected to HTTPS: %d %s" % (response.status,
                                                           response.getheader("Location")))
        plain.request("GET", "/.well-known/acme-challenge/t0ken")
        response = plain.getresponse()
        t.equal((response.status, response.read()), (200, b"t0ken.key\n"),
                "certbot's challenge over plain HTTP")
        plain.close()

        t.check("[emerg]" not in nginx.errors() and "[crit]" not in nginx.errors(),
                "nginx's error log: " + nginx.errors()[-500:])
    finally:
        if nginx:
            nginx.stop()
        shutil.rmtree(folder, ignore_errors=True)
        if robot.process and robot.process.poll() is None:
            t.equal(robot.stop(), 0, "the robot's exit status after SIGTERM")

    # The request log names the participant, as nginx saw it, for every upload.
    uploads = [line for line in robot.log_lines if " POST /logs " in line]
    t.equal(len(uploads), 6, "uploads in the request log: %r" % robot.log_lines[:12])
    t.check(all(" %s " % CLIENT in line for line in uploads),
            "the request log names %s, the participant: %r" % (CLIENT, uploads))
    t.check(not any(SPOOFED in line for line in robot.log_lines),
            "the request log ignores the client's own X-Forwarded-For")
    t.exit()


if __name__ == "__main__":
    main()
