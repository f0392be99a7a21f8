// The kept picture: the painter's calls noted as a list, compared with the last frame's, only the
// boxes where the two differ drawn again on the picture's own bitmap, and that bitmap shown whole
// on the host's (see platform/drawing.h).
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "drawing_backend.h"
#include "platform/drawing.h"

namespace platform {

namespace {

using backend::PixelBox;

enum class Kind : uint8_t { kFill, kPolygon, kEllipse, kPolyline, kText };

// One drawing call with what it draws in. Fields a kind does not use stay at their defaults, so
// that two equal calls compare equal whatever else the surface held. The fields that say what the
// call is lie in one block without padding, compared as bytes.
struct CallKey {
  Kind kind = Kind::kFill;
  bool transparent = false;  // text: no background behind its cell
  uint8_t unused[2] = {};
  int32_t font = -1;  // text: index into the picture's fonts, -1 before any was set
  Rgb colour{};       // fill: its colour; shapes: the pen's; text: the text's
  Rgb brush{};        // polygon, ellipse
  Rgb background{};   // opaque text
  uint8_t unused2[3] = {};
  int32_t penWidth = 0;  // shapes
  // fill: x, y, width, height; ellipse: left, top, right, bottom; text: x, y.
  int32_t a = 0, b = 0, c = 0, d = 0;
  uint32_t count = 0;  // polygon, polyline: points; text: characters
};
static_assert(sizeof(CallKey) == 44, "a call's key has no padding");

struct Call : CallKey {
  uint32_t first = 0;  // the first point or character in the list's stores
  // The pixels the call may change, once known; not part of what the call is.
  PixelBox box;
  bool boxKnown = false;
};

// A frame's calls; their points and texts (each followed by a zero) in stores of their own. Kept
// from frame to frame, so that their room is made once.
struct CallList {
  std::vector<Call> calls;
  std::vector<DrawPoint> points;
  std::string chars;
  // Which recording the calls are: each painting's recording takes a number no other recording
  // had, and a copy of a list keeps it, so two lists of one number hold the same calls. 0 for a
  // list that was never recorded.
  uint64_t recording = 0;

  void Clear() {
    calls.clear();
    points.clear();
    chars.clear();
  }
  std::string_view Text(const Call& c) const { return {chars.data() + c.first, c.count}; }
  const char* CText(const Call& c) const { return chars.data() + c.first; }
};

// Whether two blocks of whole 8-byte words are the same, compared a word at a time: the few bytes
// of a call's key or points, without a library call.
template <std::size_t Words>
bool SameWords(const void* a, const void* b) {
  uint64_t differ = 0;
  for (std::size_t i = 0; i < Words; ++i) {
    uint64_t u, v;
    std::memcpy(&u, static_cast<const unsigned char*>(a) + 8 * i, 8);
    std::memcpy(&v, static_cast<const unsigned char*>(b) + 8 * i, 8);
    differ |= u ^ v;
  }
  return differ == 0;
}

bool SameKey(const CallKey& x, const CallKey& y) {
  static_assert(sizeof(CallKey) == 5 * 8 + 4);
  uint32_t u, v;
  std::memcpy(&u, reinterpret_cast<const unsigned char*>(&x) + 40, 4);
  std::memcpy(&v, reinterpret_cast<const unsigned char*>(&y) + 40, 4);
  return u == v && SameWords<5>(&x, &y);
}

bool SamePoints(const DrawPoint* p, const DrawPoint* q, uint32_t count) {
  static_assert(sizeof(DrawPoint) == 8);
  for (uint32_t i = 0; i < count; ++i) {
    if (!SameWords<1>(p + i, q + i)) return false;
  }
  return true;
}

[[gnu::always_inline]] inline bool SameCall(const Call& x, const CallList& xs, const Call& y,
                                            const CallList& ys) {
  if (!SameKey(x, y)) return false;
  // Equal keys: the same kind and count.
  if (x.kind == Kind::kText) return xs.Text(x) == ys.Text(y);
  if ((x.kind == Kind::kPolygon || x.kind == Kind::kPolyline) && x.count > 0) {
    return SamePoints(xs.points.data() + x.first, ys.points.data() + y.first, x.count);
  }
  return true;
}

// The box from left .. right - 1, top .. bottom - 1 (in wide integers), held within the bitmap.
PixelBox Held(int64_t left, int64_t top, int64_t right, int64_t bottom, int32_t width,
              int32_t height) {
  auto hold = [](int64_t v, int32_t most) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, most));
  };
  return {hold(left, width), hold(top, height), hold(right, width), hold(bottom, height)};
}

