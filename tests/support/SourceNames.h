// The names the game's code spells out where it uses them (a picture drawn, a clip moved, a scene variable read):
// read from the sources themselves, so they cannot drift from the code, and added to the table of the part each
// source file belongs to. Sounds, items and texts have one source each (their lists and rows headers), which the
// name tables read instead.
#pragma once

#include "support/GameDataCheck.h"

#include <string>
#include <vector>

namespace Mivo {

// The table a source file of game/ belongs to, by its file name; empty for files of no table (the stand-in and
// the test location, whose data are test data) and for the locations' rows headers, whose rows the name tables
// add themselves.
std::string SourceOwner(const std::string& folder, const std::string& fileName);

// The literal names of one source text. Scene files ("properties/Scene...") and text files
// ("properties/localized/...") it names also widen the table's scene and text files. Without scene names the
// clip paths and definitions are left out.
void AddSourceNames(NameTable& table, const std::string& source, bool withSceneNames = true);

// The text ids a source spells out where it shows them (given to a call that shows or looks up a text, or kept in
// a constant named "...Text..."): each is a second spelling of a row of a texts header.
std::vector<std::string> LiteralTextIds(const std::string& source);

// Every .cpp and .h of game/locations, game/minigames, game/frontend and game/core under the source root, added
// to the table of its owner (a table is made for an owner the list does not have yet).
void AddGameSourceNames(std::vector<NameTable>& tables, const std::string& sourceRoot);

} // namespace Mivo
