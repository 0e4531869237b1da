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

    def expect(self, artist, album, year, tracks, cover, albums_folder=""):
        # tracks: (number text, title) in the order the track list shows them
        self.albums.append({"artist": artist, "albumsFolder": albums_folder, "album": album,
                            "year": year, "tracks": [list(t) for t in tracks], "cover": cover})

    def lame_artist(self):
        if not have("lame"):
            return self.missing.append("lame")
        album = self.folder("Lame Artist", "2003 - First Light")
        for n, title in ((1, "Morning"), (2, "Love/Hate"), (3, "Night")):
            run("lame", "--quiet", "--add-id3v2", "--id3v2-only", "--tt", title, "--ta",
                "Lame Artist", "--tl", "First Light", "--ty", "2003", "--tn", f"{n}/3", self.wav,
                os.path.join(album, f"track{n}.mp3"))
        picture(os.path.join(album, "Folder.jpg"), 300, "red")
        picture(os.path.join(album, "AlbumArtSmall.jpg"), 75, "green")
        self.expect("Lame Artist", "First Light", "2003",
                    [("1", "Morning"), ("2", "Love/Hate"), ("3", "Night")], "Folder.jpg")

    def mp3(self, path):
        run("lame", "--quiet", self.wav, path)

    def mutagen_artist(self):
        if id3 is None or not have("lame"):
            return self.missing.append("mutagen")
        cover = os.path.join(self.work, "embedded.jpg")
        picture(cover, 200, "blue")
        with open(cover, "rb") as f:
            jpeg = f.read()
        # Folder names without years: the first track's tag dates two of them, one stays undated.
        for album, year in (("Blue Album", "1999"), ("Red Album", "1995"), ("Green Album", None)):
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
                        [("1", "Erste Ünïcode"), ("2", "Zweite/Second")], "embedded")

    def eyed3_artist(self):
        if not have("eyeD3") or not have("lame"):
            return self.missing.append("eyeD3")
        album = self.folder("Eyed3 Artist", "Songs")
        front = os.path.join(self.work, "front.png")
        picture(front, 120, "yellow")
        for n, title in ((1, "Один"), (2, "Two & Three")):
            path = os.path.join(album, f"{n:02d} - file name.mp3")
            self.mp3(path)
            run("eyeD3", "--quiet", "--to-v2.4", "--encoding", "utf16", "-t", title, "-n",
                str(n), "-N", "2", "-a", "Eyed3 Artist", "-A", "Songs", "-Y", "2010",
                "--add-image", f"{front}:FRONT_COVER", path)
        self.expect("Eyed3 Artist", "Songs", "2010", [("01", "Один"), ("02", "Two & Three")],
                    "embedded")

    def ffmpeg_artist(self):
        if not have("ffmpeg"):
            return self.missing.append("ffmpeg")
        album = self.folder("Ffmpeg Artist", "Live")
        for n, title in ((1, "Opening"), (2, "Encore")):
            run("ffmpeg", "-nostdin", "-loglevel", "error", "-i", self.wav, "-c:a", "libmp3lame",
                "-metadata", f"title={title}", "-metadata", f"track={n}/2", "-metadata",
                "date=2015", "-metadata", "artist=Ffmpeg Artist", "-metadata", "album=Live",
                os.path.join(album, f"live{n}.mp3"))
        picture(os.path.join(album, "front.png"), 400, "purple")
        picture(os.path.join(album, "front.jpg"), 100, "orange")
        self.expect("Ffmpeg Artist", "Live", "2015", [("1", "Opening"), ("2", "Encore")],
                    "front.png")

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
                    None)

    def flac_artist(self):
        if not have("flac"):
            return self.missing.append("flac")
        album = self.folder("Flac Artist", "Lossless")
        cover = os.path.join(self.work, "flac-cover.jpg")
        picture(cover, 250, "cyan")
        for n, title in ((1, "Clear"), (2, "Clean")):
            run("flac", "--silent", "-f", "-T", f"TITLE={title}", "-T", f"TRACKNUMBER={n}",
                "-T", "DATE=2020-05-01", "-T", "ARTIST=Flac Artist", "-T", "ALBUM=Lossless",
                f"--picture=3||||{cover}", "-o", os.path.join(album, f"{n:02d}.flac"), self.wav)
        self.expect("Flac Artist", "Lossless", "2020", [("1", "Clear"), ("2", "Clean")],
                    "embedded")

    def ogg_artist(self):
        if not have("oggenc"):
            return self.missing.append("oggenc")
        album = self.folder("Ogg Artist", "Vorbis Songs")
        for n, title in ((1, "Vorbis One"), (2, "Vorbis Two")):
            run("oggenc", "--quiet", "-t", title, "-N", str(n), "-d", "2012", "-a", "Ogg Artist",
                "-l", "Vorbis Songs", "-o", os.path.join(album, f"v{n}.ogg"), self.wav)
        picture(os.path.join(album, "cover.JPG"), 200, "white")
        self.expect("Ogg Artist", "Vorbis Songs", "2012", [("1", "Vorbis One"), ("2", "Vorbis Two")],
                    "cover.JPG")

    def opus_artist(self):
        if not have("opusenc"):
            return self.missing.append("opusenc")
        album = self.folder("Opus Artist", "Opus Songs")
        cover = os.path.join(self.work, "opus-cover.jpg")
        picture(cover, 150, "gray")
        for n, title in ((1, "Small"), (2, "Smaller")):
            run("opusenc", "--quiet", "--title", title, "--artist", "Opus Artist", "--album",
                "Opus Songs", "--date", "2021", "--comment", f"TRACKNUMBER={n}", "--picture",
                cover, self.wav, os.path.join(album, f"o{n}.opus"))
        with open(os.path.join(album, "o1.lrc"), "w", encoding="utf-8") as f:
            f.write("[ar:Opus Artist]\n[ti:Small]\n[00:00.50]First line\n[00:01.00]Second line\n")
        self.expect("Opus Artist", "Opus Songs", "2021", [("1", "Small"), ("2", "Smaller")],
                    "embedded")

    def windows_artist(self):
        if id3 is None or not have("lame"):
            return self.missing.append("mutagen")
        artist = "Классик"
        albums = self.folder(artist, "Альбомы")
        self.folder(artist, "Слайды")
        for folder, title in (("1985 - Первый", "Песня"), ("Второй", "Другая песня")):
            album = self.folder(artist, "Альбомы", folder)
            path = os.path.join(album, "01 - Песня.mp3")
            self.mp3(path)
            tags = id3.ID3()
            # Latin-1 by the tag's word, Windows-1251 in fact, as Windows taggers wrote it
            tags.add(id3.TIT2(encoding=0, text=title.encode("cp1251").decode("latin-1")))
            tags.save(path, v2_version=3)
            picture(os.path.join(album, folder + ".jpg"), 180, "black")
            lyrics = self.folder(artist, "Альбомы", folder, "Тексты")
            with open(os.path.join(lyrics, "01 - Песня.txt"), "wb") as f:
                f.write("Слова песни\r\n".encode("cp1251"))
        with open(os.path.join(albums, "albums.txt"), "wb") as f:
            f.write("Второй=1990\r\n".encode("cp1251"))
        self.expect(artist, "Первый", "1985", [("01", "Песня")], "1985 - Первый.jpg", "Альбомы")
        self.expect(artist, "Второй", "1990", [("01", "Другая песня")], "Второй.jpg", "Альбомы")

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
