// USER: windows, messages, timers, cursor, dialogs, controls, message boxes, hooks,
// strings and the character-set helpers.
#pragma once

#include "win16/types.h"

// Window classes and windows
ATOM RegisterClass(const WNDCLASS* wndClass);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
short GetClassName(HWND window, LPSTR buffer, short size);
// The topmost top-level window of that class (null: any) and title (null: any).
HWND FindWindow(LPCSTR className, LPCSTR windowName);
// Returns 0 for an unknown class, a parent handle with no window, a refusal by the window
// procedure, or a window destroyed during its own creation messages. For a WS_CHILD window the
// menu argument carries the control id.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, short x,
                    short y, short width, short height, HWND parent, HMENU menu,
                    HINSTANCE instance, LPVOID param);
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, short x, short y,
                  short width, short height, HWND parent, HMENU menu, HINSTANCE instance,
                  LPVOID param);
// FALSE when the window does not exist or its destruction is already under way, so a handler may
// call it again without harm.
BOOL DestroyWindow(HWND window);
// Returns whether the window had the visible style before the call, not whether the call worked.
BOOL ShowWindow(HWND window, short command);
BOOL IsWindow(HWND window);
BOOL IsWindowVisible(HWND window);
BOOL IsWindowEnabled(HWND window);
// Returns TRUE when the window was disabled before the call. WM_ENABLE is sent just when the state
// changes.
BOOL EnableWindow(HWND window, BOOL enable);
// Left and top are 0, so right and bottom are the width and height. An unknown window gives an
// empty rectangle.
void GetClientRect(HWND window, LPRECT rect);
// Screen coordinates, for child windows as well.
void GetWindowRect(HWND window, LPRECT rect);
// For children x and y are in the parent's client coordinates and insertAfter is ignored. For
// top-level windows an insertAfter other than HWND_BOTTOM brings the window to the top; it is not
// placed behind a given window.
BOOL SetWindowPos(HWND window, HWND insertAfter, short x, short y, short cx, short cy,
                  UINT flags);
void SetWindowText(HWND window, LPCSTR text);
// Returns 0 without sending anything when the buffer is null or size is not positive.
short GetWindowText(HWND window, LPSTR buffer, short size);
// The parent of a child window, the owner of a top-level one, or 0.
HWND GetParent(HWND window);
// An index from 0 up is a byte offset into the window's extra bytes; 0 comes back when the word
// does not fit there.
WORD GetWindowWord(HWND window, short index);
LONG GetWindowLong(HWND window, short index);
// Returns the previous value. An offset whose four bytes do not fit changes nothing and returns 0.
LONG SetWindowLong(HWND window, short index, LONG value);
HWND SetFocus(HWND window);
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND window);
// The innermost visible, enabled child at a screen point, else the top-level window there, else 0.
HWND WindowFromPoint(POINT point);
void ClientToScreen(HWND window, LPPOINT point);
void ScreenToClient(HWND window, LPPOINT point);
WORD SetWindowWord(HWND window, short index, WORD value);
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
// Sets WS_EX_TOPMOST on the window as well as raising it; HWND_NOTOPMOST clears that style.
#define HWND_TOPMOST ((HWND)0xFFFF)
#define HWND_NOTOPMOST ((HWND)0xFFFE)
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
// Shows without activating, as SW_SHOWNA does here; the system menu relies on it to leave its
// owner active.
#define SW_SHOWNOACTIVATE 4
#define SW_SHOWNA 8
#define SIZE_RESTORED 0

// Keyboard and mouse state. GetKeyState: high bit set while the key is down, low bit
// toggled by every press.
short GetKeyState(short virtualKey);
// The system menu holds the capture while it is open, so code that takes it should check
// GetCapture before releasing it.
HWND SetCapture(HWND window);
void ReleaseCapture();
HWND GetCapture();
// Mouse-message wParam flags
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010
// Hit-test codes (WM_NCHITTEST answers; WM_SETCURSOR, WM_MOUSEACTIVATE lParam low word)
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
// WM_MOUSEACTIVATE answers
#define MA_ACTIVATE 1
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3
#define MA_NOACTIVATEANDEAT 4

// Painting
HDC GetDC(HWND window);
short ReleaseDC(HWND window, HDC dc);
// Each BeginPaint needs its EndPaint with the same structure.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
void EndPaint(HWND window, const PAINTSTRUCT* paint);
void InvalidateRect(HWND window, const RECT* rect, BOOL erase);
void ValidateRect(HWND window, const RECT* rect);
void UpdateWindow(HWND window);
short FillRect(HDC dc, const RECT* rect, HBRUSH brush);
void FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
void DrawFocusRect(HDC dc, const RECT* rect);
BOOL DrawIcon(HDC dc, short x, short y, HICON icon);
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_VCENTER 0x0004
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_NOPREFIX 0x0800
#define DT_CALCRECT 0x0400
short DrawText(HDC dc, LPCSTR text, short count, LPRECT rect, UINT format);

