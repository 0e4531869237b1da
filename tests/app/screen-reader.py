#!/usr/bin/python3
"""screen-reader.py ORBALON MESSAGE_RECORDER

The window as a screen reader meets it. Starts the program on a small collection of
its own, with a listening window of the player's class recording every message and a stand-in
player program writing down its command lines, then reads the controls through the
accessibility bus: after the start, an album change, a track selection and an artist change; it
presses the strip's "Пауза" and "Выбранный" through their actions, holds Alt, and plays a track
with Enter. Checks what the controls read, the name changes the bus announced and what reached
the player. Run by screen-reader.sh, on the X server in DISPLAY and a session bus of its own."""

import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

WM_COMMAND = 0x0111
PAUSE = 40046

MPEG1_128_44100 = b"\xff\xfb\x90\x00"
MPEG1_128_48000 = b"\xff\xfb\x94\x00"
MPEG2_80_24000 = b"\xff\xf3\x94\x00"
NO_FRAME = b"\x00" * 64

ALBUMS = {
    "Алиса/Альбомы/1987 - Энергия": {
        "01 - Ко мне.mp3": MPEG1_128_44100,
        "02 - Тишина.mp3": NO_FRAME,
    },
    "Алиса/Альбомы/1989 - Шестой лесничий": {
        "01 - Лесничий.mp3": MPEG2_80_24000,
        "02 - Ночь.mp3": NO_FRAME,
    },
    "Кино/Альбомы/1988 - Группа крови": {
        "01 - Группа крови.mp3": MPEG1_128_48000,
    },
}

STRIP = ["Предыдущий", "Выбранный", "Весь альбом", "Отмеченные", "Пауза", "Стоп", "Следующий"]
STRIP_ALT = ["Предыдущий отсюда", "Добавить выбранный", "Добавить весь альбом",
             "Добавить отмеченные", "Пауза", "Плавный стоп", "Следующий отсюда"]

failures = []


def check(what, got, expected):
    if got != expected:
        failures.append(what)
        print(f"FAIL {what}: got {got!r}, expected {expected!r}")


def pump(seconds):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def wait_for(what, condition, seconds=15):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        if condition():
            return True
        time.sleep(0.02)
    failures.append(what)
    print(f"FAIL {what}: not within {seconds} s")
    return False


class Collection:
    """The program folder: the program, its collection and a stand-in player."""

    def __init__(self, root, orbalon):
        self.program = root / "program"
        self.played = root / "played.txt"
        for album, tracks in ALBUMS.items():
            folder = self.program / "mp3" / album
            folder.mkdir(parents=True)
            for name, frame in tracks.items():
                (folder / name).write_bytes(frame + b"\x00" * 400)
        player = self.program / "player.sh"
        player.write_text(f"#!/bin/sh\nprintf '%s\\n' \"$@\" >> '{self.played}'\n")
        player.chmod(0o755)
        (self.program / "config.ini").write_text(
            f"[Directories]\nWINAMPRUN={player}\n[Options]\nTITLE=Коллекция\nSHOWMP3INFO=1\n")
        shutil.copy(orbalon, self.program / "orbalon")

    def track(self, album, name):
        return str(self.program / "mp3" / album / name)

    def played_lines(self):
        return self.played.read_text().splitlines() if self.played.exists() else []


class Recorder:
    """The listening window of the player's class; answers the position query with 65.432 s."""

    def __init__(self, program, env):
        self.process = subprocess.Popen([program, "65432"], stdout=subprocess.PIPE, text=True,
                                        env=env)
        self.lines = []
        self.ready = threading.Event()
        threading.Thread(target=self._read, daemon=True).start()
        if not self.ready.wait(10):
            sys.exit("the recording window did not start")

    def _read(self):
        for line in self.process.stdout:
            if line.strip() == "ready":
                self.ready.set()
            else:
                self.lines.append(line.rstrip("\n"))

    def commands(self):
        """The WM_COMMAND messages received, as their command numbers."""
        found = []
        for line in self.lines:
            msg, wparam = line.split(" ")[:2]
            if int(msg) == WM_COMMAND:
                found.append(int(wparam))
        return found

    def stop(self):
        self.process.terminate()
        self.process.wait(10)


