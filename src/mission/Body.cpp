#include "mission/Body.h"
