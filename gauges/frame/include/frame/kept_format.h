// A number's text kept with the number: formatted again only when the value changes (bit for bit,
// so 0 and -0, or two NaNs, are told apart as printf tells them apart). A panel's numbers change
// seldom while its texts are asked for on every frame, and formatting them each time was a good
// part of a frame's cost.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

namespace frame {

template <typename T>
class KeptFormat {
  static_assert(std::is_arithmetic_v<T>, "one number per text");

 public:
  // `format` takes exactly one T and must outlive this object (a literal).
  explicit KeptFormat(const char* format) : format_(format) {}

  // What snprintf(format, value) makes, whole; valid until the next call.
  const char* Text(T value) {
    if (!valid_ || std::memcmp(&value_, &value, sizeof value) != 0) Format(value);
    return long_.empty() ? text_ : long_.c_str();
  }

  // Writes into `buffer` exactly what snprintf(buffer, size, format, value) writes: at most
  // size - 1 characters of the text, then its end; nothing when size is 0.
  void Write(char* buffer, std::size_t size, T value) {
    const char* text = Text(value);
    if (buffer == nullptr || size == 0) return;
    const std::size_t n = length_ < size ? length_ : size - 1;
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
  }

 private:
  void Format(T value) {
    long_.clear();
    const int n = std::snprintf(text_, sizeof text_, format_, value);
    if (n < 0) {
      text_[0] = '\0';
      length_ = 0;
    } else {
      length_ = static_cast<std::size_t>(n);
      if (length_ >= sizeof text_) {  // a text longer than the kept space: kept on the heap
        long_.resize(length_);
        std::snprintf(long_.data(), length_ + 1, format_, value);
      }
    }
    value_ = value;
    valid_ = true;
  }

  const char* format_;
  T value_{};
  bool valid_ = false;
  std::size_t length_ = 0;
  char text_[40] = {};
  std::string long_;
};

}  // namespace frame
