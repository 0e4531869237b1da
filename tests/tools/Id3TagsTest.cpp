/*
 * Builds ID3v1 tags from UTF-8 titles in both charsets and reads the title field back from the raw
 * bytes. The field is decoded to UTF-8 again, so one expected text serves either charset.
 */
#include "tools/make-demo/Id3Tags.h"

#include "util/TextCodec.h"

#include <gtest/gtest.h>

using namespace orbalon;
using namespace orbalon::demo;

namespace {

std::string_view TitleField(const std::string& tag) {
    return std::string_view(tag).substr(3, 30);
}

// A title that fills all 30 bytes has no zero after it: find gives npos and substr keeps the whole
// field, as with the 30 characters stored in Cp1251.
std::string_view Unpadded(std::string_view field) {
    return field.substr(0, field.find('\0'));
}

} // namespace

TEST(Id3v1Tag, LongTitlesAreCutOnWholeCharacters) {
    struct Case {
        std::string_view title;
        TagCharset charset;
        std::string_view stored; // the title field up to its padding, as UTF-8
    } cases[] = {
        // 31 bytes in UTF-8: the last letter would straddle the end of the 30-byte field.
        {"Длинное название", TagCharset::Utf8, "Длинное названи"},
        {"Длинное название песни о снеге", TagCharset::Cp1251, "Длинное название песни о снеге"},
        {"Длинное название песни о снеге и ёлке", TagCharset::Cp1251,
         "Длинное название песни о снеге"},
        {"Short title", TagCharset::Utf8, "Short title"},
    };
    for (const auto& c : cases) {
        TrackTags tags;
        tags.title = c.title;
        tags.track = 7;
        const std::string tag = Id3v1Tag(tags, c.charset);
        // The reads at 125 and 126 below need the full size, so a wrong size ends the test here.
        ASSERT_EQ(tag.size(), 128u);
        EXPECT_EQ(DecodeText(Unpadded(TitleField(tag))), c.stored) << c.title;
        EXPECT_EQ(tag[125], '\0') << "ID3v1.1 marks its track byte with a zero before it";
        EXPECT_EQ(tag[126], '\x07');
    }
}
