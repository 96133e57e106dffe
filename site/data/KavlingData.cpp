/*
 * Hands the record type to the save-record macro and sets Key and Name to the same text.
 */
#include "site/data/KavlingData.h"

#include "state/data/SaveRecords.h"

GRIYA_SAVE_RECORD(KavlingData, 6);

KavlingData::KavlingData() {
    Key = "Kavling";
    Name = "Kavling";
}
