/*
 * Opening an artist's media folder is tried on a real temporary directory, with recorders in place
 * of the message box and the program start. CheckMediaFolder does the looking and returns a
 * MediaFolderCheck, and OpenCheckedMediaFolder acts on that result alone. A missing folder shows
 * up as one recorded message and no start, a found one as one start and no message.
 */
#include "skin/MediaFolders.h"

#include "support/Recorders.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace orbalon {
namespace {

class MediaFoldersTest : public ::testing::Test {
protected:
    // The button's two steps, the look and then the shell or the message, back to back.
    void OpenMediaFolder(MediaFolder kind, std::string_view artistDir, std::string_view folder) {
        OpenCheckedMediaFolder(shell, CheckMediaFolder(kind, artistDir, folder));
    }

    testing_support::TempDir artist;
    testing_support::MessageBoxRecorder boxes;
    testing_support::StartRecorder shell;
    // Bound to the recorder's own list, so later starts show up here; it has to stay declared
    // after shell.
    std::vector<ShellCall>& calls = shell.calls;
};

TEST_F(MediaFoldersTest, MissingFoldersAreNamedInTheirMessages) {
    artist.mkdir("Клипы");
    struct Case {
        MediaFolder kind;
        const char* folder;
        const char* beginning;
    };
    const Case cases[] = {{MediaFolder::Slides, "Слайды", "Папка с слайдами "},
                          {MediaFolder::Others, "Прочее", "Папка с прочим "}};
    for (const Case& c : cases) {
        // The recorder keeps adding, so without this the second case would count two messages.
        boxes.messages.clear();
        OpenMediaFolder(c.kind, artist.path(), c.folder);
        ASSERT_EQ(boxes.messages.size(), 1u);
        EXPECT_EQ(boxes.messages[0],
                  std::string(c.beginning) + "\"" + artist / c.folder + "\" не обнаружена.");
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(MediaFoldersTest, AnExistingFolderOpensInTheFileManager) {
    artist.mkdir("Клипы");
    // Asked for in lower case while the disk has a capital letter: the start must carry the name
    // found on disk.
    OpenMediaFolder(MediaFolder::Clips, artist.path(), "клипы");
    EXPECT_TRUE(boxes.messages.empty());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].program, "xdg-open");
    EXPECT_EQ(calls[0].arguments, std::vector<std::string>{artist / "Клипы"})
        << "the folder's real name";
}

TEST_F(MediaFoldersTest, AnEmptyFolderNameNamesTheArtistFolder) {
    // An empty name leaves the artist's path plus a slash, which exists and so opens.
    OpenMediaFolder(MediaFolder::Slides, artist.path(), "");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arguments, std::vector<std::string>{artist.path() + "/"});
}

TEST_F(MediaFoldersTest, NoArtistYetLooksUnderTheRoot) {
    // An empty artist path makes the joined path start at "/", so this looks at the real root and
    // needs a name that does not exist there.
    OpenMediaFolder(MediaFolder::Clips, "", "Клипы-нет-такой");
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0], "Папка с клипами \"/Клипы-нет-такой\" не обнаружена.");
}

TEST_F(MediaFoldersTest, TheCheckedFolderOpensWithoutAnotherLook) {
    artist.mkdir("Клипы");
    const MediaFolderCheck check = CheckMediaFolder(MediaFolder::Clips, artist.path(), "клипы");
    // Removed between the two steps: a second look would now fail and bring up a message instead
    // of the start.
    std::filesystem::remove(artist / "Клипы");
    OpenCheckedMediaFolder(shell, check);
    EXPECT_TRUE(boxes.messages.empty()) << "the message is the look's, not a second one's";
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arguments, std::vector<std::string>{artist / "Клипы"});
}

} // namespace
} // namespace orbalon
