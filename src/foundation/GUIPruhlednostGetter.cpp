#include "foundation/GUIPruhlednostGetter.h"
