/*
 * Pins down the bytes and the acceptance rules of the window protocol by calling its functions
 * directly, with no socket or window involved. A request is a 36-byte header followed by its data,
 * a reply is four bytes, and a command line is a row of strings that each end in a zero. Round
 * trips show that encoding and parsing agree, while the fixed byte strings hold the layout itself,
 * since a change made alike on both sides would pass a round trip.
 */
#include "platform/WindowProtocol.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

using namespace orbalon;
using namespace std::string_literals;

namespace {

// 40045 is 0x9C6D, so its low byte 6D comes first. The s suffixes keep the zero bytes, and the
// separate literals keep a following letter such as the a of the data from being read as part of a
// hex escape.
TEST(WindowProtocol, RequestBytesAreLittleEndianAfterTheMark) {
    const std::string expected = "WMSG"s                               // mark
                                 + "\x11\x01\x00\x00"s                 // msg WM_COMMAND
                                 + "\x6D\x9C\x00\x00\x00\x00\x00\x00"s // wParam 40045
                                 + "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"s // lParam -1
                                 + "\x64\x00\x00\x00\x00\x00\x00\x00"s // dwData 100
                                 + "\x03\x00\x00\x00"s                 // cbData 3
                                 + "a\0b"s;                            // data
    EXPECT_EQ(EncodeRequest({WM_COMMAND, 40045, -1, 100, "a\0b"s}), expected);
}

TEST(WindowProtocol, RequestsRoundTrip) {
    // The last row fills every field to its edge to catch a narrowed or wrongly signed one. In the
    // third the final zero counts as data: 15 bytes after a header of 36 make 51.
    const WindowMessage messages[] = {
        {WM_COMMAND, 40001, 0, 0, ""},
        {WM_USER, 0, 105, 0, ""},
        {WM_COPYDATA, 0, 0, 100, "/music/a b.mp3\0"s},
        {0xFFFFFFFF, ~0ULL, INT64_MIN, ~0ULL, std::string(kMaxCopyDataBytes, '\xAB')},
    };
    for (const WindowMessage& message : messages) {
        const auto request = EncodeRequest(message);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->size(), kRequestHeaderSize + message.data.size());
        // An empty result never equals a message, so a failed parse fails here too.
        EXPECT_EQ(ParseRequest(*request), message);
    }
}

TEST(WindowProtocol, DataOverTheLimitIsNeitherEncodedNorParsed) {
    EXPECT_FALSE(EncodeRequest({WM_COPYDATA, 0, 0, 1, std::string(kMaxCopyDataBytes + 1, 'x')}));
    std::string header = *EncodeRequest({WM_COPYDATA, 0, 0, 1, ""});
    // The length field starts at 32, after the mark (4), msg (4), wParam (8), lParam (8) and
    // dwData (8). The header alone is enough for the refusal, before any data is read.
    header.replace(32, 4, "\x01\x00\x01\x00"s); // cbData 65537
    EXPECT_FALSE(ParseRequestHeader(header));
}

TEST(WindowProtocol, MalformedRequestsAreRefused) {
    // This request is 36 + 3 = 39 bytes, so the length cases below try 0, 35, 38 and 40.
    const std::string good = *EncodeRequest({WM_COPYDATA, 0, 0, 100, "abc"});
    const struct {
        const char* why;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header cut short", good.substr(0, kRequestHeaderSize - 1)},
        {"data cut short", good.substr(0, good.size() - 1)},
        {"bytes after the data", good + "x"},
        {"wrong mark", "WMSH" + good.substr(4)},
        {"mark in lower case", "wmsg" + good.substr(4)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(ParseRequest(c.bytes)) << c.why;
}

TEST(WindowProtocol, RepliesAreFourBytes) {
    // 65432 does not fit a signed 16-bit number, and the two limits need all 32 bits.
    for (const std::int32_t result : {-1, 0, 65432, INT32_MIN, INT32_MAX})
        EXPECT_EQ(ParseReply(EncodeReply(result)), result);
    EXPECT_EQ(EncodeReply(-2), "\xFE\xFF\xFF\xFF"s);
    EXPECT_FALSE(ParseReply("\x01\x02\x03"s));
    EXPECT_FALSE(ParseReply("\x01\x02\x03\x04\x05"s));
}

TEST(WindowProtocol, CommandLinesRoundTrip) {
    const HandedCommandLine lines[] = {
        {"/home/user", {}},
        {"/home/user", {"/Add", "Песни/трек 01.mp3"}},
        {"", {"", "x"}},
    };
    for (const HandedCommandLine& line : lines)
        EXPECT_EQ(DecodeCommandLine(EncodeCommandLine(line)), line);
    EXPECT_EQ(EncodeCommandLine({"/w", {"/Add", "a"}}), "/w\0/Add\0a\0"s);
}

TEST(WindowProtocol, CommandLinesWithoutTheirLastZeroAreRefused) {
    // The last string must be closed by its zero; otherwise data cut off midway would pass for a
    // complete, shorter argument.
    for (const std::string& data : {""s, "/w"s, "/w\0a"s})
        EXPECT_FALSE(DecodeCommandLine(data)) << data;
}

TEST(WindowProtocol, ClassNamesThatCannotBeFileNamesHaveNoWindow) {
    // Only the exact names of one and two dots are special to the file system, so three dots and a
    // leading dot are allowed.
    const struct {
        std::string name;
        bool valid;
    } cases[] = {
        {"Winamp v1.x", true}, {".hidden", true},
        {"...", true},         {std::string(100, 'n'), true},
        {"", false},           {".", false},
        {"..", false},         {"a/b", false},
        {"a\0b"s, false},      {std::string(101, 'n'), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidWindowClassName(c.name), c.valid) << c.name;
}

TEST(WindowProtocol, OnlyAPrivateFolderOfTheUserIsAWindowDirectory) {
    constexpr std::uint32_t me = 1000, other = 1001;
    // The mode holds the file type along with the permissions, as stat reports it. A single group
    // or other bit is enough for refusal, as 0040 is in 0740, while the owner's own bits may be
    // fewer than 0700.
    const struct {
        const char* why;
        std::uint32_t mode;
        std::uint32_t owner;
        bool accepted;
    } cases[] = {
        {"private folder", S_IFDIR | 0700, me, true},
        {"owner read-only", S_IFDIR | 0500, me, true},
        {"group may read", S_IFDIR | 0740, me, false},
        {"others may enter", S_IFDIR | 0701, me, false},
        {"open to all", S_IFDIR | 0777, me, false},
        {"another user's", S_IFDIR | 0700, other, false},
        {"a link", S_IFLNK | 0700, me, false},
        {"a plain file", S_IFREG | 0700, me, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPrivateWindowDirectory(c.mode, c.owner, me), c.accepted) << c.why;
}

TEST(WindowProtocol, OnlyPeersOfTheOwnUserAreAnswered) {
    EXPECT_TRUE(IsTrustedPeer(1000, 1000));
    EXPECT_TRUE(IsTrustedPeer(0, 0));
    // The two ids must be equal; user 0 gets no exception.
    EXPECT_FALSE(IsTrustedPeer(0, 1000));
    EXPECT_FALSE(IsTrustedPeer(1001, 1000));
}

} // namespace
