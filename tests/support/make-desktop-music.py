#!/usr/bin/python3
"""make-desktop-music.py FOLDER: lays out a music folder as a Linux user's own is made, by the
tools people tag with, and prints what each album should show as JSON on standard output.

Nine artists, twelve albums: MP3 files tagged by lame (ID3v2.3), mutagen (ID3v2.4, UTF-8, an
embedded cover), eyeD3 (ID3v2.4, UTF-16), ffmpeg (ID3v2.4) and by hand (ID3v2.2); FLAC, Ogg
Vorbis and Opus files tagged by their encoders; covers as Folder.jpg beside a thumbnail, front.png
beside a smaller front.jpg, an upper-case cover.JPG and embedded pictures; a .lrc file; and one
artist made on Windows for the classic rules: Windows-1251 tags and texts, the albums folder
"Альбомы", albums.txt, a cover named after its folder and a media folder. An artist whose tool is
missing is left out and named on standard error, so a test can skip what it cannot make.
"""
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

try:
    import mutagen.id3 as id3
except ImportError:
    id3 = None


def have(tool):
    return shutil.which(tool) is not None


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def write_wav(path, seconds=1.0, rate=44100, tone=440.0):
    import math

    frames = int(seconds * rate)
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(rate)
        samples = bytearray()
        for i in range(frames):
            v = int(8000 * math.sin(2 * math.pi * tone * i / rate))
            samples += struct.pack("<hh", v, v)
        w.writeframes(bytes(samples))


# The covers' colours, far enough apart that the one a window shows tells which picture it is.
RED, BLUE, YELLOW, PURPLE, CYAN, WHITE, GRAY, BLACK, BROWN, TEAL = (
    "#ff0000", "#0000ff", "#ffff00", "#800080", "#00ffff", "#ffffff", "#808080", "#000000",
    "#804000", "#008080")


def picture(path, size, colour):
    run("convert", "-size", f"{size}x{size}", f"xc:{colour}", path)


