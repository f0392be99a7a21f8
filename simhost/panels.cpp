// Panels: open gauges and their frames, elements, mouse areas, tooltips and clicks.
#include "panels.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "frame/convert.h"
#include "module.h"
#include "simhost/host.h"
#include "state.h"
#include "text.h"

namespace simhost {

namespace {

// The element tree in drawing order: a parent, then each of its children with their trees.
void Flatten(sdk::ElementHeader* e, std::vector<std::pair<sdk::ElementHeader*, bool>>& out,
             bool parentHidden) {
  if (e == nullptr) return;
  const bool hidden = parentHidden || (e->image_flags & sdk::kImageHidden) != 0;
  out.emplace_back(e, hidden);
  if (e->child_list == nullptr) return;
  for (sdk::ElementHeader** c = e->child_list; *c != nullptr; ++c) Flatten(*c, out, hidden);
}

// The token record and the callback that give an element its value, by its kind; none for a
// kind without a value and for a string element, which has three records (EvaluateString).
struct ValueSource {
  sdk::MODULE_VAR* var = nullptr;
  sdk::ElementCallback* callback = nullptr;
};

ValueSource SourceOf(sdk::ElementHeader* e) {
  switch (e->kind) {
    case sdk::kElementIcon: {
      auto* x = reinterpret_cast<sdk::IconElement*>(e);
      return {&x->source_var, &x->callback};
    }
    case sdk::kElementNeedle: {
      auto* x = reinterpret_cast<sdk::NeedleElement*>(e);
      return {&x->source_var, &x->callback};
    }
    case sdk::kElementSlider: {
      auto* x = reinterpret_cast<sdk::SliderElement*>(e);
      return {&x->source_var_x, &x->callback_x};
    }
    case sdk::kElementMoving: {
      auto* x = reinterpret_cast<sdk::MovingElement*>(e);
      return {&x->source_var_x, &x->callback_x};
    }
    case sdk::kElementSprite: {
      auto* x = reinterpret_cast<sdk::SpriteElement*>(e);
      return {&x->source_var_x, &x->callback_x};
    }
    default:
      return {};
  }
}

// The element tree of an open gauge in drawing order, walked afresh: the same order and hidden
// flags as Flatten, with what each element's place depends on.
void WalkForFrame(OpenGauge& g, sdk::ElementHeader** slot, bool parentHidden) {
  sdk::ElementHeader* e = *slot;
  if (e == nullptr) return;
  const uint32_t ownHidden = e->image_flags & sdk::kImageHidden;
  const bool hidden = parentHidden || ownHidden != 0;
  g.frameElements.push_back({slot, e, e->child_list, ownHidden, e->kind});
  if (!hidden) {
    const ValueSource source = SourceOf(e);
    const OpenGauge::ShownElement shown{e, source.var, source.callback};
    if (shown.var != nullptr || e->kind == sdk::kElementString) g.frameShown.push_back(shown);
  }
  if (e->child_list == nullptr) return;
  sdk::ElementHeader** c = e->child_list;
  for (; *c != nullptr; ++c) WalkForFrame(g, c, hidden);
  g.frameEnds.push_back(c);
}

// The kept lists end in a sentinel that never stands, so their checks stop at the first entry
// that does not stand without counting entries: an element whose slot holds null, and an end
// whose slot holds an element.
sdk::ElementHeader gSentinelElement{};
sdk::ElementHeader* const gNullSlot = nullptr;
sdk::ElementHeader* const gFilledSlot = &gSentinelElement;
constexpr OpenGauge::FrameElement kElementsSentinel{const_cast<sdk::ElementHeader**>(&gNullSlot),
                                                    &gSentinelElement, nullptr, 0, 0};

// Whether a walk of the gauge's element tree would give the kept list again: the gauge's element
// list, every slot's element, every child list with its end, every hidden flag and every kind
// are as they were. Each element's children are checked through their slots, which follow it in
// the list.
bool FrameElementsStand(const OpenGauge& g) {
  if (!g.frameWalked || g.header->elements_list != g.frameRoot) return false;
  // Only the sentinel: the gauge had no elements.
  if (g.frameElements.size() == 1) return g.frameRoot == nullptr || *g.frameRoot == nullptr;
  const OpenGauge::FrameElement* f = g.frameElements.data();
  for (;; ++f) {
    const sdk::ElementHeader* e = f->element;
    if (*f->slot != e || e->child_list != f->children ||
        (e->image_flags & sdk::kImageHidden) != f->ownHidden || e->kind != f->kind) {
      break;
    }
  }
  if (f != &g.frameElements.back()) return false;
  sdk::ElementHeader* const* const* end = g.frameEnds.data();
  while (**end == nullptr) ++end;
  return end == &g.frameEnds.back();
}

// An element's token record refreshed: the value it had becomes the old value.
void RefreshToken(Host& host, sdk::MODULE_VAR& v) {
  v.var_old = v.var_value;
  v.var_value = host.Token(v.id);
}

// A string element's value, as EvaluateElement; its text too when asked for.
double EvaluateString(Host& host, sdk::StringElement* x, std::string* text) {
  for (auto& v : x->source_var) {
    if (v.id != 0) RefreshToken(host, v);
  }
  double r = x->callback != nullptr ? x->callback(&x->header) : x->source_var[0].var_value;
  if (text != nullptr && x->text != nullptr && x->text_size > 0) {
    *text = std::string(x->text, strnlen(x->text, x->text_size));
  }
  return r;
}

// The value an element shows: its callback's answer, or its token's value. The element's token
// record is refreshed first, so callbacks that show a token read it from the element. A frame
// takes the same steps through the record and callback its kept list names for the element.
double EvaluateElement(Host& host, sdk::ElementHeader* e, std::string* text) {
  if (e->kind == sdk::kElementString) {
    return EvaluateString(host, reinterpret_cast<sdk::StringElement*>(e), text);
  }
  const ValueSource source = SourceOf(e);
  if (source.var == nullptr) return 0.0;
  const sdk::ElementCallback callback = *source.callback;
  if (source.var->id != 0) RefreshToken(host, *source.var);
  return callback != nullptr ? callback(e) : source.var->var_value;
}

// The vertical offset and the turn of the elements that have them; the element's token records
// are refreshed first, as for its value.
void EvaluateAxes(Host& host, sdk::ElementHeader* e, ElementReading* out) {
  auto valueOf = [&](sdk::MODULE_VAR& v, sdk::ElementCallback cb) {
    if (v.id != 0) {
      v.var_old = v.var_value;
      v.var_value = host.Token(v.id);
    }
    return cb != nullptr ? cb(e) : v.var_value;
  };
  switch (e->kind) {
    case sdk::kElementSlider: {
      auto* x = reinterpret_cast<sdk::SliderElement*>(e);
      out->y = valueOf(x->source_var_y, x->callback_y);
      break;
    }
    case sdk::kElementMoving: {
      auto* x = reinterpret_cast<sdk::MovingElement*>(e);
      out->y = valueOf(x->source_var_y, x->callback_y);
      break;
    }
    case sdk::kElementSprite: {
      auto* x = reinterpret_cast<sdk::SpriteElement*>(e);
      out->y = valueOf(x->source_var_y, x->callback_y);
      out->rotation = valueOf(x->source_var_angle, x->callback_angle);
      break;
    }
    default:
      break;
  }
}

struct AreaHit {
  const sdk::MouseRect* child = nullptr;
  const sdk::MouseRect* tooltip = nullptr;
  int x = 0, y = 0;  // the child's corner in gauge pixels: its box plus its parents' offsets
};

// A box in gauge pixels; an empty box at 0, 0 covers the whole gauge.
struct Box {
  int x = 0, y = 0, width = 0, height = 0;
  bool Whole() const { return width == 0 && height == 0 && x == 0 && y == 0; }
  bool Contains(int px, int py) const {
    return Whole() || (px >= x && py >= y && px < x + width && py < y + height);
  }
};

// Walks the mouse table as the simulator's hit test does: a box is relative to the parent area
// around it, so a parent's corner moves every area inside it. Calls `visit` for every child
// area with its index among child areas, its box and its parent's box in gauge pixels and the
// innermost parent tooltip around it; a parent area's tooltip goes to `parent` with the parent's box.
template <typename Child, typename Parent>
void WalkAreas(const sdk::MouseRect* table, Child&& visit, Parent&& parent) {
  if (table == nullptr) return;
  struct Open {
    Box box;
    const sdk::MouseRect* tooltip;
  };
  std::vector<Open> stack;
  int childIndex = 0;
  const auto origin = [&stack]() {
    return stack.empty() ? Box{} : stack.back().box;
  };
  for (const sdk::MouseRect* r = table; r->kind != sdk::kMouseEnd; ++r) {
    switch (r->kind) {
      case sdk::kMouseParent: {
        const Box o = origin();
        Box box{o.x + r->x, o.y + r->y, r->width, r->height};
        // An empty box covers all of what is around it.
        if (r->width == 0 && r->height == 0 && r->x == 0 && r->y == 0) box = o;
        stack.push_back({box, nullptr});
        if (r[1].kind == sdk::kMouseTooltip) parent(box, &r[1]);
        break;
      }
      case sdk::kMouseTooltip:
        if (!stack.empty()) stack.back().tooltip = r;
        break;
      case sdk::kMouseParentEnd:
        if (!stack.empty()) stack.pop_back();
        break;
      case sdk::kMouseChild: {
        const Box o = origin();
        const sdk::MouseRect* tooltip = nullptr;
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
          if (it->tooltip != nullptr) {
            tooltip = it->tooltip;
            break;
          }
        }
        visit(childIndex, Box{o.x + r->x, o.y + r->y, r->width, r->height}, o, r, tooltip);
        ++childIndex;
        break;
      }
      default:
        break;
    }
  }
}

// The child area asked for (by index, or the first whose box holds the point) and the tooltip
// of the innermost enclosing parent area that has one; for a point outside every child area, the
// tooltip of the last parent area around the point (the innermost where they nest).
AreaHit FindArea(const sdk::MouseRect* table, const AreaRef& area) {
  AreaHit hit;
  const sdk::MouseRect* parentTooltip = nullptr;
  WalkAreas(
      table,
      [&](int index, const Box& box, const Box&, const sdk::MouseRect* r,
          const sdk::MouseRect* tooltip) {
        if (hit.child != nullptr) return;
        const bool match = area.isPoint ? box.Contains(area.x, area.y) : index == area.index;
        if (!match) return;
        hit.child = r;
        hit.tooltip = tooltip;
        hit.x = box.x;
        hit.y = box.y;
      },
      [&](const Box& box, const sdk::MouseRect* tooltip) {
        if (area.isPoint && box.Contains(area.x, area.y)) {
          parentTooltip = tooltip;
        }
      });
  if (hit.child == nullptr) hit.tooltip = parentTooltip;
  return hit;
}

// The tooltip's text with its inserts: %n!format! formats argument n with a printf format. The
// arguments' callbacks are the module's, so the caller has entered the module.
std::string FormatTooltip(const sdk::MouseRect& t) {
  const char* text = t.tooltip_text;
  if (text == nullptr) return {};
  std::string out;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    const char* q = p + 1;
    int n = 0;
    while (std::isdigit(static_cast<unsigned char>(*q))) n = n * 10 + (*q++ - '0');
    if (n == 0 || *q != '!') {
      if (p[1] == '%') ++p;
      out += '%';
      continue;
    }
    const char* end = std::strchr(q + 1, '!');
    if (end == nullptr) {
      out += p;
      break;
    }
    std::string format = "%";
    format.append(q + 1, end);
    const char conversion = format.empty() ? 'f' : format.back();
    std::string piece;
    if (t.tooltip_args != nullptr && static_cast<uint32_t>(n) <= t.event_id) {
      const sdk::TooltipArg& a = t.tooltip_args[n - 1];
      const double value = a.numeric_callback != nullptr
                               ? a.numeric_callback(a.source_var.var_value)
                               : a.source_var.var_value * a.scale;
      char buffer[256];
      if (conversion == 's') {
        const char* s = a.text_callback != nullptr ? a.text_callback(value) : "";
        std::snprintf(buffer, sizeof buffer, format.c_str(), s != nullptr ? s : "");
      } else if (std::strchr("dic", conversion) != nullptr) {
        int v = 0;
        frame::CheckedTrunc(value, v);
        std::snprintf(buffer, sizeof buffer, format.c_str(), v);
      } else if (std::strchr("uxX", conversion) != nullptr) {
        unsigned v = frame::TruncToWord(value);
        std::snprintf(buffer, sizeof buffer, format.c_str(), v);
      } else {
        std::snprintf(buffer, sizeof buffer, format.c_str(), value);
      }
      piece = buffer;
    }
    out += piece;
    p = end;
  }
  return out;
}

