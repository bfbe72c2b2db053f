#include "weapon/Nadech.h"
