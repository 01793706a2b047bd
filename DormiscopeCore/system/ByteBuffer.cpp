#include "DormiscopeCore/system/ByteBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <utility>

#include "DormiscopeCore/system/PageAdvice.h"

namespace DormiscopeCore {

ByteBuffer::ByteBuffer(std::string_view bytes) {
    if (bytes.empty()) return;
    std::memcpy(spare(bytes.size()).data(), bytes.data(), bytes.size());
    commit(bytes.size());
}

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
    if (this != &other) {
        if (capacity_ > 0) ::munmap(data_, capacity_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

ByteBuffer::~ByteBuffer() {
    if (capacity_ > 0) ::munmap(data_, capacity_);
}

void ByteBuffer::reserve(std::size_t capacity) {
    if (capacity <= capacity_) return;
    // Pages are taken from the system only when first written, so room never used costs nothing.
    void* grown = capacity_ == 0 ? ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE,
                                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)
                                 : ::mremap(data_, capacity_, capacity, MREMAP_MAYMOVE);
    if (grown == MAP_FAILED) throw std::bad_alloc();
    data_ = static_cast<char*>(grown);
    capacity_ = capacity;
    PageAdvice::preferHugePages(data_, capacity_);
}

std::span<char> ByteBuffer::spare(std::size_t minimum) {
    if (capacity_ - size_ < minimum) reserve(std::max(capacity_ * 2, size_ + minimum));
    // Taken inside a read from a pipe, the page faults would hold the pipe locked against the
    // writer while the new pages are cleared.
    PageAdvice::populate(data_ + size_, minimum);
    return {data_ + size_, capacity_ - size_};
}

void ByteBuffer::releaseSpare() {
    PageAdvice::release(data_ + size_, capacity_ - size_);
}

}  // namespace DormiscopeCore
