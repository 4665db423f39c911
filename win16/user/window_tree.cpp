/*
 * Walks the top-level windows from bottom to top and turns each shown one, with its shown
 * descendants, into nested JSON objects. The focus is read once and handed down, so the whole tree
 * is compared with the same window. An empty description means "skip", so a hidden window takes
 * its whole subtree with it.
 */
#include "win16/user/window_tree.h"

#include <cstdio>
#include <string>

#include "win16/user/user.h"
#include "win16/user/window_internal.h"
#include "win16/winnls/cp932_convert.h"

namespace {

constexpr DWORD kButtonType = 0x0F;
constexpr short kTextSize = 512;

std::string Quoted(const std::string& cp932) {
  std::string out = "\"";
  // Converting comes before escaping because the second byte of a CP932 character can be 0x5C,
  // which would pass for a backslash.
  for (char c : win16::winnls::Cp932ToUtf8(cp932)) {
    if (c == '"' || c == '\\') {
      // The cast keeps UTF-8 bytes from 0x80 up out of the control range where char is signed.
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

bool HasCheck(const win16::user::Window& w) {
  // The low four bits hold one number, not flags: style 0x50010003 gives 3, BS_AUTOCHECKBOX.
  const DWORD type = w.style & kButtonType;
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
         type == BS_AUTORADIOBUTTON;
}

// The window and its children as JSON; empty for a hidden window.
std::string Describe(HWND handle, HWND focus) {
  win16::user::Window* w = win16::user::LookUpWindow(handle);
  if (w == nullptr || !w->HasVisibleStyle()) return "";
  char className[64] = "";
  GetClassName(handle, className, sizeof className);
  RECT r;
  // A child's own rect is relative to its parent; this call gives screen coordinates.
  GetWindowRect(handle, &r);
  // The class is tested too, since other classes use the ES_PASSWORD bit for styles of their own.
  const bool secret = lstrcmpi(className, "EDIT") == 0 && (w->style & ES_PASSWORD) != 0;
  char fields[200];
  std::snprintf(fields, sizeof fields,
                "{\"style\":%lu,\"x\":%d,\"y\":%d,\"w\":%d,\"h\":%d,\"enabled\":%d,\"focused\":%d,",
                static_cast<unsigned long>(w->style), r.left, r.top, r.right - r.left, r.bottom - r.top,
                win16::user::AcceptsInput(*w) ? 1 : 0, handle == focus ? 1 : 0);
  std::string out = fields;
  // The text as the window gives it (an edit keeps its own), never a password's.
  char text[kTextSize] = "";
  if (!secret) GetWindowText(handle, text, kTextSize);
  out += "\"class\":" + Quoted(className) + ",\"text\":" + Quoted(text);
  // Only a button's: the same message number is another control's (STM_SETICON).
  if (lstrcmpi(className, "BUTTON") == 0 && HasCheck(*w)) out += ",\"checked\":" + std::to_string(SendMessage(handle, BM_GETCHECK, 0, 0));
  std::string children;
  for (HWND child : w->children) {
    std::string described = Describe(child, focus);
    if (described.empty()) continue;
    // Testing the collected text, not the index, keeps skipped children from leaving stray commas.
    if (!children.empty()) children += ',';
    children += described;
  }
  return out + ",\"children\":[" + children + "]}";
}

}  // namespace

namespace win16 {

std::string DescribeWindowTree() {
  const HWND focus = GetFocus();
  std::string windows;
  for (HWND top : user::TopLevelZOrder()) {
    std::string described = Describe(top, focus);
    if (described.empty()) continue;
    if (!windows.empty()) windows += ',';
    windows += described;
  }
  return "[" + windows + "]";
}

}  // namespace win16
