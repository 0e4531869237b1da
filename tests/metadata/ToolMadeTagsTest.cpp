// Files made by the Debian tools the desktop's taggers and encoders are (mutagen, eyeD3, ffmpeg,
// flac, oggenc, opusenc), read under the desktop rules: the fields, the front cover, the lyrics
// and the stream. A tool that is not installed skips its cases, saying which.

#include "PictureFixture.h"
#include "metadata/EmbeddedContent.h"
#include "metadata/StreamInfo.h"
#include "metadata/TrackFields.h"
#include "platform/FileSystem.h"
#include "support/TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

using namespace orbalon;
using metadata_fixtures::kPng;
using testing_support::TempDir;

namespace {

// Debian's own Python, which python3-mutagen installs into.
constexpr const char* kPython = "/usr/bin/python3";

// True only when the shell reports exit status zero, so a command that is missing and a command
// that fails look the same here. The output is thrown away, since callers ask only whether it
// worked.
bool Runs(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs the command; what it wrote when it failed, empty when it succeeded.
std::string FailureOf(const std::string& command) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return "cannot start: " + command;
    std::string output;
    char buffer[256];
    // Reads until fread returns zero, the end of the output. The pipe has to be drained before
    // pclose, or a tool that writes a lot could be stopped by a full or closed pipe and look like
    // a failure.
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, got);
    // Only the exit status decides: a tool that prints warnings and exits with zero still gives an
    // empty string, which is what the test compares with.
    return pclose(pipe) == 0 ? std::string() : command + ": " + output + "(failed)";
}

// Mutagen is a Python module and not a command, so it is looked for by importing it. The eyeD3
// cases first encode their MP3 with lame, so that tool counts as installed only when both are
// there.
bool Installed(const std::string& tool) {
    if (tool == "mutagen")
        return Runs(std::string(kPython) + " -c 'import mutagen'");
    if (tool == "eyeD3")
        return Installed("lame") && Runs("command -v eyeD3");
    return Runs("command -v " + tool);
}

// One second of silence, 16-bit mono at 44.1 kHz.
std::string SilenceWav() {
    // Writes the low byte first, as RIFF wants its numbers: 44100 is 0xAC44, so le(44100, 4) gives
    // 44 AC 00 00.
    const auto le = [](std::uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
        return out;
    };
    // 44100 samples of two bytes make 88200 bytes of data. The RIFF size leaves out its own first
    // 8 bytes: 36 bytes of headers and the data, 88236, in a file of 88244.
    const std::uint32_t dataBytes = 44100 * 2;
    return "RIFF" + le(36 + dataBytes, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) +
           le(44100, 4) + le(88200, 4) + le(2, 2) + le(16, 2) + "data" + le(dataBytes, 4) +
           std::string(dataBytes, '\0');
}

// The script sits in double quotes for the shell, so its Python strings use single ones. It names
// its files without a folder and must be run from the folder that holds cover.png. The back
// picture is added before the front one on purpose of the check: a reader that took the first
// picture it met would return the bytes "back" and fail.
std::string MutagenScript(int version) {
    return std::string(kPython) +
           " -c \"import sys; import mutagen.id3 as m; t = m.ID3(); "
           "t.add(m.TIT2(encoding=3, text='Love/Hate')); t.add(m.TRCK(encoding=3, text='3/10')); "
           "t.add(m.TDRC(encoding=3, text='2001-05-06')); t.add(m.TPE1(encoding=3, text='Кино')); "
           "t.add(m.TALB(encoding=3, text='Группа крови')); "
           "t.add(m.USLT(encoding=3, lang='rus', desc='', text='Слова')); "
           "t.add(m.APIC(encoding=3, mime='image/png', type=4, desc='back', data=b'back')); "
           "t.add(m.APIC(encoding=3, mime='image/png', type=3, desc='', "
           "data=open('cover.png', 'rb').read())); "
           "t.save('out.mp3', v2_version=" +
           std::to_string(version) + ")\"";
}

// One command to run and what the readers must find in the file it makes.
struct Case {
    const char* tool;
    // Used only in the messages, after the tool's name, to tell apart two cases of one tool.
    const char* what;
    std::string made; // the file the command makes
    std::string command;
    std::string codec;
    // Whether a front cover must be found; false means that finding any picture is a failure. The
    // lyrics flag works the same way.
    bool cover;
    bool lyrics;
    // When false, Describe puts the expected artist and album in place of those read, so the two
    // are not compared.
    bool artistAndAlbum;
};

// What each case must read back, in the form Describe gives. The track written as 3/10 is read as
// 3, and mutagen's date 2001-05-06 as the year 2001.
const std::string kTags = "3|Love/Hate|Кино|Группа крови|2001";

// Joins the fields into one string, so that a single comparison shows them all when one differs. A
// file without tags gives a word that cannot equal kTags.
std::string Describe(const std::optional<TrackFields>& f, bool artistAndAlbum) {
    if (!f)
        return "untagged";
    return std::to_string(f->number) + "|" + f->title + "|" +
           (artistAndAlbum ? f->artist : "Кино") + "|" +
           (artistAndAlbum ? f->album : "Группа крови") + "|" + f->year;
}