int64_t Area(const PixelBox& b) {
  return b.Empty() ? 0 : int64_t{b.right - b.left} * (b.bottom - b.top);
}

PixelBox Union(const PixelBox& x, const PixelBox& y) {
  return {std::min(x.left, y.left), std::min(x.top, y.top), std::max(x.right, y.right),
          std::max(x.bottom, y.bottom)};
}

// The surface the painter draws on: it notes each call with the state it draws in. It starts
// from the state a new surface has: a black pen one pixel wide, a white brush, black text on an
// opaque white background, no font.
class NotingSurface : public DrawingSurface {
 public:
  explicit NotingSurface(std::vector<FontSpec>& fonts) : fonts_(fonts) {}

  // Notes the calls of a new picture in the list, from a new surface's state.
  void Start(CallList& list) {
    list_ = &list;
    pen_ = {};
    penWidth_ = 1;
    brush_ = {255, 255, 255};
    font_ = -1;
    textColour_ = {};
    background_ = {255, 255, 255};
    transparent_ = false;
  }

  void FillRect(int32_t x, int32_t y, int32_t width, int32_t height, Rgb colour) override {
    Call c;
    c.kind = Kind::kFill;
    c.colour = colour;
    c.a = x;
    c.b = y;
    c.c = width;
    c.d = height;
    list_->calls.push_back(c);
  }
  void SetPen(Rgb colour, int32_t width) override {
    pen_ = colour;
    penWidth_ = std::max(width, 1);
  }
  void SetBrush(Rgb colour) override { brush_ = colour; }
  void Polygon(const DrawPoint* points, std::size_t count) override {
    Shape(Kind::kPolygon, points, count);
  }
  void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override {
    Call c = ShapeCall(Kind::kEllipse);
    c.a = left;
    c.b = top;
    c.c = right;
    c.d = bottom;
    list_->calls.push_back(c);
  }
  void Polyline(const DrawPoint* points, std::size_t count) override {
    Shape(Kind::kPolyline, points, count);
  }
  void SetFont(const FontSpec& font) override {
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
      const FontSpec& f = fonts_[i];
      if (f.height == font.height && f.width == font.width && f.weight == font.weight &&
          f.face == font.face) {
        font_ = static_cast<int32_t>(i);
        return;
      }
    }
    fonts_.push_back(font);
    font_ = static_cast<int32_t>(fonts_.size() - 1);
  }
  void SetTextColour(Rgb colour) override { textColour_ = colour; }
  void SetTextBackground(Rgb colour, bool transparent) override {
    background_ = colour;
    transparent_ = transparent;
  }
  void Text(int32_t x, int32_t y, std::string_view text) override {
    Call c;
    c.kind = Kind::kText;
    c.font = font_;
    c.colour = textColour_;
    c.transparent = transparent_;
    if (!transparent_) c.background = background_;
    c.a = x;
    c.b = y;
    c.first = static_cast<uint32_t>(list_->chars.size());
    c.count = static_cast<uint32_t>(text.size());
    list_->chars.append(text);
    list_->chars.push_back('\0');
    list_->calls.push_back(c);
  }

 private:
  Call ShapeCall(Kind kind) const {
    Call c;
    c.kind = kind;
    c.colour = pen_;
    c.penWidth = penWidth_;
    if (kind != Kind::kPolyline) c.brush = brush_;
    return c;
  }
  void Shape(Kind kind, const DrawPoint* points, std::size_t count) {
    if (points == nullptr) count = 0;
    Call c = ShapeCall(kind);
    c.first = static_cast<uint32_t>(list_->points.size());
    c.count = static_cast<uint32_t>(count);
    list_->points.insert(list_->points.end(), points, points + count);
    list_->calls.push_back(c);
  }

  CallList* list_ = nullptr;
  std::vector<FontSpec>& fonts_;
  Rgb pen_{};
  int32_t penWidth_ = 1;
  Rgb brush_{255, 255, 255};
  int32_t font_ = -1;
  Rgb textColour_{};
  Rgb background_{255, 255, 255};
  bool transparent_ = false;
};

