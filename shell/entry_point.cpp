/*
 * Starts the program, picks one of two modes from the command line and undoes its registrations at
 * the end. WinMain stores the instance first, announces the program to the pen system if there is
 * one, and installs the help hook before any window exists. A run command creates the saver window
 * and pumps messages until WM_QUIT; any other command line leads to the configuration dialog. Both
 * paths come back to the same clean-up.
 */
#include "shell/entry_point.h"

#include <cstddef>

#include "resources/resource_ids.h"
#include "shell/default_saver_proc.h"
#include "shell/saver_procedures.h"
#include "shell/shared_strings.h"
#include "win16/windows.h"

HINSTANCE saverInstance = 0;
UINT helpMessage = 0;
FARPROC hookInstance = 0;
FARPROC previousHook = 0;

namespace {

constexpr UINT kSaverClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS;
constexpr WORD kSaverIcon = 100;  // named by the class, absent from the module
constexpr LPCSTR kPenRegistration = "RegisterPenApp";
constexpr WORD kPenRegisterFlags = 1;

// Compares the whole command line, ignoring case, so a command followed by further text does not
// match.
template <size_t N>
bool MatchesAny(LPCSTR commandLine, const LPCSTR (&commands)[N]) {
  for (LPCSTR command : commands) {
    if (lstrcmpi(commandLine, command) == 0) return true;
  }
  return false;
}

FARPROC FindPenRegistration() {
  // This metric is the module handle of the pen system's library, or 0 when none is installed.
  HMODULE penSystem = static_cast<HMODULE>(GetSystemMetrics(SM_PENWINDOWS));
  return GetProcAddress(penSystem, kPenRegistration);
}

// The pen system's registration function, called through a pointer of its own type.
using PenRegistrationProc = void (*)(WORD flags, BOOL registering);

void RegisterWithPenSystem(FARPROC registerPenApp, BOOL registering) {
  auto proc = reinterpret_cast<PenRegistrationProc>(ProcAddressOf(registerPenApp));
  if (proc) proc(kPenRegisterFlags, registering);
}

void InstallHelpHook(HINSTANCE instance) {
  LoadString(instance, IDS_SETTINGS_SECTION, settingsSection, sizeof settingsSection);
  // The section name doubles as the name of the registered message, so it has to be loaded first.
  // It stays in settingsSection for the settings reads even if registration fails.
  helpMessage = RegisterWindowMessage(settingsSection);
  if (helpMessage != 0) {
    hookInstance = MakeProcInstance(HELPMESSAGEFILTERHOOKFUNCTION, instance);
    previousHook = SetWindowsHook(WH_MSGFILTER, hookInstance);
  }
}

void RemoveHelpHook() {
  if (helpMessage != 0) {
    // Unhook before freeing the thunk, or the hook chain would still point at it.
    UnhookWindowsHook(WH_MSGFILTER, hookInstance);
    FreeProcInstance(hookInstance);
  }
}

short RunMessageLoop() {
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  // WM_QUIT ended the loop, so wParam is the value given to PostQuitMessage.
  return static_cast<short>(msg.wParam);
}

}  // namespace

short WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, short /*showCommand*/) {
  saverInstance = instance;
  FARPROC registerPenApp = FindPenRegistration();
  if (registerPenApp) RegisterWithPenSystem(registerPenApp, TRUE);
  InstallHelpHook(instance);

  short exitCode;
  if (MatchesAny(commandLine, kRunCommands)) {
    exitCode = CreateSaverWindow(instance, previous) ? RunMessageLoop() : 0;
  } else {
    exitCode = RunConfigureDialog(instance, MatchesAny(commandLine, kConfigureCommands));
  }

  if (registerPenApp) RegisterWithPenSystem(registerPenApp, FALSE);
  RemoveHelpHook();
  return exitCode;
}

BOOL CreateSaverWindow(HINSTANCE instance, HINSTANCE previous) {
  if (previous) return 0;

  WNDCLASS saverClass = {};
  saverClass.style = kSaverClassStyle;
  saverClass.lpfnWndProc = SCREENSAVERPROC;
  saverClass.cbClsExtra = 0;
  saverClass.cbWndExtra = 0;
  saverClass.hInstance = saverInstance;
  saverClass.hIcon = LoadIcon(saverInstance, MAKEINTRESOURCE(kSaverIcon));
  saverClass.hCursor = 0;
  saverClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  saverClass.lpszMenuName = nullptr;
  saverClass.lpszClassName = kSaverClass;
  if (!RegisterClass(&saverClass)) return 0;

  // saverWindow is assigned only when CreateWindowEx returns, so the window procedure still sees
  // the old value during WM_CREATE.
  saverWindow = CreateWindowEx(WS_EX_TOPMOST, kSaverClass, "", WS_POPUP | WS_VISIBLE, 0, 0,
                               GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 0, 0,
                               instance, nullptr);
  return saverWindow != 0;
}

// Returns 1 even when RegisterConfigClasses refuses and no dialog appears; 0 means only that the
// thunk could not be made. DialogBox is modal, so the thunk can be freed right after it.
short RunConfigureDialog(HINSTANCE instance, BOOL ownedByActive) {
  FARPROC dialogProc = MakeProcInstance(SCREENSAVERCONFIGUREDIALOG, instance);
  if (!dialogProc) return 0;
  HWND owner = ownedByActive ? GetActiveWindow() : 0;
  if (RegisterConfigClasses(instance)) {
    saverWindow = 0;
    DialogBox(instance, MAKEINTRESOURCE(IDD_CONFIGURE), owner, dialogProc);
  }
  FreeProcInstance(dialogProc);
  return 1;
}

LRESULT HELPMESSAGEFILTERHOOKFUNCTION(short code, WPARAM wParam, LPARAM lParam) {
  if (code < 0) return DefHookProc(code, wParam, lParam, &previousHook);
  // Code 0 is a dialog's message; positive codes, such as those of menus, are left unhandled.
  if (code > 0) return 0;

  const MSG* msg = static_cast<const MSG*>(LParamToPointer(lParam));
  if (!msg || msg->message != WM_KEYDOWN || msg->wParam != VK_F1) {
    return DefHookProc(code, wParam, lParam, &previousHook);
  }
  HWND target = msg->hwnd;
  // The focus is usually on a control, so climb to the window that is no child. Testing WS_CHILD
  // matters because GetParent of a popup returns its owner, which would carry the message past the
  // dialog.
  while ((GetWindowLong(target, GWL_STYLE) & WS_CHILD) && GetParent(target)) {
    target = GetParent(target);
  }
  PostMessage(target, helpMessage, 0, 0);
  return 1;
}
