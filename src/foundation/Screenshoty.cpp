#include "foundation/Screenshoty.h"
