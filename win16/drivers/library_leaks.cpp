// Driver modules load libraries (libdbus through SDL) that keep allocations for the
// life of the process; the sanitizer build's leak check must not count those. The
// check reads this at start-up, before any module is loaded, so every program that
// loads drivers links it (win16_program() in CMakeLists.txt).
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