uint32_t MouseFlag(MouseEvent event) {
  switch (event) {
    case MouseEvent::kLeft:
      return sdk::kMouseLeftSingle;
    case MouseEvent::kRight:
      return sdk::kMouseRightSingle;
    case MouseEvent::kRepeat:
      return sdk::kMouseDownRepeat;
    case MouseEvent::kRelease:
      return sdk::kMouseLeftRelease;
    case MouseEvent::kLeave:
      return sdk::kMouseLeave;
    case MouseEvent::kWheelUp:
      return sdk::kMouseWheelUp;
    case MouseEvent::kWheelDown:
      return sdk::kMouseWheelDown;
  }
  return 0;
}

}  // namespace

// ---- finding gauges -----------------------------------------------------------------------------

sdk::GaugeHeader* Host::FindGauge(const std::string& name, Module** owner) const {
  for (const auto& m : modules_) {
    for (sdk::GaugeHeader* const* g = sdk::LinkageGauges(m->linkage); *g != nullptr; ++g) {
      if ((*g)->name != nullptr && EqualNoCase((*g)->name, name)) {
        if (owner) *owner = m.get();
        return *g;
      }
    }
  }
  return nullptr;
}

sdk::GaugeHeader* Host::LookUpGauge(const std::string& name, Module** owner,
                                    std::string* error) const {
  std::lock_guard lock(mutex_);
  sdk::GaugeHeader* header = FindGauge(name, owner);
  if (header == nullptr && error != nullptr) *error = "no loaded module has a gauge " + name;
  return header;
}

