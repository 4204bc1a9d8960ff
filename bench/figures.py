#!/usr/bin/env python3
"""Measures sorvane against its peers and prints one line per figure, `NAME  VALUE  TARGET  ok|MISS`,
then `targets met: K of N`; writes the same to a JSON file. bench/run.sh builds the programs and
starts the stand-ins first; docs/performance.md says what each figure means.

Every figure is a ratio of two things measured in one go: each command runs once untimed, its links
compared with sorvane-cli's (a peer that differs voids its figure), then the commands take turns
for ROUNDS rounds and the ratio is taken between their medians. Wall time is taken around the
process; CPU time and peak resident memory come from /usr/bin/time. The rate figures are the
exception: one download held to a limit, measured against that limit."""
import argparse
import json
import os
import pathlib
import pty
import re
import shutil
import signal
import socket
import statistics
import subprocess
import tempfile
import threading
import time

ROUNDS = 5
TIMEOUT = 240  # seconds for any one run
ALBUM = "http://www.google.cn/music/album?id="
SONGS_300 = ALBUM + "Bbenchmark300song"
SONGS_3000 = ALBUM + "Bbenchmk3000songs"
SONGS_30000 = ALBUM + "Bbenchmk30000song"
FORMATS = ("report", "links", "aria2", "json", "m3u")  # every --format, each measured for memory
SONGS_RETRY = ALBUM + "Bbenchmk100verify"  # every song answers on its 26th request
SONGS_DOWNLOAD = ALBUM + "Bdownloads300x1mb"  # 300 songs of 1 MiB each
SMALL_FILES = {1000: ALBUM + "Bdownload01000x4k", 10000: ALBUM + "Bdownload10000x4k"}  # files of 4 KiB
FILES_64K = ALBUM + "Bdownload3000x64k"  # 3000 songs of 64 KiB each
RATE_LIMIT = 8 << 20  # the --limit-rate of the rate figures, in bytes a second
RATE_LOOK = 0.1  # seconds between two looks at the bytes the stand-in sent, while the limited run runs
WAIT = 0.2  # the --wait of the wait figure, in seconds
WAIT_SONGS = 50  # the song pages whose starts it measures
RATIO_BENCHMARKS = "^(FindOnPage|StringViewFindOnPage|CountAndStepThroughSongs|Decode/References)/"
PROXY_VARIABLES = ("http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                   "no_proxy", "NO_PROXY")


class Void(Exception):
    """A figure that cannot be measured, and why; `shown` takes the value's place."""

    def __init__(self, reason, shown="VOID"):
        super().__init__(reason)
        self.shown = shown


class Runs(dict):
    """Medians by label; a label whose command failed raises why."""

    def __getitem__(self, label):
        value = super().__getitem__(label)
        if isinstance(value, Void):
            raise value
        return value


class Run:
    """One timed run: wall and CPU seconds, peak resident KiB."""

    def __init__(self, wall, cpu, rss):
        self.wall, self.cpu, self.rss = wall, cpu, rss


def median_run(runs):
    return Run(*(statistics.median(getattr(run, field) for run in runs) for field in ("wall", "cpu", "rss")))


def drain(descriptor):
    """Reads a pseudo-terminal's side until its other side is closed, as a terminal would."""
    try:
        while os.read(descriptor, 65536):
            pass
    except OSError:  # EIO once the program is gone
        pass
    finally:
        os.close(descriptor)


def run_to_end(argv, env, terminal=False):
    """The exit status of argv, or None when it ran over TIMEOUT and was killed. One blocking wait
    sees the end at once; subprocess's wait with a time-out polls in steps of up to 50 ms, which
    would round every wall time up to the next step. With `terminal`, standard error is a
    pseudo-terminal that is read as fast as the program writes."""
    reader, stderr = None, subprocess.DEVNULL
    if terminal:
        master, stderr = pty.openpty()
        reader = threading.Thread(target=drain, args=(master,))
        reader.start()
    try:
        process = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=stderr)
    finally:
        if terminal:
            os.close(stderr)
    expired = threading.Event()

    def kill():
        expired.set()
        process.kill()

    guard = threading.Timer(TIMEOUT, kill)
    guard.start()
    try:
        status = process.wait()
    finally:
        guard.cancel()
        if reader:
            reader.join()
    return None if expired.is_set() else status