// The texts' boxes from their cells' top left, each found once in its font: by the font's index
// (four bytes), whether the text is transparent (one byte) and the text, as one string.
using TextBoxes = std::unordered_map<std::string, PixelBox>;

// The calls made again on the host's surface, each pen, brush, font and colour set only when it
// differs from the one the surface holds.
class Replay {
 public:
  Replay(backend::BoundedSurface& surface, const std::vector<FontSpec>& fonts)
      : s_(surface), fonts_(fonts) {}

  void Draw(const Call& c, const CallList& list) {
    switch (c.kind) {
      case Kind::kFill:
        s_.FillRect(c.a, c.b, c.c, c.d, c.colour);
        break;
      case Kind::kPolygon:
        Pen(c);
        Brush(c.brush);
        s_.Polygon(list.points.data() + c.first, c.count);
        break;
      case Kind::kEllipse:
        Pen(c);
        Brush(c.brush);
        s_.Ellipse(c.a, c.b, c.c, c.d);
        break;
      case Kind::kPolyline:
        Pen(c);
        s_.Polyline(list.points.data() + c.first, c.count);
        break;
      case Kind::kText:
        Font(c.font);
        if (!textColourSet_ || !(textColour_ == c.colour)) {
          s_.SetTextColour(c.colour);
          textColour_ = c.colour;
          textColourSet_ = true;
        }
        if (!backgroundSet_ || transparent_ != c.transparent || !(background_ == c.background)) {
          s_.SetTextBackground(c.background, c.transparent);
          background_ = c.background;
          transparent_ = c.transparent;
          backgroundSet_ = true;
        }
        s_.Text(c.a, c.b, list.Text(c));
        break;
    }
  }

  // The text's box from its cell's top left in the font: its ink alone when it is drawn
  // transparent.
  PixelBox TextBox(int32_t font, bool transparent, std::string_view text) {
    Font(font);
    return transparent ? s_.InkBox(text) : s_.TextBox(text);
  }

 private:
  void Pen(const Call& c) {
    if (penSet_ && pen_ == c.colour && penWidth_ == c.penWidth) return;
    s_.SetPen(c.colour, c.penWidth);
    pen_ = c.colour;
    penWidth_ = c.penWidth;
    penSet_ = true;
  }
  void Brush(Rgb colour) {
    if (brushSet_ && brush_ == colour) return;
    s_.SetBrush(colour);
    brush_ = colour;
    brushSet_ = true;
  }
  // A call noted before any font was set draws in the surface's own, which no replayed call can
  // have changed: every call before it in the list had no font either.
  void Font(int32_t font) {
    if (font < 0 || font == font_) return;
    s_.SetFont(fonts_[static_cast<std::size_t>(font)]);
    font_ = font;
  }

  backend::BoundedSurface& s_;
  const std::vector<FontSpec>& fonts_;
  bool penSet_ = false, brushSet_ = false, textColourSet_ = false, backgroundSet_ = false;
  Rgb pen_{}, brush_{}, textColour_{}, background_{};
  int32_t penWidth_ = 0;
  bool transparent_ = false;
  int32_t font_ = -1;
};

constexpr std::size_t kMaxFonts = 64;
constexpr std::size_t kMaxTextBoxes = 256;
// How far a changed call is looked for ahead in either list before both are taken as changed.
constexpr std::size_t kLookAhead = 8;

// A picture's own bitmap, with the recording of the calls whose picture it holds (0 while it holds
// none: before its first picture, and while one is drawn on it). Held shared: a picture shown as
// another one (ShowAs) shows that one's bitmap again for as long as it holds the picture taken.
struct OwnPicture {
  std::unique_ptr<backend::OwnBitmap> bitmap;
  int32_t width = 0, height = 0;
  uint64_t recording = 0;
};

