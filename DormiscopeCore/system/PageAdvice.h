#pragma once

#include <cstddef>

// Advice to the system about large buffers, by whole pages: the pages that lie entirely within a
// range. Memory around them, such as an allocator's bookkeeping, is never touched.
namespace DormiscopeCore::PageAdvice {

/// Asks for transparent huge pages for the range, so that filling a large buffer costs a page
/// fault every 2 MiB instead of every 4 KiB. Only a hint: where the system declines it, nothing
/// changes.
void preferHugePages(const void* begin, std::size_t count);

/// Backs the range with memory now, as writing to it would, so that a later write into it, such as
/// a read from a pipe, takes no page faults. Only a hint, like the one above.
void populate(void* begin, std::size_t count);

/// Hands the range's memory back to the system; its bytes read as zero afterwards.
void release(void* begin, std::size_t count);

}  // namespace DormiscopeCore::PageAdvice
