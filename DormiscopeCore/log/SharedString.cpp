/*
 * Allocates each non-empty text once, as a block holding a counter and a size followed by the
 * bytes. Copies and copy or move assignment keep that counter, and the last holder frees the
 * block.
 */
#include "DormiscopeCore/log/SharedString.h"

#include <cstring>
#include <new>
#include <utility>

namespace DormiscopeCore {

SharedString::SharedString(std::string_view text) {
    // An empty text leaves block_ null, so nothing is allocated and empty() is true.
    if (text.empty()) return;
    auto* memory = static_cast<char*>(::operator new(sizeof(Block) + text.size()));
    block_ = new (memory) Block{1, text.size()};
    std::memcpy(memory + sizeof(Block), text.data(), text.size());
}

SharedString& SharedString::operator=(const SharedString& other) noexcept {
    if (block_ != other.block_) {
        other.retain();
        release();
        block_ = other.block_;
    }
    return *this;
}

SharedString& SharedString::operator=(SharedString&& other) noexcept {
    // Self-move is skipped, since release would otherwise drop the very block about to be kept.
    if (this != &other) {
        release();
        block_ = std::exchange(other.block_, nullptr);
    }
    return *this;
}

void SharedString::release() noexcept {
    // The last copy frees the block, after every other copy's use of it.
    if (block_ && block_->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        block_->~Block();
        ::operator delete(block_);
    }
}

}  // namespace DormiscopeCore
