#pragma once
// The two requests the translation tools make of a spreadsheet: a values batch get (one value
// range per requested range, in request order) and a values batch update (raw text, each
// range written from its top-left cell). Failures throw std::runtime_error with the service's
// message; a failed update has changed nothing.
#include <optional>
#include <string>
#include <vector>

#include "tools/sheets/DelimitedText.h"

namespace griya::tools {

struct ValueRange {
    std::string Range;
    std::optional<SheetRows> Values;  // none: the range holds no value at all
};

class ISheetsService {
public:
    virtual ~ISheetsService() = default;
    virtual std::vector<ValueRange> BatchGet(const std::string& spreadsheetId,
                                             const std::vector<std::string>& ranges) = 0;
    virtual void BatchUpdate(const std::string& spreadsheetId, const std::vector<ValueRange>& data) = 0;
};

}  // namespace griya::tools
