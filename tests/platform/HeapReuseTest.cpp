#include "platform/HeapReuse.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <memory>
#include <vector>

using namespace orbalon;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORBALON_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ORBALON_OWN_ALLOCATOR 1
#endif
#endif

TEST(HeapReuse, TheMemoryOfADroppedViewStaysForTheNext) {
#ifdef ORBALON_OWN_ALLOCATOR
    GTEST_SKIP() << "the sanitizer's allocator stands in for the C library's here";
#else
    KeepFreedMemoryForReuse();
    // An artist's view: many small blocks, then one big list of them, all dropped at once.
    constexpr std::size_t kBlocks = 50'000;
    constexpr std::size_t kBlockBytes = 200; // above the sizes the library keeps apart
    {
        std::vector<std::unique_ptr<char[]>> blocks;
        blocks.reserve(kBlocks);
        for (std::size_t i = 0; i < kBlocks; ++i)
            blocks.push_back(std::make_unique<char[]>(kBlockBytes));
    }
    // Freed, the blocks and the list stay in the heap, free for the next view.
    EXPECT_GT(mallinfo2().fordblks, kBlocks * kBlockBytes / 2);
#endif
}
