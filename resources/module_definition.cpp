// The module definition:
//   NAME         NIGHTFOG
//   DESCRIPTION  'SCRNSAVE : Vesko(small)'
//   EXETYPE      WINDOWS
//   CODE/DATA    one segment each
//   HEAPSIZE     4000
//   STACKSIZE    8000
//   EXPORTS      the window, dialog and hook procedures the platform calls
#include <iterator>

#include "resources/resources.h"
#include "win16/kernel/kernel.h"

namespace {

const LPCSTR kExports[] = {
    "SCREENSAVERPROC",
    "SCREENSAVERCONFIGUREDIALOG",
    "DLGGETPASSWORD",
    "DLGINVALIDPASSWORD",
    "HELPMESSAGEFILTERHOOKFUNCTION",
};

}  // namespace

const Win16Module nightfogModule = {
    "NIGHTFOG",
    "SCRNSAVE : Vesko(small)",
    kExports,
    std::size(kExports),
    WinMain,
    nightfogDialogs,
    nightfogDialogCount,
    nightfogStrings,
    nightfogStringCount,
    &nightfogLaunch,
};
