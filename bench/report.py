"""Prints the benchmark table: each figure beside its peer or its limit, the goal and whether it
is met, then the player's, the memory and the start-up figures.
Usage: report.py BENCH_JSON [TSV_OF_THE_SCRIPTS]"""
import json
import os
import sys

# The album view's tag reads in flight at once.
IN_FLIGHT = 16
# The kinds of request latencyfs counts; each waits its delay.
REQUEST_KINDS = ("getattr", "readdir", "readlink", "open", "read")

# figure -> [(peer, kind, bound, goal as text)]. Kinds: "at most" the peer's time times bound;
# "faster" at least bound times faster than the peer; "under" bound seconds (no peer).
# A peer in angle brackets is worked out from the figure's own request counts.
CHECKS = {
    "AlbumTags_Orbalon": [("AlbumTags_Minimum", "at most", 1.5, "at most 1.5x its time"),
                          ("AlbumTags_TagLib", "faster", 6, "at least 6x faster")],
    "Cover_Scaled": [("Cover_FullDecode", "faster", 2.5, "at least 2.5x faster"),
                     ("Cover_QtScaled", "at most", 1.1, "no slower than 1.1x")],
    "Lyrics_Lookup_Miss": [("Lyrics_Lookup_Naive", "faster", 10, "at least 10x faster"),
                           (None, "under", 0.5e-3, "under 0.5 ms")],
    "SendMessage_RoundTrip": [(None, "under", 100e-6, "well under 100 us")],
    "AlbumView_255": [(None, "under", 15e-3, "under 15 ms")],
    "AlbumView_255_3000pxCover": [("Cover_Scaled", "at most", 1.1, "at most 1.1x its time")],
    "AlbumView_20000": [("AlbumView_1000", "at most", 25, "at most 25x its time")],
    "ArtistChange_256Albums": [(None, "under", 3e-3, "under 3 ms")],
    "ArtistChange_5000Albums": [("ArtistChange_256Albums", "at most", 25,
                                 "at most 25x its time")],
    "AlbumView_255_Share": [("<16 in flight>", "at most", 1.3, "at most 1.3x the limit"),
                            ("AlbumView_255_ShareSerial", "faster", 8, "at least 8x faster")],
    "AlbumView_255_ShareFirstLook": [("<serial lookups>", "at most", 1.15,
                                      "at most 1.15x the floor")],
    "FormCreate_1000Artists": [(None, "under", 60e-3, "under 60 ms")],
    "Player_PlayToFirstSamples": [(None, "under", 20e-3, "under 20 ms")],
    "Player_PauseToSilence": [(None, "under", 50e-3, "under 50 ms")],
}

# Counters of the player's ten seconds of playback into its silent sink: name -> (text, goal).
PLAYER_COUNTERS = {
    "cpu_percent": ("CPU of one core, %", "under 1 %", lambda v: v < 1),
    "rss_kB": ("resident memory, kB", "under 12 MB", lambda v: v < 12 * 1024),
    "drift_ms": ("position against the wall clock, ms", "under 10 ms", lambda v: abs(v) < 10),
}

# Counters of the player and of mpg123 through the same PulseAudio server: name -> text.
PULSE_COUNTERS = {
    "cpu_percent": "CPU of one core, %",
    "wakeups_per_s": "wake-ups a second",
    "server_cpu_percent": "the server's CPU meanwhile, %",
}
PULSE_BOUND = 1.2  # of mpg123's, for the player's own figures
# Each pause the window sends through the server is heard as silence within this, in ms.
PULSE_PAUSE_LIMIT_MS = 50


def mark(met):
    return "pass" if met else "FAIL"


def runs(data):
    """name -> the median run (or the single run of a benchmark that runs once)."""
    result = {}
    for b in data["benchmarks"]:
        if b.get("error_occurred"):
            continue
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = b["run_name"].split("/")[0]
        if b.get("run_type") == "aggregate" or name not in result:
            result[name] = b
    return result


def seconds(run):
    unit = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[run["time_unit"]]
    return run["real_time"] * unit


def request_limit(run, serial_lookups):
    """The fastest the counted requests can be served: IN_FLIGHT at a time, or with the lookups
    (getattr) one after the other and the rest IN_FLIGHT at a time."""
    delay = run.get("delay_ms", 0) / 1000
    total = sum(run.get(kind, 0) for kind in REQUEST_KINDS)
    if serial_lookups:
        lookups = run.get("getattr", 0)
        return lookups * delay + (total - lookups) * delay / IN_FLIGHT
    return total * delay / IN_FLIGHT


def skipped(data):
    """Benchmarks that did not run, with the reason they gave."""
    reasons = {}
    for b in data["benchmarks"]:
        if b.get("error_occurred"):
            reasons[b["run_name"].split("/")[0]] = b.get("error_message", "")
    return reasons


