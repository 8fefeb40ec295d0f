// Fixture of the layer check: includes that point down or stay in the folder pass.
#pragma once
#include <vector>
#include "data/records.h"
#include "ui/keys.h"
#include "platform/screen.h"
