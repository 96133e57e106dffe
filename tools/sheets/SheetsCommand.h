#pragma once
// The authors' command over the translation sheet files:
//   griya-sheets push|pull dialogues|missions [--sheets DIR] [--spreadsheet ID] [--sheet NAME]
//                [--content DIR] [--format csv|tsv]
// push writes every conversation under content/dialogue (in key order) or every mission under
// content/missions (files in name order, missions in file order) into the sheet; pull reads
// them back and rewrites those content files, only the texts and translations changed.
// Defaults: --sheets sheets, --spreadsheet griya, --sheet Dialogues or Missions,
// --content the game's content folder, --format csv (for a sheet file not made yet).
#include <string>
#include <vector>

namespace griya::tools {

// The process's exit status: 0 done, 1 the run failed (nothing pulled into the files), 2 usage.
int RunSheetsCommand(const std::vector<std::string>& args, const std::string& defaultContentDir);

}  // namespace griya::tools
