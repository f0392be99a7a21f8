// The INI rules (platform/ini.h) over any text. The input is the text, then a section, a key and
// a value, separated by zero bytes; a part that is not there is null, so a plain INI file as
// input also lists sections and keys. Every read goes into buffers of exactly the size handed
// over, from 1 byte up, in all three modes (value, key list, section list), so the sanitizers
// see any write past them. The parsed form (ini::Document) of each text answers every read as
// the functions over the text do.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/ini.h"

namespace {

namespace ini = platform::ini;

constexpr uint32_t kSizes[] = {1, 2, 3, 4, 5, 7, 8, 16, 64};

struct Input {
  std::string_view text;
  std::optional<std::string> section, key, value;
};

Input Split(std::string_view data) {
  Input input;
  std::vector<std::string_view> parts;
  for (std::size_t zero; (zero = data.find('\0')) != std::string_view::npos;) {
    parts.push_back(data.substr(0, zero));
    data.remove_prefix(zero + 1);
  }
  parts.push_back(data);
  input.text = parts[0];
  if (parts.size() > 1) input.section = std::string(parts[1]);
  if (parts.size() > 2) input.key = std::string(parts[2]);
  if (parts.size() > 3) input.value = std::string(parts[3]);
  return input;
}

const char* OrNull(const std::optional<std::string>& part) {
  return part ? part->c_str() : nullptr;
}

void Read(std::string_view text, const char* section, const char* key) {
  const ini::Document document(text);
  for (uint32_t size : kSizes) {
    std::vector<char> buffer(size, '#');
    uint32_t length = ini::GetString(text, section, key, "dflt", buffer.data(), size);
    fuzz::Require(length < size, "an answer that does not fit its buffer");
    fuzz::Require(buffer[length] == '\0', "an answer without its zero");
    std::vector<char> parsed(size, '#');
    fuzz::Require(document.GetString(section, key, "dflt", parsed.data(), size) == length &&
                      parsed == buffer,
                  "the parsed form and the rules disagree");
  }
  fuzz::Require(ini::GetInt(text, section, key, -1) == document.GetInt(section, key, -1),
                "the parsed form reads another integer");
  if (section != nullptr && key != nullptr) {
    // The uncut value is what a buffer large enough for it receives.
    std::optional<std::string> value = ini::GetValue(text, section, key);
    if (value) {
      std::vector<char> buffer(value->size() + 1);
      uint32_t length = ini::GetString(text, section, key, "", buffer.data(),
                                       static_cast<uint32_t>(buffer.size()));
      fuzz::Require(std::string_view(buffer.data(), length) == *value,
                    "GetString and GetValue disagree");
    }
  }
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// Names and values that a line can hold as written: no line break, no '=' in a key, no key that
// would read as a header, and none that begins with a byte-order mark (at the top of the file it
// would read as one).
bool Writable(const Input& input) {
  if (!input.section || !input.key || !input.value) return false;
  std::string_view key = ini::Trim(*input.key);
  return !HasLineBreak(*input.section) && !HasLineBreak(*input.key) &&
         !HasLineBreak(*input.value) && key.find('=') == std::string_view::npos &&
         (key.empty() || key.front() != '[') && ini::SkipByteOrderMark(key) == key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const Input input = Split(fuzz::AsText(data, size));
  const char* section = OrNull(input.section);
  const char* key = OrNull(input.key);
  const char* value = OrNull(input.value);

  Read(input.text, section, key);
  Read(input.text, nullptr, key);
  Read(input.text, section, nullptr);

  for (const ini::TextLine& line : ini::SplitLines(ini::SkipByteOrderMark(input.text))) {
    ini::Line parsed = ini::ParseLine(line.text);
    fuzz::Require(parsed.valueBegin <= line.text.size(), "a value beginning past its line");
  }

  if (section == nullptr) return 0;
  std::optional<std::string> written = ini::Write(input.text, section, key, value);
  if (written) Read(*written, section, key);
  if (key != nullptr && value == nullptr && written) {
    fuzz::Require(written->size() < input.text.size(), "removing a key did not shorten the text");
  }
  ini::Write(input.text, section, nullptr, nullptr);

  if (Writable(input)) {
    // A key written is read back, and writing it again changes nothing: the text cannot grow.
    const std::string& text = written ? *written : std::string(input.text);
    fuzz::Require(ini::GetValue(text, section, key).has_value(), "a written key is not read back");
    fuzz::Require(!ini::Write(text, section, key, value),
                  "writing the same key again changed the text");
  }
  return 0;
}
