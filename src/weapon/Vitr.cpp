#include "weapon/Vitr.h"