bool Host::HasGauge(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return FindGauge(name, nullptr) != nullptr;
}

std::vector<std::string> Host::GaugeNames(const std::string& module) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  for (const auto& m : modules_) {
    if (!EqualNoCase(m->name, module)) continue;
    for (sdk::GaugeHeader* const* g = sdk::LinkageGauges(m->linkage); *g != nullptr; ++g) {
      if ((*g)->name != nullptr) names.emplace_back((*g)->name);
    }
  }
  return names;
}

bool Host::MouseAreas(const std::string& gauge, std::vector<MouseArea>* areas,
                      std::string* error) {
  sdk::GaugeHeader* header = LookUpGauge(gauge, nullptr, error);
  if (header == nullptr) return false;
  areas->clear();
  WalkAreas(
      header->mouse_rect,
      [&](int, const Box& box, const Box& parent, const sdk::MouseRect* r,
          const sdk::MouseRect*) {
        areas->push_back({box.x, box.y, box.width, box.height, parent.x, parent.y, parent.width,
                          parent.height, r->mouse_flags});
      },
      [](const Box&, const sdk::MouseRect*) {});
  return true;
}

OpenGauge* Host::FindOpen(const std::string& name) {
  for (const auto& g : open_) {
    if (EqualNoCase(g->name, name)) return g.get();
  }
  return nullptr;
}