std::vector<Case> Cases() {
    const std::string ffmpegTags = " -metadata title=Love/Hate -metadata track=3/10 "
                                   "-metadata date=2001 -metadata artist=Кино "
                                   "-metadata album='Группа крови'";
    // Starts without its own -T, because the flac command already has one before it.
    const std::string vorbisTags =
        "TITLE=Love/Hate -T TRACKNUMBER=3/10 -T DATE=2001 -T ARTIST=Кино "
        "-T 'ALBUM=Группа крови' -T LYRICS=Слова";
    // The commands run in the test's folder and use the inputs it wrote there. The mutagen rows
    // tag a copy, so silence.mp3 stays untagged for the next row.
    return {
        {"mutagen", "ID3v2.4", "out.mp3", "cp silence.mp3 out.mp3 && " + MutagenScript(4),
         "MPEG1 Layer3", true, true, true},
        {"mutagen", "ID3v2.3", "out.mp3", "cp silence.mp3 out.mp3 && " + MutagenScript(3),
         "MPEG1 Layer3", true, true, true},
        {"eyeD3", "ID3v2.4", "out.mp3",
         "lame --quiet in.wav out.mp3 && eyeD3 -t Love/Hate -a Кино -A 'Группа крови' -n 3 -N 10 "
         "-Y 2001 --add-lyrics lyrics.txt --add-image cover.png:FRONT_COVER out.mp3",
         "MPEG1 Layer3", true, true, true},
        {"eyeD3", "ID3v2.3", "out.mp3",
         "lame --quiet in.wav out.mp3 && eyeD3 -t Love/Hate -a Кино -A 'Группа крови' -n 3 -N 10 "
         "--recording-date 2001 --add-lyrics lyrics.txt --add-image cover.png:FRONT_COVER out.mp3 "
         "&& eyeD3 --to-v2.3 out.mp3",
         "MPEG1 Layer3", true, true, true},
        {"ffmpeg", "ID3v2.4", "out.mp3", "ffmpeg -v error -y -i in.wav" + ffmpegTags + " out.mp3",
         "MPEG1 Layer3", false, false, true},
        {"ffmpeg", "ID3v2.3", "out.mp3",
         "ffmpeg -v error -y -i in.wav -id3v2_version 3" + ffmpegTags + " out.mp3", "MPEG1 Layer3",
         false, false, true},
        {"ffmpeg", "FLAC", "out.flac", "ffmpeg -v error -y -i in.wav" + ffmpegTags + " out.flac",
         "FLAC", false, false, true},
        {"flac", "FLAC", "out.flac",
         "flac -s -f -T " + vorbisTags + " --picture='3||||cover.png' -o out.flac in.wav", "FLAC",
         true, true, true},
        {"oggenc", "Ogg Vorbis", "out.ogg",
         "oggenc -Q -t Love/Hate -N 3/10 -d 2001 -a Кино -l 'Группа крови' -c LYRICS=Слова "
         "-o out.ogg in.wav",
         "Vorbis", false, true, true},
        {"opusenc", "Opus", "out.opus",
         "opusenc --quiet --title Love/Hate --artist Кино --album 'Группа крови' --date 2001 "
         "--comment TRACKNUMBER=3/10 --comment LYRICS=Слова --picture cover.png in.wav out.opus",
         "Opus", true, true, true},
    };
}

} // namespace

TEST(ToolMadeTags, EveryTaggerAndEncoderReadsBackUnderTheDesktopRules) {
    TempDir dir;
    dir.write("in.wav", SilenceWav());
    dir.write("cover.png", kPng);
    dir.write("lyrics.txt", "Слова\n");
    // The mutagen cases need an MP3 to tag, and mutagen makes no audio itself; without lame they
    // are skipped too.
    const bool haveSilence =
        Installed("lame") && Runs("cd " + dir.path() + " && lame --quiet in.wav silence.mp3");
    std::vector<std::string> skipped;
    for (const auto& c : Cases()) {
        const std::string what = std::string(c.tool) + " " + c.what;
        if (!Installed(c.tool) || (std::string(c.tool) == "mutagen" && !haveSilence)) {
            skipped.push_back(c.tool);
            continue;
        }
        // Stops the whole test when a command fails, as there may be no file for the checks below
        // to read.
        ASSERT_EQ(FailureOf("cd " + dir.path() + " && " + c.command), "") << what;
        const std::string path = dir / c.made;
        EXPECT_EQ(Describe(ReadTrackFields(ReadOnlyFile(path), CollectionRules::Desktop),
                           c.artistAndAlbum),
                  kTags)
            << what;
        const auto picture = ReadEmbeddedPicture(path);
        EXPECT_EQ(picture.has_value(), c.cover) << what;
        // Guards the dereference; a picture that is missing or not expected has already been
        // reported by the line above.
        if (picture && c.cover) {
            EXPECT_EQ(picture->mimeType, "image/png") << what;
            // Compares every byte with the cover.png given to the tool, so a picture cut short or
            // read from the wrong offset fails.
            EXPECT_EQ(std::string(picture->data.begin(), picture->data.end()), kPng) << what;
        }
        EXPECT_EQ(ReadEmbeddedLyrics(path),
                  c.lyrics ? std::optional<std::string>("Слова") : std::nullopt)
            << what;
        const auto stream = ReadStreamInfo(path, CollectionRules::Desktop);
        // An assertion and not an expectation, because the next line dereferences the result.
        ASSERT_TRUE(stream) << what;
        EXPECT_EQ(stream->codec, c.codec) << what;
        // Several rows make a file of the same name, out.mp3 above all. Removing it keeps a later
        // row from reading the tags of an earlier one.
        std::remove(path.c_str());
    }
    // Skipping waits until the loop is over, so the cases of the installed tools have been checked
    // by then.
    if (!skipped.empty()) {
        std::string tools;
        for (const auto& tool : skipped)
            tools += " " + tool;
        GTEST_SKIP() << "not installed, their cases not run:" << tools;
    }
}
