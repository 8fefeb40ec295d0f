// The two fixed pieces of the main screen: the title text and the key-hint line of the menu bar,
// drawn by the main loop (shell/menu_bar.cpp).
#pragma once

// Draws the four title lines of the main screen (rows 3 to 6, white on blue). Returns 0.
int print_zast();
// Draws the key-hint line of the menu bar on row 25. Returns 0.
int printbar001();
