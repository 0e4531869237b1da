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
    "ArtistChange_256Albums": [(None, "under 3 ms")],
    "FormCreate_1000Artists": [(None, "under 60 ms")],
}


def medians(path):
    with open(path) as f:
        data = json.load(f)
    result = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        name = b["run_name"].split("/")[0]
        unit = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
        result[name] = b["real_time"] * unit
    return result


def fmt(seconds):
    if seconds < 1e-3:
        return f"{seconds * 1e6:.1f} us"
    return f"{seconds * 1e3:.2f} ms"


def main():
    times = medians(sys.argv[1])
    print(f"{'figure':28} {'time':>10}  {'peer':24} {'peer time':>10}  {'ratio':>7}  goal")
    for name, peers in PAIRS.items():
        if name not in times:
            continue
        for peer, goal in peers:
            if peer is None or peer not in times:
                print(f"{name:28} {fmt(times[name]):>10}  {'':24} {'':>10}  {'':>7}  {goal}")
            else:
                ratio = times[peer] / times[name]
                print(f"{name:28} {fmt(times[name]):>10}  {peer:24} {fmt(times[peer]):>10}  "
                      f"{ratio:6.2f}x  {goal}")
    others = sorted(set(times) - set(PAIRS) - {p for v in PAIRS.values() for p, _ in v})
    for name in others:
        print(f"{name:28} {fmt(times[name]):>10}")
    if len(sys.argv) > 2 and os.path.exists(sys.argv[2]):
        print()
        with open(sys.argv[2]) as f:
            for line in f:
                what, value, goal = line.rstrip("\n").split("\t")
                print(f"{what:40} {value:>12}  {goal}")


if __name__ == "__main__":
    main()
