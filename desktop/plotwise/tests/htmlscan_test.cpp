// The program's reader of HTML markup (HtmlScan): tags and attributes where HTML's tokenizer finds
// them (comments and declarations skipped, quoted values to their closing quote, the text of a
// style or script element holding no tags in a document); and white-space: normal added to the
// style of the tags given, over what they say, whatever their attributes.
#include "report/htmlscan.h"

#include <QString>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace plotwise {
namespace {

// The tags read, each as its name (with "/" for an end tag) and "!" when its ">" is missing.
std::string Tags(const QString& html, HtmlScan::Mode mode = HtmlScan::Mode::kDocument) {
  std::string tags;
  HtmlScan scan(html, mode);
  while (const std::optional<HtmlTag> tag = scan.Next()) {
    if (!tags.empty()) tags += ' ';
    tags += (tag->endTag ? "/" : "") + tag->name.toStdString() + (tag->closed ? "" : "!");
  }
  return tags;
}

TEST(HtmlScan, ReadsTagsAsHtmlsTokenizerDoes) {
  struct Case {
    const char* html;
    const char* tags;
  };
  const Case cases[] = {
      {"<TD Class=n>1</td>", "td /td"},
      {"<!-- <table> --><p>", "p"},
      {"<!--><table>-->", "table"},  // "<!-->" closes at once
      {"<!DOCTYPE html><html>", "html"},
      {"<td title='a > b'>x</td>", "td /td"},
      {"<td title=\"a>b</td>", "td!"},  // its value runs to the end
      {"<style>td { content: '<table>' }</style><table>", "style /style table"},
      {"<script>if (a<b) x = '</tr>';</script><tr>", "script /script tr"},
      {"a < b <br/> c", "br"},
      {"</ table>", ""},  // "</" and a blank: a bogus comment
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Tags(QString::fromUtf8(c.html)), c.tags) << c.html;
  }
  // A browser's first scan for the encoding sees tags in a script too.
  EXPECT_EQ(Tags("<script>'<meta charset=x>'</script>", HtmlScan::Mode::kEncodingScan),
            "script meta /script");
}

TEST(HtmlScan, ReadsAttributesAndTheirValues) {
  const QString html = QStringLiteral("<meta charset = 'utf-8' http-equiv=Content-Type nowrap>");
  HtmlScan scan(html);
  const std::optional<HtmlTag> tag = scan.Next();
  ASSERT_TRUE(tag.has_value());
  ASSERT_EQ(tag->attributes.size(), 3u);
  const HtmlAttribute* charset = tag->Attribute(u"charset");
  ASSERT_NE(charset, nullptr);
  EXPECT_TRUE(charset->quoted && charset->quoteClosed);
  EXPECT_EQ(scan.Value(*charset), u"utf-8");
  EXPECT_EQ(scan.Value(*tag->Attribute(u"http-equiv")), u"Content-Type");
  EXPECT_FALSE(tag->Attribute(u"nowrap")->valued);
  const QString open = QStringLiteral("<meta charset=\"windows-1251>");
  HtmlScan unclosed(open);
  const std::optional<HtmlTag> broken = unclosed.Next();
  ASSERT_TRUE(broken.has_value());
  EXPECT_FALSE(broken->Attribute(u"charset")->quoteClosed);
  EXPECT_FALSE(broken->closed);
}

TEST(HtmlScan, GivesTheTagsNormalWhiteSpace) {
  struct Case {
    const char* html;
    std::vector<qsizetype> tags;  // where the tags to change start
    const char* changed;
  };
  const Case cases[] = {
      {"<td class=\"w\">A</td>", {0}, "<td style=\"white-space: normal\" class=\"w\">A</td>"},
      {"<td style=\"color: red\">A</td>", {0},
       "<td style=\"color: red; white-space: normal\">A</td>"},
      {"<td style='color: red;'>A</td>", {0},
       "<td style='color: red; white-space: normal'>A</td>"},
      {"<td style=\"\">A</td>", {0}, "<td style=\" white-space: normal\">A</td>"},
      {"<td style=color:red>A</td>", {0},
       "<td style=\"color:red; white-space: normal\">A</td>"},
      {"<td style>A</td>", {0}, "<td style=\"white-space: normal\">A</td>"},
      {"<td><b>A</b><br/>B</td>", {0, 4, 12},
       "<td style=\"white-space: normal\"><b style=\"white-space: normal\">A</b>"
       "<br style=\"white-space: normal\"/>B</td>"},
      // Only the tags given; an end tag, a tag without its ">" or a style left open stay.
      {"<td>A</td><td>B</td>", {10}, "<td>A</td><td style=\"white-space: normal\">B</td>"},
      {"<td>A</td>", {5}, "<td>A</td>"},
      {"<td style=\"a", {0}, "<td style=\"a"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithNormalWhiteSpace(QString::fromUtf8(c.html), c.tags).toStdString(), c.changed)
        << c.html;
  }
}

}  // namespace
}  // namespace plotwise
