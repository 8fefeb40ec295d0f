// Hard copy of the graphics screen on the printer port: a 9-pin dot-matrix printer in bit-image
// mode (ESC/P bands of 8 rows) or a laser printer in PCL raster graphics. Every pixel whose
// colour differs from the background prints as a dot. Beside each copy the screen is also saved
// as a PNG picture, whose name the message line shows afterwards.
#pragma once

// Asks "To laser printer? Y/N" (after checking that the printer is ready) and prints the screen
// as answered; any other key prints nothing. Leaves the screen as it was. Returns 0.
int print_sc();
// Dot-matrix copy: returns 0 when done or stopped with Esc, 8 when the display is not EGA/VGA.
int prn_scr();
// Laser copy: returns 0 when done or stopped with Esc (the page is still closed), 4 when its
// buffers cannot be taken (nothing sent after the header), 8 when the display is not EGA/VGA.
int prn_scr_laser();
