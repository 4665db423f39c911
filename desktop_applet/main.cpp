/*
 * Hands the command line and the module description to the launcher.
 */
#include "desktop_applet/resources.h"
#include "win16/launcher/launcher.h"

int main(int argc, char** argv) { return Win16Launch(argc, argv, desktopModule); }
