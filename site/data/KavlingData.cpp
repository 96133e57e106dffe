#include "site/data/KavlingData.h"

KavlingData::KavlingData() {
    Key = "Kavling";
    Name = "Kavling";
}
