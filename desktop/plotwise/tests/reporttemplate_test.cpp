// The report generator: template syntax and its errors, values as escaped text, blocks per row.
#include "report/reporttemplate.h"

#include <QFile>

#include "gtest/gtest.h"

namespace plotwise {
namespace {

// Every test parses through this wrapper, and an empty optional comes back with the reason in
// *error.
std::optional<ReportTemplate> Parse(const QByteArray& text, QString* error) {
  return ReportTemplate::Parse(text, error);
}

// Fills a template given as its body (behind the document's first tag).
QString FillBody(const QByteArray& body, const ReportData& data, QString* error = nullptr) {
  QString why;
  const auto parsed = Parse("<!DOCTYPE html>" + body, &why);
  // Here a parse failure is a failed test, because callers are only concerned with what Fill does.
  EXPECT_TRUE(parsed.has_value()) << why.toStdString();
  if (!parsed) return {};
  const auto html = parsed->Fill(data, &why);
  // Copies whatever Fill reported, so callers can match the fill error's text.
  if (error != nullptr) *error = why;
  // "<failed>" separates a failed fill from a fill that rightly gives empty text, such as
  // "{{Null}}".
  return html ? html->mid(15) : QStringLiteral("<failed>");
}

ReportData Sample() {
  ReportData data;
  data.variables["Name"] = QStringLiteral("Moscow - St Petersburg");
  data.variables["Count"] = 10100;
  data.variables["Half"] = 10.5;
  // A value typed as double but holding nothing, which fills to empty text with or without a
  // format.
  data.variables["Null"] = QVariant(QMetaType(QMetaType::Double));
  ReportDataSet legs;
  legs.columns = {"ID", "S"};
  // The null S of the second row shows up as "TVR:" when the block repeats.
  legs.rows = {{"UUEE", -120.04}, {"TVR", QVariant(QMetaType(QMetaType::Double))}};
  data.dataSets["Legs"] = legs;
  ReportDataSet runways;
  runways.columns = {"Runway"};
  runways.rows = {{"06L"}, {"24R"}};
  data.dataSets["Runways"] = runways;
  ReportDataSet empty;
  empty.columns = {"X"};
  // Empty has a column but no rows, so its block prints nothing, yet its placeholders are still
  // checked against the column list.
  data.dataSets["Empty"] = empty;
  return data;
}

TEST(ReportTemplate, RefusesWhatIsNoTemplateOrBreaksTheSyntax) {
  const struct {
    QByteArray text;
    const char* error;
  } cases[] = {
      {"", "not an HTML report template"},
      {"Route {{Name}}", "not an HTML report template"},
      // A report of another engine: XML, not HTML.
      {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Report Version=\"4.7\">"
       "<ReportPage Name=\"Page1\"/></Report>",
       "not an HTML report template"},
      {"<html>\xC3\x28</html>", "not UTF-8 text"},
      {"<html>\n{{Name", "line 2: \"{{\" without its \"}}\""},
      {"<html>\n\n{{#Legs}}<tr>", "line 3: the block of Legs is not closed"},
      {"<html>{{/Legs}}", "line 1: \"{{/Legs}}\" closes no block"},
      {"<html>{{#Legs}}{{/Runways}}", "line 1: \"{{/Runways}}\" where the block of Legs ends"},
      {"<html>{{#Legs}}{{#Legs}}{{/Legs}}{{/Legs}}", "a block of Legs inside a block of Legs"},
      {"<html>{{#}}", "\"{{#}}\" names no data set"},
      {"<html>{{Na me}}", "\"{{Na me}}\" is no placeholder"},
      {"<html>{{Legs.}}", "\"{{Legs.}}\" is no placeholder"},
      {"<html>{{1st}}", "is no placeholder"},
      {"<html>{{Legs.S.X}}", "is no placeholder"},
      {"<html>{{}}", "is no placeholder"},
      {"<html>{{Name|0.0000000}}", "unknown format \"0.0000000\""},
      {"<html>{{Name|round}}", "unknown format \"round\""},
  };
  // The error is matched with contains, so a fragment such as "is no placeholder" covers several
  // spellings of the message.
  for (const auto& c : cases) {
    QString error;
    EXPECT_FALSE(Parse(c.text, &error).has_value()) << c.text.toStdString();
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << error.toStdString();
  }
}

TEST(ReportTemplate, AcceptsAnHtmlDocumentInUtf8) {
  // The doctype's case, a leading mark before it, leading whitespace, an html tag in place of the
  // doctype and spaces inside the braces are all accepted.
  for (const QByteArray& text : {QByteArray("<!DOCTYPE html><p>{{Name}}</p>"),
                                 QByteArray("\xEF\xBB\xBF<!doctype HTML>{{Name}}"),
                                 QByteArray("\r\n  <HTML>{{ Name }}</HTML>")}) {
    QString error;
    const auto parsed = Parse(text, &error);
    ASSERT_TRUE(parsed.has_value()) << text.toStdString() << ": " << error.toStdString();
    const auto html = parsed->Fill(Sample(), &error);
    ASSERT_TRUE(html.has_value()) << error.toStdString();
    EXPECT_TRUE(html->contains("Moscow - St Petersburg")) << html->toStdString();
  }
}

// A mistyped name shows at once, even where a block would print nothing.
TEST(ReportTemplate, UnknownNamesAreErrorsThatNameThem) {
  const struct {
    QByteArray body;
    const char* error;
  } cases[] = {
      {"\n{{Nmae}}", "line 2: unknown variable \"Nmae\""},
      {"{{#Legz}}{{/Legz}}", "line 1: unknown data set \"Legz\""},
      {"{{#Legs}}{{Legz.ID}}{{/Legs}}", "unknown data set \"Legz\""},
      {"{{#Empty}}\n{{Empty.Y}}{{/Empty}}", "line 2: unknown column \"Y\" of Empty"},
      {"{{Legs.ID}}", "Legs.ID outside a block of Legs"},
      {"{{#Runways}}{{Legs.ID}}{{/Runways}}", "Legs.ID outside a block of Legs"},
  };
  // These bodies parse; the names are only checked against the data when Fill runs.
  for (const auto& c : cases) {
    QString error;
    EXPECT_EQ(FillBody(c.body, Sample(), &error), "<failed>") << c.body.toStdString();
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << error.toStdString();
  }
}

TEST(ReportTemplate, FillsVariablesWithTheirFormats) {
  ReportData data = Sample();
  // A negative value that rounds to zero must print "0.0", as the case below states.
  data.variables["Minus"] = -0.04;
  // A number held as text gets a format when one is given, but without a format it keeps its own
  // spelling: "128.50" prints as "128.5" with |0.0 and as "128.50" with none.
  data.variables["Text"] = QStringLiteral("128.50");
  data.variables["Word"] = QStringLiteral("abc");
  const struct {
    QByteArray body;
    const char* text;
  } cases[] = {
      {"{{Count}}", "10100"},
      {"{{Count|0.0}}", "10100.0"},
      {"{{Half}}", "10.5"},
      {"{{Count|0}}", "10100"},
      {"{{Half|0.00}}", "10.50"},
      {"{{Null}}", ""},
      {"{{Null|0.0}}", ""},
      {"{{Minus|0.0}}", "0.0"},  // no "-0.0"
      {"{{Minus|abs}}", "0.04"},
      {"{{Text|0.0}}", "128.5"},
      {"{{Text}}", "128.50"},
      {"{{Word|0.0}}", "abc"},
      {"[{{ Name }}]", "[Moscow - St Petersburg]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FillBody(c.body, data), QString::fromUtf8(c.text)) << c.body.toStdString();
  }
}

TEST(ReportTemplate, RepeatsABlockPerRowAndNestsBlocks) {
  // Formats apply left to right: -120.04 becomes 120.04 through abs and then "120.0" through 0.0.
  // The null S of TVR prints nothing.
  EXPECT_EQ(FillBody("{{#Legs}}<{{Legs.ID}}:{{Legs.S|abs|0.0}}>{{/Legs}}", Sample()),
            "<UUEE:120.0><TVR:>");
  EXPECT_EQ(FillBody("{{#Empty}}row{{Empty.X}}{{/Empty}}.", Sample()), ".");
  // The inner block can still read the outer block's current row, so each runway is followed by
  // that leg's ID.
  EXPECT_EQ(FillBody("{{#Legs}}{{Legs.ID}}({{#Runways}}{{Runways.Runway}}{{Legs.ID}} "
                     "{{/Runways}}){{/Legs}}",
                     Sample()),
            "UUEE(06LUUEE 24RUUEE )TVR(06LTVR 24RTVR )");
}

// Values are data: escaped for HTML text and attributes, and never read as template or markup.
TEST(ReportTemplate, InsertsValuesAsEscapedText) {
  ReportData data = Sample();
  // Name holds every character that needs escaping, Count holds template syntax, which must print
  // literally, and Half holds runs of spaces.
  data.variables["Name"] = QStringLiteral("O'Hare <b>North</b> & \"Co\"");
  data.variables["Count"] = QStringLiteral("{{Half}}");
  data.variables["Half"] = QStringLiteral("UUEE  Moscow   Sheremetyevo");
  // In a run of spaces the first stays a space and each one after it becomes &nbsp;. Two spaces
  // give " &nbsp;" and three give " &nbsp;&nbsp;".
  EXPECT_EQ(FillBody("<td title='{{Name}}'>{{Name}}</td>{{Count}}|{{Half}}", data),
            "<td title='O&#39;Hare &lt;b&gt;North&lt;/b&gt; &amp; &quot;Co&quot;'>"
            "O&#39;Hare &lt;b&gt;North&lt;/b&gt; &amp; &quot;Co&quot;</td>{{Half}}|"
            "UUEE &nbsp;Moscow &nbsp;&nbsp;Sheremetyevo");
}

TEST(ReportTemplate, LoadNamesTheFileThatCannotBeRead) {
  QString error;
  // The message for a missing file starts with "File not found: " and ends with the path that was
  // given.
  EXPECT_FALSE(ReportTemplate::Load("/nonexistent/pp.fr3", &error).has_value());
  EXPECT_TRUE(error.startsWith("File not found: ")) << error.toStdString();
  EXPECT_TRUE(error.endsWith("pp.fr3")) << error.toStdString();
  // The template that ships with the program must load.
  ASSERT_TRUE(ReportTemplate::Load(PLOTWISE_REPORT_TEMPLATE, &error).has_value())
      << error.toStdString();
}

TEST(ReportTemplate, PageIsThePrintableAreaInScreenUnits) {
  // The expected sizes are about 680.3 by 1009.1. The tolerance of 3 covers the layout rounding to
  // whole points.
  const QSizeF page = ReportPageSize(DefaultReportPageLayout());
  // A4 less 15 mm each side: 180 x 267 mm at 96 per inch (the layout keeps whole points).
  EXPECT_NEAR(page.width(), 180 / 25.4 * 96, 3);
  EXPECT_NEAR(page.height(), 267 / 25.4 * 96, 3);
}

}  // namespace
}  // namespace plotwise
