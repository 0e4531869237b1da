"""Prints the benchmark table: each figure with its peer and the ratio, then memory figures."""
import json
import os
import sys

# figure -> (peer, goal as text); a figure without a peer stands alone with its goal.
PAIRS = {
    "AlbumTags_Orbalon": [("AlbumTags_TagLib", "at least 4x faster"),
                          ("AlbumTags_IoFloor", "within 2x")],
    "Cover_Scaled": [("Cover_FullDecode", "at least 2.5x faster"),
                     ("Cover_QtScaled", "no slower than 1.1x")],
    "Lyrics_Lookup_Miss": [("Lyrics_Lookup_Naive", "at least 10x faster, under 0.5 ms")],
    "SendMessage_RoundTrip": [(None, "median well under 100 us")],
    "AlbumView_255": [(None, "under 15 ms")],
    "AlbumView_255_3000pxCover": [("Cover_Scaled", "at most 1.2x its time")],
    "AlbumView_255_Share": [("AlbumView_255_ShareSerial", "at least 8x faster")],
    "ArtistChange_256Albums": [(None, "under 3 ms")],
    "FormCreate_1000Artists": [(None, "under 60 ms")],
    "Player_PlayToFirstSamples": [(None, "under 20 ms")],
    "Player_PauseToSilence": [(None, "under 50 ms")],
}

# Counters of the player's ten seconds of playback into its silent sink: name -> (text, goal).
PLAYER_COUNTERS = {
    "cpu_percent": ("CPU of one core, %", "under 1 %"),
    "rss_kB": ("resident memory, kB", "under 12 MB"),
    "drift_ms": ("position against the wall clock, ms", "under 10 ms"),
}


def player_counters(data):
    for b in data["benchmarks"]:
        if b["name"].startswith("Player_Program10s"):
            return {k: b[k] for k in PLAYER_COUNTERS if k in b}
    return {}


def medians(data):
    result = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        name = b["run_name"].split("/")[0]
        unit = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
        result[name] = b["real_time"] * unit
    return result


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


def main():
    with open(sys.argv[1]) as f:
        data = json.load(f)
    times = medians(data)
    print(f"{'figure':28} {'time':>10}  {'peer':24} {'peer time':>10}  {'ours is':>13}  goal")
    for name, peers in PAIRS.items():
        if name not in times:
            continue
        for peer, goal in peers:
            if peer is None or peer not in times:
                print(f"{name:28} {fmt(times[name]):>10}  {'':24} {'':>10}  {'':>7}  {goal}")
            else:
                ratio = times[peer] / times[name]
                told = f"{ratio:.2f}x faster" if ratio >= 1 else f"{1 / ratio:.2f}x slower"
                print(f"{name:28} {fmt(times[name]):>10}  {peer:24} {fmt(times[peer]):>10}  "
                      f"{told:>13}  {goal}")
    for name, reason in skipped(data).items():
        print(f"{name:28} {'skipped':>10}  {reason}")
    others = sorted(set(times) - set(PAIRS) - {p for v in PAIRS.values() for p, _ in v})
    for name in others:
        print(f"{name:28} {fmt(times[name]):>10}")
    counters = player_counters(data)
    if counters:
        print()
        print("orbalon-player, 10 s of playback into its silent sink:")
        for key, value in counters.items():
            text, goal = PLAYER_COUNTERS[key]
            print(f"  {text:40} {value:10.2f}  {goal}")
    if len(sys.argv) > 2 and os.path.exists(sys.argv[2]):
        print()
        with open(sys.argv[2]) as f:
            for line in f:
                what, value, goal = line.rstrip("\n").split("\t")
                print(f"{what:40} {value:>12}  {goal}")


if __name__ == "__main__":
    main()
