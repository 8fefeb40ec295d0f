// The property window: the names of the scales of a property file (".PPT") in the list widget of
// the names editor, where the user marks the scales to load; the marked scales then replace the
// loaded ones in the record `proper`. The protein marks and the protein window geometry, which
// the window borrows, are given back whatever happens.
#pragma once

#include <string>

#include "data/records.h"

// Most scales loaded at a time.
constexpr int MAX_SCALES = 49;

// Runs the property window on the file path. Returns 0 when scales were loaded or none was
// marked (the loaded scales then stay); -1 when the file cannot be opened or is larger than
// 60,000 bytes; -2 no memory; -20 when 50 or more scales were marked (no scales are loaded
// afterwards); -100 when the file gave fewer usable scales than were marked; or a negative
// result of the list editor. On -1, -2 and -100 the scales loaded before stay as they were.
int block3(redtxt1& v1, markbl& mr, proper& ppt, const std::string& path);

// The number of scales marked when the last property window was left (the figure of its -20).
int block3_marked();

// Key-hint line of the property window on row 25. Returns 0.
int printbar_bl3();

// The position bar of the property window on row v1.bar: 'l' line number only, 'c' column
// number only, any other value the whole bar ("Line", "Col"). Nothing is drawn when v1.l + 25 >
// 80. Returns 0.
int printbar3(const redtxt1& v1, const markbl& mr, int ch);
