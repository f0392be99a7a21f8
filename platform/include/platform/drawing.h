// The 2D drawing surface of a gauge's drawing element: filled rectangles, polygons and ellipses
// outlined with a pen, polylines with a pen of a width, and text in a font (face, height, width,
// weight) with its colour and an opaque or transparent background.
//
// The host gives the element its bitmap (sdk::DrawingElement). On Win32 that is a device context,
// drawn on with GDI. Elsewhere it is a PixelRows record, drawn on with Cairo; fonts are found
// through fontconfig, and a face the machine does not have falls back to one it has: "Arial" to
// DejaVu Sans, "Arial Bold" to DejaVu Sans Bold, "quartz" (a digital face) to DejaVu Sans Mono.
//
// Coordinates are whole pixels from the top left, as GDI's: a shape's points lie on pixel centres,
// a rectangle covers x .. x + width - 1, an ellipse fills the inside of its box (right and bottom
// edges excluded), text is placed by the top left of its cell. Nothing throws; a surface that
// cannot be drawn on draws nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct Rgb {
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const Rgb&) const = default;
};

// The colour as a 0xRRGGBB word, as a pixel of the bitmap holds it.
constexpr uint32_t RgbWord(Rgb c) {
  return (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | uint32_t{c.blue};
}

struct DrawPoint {
  int32_t x = 0, y = 0;
};

struct FontSpec {
  std::string face = "Arial";  // a face name, "Arial Bold" naming the bold weight of "Arial"
  int32_t height = 0;          // cell height in pixels (ascent and descent)
  int32_t width = 0;           // average character width in pixels; 0 keeps the face's own
  int32_t weight = 400;        // 100 .. 900; 700 and more is bold
};

// What the host gives a drawing element where there is no GDI: its bitmap's pixel rows, top row
// first, each a 0x00RRGGBB word, `stride` bytes apart; and who hears of every text drawn (for a
// host that reports what a picture shows), or null.
struct PixelRows {
  uint32_t* pixels = nullptr;
  int32_t stride = 0;
  void (*textDrawn)(void* context, const char* text) = nullptr;
  void* context = nullptr;
};

class DrawingSurface {
 public:
  virtual ~DrawingSurface() = default;
  virtual void FillRect(int32_t x, int32_t y, int32_t width, int32_t height, Rgb colour) = 0;
  // The pen outlines the closed shapes and draws the polylines: its colour and width in pixels.
  virtual void SetPen(Rgb colour, int32_t width) = 0;
  // The brush fills the closed shapes.
  virtual void SetBrush(Rgb colour) = 0;
  virtual void Polygon(const DrawPoint* points, std::size_t count) = 0;
  virtual void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  virtual void Polyline(const DrawPoint* points, std::size_t count) = 0;
  virtual void SetFont(const FontSpec& font) = 0;
  virtual void SetTextColour(Rgb colour) = 0;
  // The colour behind each text's cell, or none while transparent.
  virtual void SetTextBackground(Rgb colour, bool transparent) = 0;
  virtual void Text(int32_t x, int32_t y, std::string_view text) = 0;
};

// A surface over what the host gave a drawing element of this size (a device context on Win32,
// a PixelRows record elsewhere); null when it gave nothing or the size is empty.
std::unique_ptr<DrawingSurface> OpenDrawingSurface(void* hostSurface, int32_t width,
                                                   int32_t height);

// A picture that its painter draws whole at every frame on the bitmap the host gives a drawing
// element, of which only what changed is drawn again. The painter draws on a surface that only
// notes its calls, each with the pen, brush, font and colours it draws in. The picture keeps a
// bitmap of its own, on which nothing else draws, holding the last picture. When the calls are
// those of the last frame, nothing is drawn there; when some differ, the boxes of the pixels that
// those calls (of this frame and the last) may touch are drawn again, each on its own: every call
// of this frame that reaches into the box is made again, in order, changing only the pixels within
// it. A call changes within a box exactly the pixels it changes there when drawn unbounded, so the
// bitmap ends as the whole picture drawn afresh would leave it.
//
// Then that bitmap is copied whole onto the host's, in one go, at every frame. So whatever the
// host's bitmap held (the last frame, an older one it gave back from any number of frames before:
// a double-buffered surface, a copy restored after the window was covered; one it cleared or made
// anew behind the same handle), it shows this frame's picture, and no pixel of it is read.
//
// That holds over a ground the picture paints itself: the first call fills the whole bitmap. A
// picture that does not is drawn whole on the host's bitmap at every frame, over what lies there.
// The first picture, one of another size and the first after Forget are drawn whole on the
// picture's own bitmap. The host hears of every text the picture shows (PixelRows::textDrawn),
// drawn again or not.
class KeptPicture {
 public:
  KeptPicture();
  ~KeptPicture();
  KeptPicture(const KeptPicture&) = delete;
  KeptPicture& operator=(const KeptPicture&) = delete;

  // Brings the host's bitmap to the picture that `painter(surface)` draws. Nothing is drawn, and
  // the next picture is drawn whole, when the host gives nothing to draw on.
  template <class Painter>
  void Paint(void* hostSurface, int32_t width, int32_t height, Painter&& painter) {
    painter(BeginPicture());
    EndPicture(hostSurface, width, height);
  }
  // For a painter that knows it would draw the calls it drew last: when the picture keeps them (the
  // last one painted, or taken with ShowAs, at this size over its own ground, and not forgotten
  // since), they are copied onto the host's bitmap, the host hears of the picture's texts, and true
  // is returned; otherwise nothing is done and false returned (the picture is to be painted).
  bool ShowAgain(void* hostSurface, int32_t width, int32_t height);
  // For a painter that knows it would draw the calls `shown` drew last (on another bitmap of the
  // host): when `shown` keeps that picture at this size over its own ground, it is copied onto
  // this host's bitmap, the host hears of its texts, and it becomes this picture's last one
  // (ShowAgain shows it again while `shown` keeps it): true. Otherwise false, nothing done (the
  // picture is to be painted).
  bool ShowAs(const KeptPicture& shown, void* hostSurface, int32_t width, int32_t height);
  // The next picture is drawn whole, and the picture's own bitmap is let go of (its gauge was
  // opened or closed).
  void Forget();

  struct State;

 private:
  DrawingSurface& BeginPicture();
  void EndPicture(void* hostSurface, int32_t width, int32_t height);

  std::unique_ptr<State> state_;
};

// Lets go of what drawing keeps between pictures (the fonts made, once per face, height, width and
// weight; on POSIX also the caches of Cairo and fontconfig), when nothing draws any more: a module
// calls it at its deinitialisation.
void ReleaseDrawingCaches();

// A surface that keeps every call as a line of text instead of drawing, for tests of what a
// painter draws: "fill 0 0 330 330 #000000", "pen #F09646 1", "brush #...", "polygon x,y x,y ...",
// "ellipse l t r b", "polyline x,y ...", "font Arial 25 14 20", "textcolour #...",
// "background #... transparent|opaque", "text x y TEXT".
class RecordingSurface : public DrawingSurface {
 public:
  void FillRect(int32_t x, int32_t y, int32_t width, int32_t height, Rgb colour) override;
  void SetPen(Rgb colour, int32_t width) override;
  void SetBrush(Rgb colour) override;
  void Polygon(const DrawPoint* points, std::size_t count) override;
  void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void Polyline(const DrawPoint* points, std::size_t count) override;
  void SetFont(const FontSpec& font) override;
  void SetTextColour(Rgb colour) override;
  void SetTextBackground(Rgb colour, bool transparent) override;
  void Text(int32_t x, int32_t y, std::string_view text) override;

  const std::vector<std::string>& calls() const { return calls_; }
  // The texts drawn, in order.
  std::vector<std::string> Texts() const;

 private:
  void Add(std::initializer_list<std::string> words);

  std::vector<std::string> calls_;
  std::vector<std::string> texts_;
};

// The face a font name asks for and whether it asks for bold: "Arial Bold" is "Arial", bold.
struct FaceRequest {
  std::string family;
  bool bold = false;
};
FaceRequest ParseFace(std::string_view face, int32_t weight);
// The face that stands in for a family the machine lacks ("" when none is named).
std::string_view FallbackFamily(std::string_view family);

}  // namespace platform
