// The program's entry in the web build. Once the program has waited (its stack unwound
// to give the browser its turn), a return from main reaches no one: exit reports the
// status to the page.
#include <cstdlib>

#include "resources/resources.h"
#include "win16/launcher/launcher.h"

int main(int argc, char** argv) { std::exit(Win16Launch(argc, argv, nightfogModule)); }