class Maker:
    def __init__(self, root):
        self.root = root
        self.work = tempfile.mkdtemp()
        self.wav = os.path.join(self.work, "tone.wav")
        write_wav(self.wav)
        self.albums = []
        self.missing = []

    def folder(self, *parts):
        path = os.path.join(self.root, *parts)
        os.makedirs(path, exist_ok=True)
        return path

    def expect(self, artist, album, year, tracks, cover, colour, albums_folder="",
               classic=None):
        # Per artist in the album chooser's order. tracks: (number text, title) in the order the
        # track list shows them; colour: the cover's, as "#rrggbb"; classic: the tracks the
        # classic rules show, None when they show no such album.
        self.albums.append({"artist": artist, "albumsFolder": albums_folder, "album": album,
                            "year": year, "tracks": [list(t) for t in tracks], "cover": cover,
                            "coverColour": colour,
                            "classicTracks": None if classic is None else [list(t) for t in classic]})

    def lame_artist(self):
        if not have("lame"):
            return self.missing.append("lame")
        album = self.folder("Lame Artist", "2003 - First Light")
        for n, title in ((1, "Morning"), (2, "Love/Hate"), (3, "Night")):
            run("lame", "--quiet", "--add-id3v2", "--id3v2-only", "--tt", title, "--ta",
                "Lame Artist", "--tl", "First Light", "--ty", "2003", "--tn", f"{n}/3", self.wav,
                os.path.join(album, f"track{n}.mp3"))
        picture(os.path.join(album, "Folder.jpg"), 300, RED)
        picture(os.path.join(album, "AlbumArtSmall.jpg"), 75, "#00ff00")
        self.expect("Lame Artist", "First Light", "2003",
                    [("1", "Morning"), ("2", "Love/Hate"), ("3", "Night")], "Folder.jpg", RED)

    def mp3(self, path):
        run("lame", "--quiet", self.wav, path)

    def mutagen_artist(self):
        if id3 is None or not have("lame"):
            return self.missing.append("mutagen")
        cover = os.path.join(self.work, "embedded.jpg")
        picture(cover, 200, BLUE)
        with open(cover, "rb") as f:
            jpeg = f.read()
        # Folder names without years: the first track's tag dates two of them, one stays undated.
        # The chooser lists them by name: the rules date an album by its folder, not its tags.
        for album, year in (("Blue Album", "1999"), ("Green Album", None), ("Red Album", "1995")):
            folder = self.folder("Mutagen Artist", album)
            for n, title in ((2, "Zweite/Second"), (1, "Erste Ünïcode")):
                path = os.path.join(folder, f"{title[:5]}.mp3")
                self.mp3(path)
                tags = id3.ID3()
                tags.add(id3.TIT2(encoding=3, text=title))
                tags.add(id3.TRCK(encoding=3, text=f"{n}/2"))
                tags.add(id3.TPE1(encoding=3, text="Mutagen Artist"))
                tags.add(id3.TALB(encoding=3, text=album))
                if year:
                    tags.add(id3.TDRC(encoding=3, text=year))
                tags.add(id3.APIC(encoding=3, mime="image/jpeg", type=3, desc="", data=jpeg))
                tags.save(path, v2_version=4, padding=lambda info: 1024)
            self.expect("Mutagen Artist", album, year,
                        [("1", "Erste Ünïcode"), ("2", "Zweite/Second")], "embedded", BLUE)

    def eyed3_artist(self):
        if not have("eyeD3") or not have("lame"):
            return self.missing.append("eyeD3")
        album = self.folder("Eyed3 Artist", "Songs")
        front = os.path.join(self.work, "front.png")
        picture(front, 120, YELLOW)
        for n, title in ((1, "Один"), (2, "Two & Three")):
            path = os.path.join(album, f"{n:02d} - file name.mp3")
            self.mp3(path)
            run("eyeD3", "--quiet", "--to-v2.4", "--encoding", "utf16", "-t", title, "-n",
                str(n), "-N", "2", "-a", "Eyed3 Artist", "-A", "Songs", "-Y", "2010",
                "--add-image", f"{front}:FRONT_COVER", path)
        self.expect("Eyed3 Artist", "Songs", "2010", [("01", "Один"), ("02", "Two & Three")],
                    "embedded", YELLOW)

    def ffmpeg_artist(self):
        if not have("ffmpeg"):
            return self.missing.append("ffmpeg")
        album = self.folder("Ffmpeg Artist", "Live")
        for n, title in ((1, "Opening"), (2, "Encore")):
            run("ffmpeg", "-nostdin", "-loglevel", "error", "-i", self.wav, "-c:a", "libmp3lame",
                "-metadata", f"title={title}", "-metadata", f"track={n}/2", "-metadata",
                "date=2015", "-metadata", "artist=Ffmpeg Artist", "-metadata", "album=Live",
                os.path.join(album, f"live{n}.mp3"))
        picture(os.path.join(album, "front.png"), 400, PURPLE)
        picture(os.path.join(album, "front.jpg"), 100, "#ffa500")
        self.expect("Ffmpeg Artist", "Live", "2015", [("1", "Opening"), ("2", "Encore")],
                    "front.png", PURPLE)

    def id3v22_artist(self):
        if not have("lame"):
            return self.missing.append("lame")
        album = self.folder("Old Tagger", "Archive")

        def frame(fid, text):
            body = b"\x00" + text.encode("latin-1")
            return fid + struct.pack(">I", len(body))[1:] + body

        for n, title in ((2, "Second Old"), (1, "First Old")):
            raw = os.path.join(self.work, "raw.mp3")
            self.mp3(raw)
            frames = frame(b"TT2", title) + frame(b"TRK", f"{n}/2") + frame(b"TYE", "1988")
            size = len(frames) + 64
            syncsafe = bytes([(size >> 21) & 127, (size >> 14) & 127, (size >> 7) & 127, size & 127])
            with open(raw, "rb") as f:
                audio = f.read()
            with open(os.path.join(album, f"old{n}.mp3"), "wb") as f:
                f.write(b"ID3\x02\x00\x00" + syncsafe + frames + b"\x00" * 64 + audio)
        self.expect("Old Tagger", "Archive", "1988", [("1", "First Old"), ("2", "Second Old")],
                    None, None)

    def flac_artist(self):
        if not have("flac"):
            return self.missing.append("flac")
        album = self.folder("Flac Artist", "Lossless")
        cover = os.path.join(self.work, "flac-cover.jpg")
        picture(cover, 250, CYAN)
        for n, title in ((1, "Clear"), (2, "Clean")):
            run("flac", "--silent", "-f", "-T", f"TITLE={title}", "-T", f"TRACKNUMBER={n}",
                "-T", "DATE=2020-05-01", "-T", "ARTIST=Flac Artist", "-T", "ALBUM=Lossless",
                f"--picture=3||||{cover}", "-o", os.path.join(album, f"{n:02d}.flac"), self.wav)
        self.expect("Flac Artist", "Lossless", "2020", [("1", "Clear"), ("2", "Clean")],
                    "embedded", CYAN)

    def ogg_artist(self):
        if not have("oggenc"):
            return self.missing.append("oggenc")
        album = self.folder("Ogg Artist", "Vorbis Songs")
        for n, title in ((1, "Vorbis One"), (2, "Vorbis Two")):
            run("oggenc", "--quiet", "-t", title, "-N", str(n), "-d", "2012", "-a", "Ogg Artist",
                "-l", "Vorbis Songs", "-o", os.path.join(album, f"v{n}.ogg"), self.wav)
        picture(os.path.join(album, "cover.JPG"), 200, WHITE)
        self.expect("Ogg Artist", "Vorbis Songs", "2012", [("1", "Vorbis One"), ("2", "Vorbis Two")],
                    "cover.JPG", WHITE)

    def opus_artist(self):
        if not have("opusenc"):
            return self.missing.append("opusenc")
        album = self.folder("Opus Artist", "Opus Songs")
        cover = os.path.join(self.work, "opus-cover.jpg")
        picture(cover, 150, GRAY)
        for n, title in ((1, "Small"), (2, "Smaller")):
            run("opusenc", "--quiet", "--title", title, "--artist", "Opus Artist", "--album",
                "Opus Songs", "--date", "2021", "--comment", f"TRACKNUMBER={n}", "--picture",
                cover, self.wav, os.path.join(album, f"o{n}.opus"))
        with open(os.path.join(album, "o1.lrc"), "w", encoding="utf-8") as f:
            f.write("[ar:Opus Artist]\n[ti:Small]\n[00:00.50]First line\n[00:01.00]Second line\n")
        self.expect("Opus Artist", "Opus Songs", "2021", [("1", "Small"), ("2", "Smaller")],
                    "embedded", GRAY)

    def windows_artist(self):
        if id3 is None or not have("lame"):
            return self.missing.append("mutagen")
        artist = "Классик"
        albums = self.folder(artist, "Альбомы")
        self.folder(artist, "Слайды")
        for folder, title, colour in (("1985 - Первый", "Песня", BLACK),
                                      ("Второй", "Другая песня", BROWN)):
            album = self.folder(artist, "Альбомы", folder)
            path = os.path.join(album, "01 - Песня.mp3")
            self.mp3(path)
            tags = id3.ID3()
            # Latin-1 by the tag's word, Windows-1251 in fact, as Windows taggers wrote it
            tags.add(id3.TIT2(encoding=0, text=title.encode("cp1251").decode("latin-1")))
            tags.save(path, v2_version=3)
            picture(os.path.join(album, folder + ".jpg"), 180, colour)
            lyrics = self.folder(artist, "Альбомы", folder, "Тексты")
            with open(os.path.join(lyrics, "01 - Песня.txt"), "wb") as f:
                f.write("Слова песни\r\n".encode("cp1251"))
        with open(os.path.join(albums, "albums.txt"), "wb") as f:
            f.write("Второй=1990\r\n".encode("cp1251"))
        first = [("01", "Песня")]
        self.expect(artist, "Первый", "1985", first, "1985 - Первый.jpg", BLACK, "Альбомы", first)
        second = [("01", "Другая песня")]
        self.expect(artist, "Второй", "1990", second, "Второй.jpg", BROWN, "Альбомы", second)
        self.mixed_album(artist)

    def mixed_album(self, artist):
        """Today's files in the Windows-made layout. The classic rules list the MP3 files alone,
        and take a tag of another version than ID3v2.3 for one without a title, the ID3v1 tag
        after it unread; the desktop ones read the ID3v2.4 tag and list the FLAC file too."""
        folder = "2001 - Смесь"
        album = self.folder(artist, "Альбомы", folder)
        v24 = os.path.join(album, "01 - Сейчас.mp3")
        self.mp3(v24)
        tags = id3.ID3()
        tags.add(id3.TIT2(encoding=3, text="Новая"))
        tags.save(v24, v2_version=4)
        self.append_id3v1(v24, "Старая")
        tracks = [("01", "Новая")]
        if have("flac"):
            run("flac", "--silent", "-f", "-T", "TITLE=Светло", "-o",
                os.path.join(album, "02 - Ясно.flac"), self.wav)
            tracks.append(("02", "Светло"))
        v1 = os.path.join(album, "03 - Файл.mp3")
        self.mp3(v1)
        self.append_id3v1(v1, "Прежняя")
        tracks.append(("03", "Прежняя"))
        picture(os.path.join(album, folder + ".jpg"), 160, TEAL)
        self.expect(artist, "Смесь", "2001", tracks, folder + ".jpg", TEAL, "Альбомы",
                    [("01", "Сейчас"), ("03", "Прежняя")])

    @staticmethod
    def append_id3v1(path, title):
        # In Windows-1251, as the taggers of its day wrote it
        fields = title.encode("cp1251").ljust(30, b"\0") + b"\0" * 60 + b"2001" + b"\0" * 30
        with open(path, "ab") as f:
            f.write(b"TAG" + fields + b"\xff")

    def make(self):
        for step in (self.lame_artist, self.mutagen_artist, self.eyed3_artist, self.ffmpeg_artist,
                     self.id3v22_artist, self.flac_artist, self.ogg_artist, self.opus_artist,
                     self.windows_artist):
            step()
        shutil.rmtree(self.work)
        for tool in sorted(set(self.missing)):
            print(f"make-desktop-music: {tool} is missing; its artist is left out", file=sys.stderr)
        return {"albums": self.albums, "missing": sorted(set(self.missing))}


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    if not have("convert"):
        print("make-desktop-music: ImageMagick's convert is missing", file=sys.stderr)
        return 77
    json.dump(Maker(sys.argv[1]).make(), sys.stdout, ensure_ascii=False, indent=1)
    print()
    return 0


if __name__ == "__main__":
    sys.exit(main())
