/*
 * Builds the host's gauge header and element tables from a GaugeDef, and the Gauge owns the names,
 * element storage, nonlinearity tables, text buffers, child lists and mouse rectangles that the
 * header points into. Every header gets the same Generic routines, which run the host's
 * element-list services on the root element of the gauge last passed to SetGenericRoutineGauge.
 * Faults in the tables are kept as messages and counted. The Mouse helpers make mouse entries, and
 * InGaugePixels turns their absolute coordinates into coordinates relative to the enclosing
 * parent.
 */
#include "frame/gauge_builder.h"

#include <cstring>
#include <string>
#include <utility>

#include "frame/host.h"
#include "frame/probe.h"

namespace frame {
namespace {

// Null until SetGenericRoutineGauge is called; until then the Generic routines pass a null element
// to the host.
sdk::GaugeHeader* gFirstGauge = nullptr;

// How many faults the gauge tables of this module had when the library loaded.
uint32_t GaugeTableErrorCount = 0;
VK_PROBE(GaugeTableErrorCount);

std::vector<std::string>& Errors() {
  // A function-local static is built at its first call, so reports work whatever order static
  // objects start in.
  static std::vector<std::string> errors;
  return errors;
}

sdk::ElementHeader* FirstElement() {
  if (gFirstGauge == nullptr || gFirstGauge->elements_list == nullptr) return nullptr;
  return *gFirstGauge->elements_list;
}

// The routines take no gauge argument, so whichever header the host calls through, they act on the
// registered gauge's tree.
void VK_FSAPI GenericQuery() { host::element_list_query(FirstElement()); }
void VK_FSAPI GenericInstall(void* resource) {
  host::element_list_install(FirstElement(), resource);
}
void VK_FSAPI GenericInitialize() { host::element_list_initialize(FirstElement()); }
void VK_FSAPI GenericUpdate() { host::element_list_update(FirstElement()); }
void VK_FSAPI GenericGenerate(uint32_t phase) {
  host::element_list_generate(FirstElement(), phase);
}
void VK_FSAPI GenericDraw() { host::element_list_plot(FirstElement()); }
void VK_FSAPI GenericKill() { host::element_list_kill(FirstElement()); }

// Only the id carries the token; the other fields stay zeroed.
sdk::MODULE_VAR TokenVar(uint32_t token) {
  sdk::MODULE_VAR v{};
  v.id = token;
  return v;
}

}  // namespace

void SetGenericRoutineGauge(sdk::GaugeHeader* first) { gFirstGauge = first; }

void ReportGaugeTableError(std::string message) {
  Errors().push_back(std::move(message));
  ++GaugeTableErrorCount;
}
const std::vector<std::string>& GaugeTableErrors() { return Errors(); }

MouseDef MouseParent(int32_t x, int32_t y, int32_t w, int32_t h) {
  MouseDef m;
  m.kind = sdk::kMouseParent;
  m.x = x, m.y = y, m.width = w, m.height = h;
  return m;
}

MouseDef MouseChild(int32_t x, int32_t y, int32_t w, int32_t h, int32_t cursor, uint32_t flags,
                    sdk::MouseFunction function) {
  MouseDef m;
  m.kind = sdk::kMouseChild;
  m.x = x, m.y = y, m.width = w, m.height = h;
  m.cursor = cursor;
  m.flags = flags;
  m.function = function;
  return m;
}

MouseDef MouseTooltip(const char* text, std::vector<TooltipArgDef> args) {
  MouseDef m;
  m.kind = sdk::kMouseTooltip;
  m.tooltip = text;
  m.args = std::move(args);
  return m;
}

MouseDef MouseParentEnd() {
  MouseDef m;
  m.kind = sdk::kMouseParentEnd;
  return m;
}

// Example: a parent at (100, 50) becomes (100 − 0, 50 − 0) and opens a level at (100, 50); a child
// at (110, 60) inside it becomes (10, 10); a nested parent at (120, 70) becomes (20, 20) and its
// children are measured from (120, 70). Tooltips and other kinds pass unchanged.
std::vector<MouseDef> InGaugePixels(std::vector<MouseDef> mouse) {
  struct Corner {
    int32_t x, y;
  };
  std::vector<Corner> open;
  // The corner of the innermost open parent, or the origin at the top level.
  const auto around = [&open]() { return open.empty() ? Corner{0, 0} : open.back(); };
  for (MouseDef& m : mouse) {
    const Corner o = around();
    switch (m.kind) {
      case sdk::kMouseParent:
        // An all-zero parent stays zero and opens a level at its enclosing corner, so its children
        // are measured as if it were absent.
        if (m.x == 0 && m.y == 0 && m.width == 0 && m.height == 0) {
          open.push_back(o);
        } else {
          // The corner is pushed before the subtraction, so it holds the absolute position the
          // nested entries are measured from.
          open.push_back({m.x, m.y});
          m.x -= o.x;
          m.y -= o.y;
        }
        break;
      case sdk::kMouseChild:
        m.x -= o.x;
        m.y -= o.y;
        break;
      case sdk::kMouseParentEnd:
        // An end with no open parent is ignored instead of emptying the stack further.
        if (!open.empty()) open.pop_back();
        break;
      default:
        break;
    }
  }
  return mouse;
}

Gauge::Gauge(GaugeDef def) : name_(def.name) {
  header_.version = sdk::kGaugeHeaderVersion;
  // The header holds a pointer into name_, so it is valid only while this Gauge keeps name_
  // unchanged.
  header_.name = name_.c_str();
  header_.query_routine = GenericQuery;
  header_.install_routine = GenericInstall;
  header_.initialize_routine = GenericInitialize;
  header_.update_routine = GenericUpdate;
  header_.generate_routine = GenericGenerate;
  header_.draw_routine = GenericDraw;
  header_.kill_routine = GenericKill;
  header_.size_x_mm = def.sizeMm;
  header_.gauge_callback = def.callback;

  // An empty list gets one default element so that index 0, the root, always exists.
  if (def.elements.empty()) def.elements.push_back(ElementDef{});
  const std::size_t n = def.elements.size();
  elements_.reserve(n);
  // Sized up front so that child list i belongs to element i.
  childLists_.resize(n);
  for (const ElementDef& d : def.elements) {
    auto storage = std::make_unique<AnyElement>();
    // The whole storage is zeroed, so any field the switch below leaves unset reads as 0 or null.
    std::memset(storage.get(), 0, sizeof(AnyElement));
    // The header is reached through staticImage for every kind, as element() reaches it too.
    sdk::ElementHeader& h = storage->staticImage.header;
    h.kind = d.kind;
    h.resource_id = d.bitmap;
    h.position = {d.x, d.y};
    h.pivot = {d.pivotX, d.pivotY};
    h.gauge_header = &header_;
    h.image_flags = d.flags;
    switch (d.kind) {
      case sdk::kElementIcon:
        storage->icon.source_var = TokenVar(d.token);
        storage->icon.callback = d.callback;
        storage->icon.picture_count = d.pictures;
        break;
      case sdk::kElementNeedle:
        storage->needle.source_var = TokenVar(d.token);
        storage->needle.callback = d.callback;
        tables_.push_back(d.nonlinearity);
        // An empty table is passed as a null pointer with a count of 0.
        storage->needle.nonlinearity = tables_.back().empty() ? nullptr : tables_.back().data();
        storage->needle.nonlinearity_count = static_cast<uint32_t>(tables_.back().size());
        storage->needle.max_degrees_per_tick = d.maxDegreesPerTick;
        if (d.failure) {
          // One list is made at the first needle that asks for failure, and every later such
          // needle points at the same list.
          if (failure_.empty()) failure_ = {{7, 1}, {0, 0}};
          h.failure_list = failure_.data();
        }
        break;
      case sdk::kElementString: {
        storage->text.source_var[0] = TokenVar(d.token);
        storage->text.callback = d.callback;
        // A text size of 0 gives a 64-byte buffer.
        const uint32_t size = d.textSize == 0 ? 64 : d.textSize;
        texts_.push_back(std::make_unique<char[]>(size));
        storage->text.text = texts_.back().get();
        storage->text.text_size = size;
        storage->text.fore_color = d.foreColor;
        storage->text.back_color = d.backColor;
        storage->text.font_face = d.fontFace;
        storage->text.font_weight = d.fontWeight;
        break;
      }
      case sdk::kElementSlider:
        storage->slider.source_var_x = TokenVar(d.token);
        storage->slider.callback_x = d.callback;
        storage->slider.callback_y = d.callbackY;
        // Scales are set to 1.0 here, since the zeroing left them 0.
        storage->slider.scale_x = 1.0;
        storage->slider.scale_y = 1.0;
        break;
      case sdk::kElementMoving:
        storage->moving.source_var_x = TokenVar(d.token);
        storage->moving.callback_x = d.callback;
        storage->moving.callback_y = d.callbackY;
        break;
      case sdk::kElementSprite:
        storage->sprite.source_var_x = TokenVar(d.token);
        storage->sprite.callback_x = d.callback;
        storage->sprite.callback_y = d.callbackY;
        storage->sprite.callback_angle = d.callbackAngle;
        storage->sprite.scale_x = storage->sprite.scale_y = storage->sprite.scale_angle = 1.0;
        break;
      case sdk::kElementStatic:
        // Only a static element with its own bitmap is given a surface size.
        if ((d.flags & sdk::kImageOwnBitmap) != 0) {
          storage->drawing.size = {d.surfaceWidth, d.surfaceHeight};
        }
        break;
    }
    elements_.push_back(std::move(storage));
  }
  // Child lists: in definition order under each parent, each closed by a null entry. A parent
  // must come before its child; an element without one is refused (left out of the tree, with
  // what hangs below it) and named in the module's gauge-table errors.
  for (std::size_t i = 1; i < n; ++i) {
    const int p = def.elements[i].parent;
    // Element 0 is never checked; an element must name an earlier index, so for element 3 the
    // parents -1, 3 and 5 are all refused, e.g. with "name: element 3 has no valid parent (5)".
    if (p < 0 || static_cast<std::size_t>(p) >= i) {
      ReportGaugeTableError(name_ + ": element " + std::to_string(i) + " has no valid parent (" +
                            std::to_string(p) + ")");
      continue;
    }
    childLists_[static_cast<std::size_t>(p)].push_back(element(i));
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (childLists_[i].empty()) continue;
    // The closing null goes in only after all children are added, and data() is read after that,
    // so no later growth moves the list the header points at.
    childLists_[i].push_back(nullptr);
    element(i)->child_list = childLists_[i].data();
  }
  rootCell_ = element(0);
  // The header's element list is the single cell rootCell_, which holds the root element.
  header_.elements_list = &rootCell_;

  if (def.hasMouseTable) {
    // One place more than the definitions, for the closing end entry.
    mouse_.reserve(def.mouse.size() + 1);
    for (const MouseDef& m : def.mouse) {
      sdk::MouseRect r{};
      r.kind = m.kind;
      r.x = m.x, r.y = m.y, r.width = m.width, r.height = m.height;
      r.cursor = m.cursor;
      r.mouse_flags = m.flags;
      if (m.kind == sdk::kMouseTooltip) {
        r.tooltip_text = m.tooltip;
        // A tooltip entry carries its argument count in event_id.
        r.event_id = static_cast<uint32_t>(m.args.size());
        if (!m.args.empty()) {
          auto& args = tooltipArgs_.emplace_back();
          for (const TooltipArgDef& a : m.args) {
            sdk::TooltipArg arg{};
            arg.scale = a.scale;
            arg.numeric_callback = a.numeric;
            arg.text_callback = a.text;
            args.push_back(arg);
          }
          r.tooltip_args = args.data();
        }
      } else {
        r.mouse_function = m.function;
      }
      mouse_.push_back(r);
    }
    // The table is closed by an end entry with no cursor, after every defined entry.
    sdk::MouseRect end{};
    end.kind = sdk::kMouseEnd;
    end.cursor = sdk::kCursorNone;
    mouse_.push_back(end);
    header_.mouse_rect = mouse_.data();
  }
}

sdk::ElementHeader* Gauge::element(std::size_t index) {
  // Beyond the last element this answers null; childLists_ push that null for a parent index that
  // passed the check only if it exists.
  if (index >= elements_.size()) return nullptr;
  return &elements_[index]->staticImage.header;
}

// Follows the first child depth times from the root: depth 0 gives the root, depth 2 the root's
// first child's first child; null as soon as a level has no children or the gauge has no list.
sdk::ElementHeader* FirstChildChain(sdk::GaugeHeader* gauge, int depth) {
  if (gauge == nullptr || gauge->elements_list == nullptr) return nullptr;
  sdk::ElementHeader* e = *gauge->elements_list;
  for (int i = 0; i < depth && e != nullptr; ++i) {
    e = e->child_list != nullptr ? e->child_list[0] : nullptr;
  }
  return e;
}

}  // namespace frame
