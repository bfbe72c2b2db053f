#include "weapon/Termovize.h"
