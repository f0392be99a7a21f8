// The parts of the drawing surface that both backends share: the face names and the recording
// surface for tests.
#include "platform/drawing.h"

#include <cctype>
#include <cstdio>

namespace platform {

namespace {

// ASCII case is ignored through tolower on unsigned char values, so bytes above 127 never reach
// tolower as negative values.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The word printed as at least six upper-case hex digits padded with zeros; a word of 0xFF gives
// "#0000FF".
std::string Hex(Rgb c) {
  char text[16];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(RgbWord(c)));
  return text;
}

// The points as "x,y x,y ...".
std::string Points(const DrawPoint* points, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) out += ' ';
    out += std::to_string(points[i].x);
    out += ',';
    out += std::to_string(points[i].y);
  }
  return out;
}

}  // namespace

// A case-insensitive " Bold" suffix is taken off the family and sets bold, as does a weight of 700
// or more. Example: ("Arial bold", 400) gives family "Arial" with bold set. The face must be
// longer than the suffix, so " Bold" alone stays as it is and no family comes out empty.
FaceRequest ParseFace(std::string_view face, int32_t weight) {
  constexpr std::string_view kBold = " Bold";
  FaceRequest request{std::string(face), weight >= 700};
  if (face.size() > kBold.size() && EqualNoCase(face.substr(face.size() - kBold.size()), kBold)) {
    request.family = std::string(face.substr(0, face.size() - kBold.size()));
    request.bold = true;
  }
  return request;
}

// Only "quartz" (any case) maps to the monospaced family; an empty family stays empty and every
// other name maps to the proportional one.
std::string_view FallbackFamily(std::string_view family) {
  if (EqualNoCase(family, "quartz")) return "DejaVu Sans Mono";
  if (family.empty()) return "";
  return "DejaVu Sans";
}

// Each call is kept as one string of space-separated words, so a test can compare the call list.
// Example: FillRect(1, 2, 30, 40, c) records "fill 1 2 30 40" followed by the colour's hex.
void RecordingSurface::FillRect(int32_t x, int32_t y, int32_t width, int32_t height, Rgb colour) {
  Add({"fill", std::to_string(x), std::to_string(y), std::to_string(width), std::to_string(height),
       Hex(colour)});
}

void RecordingSurface::SetPen(Rgb colour, int32_t width) {
  Add({"pen", Hex(colour), std::to_string(width)});
}

void RecordingSurface::SetBrush(Rgb colour) { Add({"brush", Hex(colour)}); }

void RecordingSurface::Polygon(const DrawPoint* points, std::size_t count) {
  Add({"polygon", Points(points, count)});
}

void RecordingSurface::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  Add({"ellipse", std::to_string(left), std::to_string(top), std::to_string(right),
       std::to_string(bottom)});
}

void RecordingSurface::Polyline(const DrawPoint* points, std::size_t count) {
  Add({"polyline", Points(points, count)});
}

void RecordingSurface::SetFont(const FontSpec& font) {
  Add({"font", font.face, std::to_string(font.height), std::to_string(font.width),
       std::to_string(font.weight)});
}

void RecordingSurface::SetTextColour(Rgb colour) { Add({"textcolour", Hex(colour)}); }

void RecordingSurface::SetTextBackground(Rgb colour, bool transparent) {
  Add({"background", Hex(colour), transparent ? "transparent" : "opaque"});
}

// The text goes into the joined call, where its own spaces can't be told from separators, and into
// texts_ exactly as given.
void RecordingSurface::Text(int32_t x, int32_t y, std::string_view text) {
  Add({"text", std::to_string(x), std::to_string(y), std::string(text)});
  texts_.emplace_back(text);
}

void RecordingSurface::Add(std::initializer_list<std::string> words) {
  std::string call;
  for (const std::string& w : words) {
    if (!call.empty()) call += ' ';
    call += w;
  }
  calls_.push_back(std::move(call));
}

// Returns a copy, so a caller's list does not change when drawing goes on.
std::vector<std::string> RecordingSurface::Texts() const { return texts_; }

}  // namespace platform
