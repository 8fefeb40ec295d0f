// Fixture of the layer check: a folder that includes another folder of its own layer.
#include "profiles/graphs.h"
#include "factors/enumeration.h"
  #  include "motifs/motif_search.h"
