#!/usr/bin/python3
"""screen-reader.py ORBALON MESSAGE_RECORDER

The window as a screen reader meets it. Starts the program on a small collection of
its own, with a listening window of the player's class recording every message and a stand-in
player program writing down its command lines, then reads the controls through the
accessibility bus: after the start, an album change, a track selection and an artist change; it
presses the strip's "Пауза" and "Выбранный" through their actions, holds Alt, and plays a track
with Enter. Checks what the controls read, the name changes the bus announced and what reached
the player. Run by screen-reader.sh, on the X server in DISPLAY and a session bus of its own."""

import pathlib
import shutil
import subprocess
import sys
import tempfile

from a11y import (Atspi, Recorder, Window, check, failures, key, program_environment, report,
                  wait_for)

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


def info_panel(window):
    return [window.name(c) for c in ("TrackNameLabel", "TrackNumberLabel", "MPEGverLabel",
                                     "FrequencyLabel", "BitRateLabel", "LayerLabel")]


def renamed_since(window, start, control):
    return [name for who, name in window.renamed[start:] if who == control]


def run(root, orbalon, recorder_program):
    collection = Collection(root, orbalon)
    env = program_environment(root)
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
    report()


if __name__ == "__main__":
    main()
