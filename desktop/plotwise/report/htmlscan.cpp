/*
 * Finds HTML tags by moving one cursor, at_, that Next, Tag and Attribute each advance in turn.
 * Next skips text, comments and declarations until a "<" that starts a tag, then Tag reads the
 * name and calls Attribute until it returns nothing. In document mode, Next also moves the cursor
 * past a raw-text element's content. Attributes store offsets into the scanned string, held by
 * reference, so that string must outlive the scan and every tag read from it. WithNormalWhiteSpace
 * rescans the markup and copies it piece by piece, splicing style text in at each chosen tag.
 */
#include "report/htmlscan.h"

#include <algorithm>

namespace plotwise {
namespace {

bool IsBlank(QChar c) { return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t' || c == u'\f'; }

bool IsAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Elements whose text holds no markup in a document: their text runs to their end tag.
bool HoldsRawText(const QString& name) {
  return name == u"style" || name == u"script" || name == u"title" || name == u"textarea" ||
         name == u"xmp" || name == u"noembed" || name == u"noframes" || name == u"iframe";
}

}  // namespace

const HtmlAttribute* HtmlTag::Attribute(QStringView wanted) const {
  for (const HtmlAttribute& attribute : attributes) {
    if (attribute.name == wanted) return &attribute;
  }
  return nullptr;
}

// Clamping makes a negative start read from the beginning and a start past the end return no tag,
// instead of indexing out of range.
HtmlScan::HtmlScan(const QString& html, Mode mode, qsizetype from)
    : html_(html), mode_(mode), at_(std::clamp<qsizetype>(from, 0, html.size())) {}

QStringView HtmlScan::Value(const HtmlAttribute& attribute) const {
  return QStringView(html_).sliced(attribute.valueStart, attribute.valueEnd - attribute.valueStart);
}

std::optional<HtmlTag> HtmlScan::Next() {
  const qsizetype size = html_.size();
  while (at_ < size) {
    if (html_[at_] != u'<') {
      ++at_;
      continue;
    }
    const QStringView rest = QStringView(html_).sliced(at_);
    if (rest.startsWith(u"<!--")) {
      // Up to the first "-->" after the "<!" (so "<!-->" is closed too), else to the end.
      const qsizetype close = html_.indexOf(QStringLiteral("-->"), at_ + 2);
      at_ = close < 0 ? size : close + 3;
      continue;
    }
    // A null QChar at the end lets a trailing "<" fall through to the plain skip below.
    const QChar next = at_ + 1 < size ? html_[at_ + 1] : QChar();
    // "</" counts as an end tag only before a letter; "</3" or "</>" falls to the bogus-comment
    // branch instead.
    const bool endTag = next == u'/' && at_ + 2 < size && IsAsciiLetter(html_[at_ + 2]);
    if (IsAsciiLetter(next) || endTag) {
      HtmlTag tag = Tag(endTag);
      // Only a start tag whose ">" was found hides its content. The cursor stops at the matching
      // "</", so the next call returns that end tag itself.
      if (mode_ == Mode::kDocument && !tag.endTag && tag.closed && HoldsRawText(tag.name)) {
        // Its text, up to its end tag: "</name" followed by a blank, "/" or ">".
        for (qsizetype end = html_.indexOf(u"</", at_);; end = html_.indexOf(u"</", end + 2)) {
          if (end < 0) {
            at_ = size;
            break;
          }
          // The character right after the name must end it. For "style", "</styles" is passed
          // over, but "</style>" or "</STYLE " stops the search.
          const qsizetype after = end + 2 + tag.name.size();
          if (QStringView(html_).sliced(end + 2).startsWith(tag.name, Qt::CaseInsensitive) &&
              (after >= size || IsBlank(html_[after]) || html_[after] == u'/' ||
               html_[after] == u'>')) {
            at_ = end;
            break;
          }
        }
      }
      return tag;
    }
    if (next == u'!' || next == u'/' || next == u'?') {
      // A markup declaration or another bogus comment: up to its ">".
      const qsizetype close = html_.indexOf(u'>', at_);
      const bool doctype = rest.sliced(2).startsWith(u"doctype", Qt::CaseInsensitive);
      at_ = close < 0 ? size : close + 1;
      // Only the first document type sets the end; later ones leave it unchanged.
      if (doctype && close >= 0 && doctypeEnd_ < 0) doctypeEnd_ = at_;
      continue;
    }
    ++at_;
  }
  return std::nullopt;
}

HtmlTag HtmlScan::Tag(bool endTag) {
  const qsizetype size = html_.size();
  HtmlTag tag;
  tag.start = at_;
  tag.endTag = endTag;
  at_ += endTag ? 2 : 1;
  const qsizetype nameStart = at_;
  while (at_ < size && !IsBlank(html_[at_]) && html_[at_] != u'/' && html_[at_] != u'>') ++at_;
  // For "<TD class=x>" the name read up to the blank is "td".
  tag.name = QStringView(html_).sliced(nameStart, at_ - nameStart).toString().toLower();
  while (std::optional<HtmlAttribute> attribute = Attribute()) {
    tag.attributes.push_back(std::move(*attribute));
  }
  // Attribute returns nothing only at the text's end or at ">", so a remaining character here is
  // always the ">".
  if (at_ < size) {  // at its ">"
    ++at_;
    tag.closed = true;
  }
  tag.end = at_;
  return tag;
}

std::optional<HtmlAttribute> HtmlScan::Attribute() {
  const qsizetype size = html_.size();
  while (at_ < size && (IsBlank(html_[at_]) || html_[at_] == u'/')) ++at_;
  if (at_ >= size || html_[at_] == u'>') return std::nullopt;
  HtmlAttribute attribute;
  attribute.nameStart = at_;
  // The name: up to a blank, "/", ">" or an "=" after its first character.
  const auto named = [&] {
    attribute.name = QStringView(html_)
                         .sliced(attribute.nameStart, attribute.nameEnd - attribute.nameStart)
                         .toString()
                         .toLower();
  };
  for (; at_ < size; ++at_) {
    const QChar c = html_[at_];
    // An "=" in first position belongs to the name, so "<a =x>" reads an attribute named "=x" with
    // no value.
    if (c == u'=' && at_ > attribute.nameStart) break;
    if (IsBlank(c)) {
      attribute.nameEnd = at_;
      named();
      while (at_ < size && IsBlank(html_[at_])) ++at_;
      if (at_ >= size || html_[at_] != u'=') return attribute;
      break;
    }
    if (c == u'/' || c == u'>') {
      attribute.nameEnd = at_;
      named();
      return attribute;
    }
    attribute.nameEnd = at_ + 1;
  }
  // The name is still unset when the loop stopped at an "=" or at the text's end.
  if (attribute.name.isEmpty()) named();
  if (at_ >= size) return attribute;
  attribute.valued = true;
  ++at_;  // the "="
  while (at_ < size && IsBlank(html_[at_])) ++at_;
  if (at_ < size && (html_[at_] == u'"' || html_[at_] == u'\'')) {
    // Only the same kind of quote closes the value, so "'a\"b'" keeps its double quote.
    const qsizetype close = html_.indexOf(html_[at_], at_ + 1);
    attribute.quoted = true;
    attribute.quoteClosed = close >= 0;
    attribute.valueStart = at_ + 1;
    attribute.valueEnd = close < 0 ? size : close;
    at_ = close < 0 ? size : close + 1;
    return attribute;
  }
  attribute.valueStart = at_;
  while (at_ < size && !IsBlank(html_[at_]) && html_[at_] != u'>') ++at_;
  attribute.valueEnd = at_;
  return attribute;
}

QString WithNormalWhiteSpace(const QString& html, const std::vector<qsizetype>& tagStarts) {
  if (tagStarts.empty()) return html;
  static const QString kNormal = QStringLiteral("white-space: normal");
  QString out;
  qsizetype copied = 0;
  // Each call copies the source from the last copied point, so insertion points must never go
  // backward; tags come in order, and points within one tag rise.
  auto copyTo = [&](qsizetype at) {
    out += QStringView(html).sliced(copied, at - copied);
    copied = at;
  };
  HtmlScan scan(html);
  while (const std::optional<HtmlTag> tag = scan.Next()) {
    if (tag->endTag || !tag->closed ||
        std::find(tagStarts.begin(), tagStarts.end(), tag->start) == tagStarts.end()) {
      continue;
    }
    const HtmlAttribute* style = tag->Attribute(u"style");
    if (style == nullptr) {
      // A style of its own, right after its name.
      copyTo(tag->start + 1 + tag->name.size());
      out += QStringLiteral(" style=\"") + kNormal + u'"';
    } else if (!style->valued) {
      // A bare "style" is replaced by a full attribute; moving copied past its name drops the old
      // word.
      copyTo(style->nameStart);
      out += QStringLiteral("style=\"") + kNormal + u'"';
      copied = style->nameEnd;
    } else if (!style->quoteClosed) {
      continue;
    } else {
      const QStringView value = scan.Value(*style);
      const QStringView trimmed = value.trimmed();
      // "color: red" gets "; white-space: normal", while an empty value or "color: red;" gets only
      // a blank before it.
      const QString added = (trimmed.isEmpty() || trimmed.endsWith(u';') ? QStringLiteral(" ")
                                                                         : QStringLiteral("; ")) +
                            kNormal;
      if (style->quoted) {
        copyTo(style->valueEnd);
        out += added;
      } else {
        // An unquoted value is written back inside double quotes, with the addition inside them.
        copyTo(style->valueStart);
        out += u'"' + value.toString() + added + u'"';
        copied = style->valueEnd;
      }
    }
  }
  copyTo(html.size());
  return out;
}

}  // namespace plotwise
