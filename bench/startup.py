"""Start-up of orbalon measured from outside: from its start to its window on the screen, on an
artist whose first album holds 255 tagged tracks, the collection on the local disk and on a
latencyfs share that answers every request 2 ms late. Runs its own Xvfb and watches the screen's
root window for the window to map.
Usage: startup.py BUILD_FOLDER   (prints tab-separated lines: what, value, goal, pass or FAIL)"""
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from memory import lay_album, private_env, verdict  # noqa: E402

RUNS = 5
DELAY_MS = 2
LIMIT_MS = 300  # on the share, the first start after mounting too
TIMEOUT = 30
MIN_WINDOW_WIDTH = 500  # the main window; a message box is smaller


def latencyfs():
    given = os.environ.get("ORBALON_LATENCYFS")
    if given:
        return given
    here = os.path.dirname(os.path.abspath(__file__))
    for up in ("../../shared/tools/latencyfs", "../../../shared/tools/latencyfs"):
        path = os.path.normpath(os.path.join(here, up))
        if os.path.exists(path):
            return path
    return shutil.which("latencyfs")


def start_xvfb():
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24",
                               "-nolisten", "tcp", "-noreset"], pass_fds=(write,))
    os.close(write)
    with os.fdopen(read) as f:
        display = ":" + f.readline().strip()
    return server, display


def check_main_window(window, env):
    """A message box instead of the main window would make the figure meaningless."""
    info = subprocess.run(["xwininfo", "-id", window], env=env, capture_output=True, text=True)
    width = [line.split()[-1] for line in info.stdout.splitlines() if "Width:" in line]
    if not width or int(width[0]) < MIN_WINDOW_WIDTH:
        raise RuntimeError("orbalon showed something else than its window: " + info.stdout)


def seconds_to_window(program, env):
    """From the start of the program to the first window mapped on the screen."""
    watch = subprocess.Popen(["xev", "-root", "-event", "substructure"], env=env,
                             stdout=subprocess.PIPE)
    time.sleep(0.3)  # xev has selected its events
    began = time.monotonic()
    proc = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    shown = None
    seen = b""
    try:
        while shown is None and time.monotonic() - began < TIMEOUT:
            ready, _, _ = select.select([watch.stdout], [], [], 1)
            if ready:
                more = os.read(watch.stdout.fileno(), 65536)
                if not more:
                    break
                seen += more
                if b"\nMapNotify" in seen:
                    shown = time.monotonic() - began
                    mapped = seen.split(b"\nMapNotify", 1)[1].split(b"\n", 2)[1]
        if shown is not None:
            check_main_window(mapped.split()[1].decode().rstrip(","), env)
    finally:
        proc.terminate()
        proc.wait()
        watch.terminate()
        watch.wait()
    if shown is None:
        raise RuntimeError("orbalon showed no window")
    return shown


def lay_program(work, build, root, label):
    program = os.path.join(work, "program-" + label)
    os.makedirs(program)
    shutil.copy(os.path.join(build, "orbalon"), program)
    with open(os.path.join(program, "config.ini"), "w") as f:
        f.write(f"[Directories]\nMAIN={root}\n"
                f"WINAMPRUN={os.path.join(build, 'orbalon-player')}\n")
    return os.path.join(program, "orbalon")


def median_ms(program, env):
    return statistics.median(seconds_to_window(program, env) for _ in range(RUNS)) * 1000


def mount_share(source, mount, tool):
    server = subprocess.Popen(["/usr/bin/python3", tool, source, mount, "--delay-ms",
                               str(DELAY_MS)], stderr=subprocess.DEVNULL)
    for _ in range(500):
        if os.path.ismount(mount):
            return server
        if server.poll() is not None:
            break
        time.sleep(0.02)
    server.kill()
    server.wait()
    return None


def main():
    build = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp()
    xvfb, display = start_xvfb()
    share = None
    mount = os.path.join(work, "share")
    try:
        source = os.path.join(work, "local")
        lay_album(os.path.join(source, "mp3"), "1999 - Альбом")
        env = private_env(work, DISPLAY=display, QT_QPA_PLATFORM="xcb")
        local = median_ms(lay_program(work, build, os.path.join(source, "mp3"), "local"), env)
        print(f"start-up to the window, local disk\t{local:.0f} ms\t")
        tool = latencyfs()
        os.makedirs(mount)
        share = mount_share(source, mount, tool) if tool and os.path.exists("/dev/fuse") else None
        if share is None:
            print("start-up to the window, 2 ms share\tskipped\tFUSE or latencyfs unavailable")
            return
        program = lay_program(work, build, os.path.join(mount, "mp3"), "share")
        first = seconds_to_window(program, env) * 1000
        print(f"the same, 2 ms share, first start after mounting\t{first:.0f} ms\t"
              f"under {LIMIT_MS} ms\t" + verdict(first < LIMIT_MS))
        shared = median_ms(program, env)
        print(f"the same, 2 ms share\t{shared:.0f} ms ({shared / local:.1f}x local)\t"
              f"under {LIMIT_MS} ms, at most 8x local\t"
              + verdict(shared < LIMIT_MS and shared <= 8 * local))
    finally:
        if share is not None:
            subprocess.run(["fusermount3", "-u", mount])
            share.wait()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
