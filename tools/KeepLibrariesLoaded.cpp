// Sanitizer builds only: libraries stay loaded until exit, so LeakSanitizer can still read them.
//
// LeakSanitizer looks for leaks when the program exits. By then closing the window has unloaded
// the GL driver, whose globals held the driver's own start-up allocations: with the driver gone
// those blocks look leaked, and their stacks end in an unloaded module that no suppression can
// name. A dlclose that keeps the library loaded lets the leak check see those globals (and name
// the module of any real leak). Nothing in the game unloads a library on purpose.

extern "C" int dlclose(void*) { return 0; }
