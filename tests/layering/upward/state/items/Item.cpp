#include "state/storage/Inventory.h"
