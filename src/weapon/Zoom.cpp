#include "weapon/Zoom.h"
