// Windows private-profile (INI) functions with the semantics of GetPrivateProfileString,
// GetPrivateProfileInt and WritePrivateProfileString: sections and keys without regard to case,
// the first match wins, values trimmed of surrounding blanks, and one pair of surrounding quotes
// removed when reading; a missing file, section or key gives the default. On Win32 these call the
// system functions; on POSIX they implement the same behaviour. Paths as in paths.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ini.h"

// <windows.h> maps these names to the system's win.ini functions; ours are different functions.
#undef GetProfileString
#undef GetProfileInt
#undef WriteProfileString

namespace platform {

// Copies the value (or the default) into buffer, cut to size - 1 characters and zero-terminated;
// returns the number of characters copied (not counting the terminator). size 0 copies nothing.
// As on Windows, a null section lists the section names and a null key the keys of the section,
// each name zero-terminated and the list ended by one more zero (cut lists answer size - 2).
uint32_t GetProfileString(const char* section, const char* key, const char* defaultValue,
                          char* buffer, uint32_t size, const char* file);

// The value as an integer as Windows reads it (ini::GetInt in platform/ini.h): leading blanks
// skipped, an optional sign, decimal digits (or 0x, 0o, 0b and digits of that base) up to the
// first other character; no digits gives 0; a missing or empty value gives the default.
uint32_t GetProfileInt(const char* section, const char* key, int32_t defaultValue,
                       const char* file);

// Sets section/key to value, creating the file, section or key as needed; a null value removes
// the key, a null key removes the section. The file is written whole (temporary file, rename).
bool WriteProfileString(const char* section, const char* key, const char* value, const char* file);

// The file read once into the INI rules' parsed form, for a reader of many keys of one file: its
// GetString and GetInt answer as GetProfileString and GetProfileInt over the file as it was when
// read. A missing or unreadable file gives an empty document (every read gives the default).
ini::Document ReadProfileDocument(const char* file);

// Convenience for our own code: the value as std::string.
std::string ProfileString(std::string_view section, std::string_view key,
                          std::string_view defaultValue, std::string_view file);

}  // namespace platform
