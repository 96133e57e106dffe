#include "state/data/X.h"
#include "site/data/KavlingData.h"
