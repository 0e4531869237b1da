// The shared corpus of real MP3 files: every file is read without a crash or a hang, and what we
// read agrees with the readings of three other readers, except where our rules differ on
// purpose; each such file is listed below with the value we give and why.

#include "metadata/EmbeddedContent.h"
#include "metadata/ID3v1.h"
#include "metadata/ID3v2.h"
#include "metadata/MP3Info.h"
#include "metadata/TrackFields.h"
#include "platform/FileSystem.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

using namespace orbalon;

namespace {

const std::string kCorpus = ORBALON_SOURCE_DIR "/../shared/corpus/mp3";

struct Mpeg {
    std::string version, layer, bitRate, frequency; // "-" each when no header is found
    bool operator==(const Mpeg&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Mpeg& m) {
    return os << m.version << "/" << m.layer << "/" << m.bitRate << "/" << m.frequency;
}

const Mpeg kNoHeader{"-", "-", "-", "-"};

// Files whose first frame header we read differently from the peers, with what we read.
const std::map<std::string, std::pair<Mpeg, const char*>> kMpegDifferences{
    {"taglib-duplicate_id3v2.mp3",
     {{"1", "1", "128", "32000"},
      "the search starts after the first tag only: in the second tag a UTF-16 byte order mark "
      "FF FE passes for a frame start"}},
    {"taglib-garbage.mp3",
     {{"2", "3", "144", "24000"},
      "no tag at the file's start: the first 0xFF with the sync bits in the junk is taken"}},
    {"taglib-invalid-frames1.mp3",
     {kNoHeader, "the first frame start in the junk has an invalid header, and there is no "
                 "second look"}},
    {"taglib-invalid-frames3.mp3",
     {kNoHeader, "the run of 0xFF bytes in the junk is a frame start with an invalid header"}},
    {"musicmetadata-id3-multi-02.mp3",
     {kNoHeader, "a second tag follows the first one; the search window ends inside it"}},
    {"tinytag-empty_frame.mp3",
     {kNoHeader, "the tag's stated size is 2 bytes too large, so the search starts inside the "
                 "first frame, whose first frame start is invalid"}},
    {"musicmetadata-issue-453.mp3",
     {{"2", "3", "8", "8000"},
      "MPEG-2.5 at 8000 Hz, found after the zero bytes; only the header is needed, not a whole "
      "frame, and MPEG-2.5 reads as MPEG-2"}},
    {"lofty-junk_between_id3_and_mp3.mp3",
     {{"1", "3", "128", "44100"},
      "the first frame holds an Info header at 64 kbit/s; the stream's frames, and mutagen, say "
      "128"}},
    {"taglib-unsynch.id3",
     {{"1", "3", "128", "44100"}, "the frame after the tag is cut off, but its header is whole"}},
};

// Files whose ID3v2.3 title or track we read differently from the peers.
const std::map<std::string, std::tuple<std::string, int, const char*>> kTagDifferences{
    {"tinytag-duplicate_fields.mp3",
     {"another title", 99, "of frames with the same id the last one wins"}},
    {"tinytag-chinese_id3.mp3",
     {"ЅЗВдЦ®ёи", 1, "single-byte text that is not UTF-8 is Windows-1251 (here it is GBK)"}},
};

// Files whose ID3v1 track we read differently from the peers.
const std::map<std::string, std::pair<int, const char*>> kTrackDifferences{
    {"musicmetadata-issue-362.apev1.mp3",
     {0, "comment byte 28 is '0', not NUL, so the tag is ID3v1.0 and has no track"}},
};

using Row = std::map<std::string, std::string>;

std::vector<Row> PeerReadings() {
    std::ifstream in(kCorpus + "/peer-readings.tsv");
    std::string line;
    std::getline(in, line); // a note on where the readings come from
    std::vector<std::string> columns;
    std::getline(in, line);
    for (std::istringstream header(line); std::getline(header, line, '\t');)
        columns.push_back(line);
    std::vector<Row> rows;
    while (std::getline(in, line)) {
        Row row;
        std::istringstream cells(line);
        for (const auto& column : columns) {
            std::string cell;
            std::getline(cells, cell, '\t');
            row[column] = cell;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

Mpeg OurMpeg(const std::string& path) {
    TMP3Info info;
    info.Filename = path;
    if (info.Get())
        return kNoHeader;
    return {std::to_string(info.MPEGver), std::to_string(info.Layer), std::to_string(info.BitRate),
            std::to_string(info.Frequency)};
}

// The peers name MPEG-2.5 as such; we call it MPEG-2, at its own frequency. The bit rate is the
// first frame's, except in a stream that a Xing or VBRI header marks as variable (mutagen says
// so), where it is the average TagLib reads from that header's counts.
Mpeg PeerMpeg(const Row& row) {
    const std::string& mode = row.at("bitrate_mode.mutagen");
    const bool variable = mode == "VBR" || mode == "ABR";
    Mpeg m{row.at("mpeg_version.mpg123"), row.at("layer.mpg123"),
           row.at(variable ? "file_bitrate_kbps.taglib" : "first_frame_bitrate_kbps.mpg123"),
           row.at("sample_rate.mpg123")};
    if (m.version == "2.5")
        m.version = "2";
    return m;
}

// A peer's track text as a number: the digits before a "/", 0 when there are none.
int PeerTrack(const std::string& text) {
    const std::string number = text.substr(0, text.find('/'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoi(number);
}

std::string PeerText(const std::string& cell) {
    return cell == "-" ? "" : cell;
}

class MetadataCorpus : public testing::Test {
protected:
    void SetUp() override {
        if (!DirectoryExists(kCorpus))
            GTEST_SKIP() << "the shared MP3 corpus is not at " << kCorpus;
    }
};

} // namespace

TEST_F(MetadataCorpus, EveryFileIsReadWithoutCrashOrHang) {
    std::size_t files = 0;
    for (const auto& entry : ListFolder(kCorpus)) {
        const std::string path = kCorpus + "/" + entry.name;
        OurMpeg(path);
        TID3v2 v2;
        v2.LoadFromFile(path);
        Tmp3Tag v1;
        v1.LoadFromFile(path);
        ++files;
    }
    EXPECT_GT(files, 50u);
}

TEST_F(MetadataCorpus, FrameHeadersAgreeWithThePeers) {
    for (const Row& row : PeerReadings()) {
        const std::string& file = row.at("file");
        const auto difference = kMpegDifferences.find(file);
        const Mpeg expected =
            difference != kMpegDifferences.end() ? difference->second.first : PeerMpeg(row);
        EXPECT_EQ(OurMpeg(kCorpus + "/" + file), expected)
            << file << (difference != kMpegDifferences.end() ? difference->second.second : "");
    }
}

TEST_F(MetadataCorpus, Id3v23TitlesAndTracksAgreeWithThePeers) {
    std::size_t compared = 0;
    for (const Row& row : PeerReadings()) {
        const std::string& file = row.at("file");
        if (row.at("id3v2_major.mutagen") != "3")
            continue;
        TID3v2 tag;
        ASSERT_TRUE(tag.LoadFromFile(kCorpus + "/" + file)) << file;
        EXPECT_EQ(tag.MajorVersion, 3) << file;
        const auto difference = kTagDifferences.find(file);
        if (difference != kTagDifferences.end()) {
            const auto& [title, track, why] = difference->second;
            EXPECT_EQ(tag.TitleText, title) << file << ": " << why;
            EXPECT_EQ(tag.TrackNo, track) << file << ": " << why;
        } else {
            EXPECT_EQ(tag.TitleText, PeerText(row.at("TIT2.mutagen"))) << file;
            EXPECT_EQ(tag.TrackNo, PeerTrack(PeerText(row.at("TRCK.mutagen")))) << file;
        }
        ++compared;
    }
    EXPECT_GT(compared, 25u);
}

TEST_F(MetadataCorpus, Id3v1PresenceAndTrackAgreeWithThePeers) {
    for (const Row& row : PeerReadings()) {
        const std::string& file = row.at("file");
        Tmp3Tag tag;
        tag.LoadFromFile(kCorpus + "/" + file);
        EXPECT_EQ(tag.TagPresent(), row.at("id3v1_present.taglib") == "yes") << file;
        if (!tag.TagPresent())
            continue;
        const auto difference = kTrackDifferences.find(file);
        if (difference != kTrackDifferences.end())
            EXPECT_EQ(tag.Track(), difference->second.first)
                << file << ": " << difference->second.second;
        else
            EXPECT_EQ(tag.Track(), std::stoi(row.at("id3v1_track.taglib"))) << file;
        EXPECT_EQ(tag.GenreID(), std::stoi(row.at("id3v1_genre_byte.taglib"))) << file;
    }
}

TEST_F(MetadataCorpus, TheMendedCasesReadTheirTags) {
    // Unsynchronisation, extended headers and UTF-16 text, each from a real writer.
    struct Case {
        const char* file;
        std::string title;
        std::uint8_t track;
    } cases[] = {
        {"musicmetadata-issue-979.mp3", "Minnie & Me", 1},
        {"taglib-unsynch.id3", "My babe just cares for me", 3},
        {"taglibsharp-sample_v2_3_ext_header.mp3", "Title v2", 2},
        {"jaudiotagger-test47.mp3", "tonight (instrumental)", 6},
        {"mp3agic-v23unicodetags.mp3", "中文", 0},
        {"tinytag-utf16be.mp3", "52-girls", 6},
    };
    for (const auto& c : cases) {
        TID3v2 tag;
        tag.LoadFromFile(kCorpus + "/" + c.file);
        EXPECT_EQ(tag.TitleText, c.title) << c.file;
        EXPECT_EQ(tag.TrackNo, c.track) << c.file;
    }
}

using MetadataCorpusDesktop = MetadataCorpus;

// The tags of the corpus that the classic rules leave untitled (ID3v2.2 and 2.4) and its
// embedded pictures, under the desktop rules, as the peers read them.
TEST_F(MetadataCorpusDesktop, EveryVersionReadsAsThePeersReadIt) {
    struct Case {
        const char* file;
        std::string fields;  // number|title|year
        std::string picture; // MIME type and size, "-" for none
    } cases[] = {
        {"mutagen-id3v22-test.mp3", "3|cosmic american|2004", "-"},
        {"mp3agic-obsolete.mp3", "4|NAME1234567890123456789012345678901234567890|2009",
         "image/png 236734"},
        {"taglibsharp-sample_v2_4_unsynch.mp3", "6|MP3 title unicode (ኢትዮጵያ)|1234", "-"},
        {"tinytag-cbr.mp3", "1|I Can Walk On Water I Can Fly|2007", "-"},
        // mutagen lets the ID3v1 year 1337 stand over the ID3v2 one; here the ID3v2 tag decides.
        {"mutagen-id3v1v2-combined.mp3", "3|cosmic american|2004", "-"},
        {"mutagen-issue_21.id3", "9|Punk To Funk|1996", "-"},
        {"musicmetadata-discogs-id3v2.3.mp3", "1|Sinner's Prayer|2011", "image/jpeg 196091"},
        {"lofty-zero.mp3", "1|TempleOS Hymn Risen (Remix)|2017", "image/png 162356"},
        {"mp3parser-id3v2.3-ucs-2.mp3", "0|αβγ Title/songname/content description|",
         "MIME type 1 32"},
    };
    for (const auto& c : cases) {
        const std::string path = kCorpus + "/" + c.file;
        const auto fields = ReadTrackFields(ReadOnlyFile(path), CollectionRules::Desktop);
        ASSERT_TRUE(fields) << c.file;
        EXPECT_EQ(std::to_string(fields->number) + "|" + fields->title + "|" + fields->year,
                  c.fields)
            << c.file;
        const auto picture = ReadEmbeddedPicture(path);
        EXPECT_EQ(picture ? picture->mimeType + " " + std::to_string(picture->data.size()) : "-",
                  c.picture)
            << c.file;
    }
}