bool SameFonts(const std::vector<FontSpec>& a, const std::vector<FontSpec>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].height != b[i].height || a[i].width != b[i].width || a[i].weight != b[i].weight ||
        a[i].face != b[i].face) {
      return false;
    }
  }
  return true;
}

}  // namespace

struct KeptPicture::State {
  std::array<CallList, 2> lists;
  int current = 0;  // the list of the picture being painted; the other holds the last one
  std::vector<FontSpec> fonts;
  TextBoxes textBoxes;
  std::string textKey;  // a text's key in textBoxes, made in room kept between frames
  NotingSurface notes{fonts};
  // The bitmap the picture is drawn on, over its own ground; none before the first such picture,
  // after Forget, and while the picture paints no ground of its own.
  std::shared_ptr<OwnPicture> own;
  // After ShowAs: the bitmap of the picture shown, which holds this one's last picture for as long
  // as its recording is that picture's. None once this picture is painted again.
  std::shared_ptr<const OwnPicture> shownFrom;
  std::vector<PixelBox> dirty;   // the boxes a painting draws in, unless it draws whole
  std::vector<uint8_t> changed;  // of the calls of this frame: 1 when it matches none of the last

  CallList& Now() { return lists[static_cast<std::size_t>(current)]; }
  const CallList& Now() const { return lists[static_cast<std::size_t>(current)]; }
  CallList& Last() { return lists[static_cast<std::size_t>(1 - current)]; }

  // The bitmap that holds the last picture (the list painted or taken last) at this size, or null.
  const OwnPicture* Holding(int32_t width, int32_t height) const {
    const OwnPicture* k = shownFrom != nullptr ? shownFrom.get() : own.get();
    if (k == nullptr || k->recording == 0 || k->recording != Now().recording || k->width != width ||
        k->height != height) {
      return nullptr;
    }
    return k;
  }
  std::shared_ptr<const OwnPicture> HoldingShared() const {
    if (shownFrom != nullptr) return shownFrom;
    return own;
  }

  void ReportTexts(void* hostSurface) const {
    const CallList& shown = Now();
    for (const Call& c : shown.calls) {
      if (c.kind == Kind::kText) backend::ReportText(hostSurface, shown.CText(c));
    }
  }

  // The pixels a call may change (its box held within the bitmap). A shape's pen reaches half its
  // width beyond the corners, and a pixel more for its round ends.
  PixelBox BoxOf(const Call& c, const CallList& list, Replay& replay, int32_t width,
                 int32_t height) {
    const int64_t reach = c.penWidth / 2 + 2;
    switch (c.kind) {
      case Kind::kFill:
        return Held(c.a, c.b, int64_t{c.a} + std::max(c.c, 0), int64_t{c.b} + std::max(c.d, 0),
                    width, height);
      case Kind::kEllipse:
        return Held(int64_t{c.a} - reach, int64_t{c.b} - reach, int64_t{c.c} + reach + 1,
                    int64_t{c.d} + reach + 1, width, height);
      case Kind::kPolygon:
      case Kind::kPolyline: {
        if (c.count == 0) return {};
        int64_t x0 = std::numeric_limits<int64_t>::max(), y0 = x0;
        int64_t x1 = std::numeric_limits<int64_t>::min(), y1 = x1;
        for (uint32_t i = 0; i < c.count; ++i) {
          const DrawPoint p = list.points[c.first + i];
          x0 = std::min<int64_t>(x0, p.x);
          y0 = std::min<int64_t>(y0, p.y);
          x1 = std::max<int64_t>(x1, p.x);
          y1 = std::max<int64_t>(y1, p.y);
        }
        return Held(x0 - reach, y0 - reach, x1 + reach + 1, y1 + reach + 1, width, height);
      }
      case Kind::kText: {
        const std::string_view text = list.Text(c);
        textKey.assign(reinterpret_cast<const char*>(&c.font), sizeof c.font);
        textKey.push_back(c.transparent ? 't' : 'o');
        textKey.append(text);
        PixelBox rel;
        if (auto it = textBoxes.find(textKey); it != textBoxes.end()) {
          rel = it->second;
        } else {
          rel = replay.TextBox(c.font, c.transparent, text);
          if (textBoxes.size() >= kMaxTextBoxes) textBoxes.clear();
          textBoxes.emplace(textKey, rel);
        }
        return Held(int64_t{c.a} + rel.left, int64_t{c.b} + rel.top, int64_t{c.a} + rel.right,
                    int64_t{c.b} + rel.bottom, width, height);
      }
    }
    return {};
  }
};