class Window:
    """The program's window on the bus, its controls found by their description (control name)."""

    def __init__(self, pid):
        self.app = None
        wait_for("the program on the accessibility bus", lambda: self._find(pid), 30)
        self.renamed = []
        self.listener = Atspi.EventListener.new(self._renamed)
        self.listener.register("object:property-change:accessible-name")

    def _find(self, pid):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == pid and app.get_child_count() > 0:
                self.app = app
                return True
        return False

    def _renamed(self, event):
        source = event.source
        self.renamed.append((source.get_description() or source.get_name(), source.get_name()))

    def controls(self):
        found = {}

        def walk(node):
            description = node.get_description()
            if description:
                found[description] = node
            for i in range(node.get_child_count()):
                child = node.get_child_at_index(i)
                if child is not None:
                    walk(child)

        walk(self.app)
        return found

    def control(self, name):
        return self.controls()[name]

    def name(self, control):
        return self.control(control).get_name()

    def cells(self):
        strip = self.control("ButtonsImage")
        return [strip.get_child_at_index(i) for i in range(strip.get_child_count())]

    def cell(self, caption):
        for cell in self.cells():
            if cell.get_name() == caption:
                return cell
        sys.exit(f"FAIL the strip has no cell named {caption!r}")

    def focus(self, control):
        """Moves the focus with Tab, as a keyboard user does."""
        node = self.control(control)
        for _ in range(12):
            if node.get_state_set().contains(Atspi.StateType.FOCUSED):
                return
            key("Tab")
        failures.append(f"focus on {control}")
        print(f"FAIL Tab never reached {control}")

    def transcript(self):
        lines = []
        for description, node in self.controls().items():
            state = node.get_state_set()
            if not state.contains(Atspi.StateType.SHOWING):
                continue
            lines.append(f"  {description}: {node.get_role_name()} {node.get_name()!r}")
            if node.get_role() == Atspi.Role.TOOL_BAR:
                lines += [f"    {c.get_role_name()} {c.get_name()!r}" for c in self.cells()]
            if node.get_role() == Atspi.Role.LIST:
                for i in range(node.get_child_count()):
                    item = node.get_child_at_index(i)
                    selected = item.get_state_set().contains(Atspi.StateType.SELECTED)
                    lines.append(f"    {item.get_role_name()} {item.get_name()!r}"
                                 + (" selected" if selected else ""))
            if node.get_role() == Atspi.Role.TEXT:
                lines.append(f"    text {node.get_text(0, node.get_character_count())!r}")
        return "\n".join(lines)


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "50", *names], check=True)
    pump(0.5)


def info_panel(window):
    return [window.name(c) for c in ("TrackNameLabel", "TrackNumberLabel", "MPEGverLabel",
                                     "FrequencyLabel", "BitRateLabel", "LayerLabel")]


def renamed_since(window, start, control):
    return [name for who, name in window.renamed[start:] if who == control]


def run(root, orbalon, recorder_program):
    collection = Collection(root, orbalon)
    env = dict(os.environ, XDG_CONFIG_HOME=str(root / "config"),
               XDG_RUNTIME_DIR=str(root / "run"), QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    env.pop("QT_QPA_PLATFORM", None)
    (root / "run").mkdir(mode=0o700)
    recorder = Recorder(recorder_program, env)
    program = subprocess.Popen([str(collection.program / "orbalon")], env=env,
                               stdout=open(root / "orbalon.log", "w"), stderr=subprocess.STDOUT)
    try:
        window = Window(program.pid)
        if failures:
            return
        # With no window manager to do it, the window takes the keyboard as a click would give it.
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                str(program.pid)], capture_output=True, text=True, timeout=30)
        subprocess.run(["xdotool", "windowfocus", "--sync", found.stdout.split()[0]], check=True)
        read(window, collection, recorder)
    finally:
        program.terminate()
        program.wait(10)
        recorder.stop()
        log = (root / "orbalon.log").read_text()
        if log.strip():
            print("the program said:\n" + log)


