// Hands the analysis step to the enumeration before main starts (install_analysis_step of
// analysis_step.h). Built as an object of its own that every program and test links whole, so
// that no program can run a search without its analysis step.
#include "analysis/analysis_step.h"

namespace {

struct analysis_step_setup {
    analysis_step_setup() { install_analysis_step(); }
};

const analysis_step_setup s_setup;

} // namespace