KeptPicture::KeptPicture() : state_(std::make_unique<State>()) {}
KeptPicture::~KeptPicture() = default;

void KeptPicture::Forget() {
  state_->own.reset();
  state_->shownFrom.reset();
}

bool KeptPicture::ShowAgain(void* hostSurface, int32_t width, int32_t height) {
  const State& st = *state_;
  const OwnPicture* kept = st.Holding(width, height);
  if (kept == nullptr || !kept->bitmap->ShowOn(hostSurface)) return false;
  st.ReportTexts(hostSurface);
  return true;
}

bool KeptPicture::ShowAs(const KeptPicture& shown, void* hostSurface, int32_t width,
                         int32_t height) {
  State& st = *state_;
  const State& from = *shown.state_;
  if (&shown == this) return false;
  const OwnPicture* kept = from.Holding(width, height);
  if (kept == nullptr || !kept->bitmap->ShowOn(hostSurface)) return false;
  // The calls taken name their fonts by their place in the other picture's list.
  if (!SameFonts(st.fonts, from.fonts)) {
    st.fonts = from.fonts;
    st.textBoxes.clear();
  }
  st.current = 1 - st.current;
  st.Now() = from.Now();
  st.shownFrom = from.HoldingShared();
  st.ReportTexts(hostSurface);
  return true;
}

DrawingSurface& KeptPicture::BeginPicture() {
  State& st = *state_;
  // The fonts are named by their place in the list of those the picture used; a picture that
  // keeps choosing new ones starts the list again, and is drawn whole once.
  if (st.fonts.size() > kMaxFonts) {
    st.fonts.clear();
    st.textBoxes.clear();
    if (st.own != nullptr) st.own->recording = 0;
    st.shownFrom.reset();
  }
  st.current = 1 - st.current;
  st.Now().Clear();
  // Pictures may be painted on several threads: the numbers are taken from one counter.
  static std::atomic<uint64_t> recordings{0};
  st.Now().recording = recordings.fetch_add(1, std::memory_order_relaxed) + 1;
  st.notes.Start(st.Now());
  return st.notes;
}

