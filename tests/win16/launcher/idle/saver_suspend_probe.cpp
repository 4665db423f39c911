// A program that holds the X server's screen saver off as SDL2 games and players do:
// XScreenSaverSuspend(dpy, True), then it sleeps until a signal ends it (its leaving
// ends the suspend). It writes the file named by its argument once the server has the
// suspend.
//   saver_suspend_probe FILE
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  int eventBase = 0, errorBase = 0;
  if (!XScreenSaverQueryExtension(display, &eventBase, &errorBase)) return 1;
  XScreenSaverSuspend(display, True);
  XSync(display, False);
  if (std::FILE* sign = std::fopen(argv[1], "w")) std::fclose(sign);
  for (;;) pause();
}
