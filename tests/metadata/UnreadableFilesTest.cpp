#include "Mp3Builder.h"
#include "metadata/ID3v1.h"
#include "metadata/ID3v2.h"
#include "metadata/MP3Info.h"
#include "platform/FileSystem.h"
#include "support/OtherUser.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orbalon;
using namespace metadata_fixtures;
using testing_support::TempDir;

namespace {

// A readable file of all three kinds of data, for the readers to keep what they had.
std::string GoodFile() {
    return Id3v2Tag(TextFrame("TIT2", "v2")) + Mpeg1Layer3Header() + Id3v1Block({.title = "v1"});
}

// What each reader does with a name it cannot read, as each of them reports it.
void ExpectEachReaderRefuses(const std::string& path, const std::string& good) {
    TMP3Info info;
    info.Filename = path;
    EXPECT_TRUE(info.Get()) << path;

    TID3v2 v2;
    ASSERT_TRUE(v2.LoadFromFile(good));
    EXPECT_FALSE(v2.LoadFromFile(path)) << path;
    EXPECT_FALSE(v2.TagFound);
    EXPECT_EQ(v2.TitleText, "");

    Tmp3Tag v1;
    v1.LoadFromFile(good);
    EXPECT_THROW(v1.LoadFromFile(path), FileError) << path;
    EXPECT_TRUE(v1.TagPresent()) << "nothing changes before the error";
    EXPECT_EQ(v1.Title(), "v1");
}

} // namespace

TEST(MetadataUnreadableFiles, MissingFoldersAndFifosNeverBlock) {
    TempDir dir;
    const std::string good = dir.write("good.mp3", GoodFile());
    dir.mkdir("folder.mp3");
    const std::string fifo = dir / "fifo.mp3";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {dir / "missing.mp3", dir / "folder.mp3", fifo})
        ExpectEachReaderRefuses(path, good);
}

TEST(MetadataUnreadableFiles, NoAccess) {
    // The superuser reads any file: the test runs as the other user instead.
    if (::geteuid() == 0) {
        if (const auto reason = testing_support::WhyNoOtherUser())
            GTEST_SKIP() << *reason;
        EXPECT_TRUE(testing_support::RunThisTestAsOtherUser());
        return;
    }
    TempDir dir;
    const std::string good = dir.write("good.mp3", GoodFile());
    const std::string locked = dir.write("locked.mp3", GoodFile());
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    if (::access(locked.c_str(), R_OK) == 0)
        GTEST_SKIP() << "running with the right to read any file: a file without read "
                        "permission cannot be made here";
    // The MPEG reader finds the file and cannot open it: the platform's error reaches the caller.
    TMP3Info info;
    info.Filename = locked;
    EXPECT_THROW(info.Get(), FileError);

    TID3v2 v2;
    EXPECT_FALSE(v2.LoadFromFile(locked));
    Tmp3Tag v1;
    v1.LoadFromFile(good);
    EXPECT_THROW(v1.LoadFromFile(locked), FileError);
    EXPECT_EQ(v1.Title(), "v1");
}