def read(window, collection, recorder):
    second = "Алиса/Альбомы/1989 - Шестой лесничий"
    # The start: the first album and its first track.
    check("year at the start", window.name("YearLabel"), "Год выпуска: 1987")
    check("panel at the start", info_panel(window),
          ["Ко мне", "Запись №01", "MPEG1 Layer3", "44,1 Кгц", "128кбит/с", ""])
    check("the info box", window.name("MP3InfoBox"), "Информация о файле")
    check("the artist chooser", window.name("MainBox"), "Алиса")
    check("the album chooser", window.name("AlbumBox"), "Энергия")
    wait_for("the position panel", lambda: window.name("Label1") == "01:05")
    check("the strip", [c.get_name() for c in window.cells()], STRIP)
    check("the strip's roles", {c.get_role() for c in window.cells()}, {Atspi.Role.PUSH_BUTTON})
    strip = window.control("ButtonsImage").get_extents(Atspi.CoordType.SCREEN)
    pause = window.cell("Пауза").get_extents(Atspi.CoordType.SCREEN)
    check("the pause cell's place", (pause.x - strip.x, pause.y - strip.y, pause.width,
                                     pause.height), (126, 9, 21, 21))

    # An album change, by the keyboard in the album chooser.
    start = len(window.renamed)
    window.focus("AlbumBox")
    key("Down")
    wait_for("the year announced", lambda: "Год выпуска: 1989" in renamed_since(
        window, start, "YearLabel"))
    check("album chooser after the change", window.name("AlbumBox"), "Шестой лесничий")
    check("panel after the album change", info_panel(window),
          ["Лесничий", "Запись №01", "MPEG2 Layer3", "24 Кгц", "80кбит/с", ""])

    # A track selection in the list: the second track has no frame, and its labels read empty.
    start = len(window.renamed)
    window.focus("TracksList")
    key("Down")
    wait_for("the title announced", lambda: "Ночь" in renamed_since(
        window, start, "TrackNameLabel"))
    wait_for("the emptied labels announced", lambda: all(
        renamed_since(window, start, c) for c in ("MPEGverLabel", "FrequencyLabel",
                                                   "BitRateLabel")))
    check("panel after the selection", info_panel(window),
          ["Ночь", "Запись №02", "", "", "", ""])

    # Enter plays the selected track; the strip's cells press as clicks without Alt.
    key("Return")
    wait_for("Enter played the track", lambda: collection.played_lines() == [
        collection.track(second, "02 - Ночь.mp3")])
    window.cell("Пауза").do_action(0)
    wait_for("the pause command", lambda: recorder.commands() == [PAUSE])
    window.cell("Выбранный").do_action(0)
    wait_for("the selected track played", lambda: collection.played_lines()[1:] == [
        collection.track(second, "02 - Ночь.mp3")])

    # Alt held: the cells read their Alt captions, and the bus hears of it.
    start = len(window.renamed)
    subprocess.run(["xdotool", "keydown", "alt"], check=True)
    # Six cells change their caption; the pause cell keeps it.
    wait_for("the Alt captions announced", lambda: sorted(
        who for who, _ in window.renamed[start:] if who in STRIP_ALT) == sorted(
        c for c in STRIP_ALT if c not in STRIP))
    check("the strip with Alt", [c.get_name() for c in window.cells()], STRIP_ALT)
    subprocess.run(["xdotool", "keyup", "alt"], check=True)
    wait_for("the captions back", lambda: [c.get_name() for c in window.cells()] == STRIP)
    check("nothing else reached the player", recorder.commands(), [PAUSE])
    check("nothing else was started", len(collection.played_lines()), 2)

    print("After an album change and a track selection:\n" + window.transcript())
    # Another artist, as a new user would pick it.
    window.focus("MainBox")
    key("Down")
    wait_for("the other artist's year", lambda: window.name("YearLabel") == "Год выпуска: 1988")
    check("panel of the other artist", info_panel(window),
          ["Группа крови", "Запись №01", "MPEG1 Layer3", "48 Кгц", "128кбит/с", ""])
    print("After picking another artist:\n" + window.transcript())


def main():
    orbalon, recorder_program = sys.argv[1:3]
    root = pathlib.Path(tempfile.mkdtemp())
    try:
        run(root, orbalon, recorder_program)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    if failures:
        sys.exit(f"{len(failures)} checks failed")
    print("all checks passed")


if __name__ == "__main__":
    main()
