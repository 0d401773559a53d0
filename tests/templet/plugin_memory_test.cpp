/*
 * Checks both plug-in memory copy routines against the same cases. Three anonymous pages are
 * mapped with the middle one made inaccessible. A read that stays within the first or the third
 * page must succeed and match its source. Any range touching the guard page, a null pointer or a
 * small integer address must return false, while a zero-length copy from null succeeds.
 */
#include "templet/plugin_memory.h"
#include <cstring>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// Three pages, the middle one unreadable: the shape of a plug-in pointer that runs
// off the end of what it owns.
class GuardedPages {
public:
    GuardedPages() : size_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
        void* p = mmap(nullptr, 3 * size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        base_ = p == MAP_FAILED ? nullptr : static_cast<char*>(p);
        if (base_) {
            // Each byte depends on its offset, so a copy taken from the wrong place fails the
            // memcmp.
            for (std::size_t i = 0; i < 3 * size_; ++i)
                base_[i] = static_cast<char>(i * 7);
            // Protection is dropped only after the fill, which needs write access to all three
            // pages.
            mprotect(base_ + size_, size_, PROT_NONE);
        }
    }
    ~GuardedPages() {
        if (base_)
            munmap(base_, 3 * size_);
    }
    char* Base() const { return base_; }
    std::size_t PageSize() const { return size_; }

private:
    std::size_t size_;
    char* base_ = nullptr;
};

TEST(CopyPluginMemory, CopiesReadableMemoryAndRefusesTheRest) {
    GuardedPages pages;
    ASSERT_NE(pages.Base(), nullptr);
    const std::size_t page = pages.PageSize();
    using Copy = bool (*)(void*, const void*, std::size_t);
    for (Copy copy : {&CopyPluginMemory, &CopyPluginMemoryThroughPipe}) {
        std::vector<char> out(3 * page);
        // A whole readable page, larger than one pipe chunk would be if pages were small.
        ASSERT_TRUE(copy(out.data(), pages.Base(), page));
        EXPECT_EQ(std::memcmp(out.data(), pages.Base(), page), 0);
        ASSERT_TRUE(copy(out.data(), pages.Base() + 2 * page + 5, 100));
        EXPECT_EQ(std::memcmp(out.data(), pages.Base() + 2 * page + 5, 100), 0);

        // Starts 10 bytes before the end of page one, so 10 of the 20 bytes lie in the guard page.
        EXPECT_FALSE(copy(out.data(), pages.Base() + page - 10, 20)) << "runs into the guard page";
        EXPECT_FALSE(copy(out.data(), pages.Base() + page + 8, 8)) << "inside the guard page";
        EXPECT_FALSE(copy(out.data(), pages.Base(), 3 * page)) << "across the guard page";
        EXPECT_FALSE(copy(out.data(), nullptr, 8));
        EXPECT_FALSE(copy(out.data(), reinterpret_cast<const void*>(64), 8)) << "a small integer as pointer";
        EXPECT_TRUE(copy(out.data(), nullptr, 0)) << "nothing to copy";
    }
}

} // namespace
