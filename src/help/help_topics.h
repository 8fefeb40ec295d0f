// Help topics: where the topic files are, reading one into screen lines, and the list of all
// topics for the table of contents. A topic is a text file "<name>.txt" (name: letters, digits,
// '_' or '-', e.g. "900" or "overview") whose first line is its title and whose other lines are
// its text; lines wider than the viewer are wrapped at blanks, tabs expanded, UTF-8 mapped to the
// screen's code page.
#pragma once

#include <string>
#include <vector>

// Width of a text line in the viewer (columns 3 to 78).
constexpr int HELP_TEXT_WIDTH = 76;

struct help_topic {
    std::string name;               // file name without ".txt"
    std::string title;              // first line, in screen characters
    std::vector<std::string> lines; // text lines in screen characters, at most HELP_TEXT_WIDTH
};

// The directory holding the topic files, ending with '/': $TESSARIN_HELP_DIR, then "help" beside
// the program, then ../share/tessarin/help beside it, then the build tree's topic folder. Empty
// when none of them exists.
std::string help_topic_dir();
// True when name can name a topic file (1 to 40 letters, digits, '_' or '-'), so that no topic
// name reaches outside the topic directory.
bool help_valid_name(const std::string &name);
// Reads topic name from dir into t. Returns 0, or -1 when the name is not valid or the file cannot
// be read.
int help_read_topic(const std::string &dir, const std::string &name, help_topic &t);
// Names of all topic files in dir except "contents": words first in alphabetical order, then
// numbers in numerical order.
std::vector<std::string> help_list_topics(const std::string &dir);
// Splits one text line into screen lines of at most width characters, breaking at blanks; the
// continuation lines keep the first line's indent.
std::vector<std::string> help_wrap(const std::string &line, int width);
