// Fixture of the layer check: a lower folder that includes a higher one.
#pragma once
#include "ui/keys.h"
#include "data/records.h"
