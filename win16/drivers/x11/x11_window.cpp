#include "win16/drivers/x11/x11_window.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <vector>

#include "win16/rect.h"
#include "win16/gdi/strokes.h"

namespace win16::x11 {
namespace {

constexpr unsigned long kOpaque = 0xFF000000;
constexpr unsigned long kWhite = 0xFFFFFF;
constexpr char kDotDash[] = {1, 1};

// X coordinates have 16 bits. Clamping keeps a far point on its own side: 40000 becomes 32767,
// where a bare cast would give -25536.
int16_t Short(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// The rectangle must not be inverted: a width of -1 would turn into 65535.
XRectangle Box(const RECT& r) {
  return XRectangle{r.left, r.top, static_cast<unsigned short>(r.right - r.left),
                    static_cast<unsigned short>(r.bottom - r.top)};
}

}  // namespace

X11Window::X11Window(Connection& connection, WindowRegistry& registry, ::Window xid,
                     HWND handle, const RECT& rect, POINT screenOnRoot, Kind kind)
    : connection_(connection),
      registry_(registry),
      xid_(xid),
      handle_(handle),
      rect_(rect),
      screenOnRoot_(screenOnRoot),
      kind_(kind),
      width_(static_cast<int16_t>(rect.right - rect.left)),
      height_(static_cast<int16_t>(rect.bottom - rect.top)) {
  XGCValues values{};
  values.cap_style = CapNotLast;  // GDI leaves out a line's end point
  values.graphics_exposures = False;
  gc_ = XCreateGC(connection_.X(), xid_, GCCapStyle | GCGraphicsExposures, &values);
  // One pixel on, one off; it takes effect only once UseDashes selects LineOnOffDash.
  XSetDashes(connection_.X(), gc_, 0, kDotDash, 2);
  registry_[xid_] = this;
}

X11Window::~X11Window() {
  if (orphaned_) return;
  // A foreign window loses only its registry entry and GC here. Batches not yet sent are dropped.
  registry_.erase(xid_);
  XFreeGC(connection_.X(), gc_);
  if (Owned()) XDestroyWindow(connection_.X(), xid_);
}

void X11Window::Orphan() {
  if (orphaned_) return;
  XFreeGC(connection_.X(), gc_);
  orphaned_ = true;
}

// At depth 32 the top byte is alpha, so it is filled in: 0x123456 becomes 0xFF123456.
unsigned long X11Window::XPixel(uint32_t pixel) const {
  return connection_.Depth() == 32 ? pixel | kOpaque : pixel;
}

void X11Window::UseColour(uint32_t pixel) {
  unsigned long wanted = XPixel(pixel);
  // A new GC has foreground 0, which is also what colour_ starts with, so the first comparison
  // already holds.
  if (wanted == colour_) return;
  Send();
  colour_ = wanted;
  linesReady_ = false;
  XSetForeground(connection_.X(), gc_, wanted);
}

void X11Window::UseClip(const RECT& clip) {
  if (clipped_ && clip == clip_) return;
  Send();
  XRectangle r{clip.left, clip.top, static_cast<unsigned short>(std::max(0, clip.right - clip.left)),
               static_cast<unsigned short>(std::max(0, clip.bottom - clip.top))};
  XSetClipRectangles(connection_.X(), gc_, 0, 0, &r, 1, YXBanded);
  clipped_ = true;
  clip_ = clip;
  linesReady_ = false;
}

// Points, fills and glyphs come already clipped: any clip that holds them will do.
void X11Window::UseNoClip() {
  // clip_ keeps its old value after this and means nothing while clipped_ is false.
  if (!clipped_) return;
  Send();
  XSetClipMask(connection_.X(), gc_, None);
  clipped_ = false;
  linesReady_ = false;
}

void X11Window::UseDashes(bool dotted) {
  if (dotted == dotted_) return;
  Send();
  dotted_ = dotted;
  linesReady_ = false;
  // This call sets all four line attributes, so CapNotLast has to be given again or the end points
  // would appear.
  XSetLineAttributes(connection_.X(), gc_, 0, dotted ? LineOnOffDash : LineSolid, CapNotLast,
                     JoinMiter);
}

void X11Window::UseForLines(const gdi::PenInfo& pen, const RECT& clip) {
  UseColour(pen.pixel);
  UseClip(clip);
  UseDashes(pen.style == PS_DOT);
  // Set last, because each of the three calls above clears it when it changes the GC.
  linesReady_ = true;
  linePen_ = pen;
}

void X11Window::Line(int x0, int y0, int x1, int y1, const gdi::PenInfo& pen, const RECT& clip) {
  if (x0 == x1 && y0 == y1) return;
  if (!ReadyForLines(pen, clip)) UseForLines(pen, clip);
  segments_.push_back(XSegment{Short(x0), Short(y0), Short(x1), Short(y1)});
}

// The whole polyline with the GC set once; a line from a point to itself draws nothing.
void X11Window::Polyline(const POINT* points, int count, int dx, int dy, const gdi::PenInfo& pen,
                         const RECT& clip) {
  // points[0] is read whatever count says, so there must be at least one point; with exactly one,
  // nothing is queued.
  if (!ReadyForLines(pen, clip)) UseForLines(pen, clip);
  int x0 = points[0].x + dx;
  int y0 = points[0].y + dy;
  for (int i = 1; i < count; ++i) {
    int x1 = points[i].x + dx;
    int y1 = points[i].y + dy;
    if (x1 != x0 || y1 != y0) segments_.push_back(XSegment{Short(x0), Short(y0), Short(x1), Short(y1)});
    x0 = x1;
    y0 = y1;
  }
}

void X11Window::Point(int x, int y, uint32_t pixel) {
  UseColour(pixel);
  // A clip that already holds the pixel stays on, which saves a GC change and keeps the batch
  // together.
  if (clipped_ && !Contains(clip_, RECT{Short(x), Short(y), Short(x + 1), Short(y + 1)})) {
    UseNoClip();
  }
  points_.push_back(XPoint{Short(x), Short(y)});
}

void X11Window::Fill(const RECT& area, uint32_t pixel) {
  if (ledger_.ErasesFill(area, pixel)) {
    Send();  // what waits was drawn before the fill: it is erased with the rest
    // Asked again because Send adds the waiting lines and points to the ledger, which may change
    // its answer. If it does, the area is filled in the ordinary way below.
    if (ledger_.ErasesFill(area, pixel)) {
      Erase(area, pixel);
      return;
    }
  }
  UseColour(pixel);
  if (clipped_ && !Contains(clip_, area)) UseNoClip();
  boxes_.push_back(Box(area));
  // Noted now, not in Send, which records lines and points but no boxes.
  ledger_.NoteFill(area, pixel);
}

// Every request since the last clear sent again in the background colour, lines solid,
// each cut to the area: the same requests as the frame that drew them, where a fill
// would touch every pixel.
void X11Window::Erase(const RECT& area, uint32_t pixel) {
  UseColour(pixel);
  UseDashes(false);
  ::Display* x = connection_.X();
  // Fill has just emptied the batches, and they must be empty here: a Send from UseClip would
  // otherwise add to the ledger while it is being walked.
  for (const SentRequest& request : ledger_.Requests()) {
    // A request drawn under a clip is repainted only where it could have left pixels: clip columns
    // 0 to 50 and area columns 10 to 100 leave 10 to 50.
    RECT clip = request.clipped ? Intersect(request.clip, area) : area;
    if (IsEmpty(clip)) continue;
    UseClip(clip);
    int count = static_cast<int>(request.count);
    switch (request.kind) {
      case SentRequest::Kind::Lines:
        XDrawSegments(x, xid_, gc_, ledger_.Segments() + request.first, count);
        break;
      case SentRequest::Kind::Points:
        XDrawPoints(x, xid_, gc_, ledger_.Points() + request.first, count, CoordModeOrigin);
        break;
      case SentRequest::Kind::Boxes:
        XFillRectangles(x, xid_, gc_, ledger_.Boxes() + request.first, count);
        break;
    }
  }
  ledger_.Restart();
}

// Each run of set bits of a row is one rectangle.
void X11Window::Glyph(int left, int top, const uint16_t* rows, int firstColumn, int endColumn,
                      int firstRow, int endRow, uint32_t ink) {
  // The ledger gets the bounds of the drawn cells as one box, not the single runs.
  NoteBox(RECT{Short(left + firstColumn), Short(top + firstRow), Short(left + endColumn),
               Short(top + endRow)});
  UseColour(ink);
  UseNoClip();
  gdi::ForEachGlyphRun(rows, firstColumn, endColumn, firstRow, endRow, [&](int row, int from, int to) {
    // With left 10 and top 20, a run from 2 to 5 in row 3 becomes a box at (12, 23), 3 wide and 1
    // high.
    boxes_.push_back(XRectangle{Short(left + from), Short(top + row),
                                static_cast<unsigned short>(to - from), 1});
  });
}

void X11Window::InvertDottedFrame(int left, int top, int right, int bottom, int phase,
                                  const RECT& clip) {
  std::vector<XPoint> dots;
  gdi::ForEachDottedFramePixel(left, top, right, bottom, phase, clip, [&](int x, int y) {
    dots.push_back(XPoint{Short(x), Short(y)});
  });
  if (dots.empty()) return;
  for (const RECT& edge : {RECT{Short(left), Short(top), Short(right + 1), Short(top + 1)},
                           RECT{Short(left), Short(bottom), Short(right + 1), Short(bottom + 1)},
                           RECT{Short(left), Short(top), Short(left + 1), Short(bottom + 1)},
                           RECT{Short(right), Short(top), Short(right + 1), Short(bottom + 1)}}) {
    NoteBox(edge);
  }
  UseNoClip();
  UseColour(kWhite);
  Send();
  XSetFunction(connection_.X(), gc_, GXxor);
  XDrawPoints(connection_.X(), xid_, gc_, dots.data(), static_cast<int>(dots.size()),
              CoordModeOrigin);
  XSetFunction(connection_.X(), gc_, GXcopy);
}

// One request for each kind of what was drawn with the GC as it is: the order between
// them does not matter, as the GC (colour, clip, dashes, function) is the same for all.
void X11Window::Send() {
  ::Display* x = connection_.X();
  // The ledger is told the clip the GC holds now, so the Use methods call Send before they touch
  // clip_ or clipped_.
  const RECT* clip = clipped_ ? &clip_ : nullptr;
  if (!segments_.empty()) {
    XDrawSegments(x, xid_, gc_, segments_.data(), static_cast<int>(segments_.size()));
    ledger_.NoteLines(segments_.data(), segments_.size(), clip);
    segments_.clear();
  }
  if (!points_.empty()) {
    XDrawPoints(x, xid_, gc_, points_.data(), static_cast<int>(points_.size()), CoordModeOrigin);
    ledger_.NotePoints(points_.data(), points_.size(), clip);
    points_.clear();
  }
  if (!boxes_.empty()) {
    XFillRectangles(x, xid_, gc_, boxes_.data(), static_cast<int>(boxes_.size()));
    boxes_.clear();
  }
}

void X11Window::NoteBox(const RECT& box) { ledger_.NoteBox(box); }

void X11Window::PutImage(XImage* image, int sourceX, int sourceY, int x, int y, int width,
                         int height) {
  if (width <= 0 || height <= 0) return;
  NoteBox(RECT{Short(x), Short(y), Short(x + width), Short(y + height)});
  UseNoClip();
  // The image goes out at once, so what was drawn before it must go first or it would land on top.
  Send();
  XPutImage(connection_.X(), xid_, gc_, image, sourceX, sourceY, x, y, static_cast<unsigned>(width),
            static_cast<unsigned>(height));
}

void X11Window::Show(bool visible) {
  if (!Owned()) return;
  // Stays true after hiding: Place uses it to leave a managed window's position alone from the
  // first showing on.
  shown_ = shown_ || visible;
  visible_ = visible;
  if (visible) {
    XMapRaised(connection_.X(), xid_);
  } else {
    XUnmapWindow(connection_.X(), xid_);
  }
}

// Its check window is there and its _NET_SUPPORTED lists _NET_WM_MOVERESIZE. Without
// one (a bare X server, a manager without the request) nobody would answer.
bool ManagerMovesWindows(::Display* x) {
  ::Window root = DefaultRootWindow(x);
  auto property = [&](::Window window, const char* name, Atom type, std::vector<unsigned long>* out) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    bool ok = XGetWindowProperty(x, window, XInternAtom(x, name, False), 0, 4096, False, type, &actual,
                                 &format, &count, &left, &data) == Success &&
              data != nullptr && actual == type && format == 32;
    if (ok) {
      const unsigned long* values = reinterpret_cast<const unsigned long*>(data);
      out->assign(values, values + count);
    }
    if (data != nullptr) XFree(data);
    return ok;
  };
  std::vector<unsigned long> check, ownCheck, supported;
  if (!property(root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, &check) || check.size() != 1) return false;
  // A manager that was killed leaves its properties on the root: a live one's check
  // window names itself. A check window that is gone is no error worth a line.
  XSync(x, False);
  XErrorHandler reporting = XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
  bool alive = property(check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, &ownCheck) && ownCheck == check;
  XSync(x, False);
  XSetErrorHandler(reporting);
  if (!alive) return false;
  if (!property(root, "_NET_SUPPORTED", XA_ATOM, &supported)) return false;
  Atom moveResize = XInternAtom(x, "_NET_WM_MOVERESIZE", False);
  return std::find(supported.begin(), supported.end(), moveResize) != supported.end();
}

bool X11Window::MovedByManager(POINT at) {
  if (!ManagedAndShown() || (at.x == rect_.left && at.y == rect_.top)) return false;
  rect_ = RECT{at.x, at.y, static_cast<int16_t>(at.x + rect_.right - rect_.left),
               static_cast<int16_t>(at.y + rect_.bottom - rect_.top)};
  return true;
}

// The window manager's move, as a title bar of its own starts it (_NET_WM_MOVERESIZE):
// the press's implicit grab is let go so that the window manager can take the pointer.
bool X11Window::BeginMove(POINT screenPoint) {
  if (kind_ != Kind::Managed) return false;
  constexpr long kMove = 8, kLeftButton = 1, kFromAnApplication = 1;
  ::Display* x = connection_.X();
  if (!ManagerMovesWindows(x)) return false;
  XUngrabPointer(x, CurrentTime);
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = xid_;
  request.xclient.message_type = XInternAtom(x, "_NET_WM_MOVERESIZE", False);
  request.xclient.format = 32;
  request.xclient.data.l[0] = screenOnRoot_.x + screenPoint.x;
  request.xclient.data.l[1] = screenOnRoot_.y + screenPoint.y;
  request.xclient.data.l[2] = kMove;
  request.xclient.data.l[3] = kLeftButton;
  request.xclient.data.l[4] = kFromAnApplication;
  XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &request);
  XFlush(x);
  return true;
}