def fmt(seconds):
    if seconds < 1e-3:
        return f"{seconds * 1e6:.1f} us"
    return f"{seconds * 1e3:.2f} ms"


def peer_time(peer, figure_run, times):
    if peer == "<16 in flight>":
        return request_limit(figure_run, serial_lookups=False)
    if peer == "<serial lookups>":
        return request_limit(figure_run, serial_lookups=True)
    return times.get(peer)


def check_row(name, ours, peer, kind, bound, goal, figure_run, times):
    if kind == "under":
        return f"{name:30} {fmt(ours):>10}  {'':26} {'':>10}  {'':>13}  {goal:24} {mark(ours < bound)}"
    theirs = peer_time(peer, figure_run, times)
    if theirs is None:
        return None
    ratio = ours / theirs
    told = f"{1 / ratio:.2f}x faster" if ratio <= 1 else f"{ratio:.2f}x its time"
    met = theirs / ours >= bound if kind == "faster" else ratio <= bound
    return (f"{name:30} {fmt(ours):>10}  {peer:26} {fmt(theirs):>10}  {told:>13}  {goal:24} "
            f"{mark(met)}")


def print_checks(data):
    found = runs(data)
    times = {name: seconds(run) for name, run in found.items()}
    print(f"{'figure':30} {'time':>10}  {'peer or limit':26} {'its time':>10}  {'ours':>13}  "
          f"{'goal':24} met")
    for name, checks in CHECKS.items():
        if name not in times:
            continue
        for peer, kind, bound, goal in checks:
            row = check_row(name, times[name], peer, kind, bound, goal, found[name], times)
            if row:
                print(row)
    for name, reason in skipped(data).items():
        print(f"{name:30} {'skipped':>10}  {reason}")
    named = set(CHECKS) | {p for v in CHECKS.values() for p, _, _, _ in v}
    for name in sorted(set(times) - named - {"Player_Program10s", "Player_Pulse10s",
                                             "Player_PulsePauseToSilence"}):
        print(f"{name:30} {fmt(times[name]):>10}")
    return found


def print_player(found):
    silent = found.get("Player_Program10s")
    if silent:
        print()
        print("orbalon-player, 10 s of playback into its silent sink:")
        for key, (text, goal, met) in PLAYER_COUNTERS.items():
            if key in silent:
                print(f"  {text:40} {silent[key]:10.2f}  {goal:24} {mark(met(silent[key]))}")
    heard = found.get("Player_Pulse10s")
    if heard:
        print()
        print("10 s of the same file through a PulseAudio server of the run's own:")
        print(f"  {'':40} {'orbalon-player':>14} {'mpg123 -o pulse':>16}  {'goal':24} met")
        for key, text in PULSE_COUNTERS.items():
            ours, theirs = heard.get(key, 0), heard.get("mpg123_" + key, 0)
            if key.startswith("server"):
                goal, verdict = "", ""
            else:
                goal = f"at most {PULSE_BOUND}x mpg123's"
                verdict = mark(ours <= PULSE_BOUND * theirs)
            print(f"  {text:40} {ours:14.2f} {theirs:16.2f}  {goal:24} {verdict}")
    print_pulse_pause(found.get("Player_PulsePauseToSilence"))


def print_pulse_pause(paused):
    """The pauses sent through the server as the window sends them, until its sink fell silent."""
    if not paused:
        return
    print()
    print("orbalon-player paused through the same server, until its null sink plays silence:")
    goal = f"under {PULSE_PAUSE_LIMIT_MS} ms"
    for text, ms in (("pause to silence, median, ms", seconds(paused) * 1e3),
                     ("pause to silence, worst, ms", paused.get("worst_ms", 0))):
        print(f"  {text:40} {ms:14.2f} {'':16}  {goal:24} {mark(ms < PULSE_PAUSE_LIMIT_MS)}")
    latency = paused.get("recording_latency_ms", 0)
    print(f"  {'the recording latency by the server, ms':40} {latency:14.2f} {'':16}  "
          "left out; < 0: ahead")


def print_scripts(path):
    """The lines of memory.py and startup.py: what, value, goal and pass, FAIL or nothing."""
    print()
    with open(path) as f:
        for line in f:
            what, value, goal, verdict = (line.rstrip("\n").split("\t") + [""] * 4)[:4]
            print(f"{what:50} {value:>24}  {goal:30} {verdict}")


def main():
    with open(sys.argv[1]) as f:
        data = json.load(f)
    print_player(print_checks(data))
    if len(sys.argv) > 2 and os.path.exists(sys.argv[2]):
        print_scripts(sys.argv[2])


if __name__ == "__main__":
    main()
