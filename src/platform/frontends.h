// Factories of the front ends, for platform_select_frontend(). Each returns nullptr when its
// front end cannot start (no terminal, no display); the terminal's then says why in *problem.
#pragma once

#include <memory>
#include <string>

#include "platform/frontend.h"

std::unique_ptr<Frontend> make_term_frontend(std::string* problem = nullptr);
std::unique_ptr<Frontend> make_window_frontend();
// A headless front end reading the key script text; reports a script error and stops the program
// with status 2 (or throws HeadlessScriptError in test mode, see headless.h).
std::unique_ptr<Frontend> make_headless_frontend(const std::string& script_text,
                                                 const std::string& script_name);
