#pragma once

#include <atomic>
#include <compare>
#include <concepts>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace DormiscopeCore {

/// An immutable string whose copies share one allocation, which lives as long as the last of
/// them: a copy costs a counter's increment, and the texts that a parsed log repeats by the
/// hundred thousand are held once. The empty string allocates nothing. Copies may be made and
/// dropped on any thread.
class SharedString {
public:
    SharedString() = default;
    SharedString(std::string_view text);
    SharedString(const std::string& text) : SharedString(std::string_view(text)) {}
    SharedString(const char* text) : SharedString(std::string_view(text)) {}

    SharedString(const SharedString& other) noexcept : block_(other.block_) { retain(); }
    SharedString(SharedString&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    SharedString& operator=(const SharedString& other) noexcept;
    SharedString& operator=(SharedString&& other) noexcept;
    ~SharedString() { release(); }

    std::string_view view() const {
        return block_ ? std::string_view(block_->text(), block_->size) : std::string_view();
    }
    operator std::string_view() const { return view(); }
    bool empty() const { return block_ == nullptr; }

    friend bool operator==(const SharedString& a, const SharedString& b) {
        return a.block_ == b.block_ || a.view() == b.view();
    }
    /// Compares with any other text: a string, a view or a literal.
    template <typename Text>
    requires(!std::same_as<Text, SharedString> &&
             std::convertible_to<const Text&, std::string_view>) friend bool
    operator==(const SharedString& a, const Text& b) {
        return a.view() == std::string_view(b);
    }
    friend std::strong_ordering operator<=>(const SharedString& a, const SharedString& b) {
        return a.view() <=> b.view();
    }
    friend std::ostream& operator<<(std::ostream& stream, const SharedString& text) {
        return stream << text.view();
    }

private:
    /// The counter and the size, followed in the same allocation by the bytes.
    struct Block {
        std::atomic<std::size_t> references;
        std::size_t size;

        const char* text() const { return reinterpret_cast<const char*>(this + 1); }
    };

    void retain() const {
        if (block_) block_->references.fetch_add(1, std::memory_order_relaxed);
    }
    void release() noexcept;

    Block* block_ = nullptr;
};

}  // namespace DormiscopeCore
