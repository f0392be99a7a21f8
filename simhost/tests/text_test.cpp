// The stand-in's text helpers: the Windows-1251 text of the modules' tables answered in UTF-8.
#include "text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp1251ToUtf8, AnswersTheCodePagesCharactersInUtf8) {
  const struct {
    std::string cp1251;
    std::string utf8;
  } cases[] = {
      {"NVU Power Switch 100%", "NVU Power Switch 100%"},  // ASCII as it is
      {"\xCD\xC2\xD3 auto countering", "\xD0\x9D\xD0\x92\xD0\xA3 auto countering"},  // НВУ
      {"\xC0", "\xD0\x90"},              // А, the first letter
      {"\xDF\xE0", "\xD0\xAF\xD0\xB0"},  // Я а: the capitals end, the small letters begin
      {"\xEF\xF0", "\xD0\xBF\xD1\x80"},  // п р: the small letters cross into U+0440
      {"\xFF", "\xD1\x8F"},              // я, the last letter
      {"\xA8\xB8", "\xD0\x81\xD1\x91"},  // Ё ё
      {"\xB9", "\xE2\x84\x96"},          // №
      {"\x88", "\xE2\x82\xAC"},          // €
      {"\xB0", "\xC2\xB0"},              // °
      {"\x98", "\xC2\x98"},              // left undefined by the code page
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(simhost::Cp1251ToUtf8(c.cp1251), c.utf8) << c.cp1251;
}

}  // namespace
