// The private-profile (INI) rules, applied to a file's text. The POSIX backend reads and writes
// files with them; both builds test them against the same table as the public functions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::ini {

// GetPrivateProfileString over `text` (an empty text is a missing file). A null section lists
// the section names, a null key the keys of the section, each zero-terminated with one more zero
// at the end.
uint32_t GetString(std::string_view text, const char* section, const char* key,
                   const char* defaultValue, char* buffer, uint32_t size);

// The value that GetString would copy, uncut; nullopt when the key has no value.
std::optional<std::string> GetValue(std::string_view text, std::string_view section,
                                    std::string_view key);

// GetPrivateProfileInt over `text`.
uint32_t GetInt(std::string_view text, const char* section, const char* key, int32_t defaultValue);

// Reads an integer the way the profile functions do: blanks, sign, decimal or 0x hex digits up
// to the first other character, wrapping modulo 2^32; no digits gives 0.
uint32_t ParseInt(std::string_view value);

// WritePrivateProfileString over `text` (section not null): the new text, or nullopt when the
// text stays as it is. Every line not concerned is kept as written; the text keeps its line ends
// (CRLF for a new text).
std::optional<std::string> Write(std::string_view text, const char* section, const char* key,
                                 const char* value);

}  // namespace platform::ini