class Command:
    def __init__(self, name, argv, env, before=None, is_reference=False, terminal=False):
        self.name, self.argv, self.env, self.before = name, argv, env, before
        self.is_reference = is_reference  # sorvane-cli as every peer is compared with
        self.terminal = terminal  # standard error on a pseudo-terminal, where the progress line shows

    def output(self):
        """Runs once untimed: (exit status, standard output, standard error)."""
        if self.before:
            self.before()
        try:
            done = subprocess.run(self.argv, env=self.env, capture_output=True, text=True, timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Void(f"{self.name} took over {TIMEOUT} s")
        return done.returncode, done.stdout, done.stderr

    def timed(self):
        if self.before:
            self.before()
        with tempfile.NamedTemporaryFile("r") as usage:
            start = time.perf_counter()
            status = run_to_end(["/usr/bin/time", "-f", "%e %U %S %M", "-o", usage.name, *self.argv], self.env,
                                self.terminal)
            wall = time.perf_counter() - start
            if status is None:
                raise Void(f"{self.name} took over {TIMEOUT} s")
            if status not in (0, 3):
                raise Void(f"{self.name} exited with status {status}")
            _, user, system, rss = usage.read().split()[-4:]
        return Run(wall, float(user) + float(system), int(rss))


class Figure:
    def __init__(self, name, target, at_most, measure, floor=None):
        """With `at_most`, `floor` is the least the value may be as well: the target is a range."""
        self.name, self.target, self.at_most, self.measure, self.floor = name, target, at_most, measure, floor
        self.value, self.note, self.shown = None, "", ""

    def evaluate(self):
        try:
            self.value = self.measure()
            self.shown = f"{self.value:.2f}"
        except Void as reason:
            self.note, self.shown = str(reason), reason.shown

    @property
    def met(self):
        if self.value is None:
            return False
        if self.at_most:
            return self.value <= self.target and (self.floor is None or self.value >= self.floor)
        return self.value >= self.target

    @property
    def target_text(self):
        def number(value):
            return f"{value:g}" if value == int(value) else f"{value:.2f}"

        if self.floor is not None:
            return f"{number(self.floor)}..{number(self.target)}"
        return ("<=" if self.at_most else ">=") + number(self.target)

    def line(self, width, target_width=7):
        line = (f"{self.name:<{width}}  {self.shown:>6}  {self.target_text:<{target_width}}  "
                f"{'ok' if self.met else 'MISS'}")
        return line + (f"  ({self.note})" if self.note else "")


def benchmark_name(run_name):
    """"Decode/References/10" of "Decode/References/10/min_time:0.050/repeats:5"."""
    return "/".join(part for part in run_name.split("/") if not re.match(r"(min_time|repeats):", part))


def build_settings(build):
    """The build's SORVANE_* cache values, for the peers that cannot read the build."""
    settings = {}
    for line in (build / "CMakeCache.txt").read_text().splitlines():
        match = re.match(r"(SORVANE_\w+_BASE_URL):STRING=(.*)", line)
        if match:
            settings[match[1]] = match[2]
    return settings


def through(port, settings):
    """The environment of a run whose only way out is the stand-in on `port`."""
    env = {name: value for name, value in os.environ.items() if name not in PROXY_VARIABLES}
    env.update(settings, http_proxy=f"http://127.0.0.1:{port}")
    return env


def same_files(first, second):
    """Whether two folders hold files of the same names and bytes."""
    names = sorted(path.name for path in first.iterdir())
    if names != sorted(path.name for path in second.iterdir()):
        return False
    return all((first / name).read_bytes() == (second / name).read_bytes() for name in names)


def tagged_files(tagged, plain):
    """Whether `tagged` holds the files of `plain`, by the same names, each behind an ID3v2 tag."""
    names = sorted(path.name for path in plain.iterdir())
    if names != sorted(path.name for path in tagged.iterdir()):
        return False
    for name in names:
        saved, served = (tagged / name).read_bytes(), (plain / name).read_bytes()
        if not saved.startswith(b"ID3") or not saved.endswith(served) or len(saved) == len(served):
            return False
    return True


def reset_counts(port):
    subprocess.run(["curl", "-s", "--noproxy", "*", "-o", "/dev/null", f"http://127.0.0.1:{port}/__stats?reset=1"],
                   check=True, timeout=30)


def stats_on_the_wire(port):
    """The stand-in's counts, as stats() gives them, and the bytes their answer took on the wire,
    head and body, which the stand-in counts as sent from the next answer on."""
    with socket.create_connection(("127.0.0.1", port), timeout=30) as connection:
        connection.sendall(b"GET /__stats HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")
        answer = b""
        while chunk := connection.recv(1 << 16):
            answer += chunk
    return json.loads(answer.partition(b"\r\n\r\n")[2]), len(answer)


class BytesSent:
    """The bytes the stand-in on `port` sent since this was made, its answers to these looks left
    out: called, looks again."""

    def __init__(self, port):
        self.port = port
        counts, answer = stats_on_the_wire(port)
        self.before = counts["bytesSent"] + answer

    def __call__(self):
        counts, answer = stats_on_the_wire(self.port)
        sent = counts["bytesSent"] - self.before
        self.before += answer
        return sent


def stats(port):
    """The stand-in's counts since the last reset: requests per address (the keys that start with
    "/"), "connections" accepted and "bytesSent"."""
    done = subprocess.run(["curl", "-s", "--noproxy", "*", f"http://127.0.0.1:{port}/__stats"],
                          capture_output=True, text=True, check=True, timeout=30)
    return json.loads(done.stdout)


class Bench:
    def __init__(self, args):
        self.build = pathlib.Path(args.build)
        self.bench_dir = pathlib.Path(__file__).resolve().parent
        self.settings = build_settings(self.build)
        self.port, self.latency_port, self.latency = args.port, args.latency_port, args.latency
        self.connect_port = args.connect_port  # a stand-in that charges a latency for each new connection
        self.rate_port = args.rate_port  # a stand-in with a latency that sends no faster than a real network
        self.references = {}
        self.groups = {}

    def cli(self, address, *options, port=None):
        argv = [str(self.build / "cli/sorvane-cli"), *options, "--quiet", "--format", "links", address]
        return self.command("sorvane-cli", argv, address, port, is_reference=not options and port is None)

    def cli_format(self, address, output_format):
        """sorvane-cli with --format `output_format`: measured, never compared with the peers' links."""
        argv = [str(self.build / "cli/sorvane-cli"), "--quiet", "--format", output_format, address]
        return self.command("sorvane-cli", argv, address, is_reference=True)

    def floor(self, address, *options, port=None):
        return self.command("sorvane-floor", [str(self.build / "bench/sorvane-floor"), *options, address], address, port)

    def shell(self, address):
        return self.command("links.sh", ["bash", str(self.bench_dir / "peers/links.sh"), address], address)

    def python(self, address):
        return self.command("links.py", ["python3", str(self.bench_dir / "peers/links.py"), address], address)

    def command(self, name, argv, address, port=None, is_reference=False):
        port = port or self.port
        before = (lambda: reset_counts(port)) if address == SONGS_RETRY else None
        return Command(name, argv, through(port, self.settings), before, is_reference)

    def reference(self, address):
        """sorvane-cli's links for the album, what every peer must print."""
        if address not in self.references:
            status, out, err = self.cli(address).output()
            self.references[address] = (status, out, err)
        status, out, err = self.references[address]
        if status not in (0, 3) or not out:
            raise Void(f"sorvane-cli gave no links (status {status}): {err.strip()[:80]}")
        return out

    def check(self, command, address):
        expected = self.reference(address)
        if command.is_reference:
            return
        status, out, err = command.output()
        if status == 2 and "--jobs" in err:
            raise Void("sorvane-cli has no --jobs", shown="-")
        if out != expected:
            got, want = out.splitlines(), expected.splitlines()
            line = next((i for i, (a, b) in enumerate(zip(got, want)) if a != b), min(len(got), len(want)))
            raise Void(f"{command.name}'s links differ from sorvane-cli's from line {line + 1} on: "
                       f"{len(got)} links, {len(want)} expected")

    def alternate(self, key, commands):
        """Medians of each command over ROUNDS rounds in turn, measured once for every figure
        that shares `key`. commands: {label: (command, address)}"""
        if key not in self.groups:
            runs = {}
            for label, (command, address) in commands.items():
                try:
                    self.check(command, address)
                    runs[label] = []
                except Void as reason:
                    runs[label] = reason
            for _ in range(ROUNDS):
                for label, (command, _) in commands.items():
                    try:
                        if isinstance(runs[label], list):
                            runs[label].append(command.timed())
                    except Void as reason:
                        runs[label] = reason
            self.groups[key] = Runs({label: median_run(label_runs) if isinstance(label_runs, list) else label_runs
                                     for label, label_runs in runs.items()})
        return self.groups[key]

    def against_floor(self):
        return self.alternate("floor", {
            "cli3000": (self.cli(SONGS_3000), SONGS_3000),
            "floor3000": (self.floor(SONGS_3000), SONGS_3000),
            "cli300": (self.cli(SONGS_300), SONGS_300),
        })

    def memory_runs(self):
        """Every format at 30,000 and at 3000 songs, and the floor at both."""
        commands = {}
        for songs, address in ((30000, SONGS_30000), (3000, SONGS_3000)):
            commands.update({f"cli{songs}-{name}": (self.cli_format(address, name), address) for name in FORMATS})
            commands[f"floor{songs}"] = (self.floor(address), address)
        return self.alternate("memory", commands)

    def memory_per_song(self):
        """What a song adds to the peak memory from 3000 to 30,000 songs, against what it adds to the
        floor's: the most of any format."""
        runs = self.memory_runs()
        floor = runs["floor30000"].rss - runs["floor3000"].rss
        return max((runs[f"cli30000-{name}"].rss - runs[f"cli3000-{name}"].rss) / floor for name in FORMATS)

    def against_scripts(self, peer):
        make = {"shell": self.shell, "python": self.python}[peer]
        return self.alternate(peer, {"cli": (self.cli(SONGS_300), SONGS_300), peer: (make(SONGS_300), SONGS_300)})

    def retry(self):
        return self.alternate("retry", {
            "cli": (self.cli(SONGS_RETRY), SONGS_RETRY),
            "floor": (self.floor(SONGS_RETRY), SONGS_RETRY),
        })

    def latency_runs(self):
        return self.alternate("latency", {
            f"jobs{jobs}": (self.cli(SONGS_300, "--jobs", str(jobs), port=self.latency_port), SONGS_300)
            for jobs in (1, 8)
        })

    def round_trip_runs(self):
        """On the stand-in that charges for connections: the job one song after another, the floor
        that connects anew for every request, and the storm of verification pages with --jobs 8."""
        return self.alternate("round-trips", {
            "cli": (self.cli(SONGS_300, "--jobs", "1", port=self.connect_port), SONGS_300),
            "fresh-floor": (self.floor(SONGS_300, "--fresh-connections", port=self.connect_port), SONGS_300),
            "storm": (self.cli(SONGS_RETRY, "--jobs", "8", port=self.connect_port), SONGS_RETRY),
        })

    def connections_per_job(self):
        """The most connections a worker needed, beyond one for the album page: for --jobs 1 and 8,
        the connections the stand-in accepted for the 300-song album, less one, over the jobs."""
        worst = 0.0
        for jobs in (1, 8):
            command = self.cli(SONGS_300, "--jobs", str(jobs))
            self.check(command, SONGS_300)
            reset_counts(self.port)
            command.timed()
            accepted = stats(self.port)["connections"]
            self.groups.setdefault("connections", {})[f"jobs{jobs}"] = accepted
            worst = max(worst, max(accepted - 1, 0) / jobs)
        return worst

    def requests_made(self, address, *options):
        """How many requests sorvane-cli makes for the album: each is one round trip at the least."""
        reset_counts(self.connect_port)
        self.cli(address, *options, port=self.connect_port).output()
        return sum(count for key, count in stats(self.connect_port).items() if key.startswith("/"))

    def download_runs(self):
        """On the stand-in with a rate: sorvane-cli --download --jobs 8, the same with
        --embed-metadata, aria2c -j 8 fed with sorvane-cli's aria2 output, and sorvane-cli --jobs 8
        without --download. Each run starts from an empty folder; the two plain downloads must leave
        the same files, and the tagged one those files behind an ID3v2 tag."""
        if "download" in self.groups:
            return self.groups["download"]
        work = pathlib.Path(tempfile.mkdtemp(prefix="sorvane-bench-"))
        try:
            return self.measure_downloads(work)
        finally:
            shutil.rmtree(work, ignore_errors=True)

    def download_command(self, folder, *options):
        argv = [str(self.build / "cli/sorvane-cli"), "--quiet", "--jobs", "8", "--format", "links",
                "--download", str(folder), *options, SONGS_DOWNLOAD]
        return Command(" ".join(["sorvane-cli --download", *options]), argv, through(self.rate_port, self.settings),
                       lambda: shutil.rmtree(folder, ignore_errors=True))

    def measure_downloads(self, work):
        env = through(self.rate_port, self.settings)
        aria2_input = work / "album.aria2"
        listed = subprocess.run([str(self.build / "cli/sorvane-cli"), "--quiet", "--jobs", "8", "--format", "aria2",
                                 SONGS_DOWNLOAD], env=env, capture_output=True, text=True, timeout=TIMEOUT)
        if listed.returncode != 0:
            raise Void(f"sorvane-cli --format aria2 exited with status {listed.returncode}")
        aria2_input.write_text(listed.stdout)
        cli_folder, aria2_folder, tags_folder = work / "cli", work / "aria2", work / "tags"
        commands = {
            "cli": self.download_command(cli_folder),
            "tags": self.download_command(tags_folder, "--embed-metadata"),
            "aria2": Command("aria2c", ["aria2c", "-j", "8", "-i", str(aria2_input), "-d", str(aria2_folder),
                                        "--quiet=true"], env, lambda: shutil.rmtree(aria2_folder, ignore_errors=True)),
            "links": Command("sorvane-cli", [str(self.build / "cli/sorvane-cli"), "--quiet", "--jobs", "8", "--format",
                                             "links", SONGS_DOWNLOAD], env),
        }
        for command in (commands["cli"], commands["tags"], commands["aria2"]):
            status, _, err = command.output()
            if status != 0:
                raise Void(f"{command.name} exited with status {status}: {err.strip()[-80:]}")
        if not same_files(cli_folder, aria2_folder):
            raise Void("sorvane-cli and aria2c saved different files")
        if not tagged_files(tags_folder, aria2_folder):
            raise Void("sorvane-cli --embed-metadata did not save each file behind its tag")
        runs = {label: [] for label in commands}
        for _ in range(ROUNDS):
            for label, command in commands.items():
                runs[label].append(command.timed())
        self.groups["download"] = Runs({label: median_run(label_runs) for label, label_runs in runs.items()})
        return self.groups["download"]

    def terminal_runs(self):
        """sorvane-cli --download --jobs 8 of 4 KiB files on the plain stand-in: 1000 and 10000 of
        them with standard error on a pseudo-terminal, where the progress line is drawn, and 10000
        with --quiet. Each run starts from an empty folder."""
        if "terminal" in self.groups:
            return self.groups["terminal"]
        work = pathlib.Path(tempfile.mkdtemp(prefix="sorvane-bench-"))
        try:
            def saving(label, songs, *options, terminal=True):
                folder = work / label
                argv = [str(self.build / "cli/sorvane-cli"), "--jobs", "8", "--format", "links", "--download",
                        str(folder), *options, SMALL_FILES[songs]]
                return Command(f"sorvane-cli --download {' '.join(options)}", argv, through(self.port, self.settings),
                               lambda: shutil.rmtree(folder, ignore_errors=True), terminal=terminal)

            commands = {"tty1000": saving("tty1000", 1000), "tty10000": saving("tty10000", 10000),
                        "quiet10000": saving("quiet10000", 10000, "--quiet", terminal=False)}
            runs = {label: [] for label in commands}
            for _ in range(ROUNDS):
                for label, command in commands.items():
                    runs[label].append(command.timed())
            self.groups["terminal"] = Runs({label: median_run(label_runs) for label, label_runs in runs.items()})
            return self.groups["terminal"]
        finally:
            shutil.rmtree(work, ignore_errors=True)

    def small_files_runs(self):
        """On the stand-in with a latency: sorvane-cli --download --jobs 8 of 3000 files of 64 KiB,
        against aria2c -j 8 fed with sorvane-cli's aria2 output, fetched beforehand. Each run starts
        from an empty folder; both must leave the same files."""
        if "small-files" in self.groups:
            return self.groups["small-files"]
        work = pathlib.Path(tempfile.mkdtemp(prefix="sorvane-bench-"))
        try:
            env = through(self.latency_port, self.settings)
            cli = [str(self.build / "cli/sorvane-cli"), "--quiet", "--jobs", "8"]
            listed = subprocess.run([*cli, "--format", "aria2", FILES_64K], env=env, capture_output=True, text=True,
                                    timeout=TIMEOUT)
            if listed.returncode != 0:
                raise Void(f"sorvane-cli --format aria2 exited with status {listed.returncode}")
            (work / "album.aria2").write_text(listed.stdout)
            cli_folder, aria2_folder = work / "cli", work / "aria2"
            commands = {
                "cli": Command("sorvane-cli --download", [*cli, "--format", "links", "--download", str(cli_folder),
                                                          FILES_64K],
                               env, lambda: shutil.rmtree(cli_folder, ignore_errors=True)),
                "aria2": Command("aria2c", ["aria2c", "-j", "8", "-i", str(work / "album.aria2"), "-d",
                                            str(aria2_folder), "--quiet=true"],
                                 env, lambda: shutil.rmtree(aria2_folder, ignore_errors=True)),
            }
            for command in commands.values():
                status, _, err = command.output()
                if status != 0:
                    raise Void(f"{command.name} exited with status {status}: {err.strip()[-80:]}")
            if not same_files(cli_folder, aria2_folder):
                raise Void("sorvane-cli and aria2c saved different files")
            runs = {label: [] for label in commands}
            for _ in range(ROUNDS):
                for label, command in commands.items():
                    runs[label].append(command.timed())
            self.groups["small-files"] = Runs({label: median_run(label_runs) for label, label_runs in runs.items()})
            return self.groups["small-files"]
        finally:
            shutil.rmtree(work, ignore_errors=True)

    def rerun_runs(self):
        """On the stand-in with a latency: the same sorvane-cli --download --jobs 8 again over the 300
        songs it saved, whose links must be the first run's, against the floor fetching the album page
        alone; and the requests the rerun made."""
        if "rerun" in self.groups:
            return self.groups["rerun"]
        work = pathlib.Path(tempfile.mkdtemp(prefix="sorvane-bench-"))
        try:
            env = through(self.latency_port, self.settings)
            rerun = Command("sorvane-cli --download, again",
                            [str(self.build / "cli/sorvane-cli"), "--quiet", "--jobs", "8", "--format", "links",
                             "--download", str(work / "album"), SONGS_DOWNLOAD], env)
            first = rerun.output()
            if first[0] != 0:
                raise Void(f"sorvane-cli --download exited with status {first[0]}: {first[2].strip()[-80:]}")
            reset_counts(self.latency_port)
            if rerun.output() != first:
                raise Void("the rerun's output differs from the first run's")
            requests = sum(count for key, count in stats(self.latency_port).items() if key.startswith("/"))
            floor = Command("sorvane-floor --album-page",
                            [str(self.build / "bench/sorvane-floor"), "--album-page", SONGS_DOWNLOAD], env)
            runs = {"rerun": [], "floor": []}
            for _ in range(ROUNDS):
                runs["rerun"].append(rerun.timed())
                runs["floor"].append(floor.timed())
            self.groups["rerun"] = Runs({label: median_run(label_runs) for label, label_runs in runs.items()},
                                        requests=requests)
            return self.groups["rerun"]
        finally:
            shutil.rmtree(work, ignore_errors=True)

    def resume_ratio(self):
        """Bytes the stand-in sent for a download interrupted halfway and run again, against one
        whole run."""
        work = pathlib.Path(tempfile.mkdtemp(prefix="sorvane-bench-"))
        try:
            command = self.download_command(work / "album")
            reset_counts(self.rate_port)
            command.output()
            whole = stats(self.rate_port)["bytesSent"]
            halfway = self.download_runs()["cli"].wall / 2
            command.before()
            reset_counts(self.rate_port)
            process = subprocess.Popen(command.argv, env=command.env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            time.sleep(halfway)
            process.send_signal(signal.SIGINT)
            if process.wait(timeout=TIMEOUT) != 130:
                raise Void("the interrupted run did not end with status 130")
            rerun = subprocess.run(command.argv, env=command.env, capture_output=True, timeout=TIMEOUT)
            if rerun.returncode != 0:
                raise Void(f"the rerun exited with status {rerun.returncode}")
            return stats(self.rate_port)["bytesSent"] / whole
        finally:
            shutil.rmtree(work, ignore_errors=True)

    def rate_run(self):
        """sorvane-cli --download --jobs 8 --limit-rate on the plain stand-in (no --rate of its own),
        the bytes it sent looked at every RATE_LOOK seconds: the average file rate over the run, and
        the highest rate over a second that starts after the first, each over the limit. The pages
        (a kilobyte a song) stay in the seconds; a run that fetches them alone takes them out of the
        average."""
        if "rate" in self.groups:
            return self.groups["rate"]
        env = through(self.port, self.settings)
        links = [str(self.build / "cli/sorvane-cli"), "--quiet", "--jobs", "8", "--format", "links", SONGS_DOWNLOAD]
        sent = BytesSent(self.port)
        if subprocess.run(links, env=env, stdout=subprocess.DEVNULL, timeout=TIMEOUT).returncode != 0:
            raise Void("sorvane-cli --format links failed")
        page_bytes = sent()
        work = pathlib.Path(tempfile.mkdtemp(prefix="sorvane-bench-"))
        try:
            argv = [*links[:-1], "--download", str(work / "album"), "--limit-rate", str(RATE_LIMIT), SONGS_DOWNLOAD]
            sent = BytesSent(self.port)
            looks = []  # (seconds since the start, bytes sent by then)
            start = time.perf_counter()
            process = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            while process.poll() is None and time.perf_counter() - start < TIMEOUT:
                looks.append((time.perf_counter() - start, sent()))
                time.sleep(RATE_LOOK)
            if process.poll() is None:
                process.kill()
                raise Void(f"sorvane-cli --limit-rate took over {TIMEOUT} s")
            wall = time.perf_counter() - start
            if process.returncode != 0:
                raise Void(f"sorvane-cli --limit-rate exited with status {process.returncode}")
            looks.append((wall, sent()))
        finally:
            shutil.rmtree(work, ignore_errors=True)
        peak = 0.0
        end = 0
        for at, by_then in looks:
            while end < len(looks) and looks[end][0] < at + 1:
                end += 1
            if at >= 1 and end < len(looks):
                peak = max(peak, (looks[end][1] - by_then) / (looks[end][0] - at))
        file_bytes = looks[-1][1] - page_bytes
        self.groups["rate"] = {"wall_s": round(wall, 3), "file_bytes": file_bytes, "page_bytes": page_bytes,
                               "average": file_bytes / wall / RATE_LIMIT, "peak": peak / RATE_LIMIT}
        return self.groups["rate"]

    def wait_run(self):
        """sorvane-cli --jobs 8 --wait WAIT on the stand-in, through a relay on its side that notes
        when each request's line arrives: the intervals between the starts of the album page and of
        the first WAIT_SONGS song pages, the shortest and the mean against WAIT. The relay (the
        tests' proxy) passes bytes on at once over loopback, so what it notes is what the stand-in
        sees."""
        if "wait" in self.groups:
            return self.groups["wait"]
        work = pathlib.Path(tempfile.mkdtemp(prefix="sorvane-bench-"))
        log = work / "requests"
        relay = subprocess.Popen(["python3", str(self.bench_dir.parent / "tests/cli/proxies/loopback-proxy.py"), "http",
                                  str(self.port), str(log)], stdout=subprocess.PIPE, text=True)

        def starts():
            """When each page request's line came, in order."""
            lines = log.read_text().splitlines() if log.exists() else []
            return [float(line.rsplit(" ", 1)[1]) for line in lines if "/music/" in line]

        port = int(relay.stdout.readline())
        argv = [str(self.build / "cli/sorvane-cli"), "--quiet", "--jobs", "8", "--wait", str(WAIT), "--format", "links",
                SONGS_300]
        process = subprocess.Popen(argv, env=through(port, self.settings), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        start = time.perf_counter()
        while len(starts()) < WAIT_SONGS + 1 and process.poll() is None and time.perf_counter() - start < TIMEOUT:
            time.sleep(0.05)
        for child in (process, relay):
            child.kill()
            child.wait()
        seen = starts()
        shutil.rmtree(work, ignore_errors=True)
        if len(seen) < WAIT_SONGS + 1:
            raise Void(f"sorvane-cli --wait asked for {len(seen)} pages")
        intervals = [later - earlier for earlier, later in zip(seen, seen[1:WAIT_SONGS + 1])]
        self.groups["wait"] = {"shortest": min(intervals) / WAIT, "mean": statistics.mean(intervals) / WAIT,
                               "intervals": len(intervals)}
        return self.groups["wait"]

    def microbenchmarks(self):
        """Medians of the ratio parts of extract-bench, by name: CPU nanoseconds a run. The program
        runs ROUNDS times, so that the parts of a ratio take turns as whole commands do; each
        part's value is the median of its medians."""
        scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}
        rounds = {}
        for _ in range(ROUNDS):
            done = subprocess.run([str(self.build / "bench/extract-bench"), f"--benchmark_filter={RATIO_BENCHMARKS}",
                                   "--benchmark_format=json"], capture_output=True, text=True, timeout=TIMEOUT)
            if done.returncode != 0:
                return Void(f"extract-bench exited with status {done.returncode}")
            for b in json.loads(done.stdout)["benchmarks"]:
                if b.get("aggregate_name") == "median":
                    rounds.setdefault(benchmark_name(b["run_name"]), []).append(b["cpu_time"] * scale[b["time_unit"]])
        return {name: statistics.median(values) for name, values in rounds.items()}

    def micro(self, name):
        if "micro" not in self.groups:
            self.groups["micro"] = self.microbenchmarks()
        if isinstance(self.groups["micro"], Void):
            raise self.groups["micro"]
        if name not in self.groups["micro"]:
            raise Void(f"extract-bench has no {name}")
        return self.groups["micro"][name]

    def window(self):
        """Median seconds from start to shown window: the bare dialog's, then sorvane's."""
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        programs = [str(self.build / "bench/bare-dialog"), str(self.build / "bench/sorvane-window-bench")]
        times = {program: [] for program in programs}
        with tempfile.NamedTemporaryFile("r", suffix=".json") as export:
            for _ in range(ROUNDS):
                for program in programs:
                    done = subprocess.run(["hyperfine", "-N", "--warmup", "1", "--runs", "3", "--style", "none",
                                           "--export-json", export.name, program],
                                          env=env, capture_output=True, text=True, timeout=TIMEOUT)
                    if done.returncode != 0:
                        raise Void(f"hyperfine failed on {pathlib.Path(program).name}: {done.stderr.strip()[-80:]}")
                    export.seek(0)
                    times[program] += json.load(export)["results"][0]["times"]
        bare, window = (statistics.median(times[program]) for program in programs)
        self.groups["window"] = {"bare-dialog_s": round(bare, 4), "sorvane-window-bench_s": round(window, 4)}
        return window / bare

    def medians(self):
        """What the figures were taken from: per command wall and CPU seconds and peak KiB, per
        microbenchmark CPU nanoseconds."""
        def described(value):
            if isinstance(value, Void):
                return {"void": str(value)}
            if isinstance(value, Run):
                return {"wall_s": round(value.wall, 4), "cpu_s": round(value.cpu, 3), "peak_kib": round(value.rss)}
            return value

        return {key: {label: described(value) for label, value in dict.items(group)} if isinstance(group, dict)
                else described(group) for key, group in self.groups.items()}

    def figures(self):
        def ratio(runs, numerator, denominator, field="wall", scale=1):
            return lambda: getattr(runs()[numerator], field) / getattr(runs()[denominator], field) * scale

        def micro_ratio(numerator, denominator, scale=1):
            return lambda: self.micro(numerator) / self.micro(denominator) * scale

        python, shell = (lambda: self.against_scripts("python")), (lambda: self.against_scripts("shell"))
        ideal_serial = (1 + 300) * self.latency / 1000  # the album page and 300 song pages, one latency each
        round_trip = self.latency / 1000
        return [
            Figure("floor-wall", 1.10, True, ratio(self.against_floor, "cli3000", "floor3000")),
            Figure("floor-cpu", 1.15, True, ratio(self.against_floor, "cli3000", "floor3000", "cpu")),
            Figure("shell", 10, False, ratio(shell, "shell", "cli")),
            Figure("python", 3, False, ratio(python, "python", "cli")),
            Figure("scaling", 1.10, True, ratio(self.against_floor, "cli3000", "cli300", scale=300 / 3000)),
            *(Figure(f"memory-30k-{name}", 1.25, True, ratio(self.memory_runs, f"cli30000-{name}", "floor30000", "rss"))
              for name in FORMATS),
            Figure("memory-per-song", 1.5, True, self.memory_per_song),
            Figure("retry", 1.10, True, ratio(self.retry, "cli", "floor")),
            Figure("latency-serial", 1.10, True, lambda: self.latency_runs()["jobs1"].wall / ideal_serial),
            Figure("latency-parallel", 6, False, ratio(self.latency_runs, "jobs1", "jobs8")),
            Figure("find", 0.5, False, micro_ratio("StringViewFindOnPage", "FindOnPage")),
            Figure("walk", 1.2, True,
                   micro_ratio("CountAndStepThroughSongs/10000", "CountAndStepThroughSongs/1000", 1_000 / 10_000)),
            Figure("decode", 1.2, True, micro_ratio("Decode/References/10000", "Decode/References/10", 10 / 10_000)),
            Figure("window", 1.5, True, self.window),
            Figure("connections", 1.05, True, self.connections_per_job),
            Figure("round-trips", 1.08, True,
                   lambda: self.round_trip_runs()["cli"].wall / (self.requests_made(SONGS_300) * round_trip)),
            Figure("fresh-floor", 1.8, False, ratio(self.round_trip_runs, "fresh-floor", "cli")),
            Figure("download-wall", 1.05, True, ratio(self.download_runs, "cli", "aria2")),
            Figure("download-cpu", 1.0, True, ratio(self.download_runs, "cli", "aria2", "cpu")),
            Figure("download-memory", 1.3, True, ratio(self.download_runs, "cli", "links", "rss")),
            Figure("tags-wall", 1.05, True, ratio(self.download_runs, "tags", "aria2")),
            Figure("tags-cpu", 1.0, True, ratio(self.download_runs, "tags", "aria2", "cpu")),
            Figure("resume", 1.05, True, self.resume_ratio),
            Figure("tty-scaling", 1.10, True, ratio(self.terminal_runs, "tty10000", "tty1000", "cpu", 1_000 / 10_000)),
            Figure("tty-cost", 1.10, True, ratio(self.terminal_runs, "tty10000", "quiet10000", "cpu")),
            Figure("small-files-wall", 1.05, True, ratio(self.small_files_runs, "cli", "aria2")),
            Figure("rerun-requests", 1, True, lambda: self.rerun_runs()["requests"]),
            Figure("rerun-wall", 3, True, ratio(self.rerun_runs, "rerun", "floor")),
            Figure("rate-accuracy", 1.02, True, lambda: self.rate_run()["average"], floor=0.95),
            Figure("rate-peak", 1.25, True, lambda: self.rate_run()["peak"]),
            Figure("wait-accuracy", 0.95, False, lambda: self.wait_run()["shortest"]),
            Figure("wait-accuracy-mean", 1.10, True, lambda: self.wait_run()["mean"]),
            Figure("verify-storm", 1.15, True,
                   lambda: self.round_trip_runs()["storm"].wall
                   / (self.requests_made(SONGS_RETRY, "--jobs", "8") * round_trip / 8)),
        ]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="the release build folder")
    parser.add_argument("--port", type=int, required=True, help="the stand-in's port")
    parser.add_argument("--latency-port", type=int, required=True, help="the port of a stand-in with --latency")
    parser.add_argument("--latency", type=int, required=True, help="that stand-in's latency in milliseconds")
    parser.add_argument("--rate-port", type=int, required=True,
                        help="the port of a stand-in with the same --latency and a --rate")
    parser.add_argument("--connect-port", type=int, required=True,
                        help="the port of a stand-in with the same --latency and as much --connect-latency")
    parser.add_argument("--results", required=True, help="the JSON file to write")
    args = parser.parse_args()

    started = time.perf_counter()
    bench = Bench(args)
    figures = bench.figures()
    width = max(len(figure.name) for figure in figures)
    target_width = max(len(figure.target_text) for figure in figures)
    for figure in figures:
        figure.evaluate()
        print(figure.line(width, target_width), flush=True)
    met = sum(figure.met for figure in figures)
    print(f"targets met: {met} of {len(figures)}")
    results = {
        "figures": [{"name": f.name, "value": f.value, "target": f.target, "at_most": f.at_most, "floor": f.floor,
                     "met": f.met, "note": f.note} for f in figures],
        "met": met,
        "total": len(figures),
        "medians": bench.medians(),
        "seconds": round(time.perf_counter() - started, 1),
    }
    pathlib.Path(args.results).write_text(json.dumps(results, indent=2) + "\n")


if __name__ == "__main__":
    main()