void KeptPicture::EndPicture(void* hostSurface, int32_t width, int32_t height) {
  State& st = *state_;
  CallList& now = st.Now();
  CallList& last = st.Last();
  std::vector<Call>& calls = now.calls;
  st.shownFrom.reset();
  // Over a ground of its own the picture is drawn on its own bitmap, in parts, and shown whole.
  const bool grounded = !calls.empty() && calls[0].kind == Kind::kFill && calls[0].a <= 0 &&
                        calls[0].b <= 0 && int64_t{calls[0].a} + calls[0].c >= width &&
                        int64_t{calls[0].b} + calls[0].d >= height;
  if (grounded && hostSurface != nullptr &&
      (st.own == nullptr || st.own->width != width || st.own->height != height)) {
    st.own.reset();
    if (auto bitmap = backend::MakeOwnBitmap(width, height)) {
      st.own = std::make_shared<OwnPicture>();
      st.own->bitmap = std::move(bitmap);
      st.own->width = width;
      st.own->height = height;
    }
  }
  if (!grounded || hostSurface == nullptr || st.own == nullptr) {
    // Drawn whole on the host's bitmap, over what lies there.
    st.own.reset();
    auto surface = backend::OpenBoundedSurface(hostSurface, width, height, false);
    if (surface == nullptr) return;
    Replay replay(*surface, st.fonts);
    for (const Call& c : calls) replay.Draw(c, now);
    surface.reset();
    st.ReportTexts(hostSurface);
    return;
  }
  OwnPicture& own = *st.own;
  // Only a bitmap that holds the last picture is drawn on in parts.
  bool whole = own.recording == 0 || own.recording != last.recording;
  own.recording = 0;
  st.dirty.clear();
  // Calls of this frame that match one of the last take its box; the others, and the last
  // frame's calls that match none, mark what is drawn again. Matches keep the order of both
  // lists, so a pixel outside every changed call's box lies under the same calls, in the same
  // order, in both pictures.
  std::vector<uint8_t>& changed = st.changed;
  bool anyChanged = false;
  if (!whole) {
    const std::vector<Call>& before = last.calls;
    changed.assign(calls.size(), 0);
    std::size_t i = 0, j = 0;
    auto lastChanged = [&](std::size_t k) { st.dirty.push_back(before[k].box); };
    while (i < before.size() && j < calls.size()) {
      if (SameCall(before[i], last, calls[j], now)) {
        calls[j].box = before[i].box;
        calls[j].boxKnown = before[i].boxKnown;
        ++i;
        ++j;
        continue;
      }
      anyChanged = true;
      std::size_t skipBefore = 0, skipNow = 0;
      for (std::size_t d = 1; d <= kLookAhead; ++d) {
        if (i + d < before.size() && SameCall(before[i + d], last, calls[j], now)) {
          skipBefore = d;
          break;
        }
        if (j + d < calls.size() && SameCall(before[i], last, calls[j + d], now)) {
          skipNow = d;
          break;
        }
      }
      if (skipBefore == 0 && skipNow == 0) skipBefore = skipNow = 1;
      for (std::size_t k = 0; k < skipBefore; ++k) lastChanged(i++);
      for (std::size_t k = 0; k < skipNow; ++k) changed[j++] = 1;
    }
    while (i < before.size()) {
      anyChanged = true;
      lastChanged(i++);
    }
    while (j < calls.size()) {
      anyChanged = true;
      changed[j++] = 1;
    }
  }

  if (whole || anyChanged) {
    auto surface = backend::OpenBoundedSurface(own.bitmap->Surface(), width, height, false);
    if (surface == nullptr) {
      st.own.reset();
      return;
    }
    Replay replay(*surface, st.fonts);
    for (std::size_t k = 0; k < calls.size(); ++k) {
      Call& c = calls[k];
      if (!c.boxKnown) {
        c.box = st.BoxOf(c, now, replay, width, height);
        c.boxKnown = true;
      }
      if (!whole && changed[k] != 0) st.dirty.push_back(c.box);
    }
    if (!whole) {
      // Boxes that meet, or lie so near that one box covers both at little more cost, are
      // drawn as one; when the boxes cover half the picture it is drawn whole.
      std::vector<PixelBox>& boxes = st.dirty;
      boxes.erase(
          std::remove_if(boxes.begin(), boxes.end(), [](const PixelBox& b) { return b.Empty(); }),
          boxes.end());
      for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t p = 0; p < boxes.size() && !merged; ++p) {
          for (std::size_t q = p + 1; q < boxes.size(); ++q) {
            const PixelBox u = Union(boxes[p], boxes[q]);
            if (boxes[p].Meets(boxes[q]) || 2 * Area(u) <= 3 * (Area(boxes[p]) + Area(boxes[q]))) {
              boxes[p] = u;
              boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(q));
              merged = true;
              break;
            }
          }
        }
      }
      int64_t area = 0;
      for (const PixelBox& b : boxes) area += Area(b);
      if (2 * area >= int64_t{width} * height) whole = true;
    }
    if (whole) {
      for (const Call& c : calls) replay.Draw(c, now);
    } else {
      for (const PixelBox& b : st.dirty) {
        surface->Bound(b);
        for (const Call& c : calls) {
          if (c.box.Meets(b)) replay.Draw(c, now);
        }
      }
      surface->Unbound();
    }
  }
  // The bitmap holds this picture once every call reached it (the surface let go of it).
  own.recording = now.recording;
  // Whatever the host's bitmap held (the last frame, an older one it gave back, one it cleared or
  // made anew), it gets the whole picture, and none of its pixels is read.
  own.bitmap->ShowOn(hostSurface);
  st.ReportTexts(hostSurface);
}

}  // namespace platform
