#pragma once
#include "state/items/Item.h"
