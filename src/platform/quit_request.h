// Requests to end the program that do not come as keys: the window closed, an interrupt signal.
// The front ends and signal handlers record them; the keyboard layer hands them to the routine
// the program installs, at the next wait for a key, where a question can be asked safely.
#pragma once

// Records a request to end the program. Safe to call from a signal handler.
void quit_request();
// Whether a request waits to be handled.
bool quit_pending();
// Sets the routine that handles a request (it may end the program or return to go on). Without
// one, a request ends the program at once.
void quit_set_handler(void (*handler)());
// Runs the handler for a waiting request, never from inside itself. True when a request was
// taken (handled or dropped).
bool quit_poll();
