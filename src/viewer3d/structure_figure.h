// Paper figures of the 3D viewer: the current stereo pair drawn through Cairo, dark on white,
// with the structure's file name as its title and no key bar, written as SVG, PDF and PNG.
// Leans on the drawing tables of molecule_drawing.h and the view copy of molecule_geometry.h.
#pragma once

#include <string>

#include "viewer3d/molecule_drawing.h"

// The colour of EGA colour code c (0-63, bits rgbRGB) as 0..1 RGB, darkened so that it stays
// visible on white: a colour brighter than luminance 0.35 is scaled down to it.
void figure_colour(int c, double rgb[3]);

// A figure file: path (SVG, PDF or PNG by its extension) and the figure's size, width x height
// (points, pixels for PNG).
struct figure_file {
    std::string path;
    int width = 0, height = 0;
};

// Draws the pair into the figure file: the title centred in a band of fs * 2.5 at the top
// (fs = min(width, height) / 28), two squares of side s = min((width - 3 fs) / 2,
// height - 3.5 fs) at left fs + i (s + fs) and bottom 2.5 fs + s; view atom k goes to
// x = left + s (X cos a + Y sin a - low) / (high - low), y = bottom - s (Z - low) / (high - low),
// a 0 in the left picture and the stereo angle in the right one. Rows in painter's order as on
// the screen. Returns 0 or -1.
int write_structure_figure(const mol_tables& t, int n, const mol_look& look, double low, double high,
                           const std::string& title, const figure_file& file);

// Writes the pair as structure-N.svg, .pdf (720 x 400 points) and .png (the figure size of the
// graphs, TESSARIN_FIGURE_SIZE) in the current directory, N the first free number. Returns 0 or
// -1 (the files of that figure are then removed); name gets the base name.
int write_structure_figures(const mol_tables& t, int n, const mol_look& look, double low,
                            double high, const std::string& title, std::string& name);