// ---- opening, closing and frames ----------------------------------------------------------------

bool Host::OpenGaugeByName(const std::string& name, std::string* error) {
  OpenGauge* g = nullptr;
  {
    std::lock_guard lock(mutex_);
    if (FindOpen(name) != nullptr) return true;
    Module* owner = nullptr;
    sdk::GaugeHeader* header = FindGauge(name, &owner);
    if (header == nullptr) {
      if (error) *error = "no loaded module has a gauge " + name;
      return false;
    }
    auto og = std::make_unique<OpenGauge>();
    og->name = header->name;
    og->header = header;
    og->owner = owner;
    GiveBitmaps(*og);
    g = og.get();
    open_.push_back(std::move(og));
  }
  if (g->header->gauge_callback != nullptr) {
    Enter(g->owner);
    g->header->gauge_callback(g->header, sdk::kServiceConnectToWindow, 0);
    Leave(g->owner);
  }
  Frame(*g);
  return true;
}

bool Host::CloseGaugeByName(const std::string& name, std::string* error) {
  std::unique_ptr<OpenGauge> g;
  {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(open_.begin(), open_.end(),
                           [&](const auto& p) { return EqualNoCase(p->name, name); });
    if (it == open_.end()) {
      if (error) *error = "gauge " + name + " is not open";
      return false;
    }
    g = std::move(*it);
    open_.erase(it);
  }
  if (g->header->gauge_callback != nullptr) {
    Enter(g->owner);
    g->header->gauge_callback(g->header, sdk::kServicePanelClose, 0);
    Leave(g->owner);
  }
  return true;
}

