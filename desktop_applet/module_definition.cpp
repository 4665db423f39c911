// The module definition:
//   NAME         NFDESK
//   DESCRIPTION  'Desktop: screen saver'
//   EXETYPE      WINDOWS
//   EXPORTS      the dialog procedures the platform calls
// Its profiles are those of the saver's installation, in the saver's Windows directory.
#include <iterator>

#include "desktop_applet/entry_point.h"
#include "desktop_applet/resources.h"

namespace {

const LPCSTR kExports[] = {
    "DESKTOPDLGPROC",
    "CHANGEPASSWORDDLGPROC",
};

// The class of every dialog: --until ends the run by closing the Desktop dialog.
constexpr char kDialogClass[] = "#32770";

}  // namespace

const Win16LaunchDescription desktopLaunch = {
    NIGHTFOG_VERSION,
    nullptr,  // no command line: the dialog is shown
    nullptr,
    0,
    nullptr,
    0,
    kDialogClass,
    0,
    0,
    0,
    nullptr,
    0,
    0,
};

const Win16Module desktopModule = {
    "NFDESK",
    "Desktop: screen saver",
    kExports,
    std::size(kExports),
    DesktopMain,
    desktopDialogs,
    desktopDialogCount,
    desktopStrings,
    desktopStringCount,
    &desktopLaunch,
    "NIGHTFOG",
};