// Messages
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Returns 0 for WM_QUIT. A nested loop must post the quit message again so that the outer loop
// ends as well.
BOOL GetMessage(LPMSG msg, HWND window, UINT first, UINT last);
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
BOOL PeekMessage(LPMSG msg, HWND window, UINT first, UINT last, UINT flags);
// TRUE means that msg was a key message, not that a character was made: releases and keys without
// a character give TRUE too.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
void PostQuitMessage(short exitCode);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
UINT RegisterWindowMessage(LPCSTR name);
LRESULT CallWindowProc(FARPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Timers: intervals below 10 ms run at 10 ms.
UINT SetTimer(HWND window, UINT id, UINT elapse, FARPROC timerProc);
// For a timer set without a window, pass 0 and the id that SetTimer returned, since SetTimer picks
// that id itself. FALSE when there is no such timer.
BOOL KillTimer(HWND window, UINT id);

// Cursor
short ShowCursor(BOOL show);
HCURSOR SetCursor(HCURSOR cursor);
void GetCursorPos(LPPOINT point);
void SetCursorPos(short x, short y);
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
#define IDC_ARROW MAKEINTRESOURCE(32512)

short GetSystemMetrics(short index);
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37

// Procedure instances: 32-bit tokens that stand for a procedure.
FARPROC MakeProcInstance(DLGPROC proc, HINSTANCE instance);
FARPROC MakeProcInstance(HOOKPROC proc, HINSTANCE instance);
FARPROC MakeProcInstance(WNDPROC proc, HINSTANCE instance);
FARPROC MakeProcInstance(TIMERPROC proc, HINSTANCE instance);
void FreeProcInstance(FARPROC proc);

// Resources and strings (code page 932 text)
short LoadString(HINSTANCE instance, UINT id, LPSTR buffer, short size);
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
// Changes the text in place, so it needs a writable, terminated buffer.
LPSTR AnsiUpper(LPSTR text);
LPSTR AnsiLower(LPSTR text);
short lstrcmpi(LPCSTR a, LPCSTR b);
short lstrcmp(LPCSTR a, LPCSTR b);
short lstrlen(LPCSTR text);
// Copies at most size - 1 bytes and always terminates.
LPSTR lstrcpyn(LPSTR destination, LPCSTR source, short size);
short wsprintf(LPSTR buffer, LPCSTR format, ...);

// Dialogs
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B
#define SS_CENTER 0x01L
#define SS_NOPREFIX 0x80L
// The code with which the system menu's loop offers its messages to CallMsgFilter.
#define MSGF_MENU 2
short DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, FARPROC dialogProc);
HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, FARPROC dialogProc);
void EndDialog(HWND dialog, short result);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsDialogMessage(HWND dialog, LPMSG msg);
HWND GetDlgItem(HWND dialog, short id);
short GetDlgCtrlID(HWND control);
void SetDlgItemInt(HWND dialog, short id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, short id, BOOL* translated, BOOL isSigned);
void SetDlgItemText(HWND dialog, short id, LPCSTR text);
short GetDlgItemText(HWND dialog, short id, LPSTR buffer, short size);
void CheckDlgButton(HWND dialog, short id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, short id);
void CheckRadioButton(HWND dialog, short first, short last, short check);
LRESULT SendDlgItemMessage(HWND dialog, short id, UINT message, WPARAM wParam, LPARAM lParam);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
void MapDialogRect(HWND dialog, LPRECT rect);
DWORD GetDialogBaseUnits();

// Menus
#define MF_BYPOSITION 0x0400
HMENU GetSystemMenu(HWND window, BOOL revert);
BOOL EnableMenuItem(HMENU menu, UINT id, UINT flags);
UINT GetMenuState(HMENU menu, UINT id, UINT flags);

// Message boxes
short MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags);

// Hooks (the Windows 3.0 forms and the Windows 3.1 Ex forms)
FARPROC SetWindowsHook(short kind, FARPROC proc);
BOOL UnhookWindowsHook(short kind, FARPROC proc);
LRESULT DefHookProc(short code, WPARAM wParam, LPARAM lParam, FARPROC* nextHook);
HHOOK SetWindowsHookEx(short kind, FARPROC proc, HINSTANCE instance, HTASK task);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, short code, WPARAM wParam, LPARAM lParam);
// When it returns nonzero, the calling loop drops the message and neither translates nor
// dispatches it.
BOOL CallMsgFilter(LPMSG msg, short code);

// Far pointers in an lParam travel as 32-bit tokens.
LPARAM PointerToLParam(const void* pointer);
void* LParamToPointer(LPARAM token);
