// Loading an Intel HEX program into a machine's memory.
//
// LoadIntelHexFile opens a file and hands it to LoadIntelHex. Data records (type 0) are stored straight
// into memory as they are read; the end record (type 1) resets the machine, which decodes the new image.
// Every problem is told through host.ShowMessage and stops the load (a data record whose length
// disagrees with its count is only skipped). Both return true when the end record was reached.
#pragma once

#include <istream>
#include <string>

class clHost;
class clSimulator;

bool LoadIntelHex(std::istream& in, clSimulator& sim, clHost& host);

// "Could not open file." when the path cannot be opened for reading or is a directory.
bool LoadIntelHexFile(const std::string& path, clSimulator& sim, clHost& host);
