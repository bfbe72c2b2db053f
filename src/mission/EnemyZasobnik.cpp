#include "mission/EnemyZasobnik.h"