void X11Window::Place(const RECT& rect) {
  bool resized = rect.right - rect.left != rect_.right - rect_.left ||
                 rect.bottom - rect.top != rect_.bottom - rect_.top;
  rect_ = rect;
  if (!Owned()) return;  // a foreign window keeps its place and its own size
  unsigned width = static_cast<unsigned>(std::max(1, rect.right - rect.left));
  unsigned height = static_cast<unsigned>(std::max(1, rect.bottom - rect.top));
  if (resized) Resized(static_cast<int16_t>(width), static_cast<int16_t>(height));
  // Where it shows is the window manager's (and the user's) choice; where no manager
  // moves windows, the dialog's own move by its caption is the only one there is.
  if (kind_ == Kind::Managed && shown_ && ManagerMovesWindows(connection_.X())) {
    if (resized) XResizeWindow(connection_.X(), xid_, width, height);
    return;
  }
  XMoveResizeWindow(connection_.X(), xid_, screenOnRoot_.x + rect.left, screenOnRoot_.y + rect.top,
                    width, height);
}

void X11Window::Resized(int16_t width, int16_t height) {
  width_ = width;
  height_ = height;
  // The ledger's record no longer matches what the window shows, so no later fill may rely on it.
  ledger_.Forget();
}

}  // namespace win16::x11
