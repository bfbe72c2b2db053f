#include "enemies/Enemy.h"

// Enemy holds data only for now; its behaviour is added with the enemies' own work.
