// The command-line pieces the tessarin and tessarin-help programs share: reading an option with
// a value (--ui, --keys), the front end used when --ui is not given, and starting the chosen one.
#pragma once

#include <string>

// True when argv[i] is the option `name` written "--name=value" or "--name value"; value receives
// what follows, and i moves past a separate value.
bool option_value(int argc, char** argv, int& i, const std::string& name, std::string& value);

// The front end used without --ui: "term" when standard output is a terminal and no key script
// is given, else "headless".
std::string default_frontend(const std::string& keys_file);

// Starts the front end named by --ui with the key script; on failure writes why on stderr as
// "<program>: ..." (an unknown name, an unreadable key script, a front end that cannot start
// here) and returns false.
bool start_frontend(const char* program, const std::string& ui, const std::string& keys_file);
