// The program's one reader of HTML markup, for the reports' templates and their filled markup: the
// tags of a text in order, each with its attributes and where they lie, read as HTML's tokenizer
// reads them. Comments and other markup declarations (the document type among them) are skipped
// whole; an attribute's quoted value runs to its closing quote, wherever that is. Read as a
// document (kDocument, as Qt's HTML reader and a browser build the document), the text of a
// <style>, <script>, <title> or <textarea> element is text and holds no tags; read as a browser's
// first scan for the text's encoding reads it (kEncodingScan), it is not set apart.
//
// The route report's pagination reads its head and rows with it (where the rows' table opens, the
// cells to be wrapped), and the HTML export the charset its head declares.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace plotwise {

struct HtmlAttribute {
  QString name;  // in lower case
  qsizetype nameStart = 0, nameEnd = 0;
  bool valued = false;  // whether "=" follows the name
  bool quoted = false;
  // A quoted value whose closing quote is missing runs to the text's end.
  bool quoteClosed = true;
  qsizetype valueStart = 0, valueEnd = 0;  // the value, its quotes not included
};

struct HtmlTag {
  QString name;            // in lower case, without the "/" of an end tag
  bool endTag = false;     // </name>
  qsizetype start = 0;     // at its "<"
  qsizetype end = 0;       // after its ">", or the text's end
  bool closed = false;     // whether its ">" is there
  std::vector<HtmlAttribute> attributes;

  // The first attribute of that name (in lower case), as HTML takes it.
  const HtmlAttribute* Attribute(QStringView name) const;
};

class HtmlScan {
 public:
  enum class Mode { kDocument, kEncodingScan };

  // The tags of html from `from` on.
  explicit HtmlScan(const QString& html, Mode mode = Mode::kDocument, qsizetype from = 0);

  // The next tag; nothing at the text's end.
  std::optional<HtmlTag> Next();

  // Where the first document type declaration passed ends; -1 before one.
  qsizetype DoctypeEnd() const { return doctypeEnd_; }

  // An attribute's value as written.
  QStringView Value(const HtmlAttribute& attribute) const;

 private:
  HtmlTag Tag(bool endTag);
  std::optional<HtmlAttribute> Attribute();

  const QString& html_;
  const Mode mode_;
  qsizetype at_ = 0;
  qsizetype doctypeEnd_ = -1;
};

// The markup with "white-space: normal" added to the style of each start tag that starts at one of
// tagStarts (as HtmlScan reads the markup as a document) and has its ">": the tag's own style is
// kept, the value added at its end, where it counts last. A tag whose style has no closing quote is
// left as it is.
QString WithNormalWhiteSpace(const QString& html, const std::vector<qsizetype>& tagStarts);

}  // namespace plotwise
