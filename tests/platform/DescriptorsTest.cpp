/*
 * Checks that descriptors and folder listings are released exactly when their owners let go of
 * them. The tests ask the kernel rather than the wrappers: fcntl tells whether one number is open,
 * and the entries of /proc/self/fd are counted before and after. Nothing else may open or close
 * descriptors between the two counts.
 */
#include "platform/Descriptors.h"

#include "support/TempDir.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

using namespace orbalon;
using testing_support::TempDir;

namespace {

bool IsOpen(int fd) {
    // F_GETFD changes nothing and fails when the number is not an open descriptor.
    return ::fcntl(fd, F_GETFD) != -1;
}

// Descriptors the process has open; the listing's own one counts in every call alike.
std::size_t OpenDescriptorCount() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

int OpenDevNull() {
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

std::vector<std::string> NamesIn(FolderHandle& listing) {
    std::vector<std::string> names;
    while (const dirent* entry = listing.next())
        names.emplace_back(entry->d_name);
    return names;
}

} // namespace

TEST(UniqueFd, ClosesOnceOnEveryWayOutAndMovesOwnership) {
    int raw = -1;
    try {
        const UniqueFd fd(OpenDevNull());
        raw = fd.get();
        ASSERT_TRUE(IsOpen(raw));
        // Leaves the block by an exception, so only the destructor can close the descriptor.
        throw std::runtime_error("fault between open and close");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(IsOpen(raw));

    UniqueFd first(OpenDevNull());
    raw = first.get();
    UniqueFd second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(second.get(), raw);
    UniqueFd third(OpenDevNull());
    const int replaced = third.get();
    // Assigning over an owner must close what it held, here replaced, and take over raw without
    // closing it.
    third = std::move(second);
    EXPECT_FALSE(IsOpen(replaced));
    EXPECT_TRUE(IsOpen(raw));
    EXPECT_TRUE(third.close());
    EXPECT_FALSE(IsOpen(raw));
    EXPECT_TRUE(third.close()) << "closing none is no error";
}

TEST(FolderHandle, ListsAndClosesEvenWhenTheReaderThrows) {
    TempDir dir;
    dir.write("one", "1");
    // Counted once the folder and its file are made, so only the listing can change the number.
    const std::size_t before = OpenDescriptorCount();
    try {
        FolderHandle listing(dir.path());
        ASSERT_TRUE(listing);
        while (listing.next())
            throw std::runtime_error("fault while the folder is open");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(OpenDescriptorCount(), before);

    FolderHandle missing(dir / "missing");
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.next(), nullptr);
}

TEST(FolderHandle, AListingOfAnOpenFolderLeavesItsDescriptorOpen) {
    TempDir dir;
    dir.write("one", "1");
    const UniqueFd folder(::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(folder);
    const std::size_t before = OpenDescriptorCount();
    // The first round reads the listing to its end; the second must still find "one", so each
    // listing has to start from the beginning.
    for (int round = 0; round < 2; ++round) {
        FolderHandle listing = FolderHandle::ListingOf(folder.get());
        ASSERT_TRUE(listing);
        const auto names = NamesIn(listing);
        EXPECT_NE(std::find(names.begin(), names.end(), "one"), names.end());
    }
    EXPECT_TRUE(IsOpen(folder.get()));
    EXPECT_EQ(OpenDescriptorCount(), before);
    EXPECT_FALSE(FolderHandle::ListingOf(-1));
}
