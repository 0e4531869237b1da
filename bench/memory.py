"""Resident memory of the two programs, as the benchmark report shows it:
orbalon after it has opened an album of 255 tagged tracks, orbalon-player while it plays.
Usage: memory.py BUILD_FOLDER   (prints tab-separated lines: what, value, goal, pass or FAIL)"""
import os
import shutil
import subprocess
import sys
import tempfile
import time


def syncsafe(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])


def frame(ident, content):
    return ident.encode() + len(content).to_bytes(4, "big") + b"\0\0" + content


def track(number):
    title = "Песня {}".format(number).encode("cp1251")
    frames = (frame("TIT2", b"\0" + title) + frame("TRCK", b"\0" + str(number).encode())
              + frame("APIC", b"\0image/jpeg\0\x03\0" + b"\x5a" * 100 * 1024))
    tag = b"ID3\x03\0\0" + syncsafe(len(frames)) + frames
    header = b"\xff\xfb\x90\x00" + b"\0" * 413  # MPEG-1 Layer III, 128 kbit/s, 44.1 kHz
    audio = header * (100 * 1024 // len(header))
    v1 = b"TAG" + title.ljust(30, b"\0") + b"\0" * 94 + bytes([0, number, 0])
    return tag + audio + v1


def verdict(met):
    return "pass" if met else "FAIL"


def lay_album(collection, folder):
    """An artist whose album folder holds 255 tagged tracks; returns the album's path."""
    album = os.path.join(collection, "Исполнитель", "Альбомы", folder)
    os.makedirs(album)
    for n in range(1, 256):
        with open(os.path.join(album, f"{n:03}.mp3"), "wb") as f:
            f.write(track(n))
    return album


def private_env(work, **settings):
    """The environment of a program run kept away from the user's settings and sockets."""
    runtime = os.path.join(work, "run")
    os.makedirs(runtime, mode=0o700)
    return dict(os.environ, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(work, "config"),
                ORBALON_PLAYER_OUTPUT="null", **settings)


def resident_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def measure(command, env, settle):
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(settle)
    kb = resident_kb(proc.pid)
    proc.terminate()
    proc.wait()
    return kb


def main():
    build = sys.argv[1]
    work = tempfile.mkdtemp()
    try:
        program = os.path.join(work, "prog")
        album = lay_album(os.path.join(program, "mp3"), "Альбом")
        shutil.copy(os.path.join(build, "orbalon"), program)
        env = private_env(work, QT_QPA_PLATFORM="offscreen")
        window = measure([os.path.join(program, "orbalon")], env, 3)
        print(f"orbalon, album of 255 tracks open\t{window / 1024:.1f} MB\tunder 80 MB\t"
              + verdict(window < 80 * 1024))
        player = measure([os.path.join(build, "orbalon-player"), "--output", "null",
                          os.path.join(album, "001.mp3")], env, 2)
        print(f"orbalon-player, playing\t{player / 1024:.1f} MB\tunder 20 MB\t"
              + verdict(player < 20 * 1024))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
