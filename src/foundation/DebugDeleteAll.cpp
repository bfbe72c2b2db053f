#include "foundation/DebugDeleteAll.h"
