// The label column of the program listing: beside a line, the labels that name its address ("loop:")
// and the name of the place a branch, jump or call goes to ("-> done"). The listing text itself never
// changes; the column starts at kListingSymbolColumn characters, right of the longest listing text.
#pragma once

#include <string>

class clSimulator;

constexpr int kListingSymbolColumn = 41;

// The column's text for listing line `line`; empty when the machine has no names for it.
std::string ListingSymbols(const clSimulator& sim, int line);
// The names beside trace entry k (0 newest): of the executed instruction's address ("loop+2") and of
// each address it read or wrote ("Wr count"); empty for other entries or without names.
std::string TraceSymbols(const clSimulator& sim, int k);
// The listing text, and when the column is not empty, blanks up to the column and the column.
std::string ListingLineWithSymbols(const clSimulator& sim, int line);
