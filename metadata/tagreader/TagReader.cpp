// orbalon-tagreader FILE...: what the readers make of each file, one line per reader (the three
// of the classic rules, then what the desktop rules read), for a person checking a collection and
// for replaying a file a fuzzer found.

#include "metadata/EmbeddedContent.h"
#include "metadata/ID3v1.h"
#include "metadata/ID3v2.h"
#include "metadata/MP3Info.h"
#include "metadata/StreamInfo.h"
#include "metadata/TrackFields.h"
#include "platform/FileSystem.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace {

using namespace orbalon;

void PrintMpegHeader(const std::string& path) {
    TMP3Info info;
    info.Filename = path;
    // The label goes out before the read, so if Get throws, main's error text follows it on the
    // same line and shows which reader stopped.
    std::cout << "  mpeg:  ";
    if (info.Get())
        std::cout << "none\n";
    else
        std::cout << "MPEG-" << int(info.MPEGver) << " Layer " << int(info.Layer) << ", "
                  << info.BitRate << " kbit/s, " << info.Frequency << " Hz\n";
}

void PrintId3v2(const std::string& path) {
    TID3v2 tag;
    std::cout << "  id3v2: ";
    // A failed load is told apart from a file that loads but has no tag, which TagFound shows
    // below.
    if (!tag.LoadFromFile(path)) {
        std::cout << "unreadable\n";
        return;
    }
    if (!tag.TagFound) {
        std::cout << "none\n";
        return;
    }
    // The casts make the stream print numbers, as it would print a byte-sized integer as a
    // character.
    std::cout << "2." << int(tag.MajorVersion) << ", " << tag.TagSize << " bytes; title \""
              << tag.TitleText << "\", artist \"" << tag.ArtistText << "\", album \""
              << tag.AlbumText << "\", track " << int(tag.TrackNo) << ", year \"" << tag.YearText
              << "\", genre \"" << tag.GenreText << "\"\n";
}

void PrintId3v1(const std::string& path) {
    Tmp3Tag tag;
    std::cout << "  id3v1: ";
    tag.LoadFromFile(path);
    // Presence is asked of the tag itself after the load, before any of its fields is printed.
    if (!tag.TagPresent()) {
        std::cout << "none\n";
        return;
    }
    std::cout << (tag.v1Tag() ? "1.0" : "1.1") << "; title \"" << tag.Title() << "\", artist \""
              << tag.Artist() << "\", track " << tag.Track() << ", genre " << tag.GenreID() << " \""
              << tag.Genre() << "\"\n";
}

void PrintDesktop(const std::string& path) {
    constexpr auto kDesktop = CollectionRules::Desktop;
    std::cout << "  desktop: ";
    // ReadTrackFields does not throw, but opening the file does when it is missing, and that
    // FileError reaches main. The temporary file is closed before the body runs; the fields own
    // their texts.
    if (const auto fields = ReadTrackFields(ReadOnlyFile(path), kDesktop))
        std::cout << "title \"" << fields->title << "\", artist \"" << fields->artist
                  << "\", album \"" << fields->album << "\", track " << fields->number
                  << ", year \"" << fields->year << "\"";
    else
        std::cout << "no tag";
    // Stream, picture and lyrics are each looked up on their own, so a file without a tag can
    // still show them. A part that is not found adds nothing to the line.
    if (const auto stream = ReadStreamInfo(path, kDesktop))
        std::cout << "; " << stream->codec << ", " << stream->bitRate << " kbit/s, "
                  << stream->frequency << " Hz";
    if (const auto picture = ReadEmbeddedPicture(path))
        std::cout << "; picture " << picture->type << " " << picture->mimeType << " "
                  << picture->data.size() << " bytes";
    // Only the size is printed, which keeps the report to one line however long the lyrics are.
    if (const auto lyrics = ReadEmbeddedLyrics(path))
        std::cout << "; lyrics of " << lyrics->size() << " bytes";
    std::cout << "\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: orbalon-tagreader FILE...\n";
        // Wrong usage exits with 2, to stand apart from the 1 of a file that could not be read.
        return 2;
    }
    // Once set to 1 it stays so: one failed file marks the whole run, even when later ones
    // succeed.
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string path = argv[i];
        std::cout << path << "\n";
        // The try stands inside the loop, so a FileError skips the remaining readers of this file
        // only and the next file is still read.
        try {
            PrintMpegHeader(path);
            PrintId3v2(path);
            PrintId3v1(path);
            PrintDesktop(path);
        } catch (const FileError& e) {
            std::cout << "  error: " << e.what() << "\n";
            status = 1;
        }
    }
    return status;
}
