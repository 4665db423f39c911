// A top-level window of ours as a window on the X server (or, in hack mode, the
// window another program gave us): GDI draws straight into it with X requests, and a
// fill that would clear it to the background it already shows is sent as the erasing
// of what was drawn since (EraseLedger).
#pragma once

#include <X11/Xlib.h>

#include <map>
#include <vector>

#include "win16/display/display.h"
#include "win16/drivers/x11/erase_ledger.h"
#include "win16/drivers/x11/x11_connection.h"
#include "win16/rect.h"

namespace win16::x11 {

class X11Window;

// Whether a window manager runs that moves windows on request (_NET_WM_MOVERESIZE);
// where none does, the program places its windows itself.
bool ManagerMovesWindows(::Display* x);

// The windows of a display by their X id, for its events.
using WindowRegistry = std::map<::Window, X11Window*>;

class X11Window final : public DisplayWindow {
 public:
  enum class Kind {
    Foreign,  // another program's: never moved, mapped or destroyed
    Managed,  // placed by the window manager once shown
    Over,     // override-redirect: always where the screen puts it
  };
  // rect: the window in screen coordinates; screenOnRoot: where the screen's (0, 0) lies
  // on the root window.
  X11Window(Connection& connection, WindowRegistry& registry, ::Window xid, HWND handle,
            const RECT& rect, POINT screenOnRoot, Kind kind);
  ~X11Window() override;
  X11Window(const X11Window&) = delete;
  X11Window& operator=(const X11Window&) = delete;

  int16_t DeviceWidth() const override { return width_; }
  int16_t DeviceHeight() const override { return height_; }
  void Line(int x0, int y0, int x1, int y1, const gdi::PenInfo& pen, const RECT& clip) override;
  void Polyline(const POINT* points, int count, int dx, int dy, const gdi::PenInfo& pen,
                const RECT& clip) override;
  void Fill(const RECT& area, uint32_t pixel) override;
  void Point(int x, int y, uint32_t pixel) override;
  void Glyph(int left, int top, const uint16_t* rows, int firstColumn, int endColumn,
             int firstRow, int endRow, uint32_t ink) override;
  void InvertDottedFrame(int left, int top, int right, int bottom, int phase,
                         const RECT& clip) override;
  void Show(bool visible) override;
  void Place(const RECT& rect) override;
  bool BeginMove(POINT screenPoint) override;
  // The window manager put the shown window there (its top-left, screen coordinates):
  // true when that is news.
  bool MovedByManager(POINT at);

  ::Window Xid() const { return xid_; }
  HWND Handle() const { return handle_; }
  // The screen point of the window's top-left pixel (input arrives relative to it).
  POINT Origin() const { return POINT{rect_.left, rect_.top}; }
  bool Owned() const { return kind_ != Kind::Foreign; }
  bool ManagedAndShown() const { return kind_ == Kind::Managed && shown_; }
  // Mapped now (the last Show asked for it).
  bool Visible() const { return visible_; }
  // The server lost part of what the window showed, or the window changed size.
  void Exposed() { ledger_.Forget(); }
  void Resized(int16_t width, int16_t height);
  // Sends what waits in the batches; the display calls it before it flushes.
  void Send();
  // The display closes while USER still holds the window: what the window holds of the
  // connection goes now (the server takes the window with the connection), and its end
  // later asks nothing of it.
  void Orphan();
  void NoteBox(const RECT& box);
  // Pixels from elsewhere (the composed screen, the -fps overlay), which erasing covers.
  void PutImage(XImage* image, int sourceX, int sourceY, int x, int y, int width, int height);

 private:
  unsigned long XPixel(uint32_t pixel) const;
  void UseColour(uint32_t pixel);
  void UseClip(const RECT& clip);
  void UseNoClip();
  void UseDashes(bool dotted);
  // The GC set for lines of pen cut to clip; the next lines of the same pen and clip
  // then look at nothing else.
  void UseForLines(const gdi::PenInfo& pen, const RECT& clip);
  bool ReadyForLines(const gdi::PenInfo& pen, const RECT& clip) const {
    return linesReady_ && pen.pixel == linePen_.pixel && pen.style == linePen_.style && clip == clip_;
  }
  void Erase(const RECT& area, uint32_t pixel);

  Connection& connection_;
  WindowRegistry& registry_;
  ::Window xid_;
  HWND handle_;
  RECT rect_;
  POINT screenOnRoot_;
  Kind kind_;
  bool shown_ = false;  // ever shown
  bool visible_ = false;
  bool orphaned_ = false;
  int16_t width_;
  int16_t height_;
  GC gc_;
  EraseLedger ledger_;
  // Drawn with the GC as it is and not sent yet: a GC change or the display's flush
  // sends them, one request each. Lines and points go to the ledger as they are sent;
  // the ledger heard of the boxes as they came.
  std::vector<XSegment> segments_;
  std::vector<XPoint> points_;
  std::vector<XRectangle> boxes_;

  // What the GC holds, so that unchanged state costs no request.
  unsigned long colour_ = 0;
  bool clipped_ = false;
  RECT clip_{0, 0, 0, 0};
  bool dotted_ = false;
  // The pen the GC holds for lines, while linesReady_ (clip_ holds their clip).
  bool linesReady_ = false;
  gdi::PenInfo linePen_;
};

}  // namespace win16::x11
