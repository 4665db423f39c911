// The program's entry in the web build. Once the program has waited (its stack unwound
// to give the browser its turn), a return from main reaches no one: exit reports the
// status to the page. One build holds the programs a page runs: argv[0] names which.
#include <cstdlib>
#include <cstring>
#include <new>

#include "desktop_applet/resources.h"
#include "resources/resources.h"
#include "win16/gdi/font.h"
#include "win16/kernel/kernel.h"
#include "win16/launcher/launcher.h"

#ifdef NIGHTFOG_PAGE_HOST
#include "win16/drivers/canvas/canvas_display.h"
#include "win16/user/window_tree.h"

extern "C" {
void nightfog_page_wait_fonts();
int nightfog_page_tree_wanted();
void nightfog_page_take_tree(const char* json);
}
#endif

namespace {

constexpr char kDesktopProgram[] = "nightfog-desktop";

// This build has no exceptions to carry a failed allocation to the launcher: a screen
// or file too large for the page's memory ends the run as it ends natively.
void OutOfMemory() { FatalAppExit(0, "Out of memory: the run cannot go on."); }

#ifdef NIGHTFOG_PAGE_HOST
// The page's accessible tree, when it asked, as the program is about to wait (the page
// may not call into a sleeping program).
void GiveWindowTree() {
  if (nightfog_page_tree_wanted()) nightfog_page_take_tree(win16::DescribeWindowTree().c_str());
}
#endif

}  // namespace

int main(int argc, char** argv) {
  std::set_new_handler(OutOfMemory);
#ifdef NIGHTFOG_PAGE_HOST
  // The page fetches the fonts while the program starts; only text waits for them.
  win16::SetFontFilesWait(nightfog_page_wait_fonts);
  win16::SetPageWaitObserver(GiveWindowTree);
#endif
  const char* name = argc > 0 ? std::strrchr(argv[0], '/') : nullptr;
  name = name != nullptr ? name + 1 : (argc > 0 ? argv[0] : "");
  const Win16Module& module = std::strcmp(name, kDesktopProgram) == 0 ? desktopModule : nightfogModule;
  std::exit(Win16Launch(argc, argv, module));
}