void Host::Frame(OpenGauge& g) {
  Enter(g.owner);
  if (g.header->gauge_callback != nullptr) {
    g.header->gauge_callback(g.header, sdk::kServicePreUpdate, 0);
  }
  // The simulator draws every element that is not hidden, evaluating its value. Which elements
  // those are is settled before the first is evaluated, so an element's callback that hides or
  // shows another changes the next frame.
  if (!FrameElementsStand(g)) {
    g.frameElements.clear();
    g.frameEnds.clear();
    g.frameShown.clear();
    g.frameRoot = g.header->elements_list;
    if (g.frameRoot != nullptr) WalkForFrame(g, g.frameRoot, false);
    g.frameElements.push_back(kElementsSentinel);
    g.frameEnds.push_back(&gFilledSlot);
    g.frameWalked = true;
  }
  for (const OpenGauge::ShownElement& shown : g.frameShown) {
    if (shown.var == nullptr) {
      EvaluateString(*this, reinterpret_cast<sdk::StringElement*>(shown.element), nullptr);
      continue;
    }
    // As EvaluateElement: the token record is refreshed, then the callback asked. The tokens
    // held in atomics are read without the lock, as the modules' own lookups read them.
    const sdk::ElementCallback callback = *shown.callback;
    if (sdk::MODULE_VAR& v = *shown.var; v.id != 0) {
      v.var_old = v.var_value;
      v.var_value = SimState::IsLockFreeToken(v.id) ? state_->LockFreeToken(v.id) : Token(v.id);
    }
    if (callback != nullptr) callback(shown.element);
  }
  // Drawing elements are painted on the draw service.
  for (auto& bitmap : g.bitmaps) bitmap->BeginPicture();
  if (g.header->gauge_callback != nullptr) {
    g.header->gauge_callback(g.header, sdk::kServiceDraw, 0);
  }
  for (auto& bitmap : g.bitmaps) {
    if (!bitmap->EndPicture()) continue;
    ++painted_.pictures;
    painted_.bytes += uint64_t{4} * static_cast<uint32_t>(bitmap->width()) *
                      static_cast<uint32_t>(bitmap->height());
  }
  Leave(g.owner);
}

// ---- elements, tooltips and clicks --------------------------------------------------------------

