// griya-sheets: pushes dialogue and mission texts to the translation sheet files and pulls
// the translations back into content/ (see tools/sheets/SheetsCommand.h).
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/sheets/SheetsCommand.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const char* content = std::getenv("GRIYA_CONTENT_DIR");
    return griya::tools::RunSheetsCommand(args, content && *content ? content : GRIYA_CONTENT_DIR);
}
