/*
 * Counts, by major opcode, the core X requests that clients send to a server during a given time,
 * and tells which opcodes wait for a reply or ask about geometry. RecordCoreRequests opens two
 * connections to the display: one creates and ends the record context, the other carries the
 * recorded data. Intercept runs inside XRecordProcessReplies, on the caller's thread, and adds to
 * the map that is returned at the end, so the map needs no lock.
 */
#include "tests/support/request_recorder.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>
#include <poll.h>

#include <algorithm>
#include <array>

namespace nightfog_test {
namespace {

using Clock = std::chrono::steady_clock;

// Major opcodes from 128 up belong to extensions, so their requests stay out of the count.
constexpr int kLastCoreOpcode = 127;
constexpr int kPollMilliseconds = 10;

// The core requests with a reply: each one is a round trip for its client.
constexpr std::array kRepliedOpcodes{
    X_GetWindowAttributes, X_GetGeometry, X_QueryTree, X_InternAtom, X_GetAtomName,
    X_GetProperty, X_ListProperties, X_GetSelectionOwner, X_GrabPointer, X_GrabKeyboard,
    X_QueryPointer, X_GetMotionEvents, X_TranslateCoords, X_GetInputFocus, X_QueryKeymap,
    X_QueryFont, X_QueryTextExtents, X_ListFonts, X_ListFontsWithInfo, X_GetFontPath,
    X_GetImage, X_ListInstalledColormaps, X_AllocColor, X_AllocNamedColor, X_AllocColorCells,
    X_AllocColorPlanes, X_QueryColors, X_LookupColor, X_QueryBestSize, X_QueryExtension,
    X_ListExtensions, X_GetKeyboardMapping, X_GetKeyboardControl, X_GetPointerControl,
    X_GetScreenSaver, X_ListHosts, X_SetPointerMapping, X_GetPointerMapping,
    X_SetModifierMapping, X_GetModifierMapping};

constexpr std::array kGeometryOpcodes{X_GetWindowAttributes, X_GetGeometry, X_QueryTree,
                                      X_TranslateCoords};

template <typename Table>
bool Holds(const Table& table, int opcode) {
  return std::find(table.begin(), table.end(), opcode) != table.end();
}

// The recording connections send no core request while they record, and the test
// waits in RecordCoreRequests meanwhile: every request counted is another client's.
void Intercept(XPointer closure, XRecordInterceptData* data) {
  auto* counts = reinterpret_cast<std::map<int, int>*>(closure);
  // The first byte of a request is its major opcode. Start and end notices come with another
  // category and are passed over.
  if (data->category == XRecordFromClient && data->data_len > 0) ++(*counts)[data->data[0]];
  XRecordFreeData(data);
}

}  // namespace

bool WaitsForReply(int opcode) { return Holds(kRepliedOpcodes, opcode); }

bool AsksForGeometry(int opcode) { return Holds(kGeometryOpcodes, opcode); }

std::map<int, int> RecordCoreRequests(const std::string& display, std::chrono::milliseconds time,
                                      std::string* error) {
  Display* control = XOpenDisplay(display.c_str());
  Display* data = XOpenDisplay(display.c_str());
  std::map<int, int> counts;
  int major = 0;
  int minor = 0;
  if (!control || !data || !XRecordQueryVersion(control, &major, &minor)) {
    *error = "no RECORD extension on " + display;
  } else {
    XRecordRange* range = XRecordAllocRange();
    range->core_requests.first = 1;
    range->core_requests.last = kLastCoreOpcode;
    XRecordClientSpec clients = XRecordAllClients;
    XRecordContext context = XRecordCreateContext(control, 0, &clients, 1, &range, 1);
    // The context must exist in the server before the other connection names it; requests on two
    // connections have no order between them otherwise.
    XSync(control, False);
    // The call without Async would block here until the context is disabled.
    XRecordEnableContextAsync(data, context, Intercept, reinterpret_cast<XPointer>(&counts));
    auto end = Clock::now() + time;
    while (Clock::now() < end) {
      pollfd p{ConnectionNumber(data), POLLIN, 0};
      // The short limit lets the loop notice its end even when no client sends anything.
      poll(&p, 1, kPollMilliseconds);
      XRecordProcessReplies(data);
    }
    // Sent on the control connection, because the data connection is taken up by the recording
    // while the context is enabled.
    XRecordDisableContext(control, context);
    XSync(control, False);
    XRecordProcessReplies(data);
    XRecordFreeContext(control, context);
    XFree(range);
  }
  if (data) XCloseDisplay(data);
  if (control) XCloseDisplay(control);
  return counts;
}

}  // namespace nightfog_test