bool Host::ReadElement(const std::string& gauge, int index, ElementReading* out,
                       std::string* error) {
  Module* owner = nullptr;
  sdk::GaugeHeader* header = LookUpGauge(gauge, &owner, error);
  if (header == nullptr) return false;
  std::vector<std::pair<sdk::ElementHeader*, bool>> elements;
  if (header->elements_list != nullptr) Flatten(*header->elements_list, elements, false);
  if (index < 0 || static_cast<std::size_t>(index) >= elements.size()) {
    if (error) *error = "gauge " + gauge + " has no element " + std::to_string(index);
    return false;
  }
  auto [e, hidden] = elements[static_cast<std::size_t>(index)];
  out->hidden = hidden;
  Enter(owner);
  out->value = EvaluateElement(*this, e, &out->text);
  EvaluateAxes(*this, e, out);
  Leave(owner);
  out->text = Cp1251ToUtf8(out->text);
  if (e->kind == sdk::kElementString) {
    const auto* x = reinterpret_cast<const sdk::StringElement*>(e);
    out->foreColor = x->fore_color;
    out->backColor = x->back_color;
    // A face name is at most 31 characters; a longer one is read no further.
    out->fontFace = x->font_face != nullptr
                        ? Cp1251ToUtf8(std::string(x->font_face, strnlen(x->font_face, 31)))
                        : std::string();
    out->fontWeight = x->font_weight;
  }
  return true;
}

bool Host::Tooltip(const std::string& gauge, const AreaRef& area, std::string* text,
                   std::string* error) {
  Module* owner = nullptr;
  sdk::GaugeHeader* header = LookUpGauge(gauge, &owner, error);
  if (header == nullptr) return false;
  AreaHit hit = FindArea(header->mouse_rect, area);
  if (hit.tooltip == nullptr) {
    if (error) *error = "no tooltip at that area of " + gauge;
    return false;
  }
  Enter(owner);
  *text = Cp1251ToUtf8(FormatTooltip(*hit.tooltip));
  Leave(owner);
  return true;
}

bool Host::Click(const std::string& gauge, const AreaRef& area, MouseEvent event,
                 std::string* error) {
  Module* owner = nullptr;
  sdk::GaugeHeader* header = LookUpGauge(gauge, &owner, error);
  if (header == nullptr) return false;
  AreaHit hit = FindArea(header->mouse_rect, area);
  if (hit.child == nullptr) {
    if (error) *error = "no such mouse area on " + gauge;
    return false;
  }
  const uint32_t flag = MouseFlag(event);
  // An area hears only the events its flags ask for.
  if ((hit.child->mouse_flags & flag) == 0 || hit.child->mouse_function == nullptr) return true;
  sdk::PixPoint p{};
  if (area.isPoint) {
    p = {area.x - hit.x, area.y - hit.y};
  } else {
    p = {hit.child->width / 2, hit.child->height / 2};
  }
  Enter(owner);
  const int32_t result = hit.child->mouse_function(&p, flag);
  Leave(owner);
  std::lock_guard lock(mutex_);
  lastClick_ = result;
  return true;
}

bool Host::Hold(const std::string& gauge, const AreaRef& area, MouseEvent event, int ticks,
                std::string* error) {
  if (!Click(gauge, area, event, error)) return false;
  sdk::GaugeHeader* header = LookUpGauge(gauge, nullptr, error);
  if (header == nullptr) return false;
  const AreaHit hit = FindArea(header->mouse_rect, area);
  const bool repeats = hit.child != nullptr && (hit.child->mouse_flags & sdk::kMouseDownRepeat) != 0;
  for (int i = 0; i < ticks; ++i) {
    Tick(1);
    if (repeats && !Click(gauge, area, event, error)) return false;
  }
  return Click(gauge, area, MouseEvent::kRelease, error);
}

int32_t Host::LastClickResult() const {
  std::lock_guard lock(mutex_);
  return lastClick_;
}

bool Host::ElementFlags(const std::string& gauge, int index, uint32_t* flags, std::string* error) {
  sdk::GaugeHeader* header = LookUpGauge(gauge, nullptr, error);
  if (header == nullptr) return false;
  std::vector<std::pair<sdk::ElementHeader*, bool>> elements;
  if (header->elements_list != nullptr) Flatten(*header->elements_list, elements, false);
  if (index < 0 || static_cast<std::size_t>(index) >= elements.size()) {
    if (error) *error = "gauge " + gauge + " has no element " + std::to_string(index);
    return false;
  }
  *flags = elements[static_cast<std::size_t>(index)].first->image_flags;
  return true;
}

}  // namespace simhost
