// The version every Tessarin program reports with --version.
#pragma once

#define TESSARIN_VERSION "1.0.0"
