#pragma once

#include <cstddef>
#include <ostream>
#include <span>
#include <string_view>

namespace DormiscopeCore {

/// Bytes in a mapping of their own, read as a string view. The buffer grows by remapping its
/// pages, never by copying them, so a long output read into it is never moved or copied; it asks
/// for transparent huge pages, so that filling it costs a page fault every 2 MiB where the system
/// allows.
class ByteBuffer {
public:
    ByteBuffer() = default;
    /// A buffer holding a copy of `bytes`.
    explicit ByteBuffer(std::string_view bytes);
    /// Moving hands the bytes over and leaves the source empty.
    ByteBuffer(ByteBuffer&& other) noexcept;
    ByteBuffer& operator=(ByteBuffer&& other) noexcept;
    ~ByteBuffer();

    /// Makes room for `capacity` bytes in all without backing it by memory yet, so that the bytes
    /// stay where they are while they grow up to it.
    void reserve(std::size_t capacity);
    /// Room for at least `minimum` more bytes after those committed so far, of which the first
    /// `minimum` are backed by memory already; grows by doubling. Throws std::bad_alloc when the
    /// system has no room.
    std::span<char> spare(std::size_t minimum);
    /// Takes the first `count` bytes of the spare room as written.
    void commit(std::size_t count) { size_ += count; }
    /// Hands the memory of the spare room back to the system, once nothing more is to come.
    void releaseSpare();

    std::string_view view() const { return {data_, size_}; }
    operator std::string_view() const { return view(); }

    friend bool operator==(const ByteBuffer& buffer, std::string_view bytes) {
        return buffer.view() == bytes;
    }
    friend std::ostream& operator<<(std::ostream& stream, const ByteBuffer& buffer) {
        return stream << buffer.view();
    }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace DormiscopeCore
