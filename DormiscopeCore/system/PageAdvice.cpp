/*
 * Passes the whole pages inside a byte range to madvise; each public call only picks the advice,
 * and a range holding no whole page is left alone.
 */
#include "DormiscopeCore/system/PageAdvice.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace DormiscopeCore::PageAdvice {

namespace {

void advise(const void* begin, std::size_t count, int advice) {
    static const auto pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    // With 4096-byte pages, begin 0x1010 and count 0x3000 give from 0x2000 and to 0x4000: the
    // start rounds up and the end rounds down.
    const auto from = (start + pageSize - 1) & ~(pageSize - 1);
    const auto to = (start + count) & ~(pageSize - 1);
    // Advice that the system refuses leaves the memory as it was, which is always correct.
    if (from < to) ::madvise(reinterpret_cast<void*>(from), to - from, advice);
}

}  // namespace

void preferHugePages(const void* begin, std::size_t count) {
    advise(begin, count, MADV_HUGEPAGE);
}

void populate(void* begin, std::size_t count) {
#ifdef MADV_POPULATE_WRITE
    advise(begin, count, MADV_POPULATE_WRITE);
#else
    (void)begin;
    (void)count;
#endif
}

void release(void* begin, std::size_t count) {
    advise(begin, count, MADV_DONTNEED);
}

}  // namespace DormiscopeCore::PageAdvice
