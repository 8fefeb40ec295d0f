// Leaving the program with unsaved work: the question asked by Quit, by closing the window and by
// an interrupt (Ctrl+C), and the handlers that route the latter two to it.
#pragma once

// With edited proteins or an unsaved result list, asks once whether to leave without saving.
// True to leave (also when nothing is unsaved), false to stay.
bool leave_confirmed();
// Installs the handling of a closed window and of SIGINT: with nothing unsaved the program ends
// at once as before; otherwise the question is asked at the next wait for a key.
void install_quit_handling();
