// The saver hides the cursor from its first frame, though the mouse never moves: the
// window that appears under the cursor chooses its shape, as Windows asks it then.

#include "tests/support/desktop_session.h"
// After the tests' headers: Xlib's macros would spoil them.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace {

using namespace std::chrono_literals;

// The pixels of the cursor the server shows now that are not fully transparent.
int VisibleCursorPixels(const std::string& name) {
  ::Display* x = XOpenDisplay(name.c_str());
  if (x == nullptr) return -1;
  int eventBase = 0;
  int errorBase = 0;
  int visible = -1;
  if (XFixesQueryExtension(x, &eventBase, &errorBase)) {
    if (XFixesCursorImage* image = XFixesGetCursorImage(x)) {
      visible = 0;
      for (int i = 0; i < image->width * image->height; ++i) {
        if ((image->pixels[i] >> 24) != 0) ++visible;
      }
      XFree(image);
    }
  }
  XCloseDisplay(x);
  return visible;
}

using CursorTest = nightfog_test::DesktopSession;

TEST_F(CursorTest, NoCursorOverTheSaverWhileTheMouseStaysStill) {
  ASSERT_TRUE(Xdotool({"mousemove", "320", "240"}));
  ASSERT_GT(VisibleCursorPixels(display_), 0) << "the server shows no cursor to begin with";
  Start({"/s"});
  ExpectDrawingWithinASecond();
  // Over two stretches of about a second of drawing, whatever the machine's speed.
  for (int stretch : {1, 2}) {
    ASSERT_TRUE(AwaitNewFrames(20)) << "the saver stopped drawing\n" << Output();
    EXPECT_EQ(VisibleCursorPixels(display_), 0) << "cursor shown " << 20 * stretch << " frames in\n"
                                                << Output();
  }
  EXPECT_TRUE(program_->Running()) << Output();
}

}  // namespace
