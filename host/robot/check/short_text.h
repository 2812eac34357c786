// A QSO line's text field in eight bytes. A contest holds millions of lines
// and their calls, bands, modes, reports and exchanges are nearly all seven
// characters or fewer: those are kept in place, the rare longer text (a
// portable call, a refusal's reason) on the heap. Read as a std::string_view.
#pragma once

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

namespace stats::robot {

class ShortText {
  public:
    static constexpr std::size_t kInPlace = 7;

    ShortText() noexcept { SetInPlace(std::string_view()); }
    ShortText(std::string_view text) { Assign(text); }
    ShortText(const char* text) : ShortText(std::string_view(text)) {}
    ShortText(const std::string& text) : ShortText(std::string_view(text)) {}
    ShortText(const ShortText& other) : ShortText(other.View()) {}
    ShortText(ShortText&& other) noexcept {
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        other.SetInPlace(std::string_view());
    }
    ShortText& operator=(const ShortText& other) {
        ShortText copy(other);
        Swap(copy);
        return *this;
    }
    ShortText& operator=(ShortText&& other) noexcept {
        Swap(other);
        return *this;
    }
    ~ShortText() {
        if (!InPlace()) {
            delete[] Heap();
        }
    }

    std::string_view View() const noexcept {
        if (InPlace()) {
            return {reinterpret_cast<const char*>(bytes_ + 1),
                    static_cast<std::size_t>(bytes_[0] >> 1)};
        }
        const char* block = Heap();
        std::uint32_t size = 0;
        std::memcpy(&size, block, sizeof size);
        return {block + sizeof size, size};
    }
    operator std::string_view() const noexcept { return View(); }
    std::string str() const { return std::string(View()); }

    std::size_t size() const noexcept { return View().size(); }
    bool empty() const noexcept { return size() == 0; }
    const char* data() const noexcept { return View().data(); }
    const char* begin() const noexcept { return data(); }
    const char* end() const noexcept { return data() + size(); }
    char operator[](std::size_t i) const noexcept { return View()[i]; }

    friend bool operator==(const ShortText& a, const ShortText& b) { return a.View() == b.View(); }
    friend bool operator!=(const ShortText& a, const ShortText& b) { return a.View() != b.View(); }
    friend bool operator<(const ShortText& a, const ShortText& b) { return a.View() < b.View(); }
    // Against any text (a literal, a std::string, a view), without the
    // ambiguity of two conversions.
    template <class Text,
              class = std::enable_if_t<std::is_convertible_v<const Text&, std::string_view> &&
                                       !std::is_same_v<Text, ShortText>>>
    friend bool operator==(const ShortText& a, const Text& b) {
        return a.View() == std::string_view(b);
    }
    template <class Text,
              class = std::enable_if_t<std::is_convertible_v<const Text&, std::string_view> &&
                                       !std::is_same_v<Text, ShortText>>>
    friend bool operator==(const Text& a, const ShortText& b) {
        return std::string_view(a) == b.View();
    }
    template <class Text,
              class = std::enable_if_t<std::is_convertible_v<const Text&, std::string_view> &&
                                       !std::is_same_v<Text, ShortText>>>
    friend bool operator!=(const ShortText& a, const Text& b) {
        return !(a == b);
    }
    template <class Text,
              class = std::enable_if_t<std::is_convertible_v<const Text&, std::string_view> &&
                                       !std::is_same_v<Text, ShortText>>>
    friend bool operator!=(const Text& a, const ShortText& b) {
        return !(b == a);
    }
    friend std::ostream& operator<<(std::ostream& out, const ShortText& text) {
        return out << text.View();
    }
    friend std::string operator+(std::string a, const ShortText& b) { return a.append(b.View()); }

  private:
    // Byte 0 odd: the text is in place, its size in the upper seven bits
    // and its characters after it. Even: the eight bytes are a pointer (to
    // memory that new aligns, so even) to the size and the characters.
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the tag is a pointer's low byte");
    static_assert(sizeof(char*) <= 8);

    bool InPlace() const noexcept { return (bytes_[0] & 1u) != 0; }
    const char* Heap() const noexcept {
        const char* block = nullptr;
        std::memcpy(&block, bytes_, sizeof block);
        return block;
    }
    void SetInPlace(std::string_view text) noexcept {
        std::memset(bytes_, 0, sizeof bytes_);
        bytes_[0] = static_cast<unsigned char>(text.size() << 1 | 1u);
        if (!text.empty()) {
            std::memcpy(bytes_ + 1, text.data(), text.size());
        }
    }
    void Assign(std::string_view text) {
        if (text.size() <= kInPlace) {
            SetInPlace(text);
            return;
        }
        const auto size = static_cast<std::uint32_t>(text.size());
        char* block = new char[sizeof size + text.size()];
        std::memcpy(block, &size, sizeof size);
        std::memcpy(block + sizeof size, text.data(), text.size());
        std::memset(bytes_, 0, sizeof bytes_);
        std::memcpy(bytes_, &block, sizeof block);
    }
    void Swap(ShortText& other) noexcept {
        unsigned char held[sizeof bytes_];
        std::memcpy(held, bytes_, sizeof held);
        std::memcpy(bytes_, other.bytes_, sizeof held);
        std::memcpy(other.bytes_, held, sizeof held);
    }

    alignas(8) unsigned char bytes_[8];
};

static_assert(sizeof(ShortText) == 8);

} // namespace stats::robot
