// Whether a text typed where an address or a value goes is a name of the program or a number, and the
// name's value. Every front end reads such fields through this one rule:
//   uint16_t value = 0;
//   std::string unknown;
//   switch (ReadTypedName(text, &symbols, value, unknown)) {
//   case clTypedName::Known: ...;      // value holds what the name (with any offset) stands for
//   case clTypedName::Unknown: ...;    // refuse; unknown is the first name the program lacks, or empty
//   case clTypedName::NotAName: ...;   // read the text as the field reads numbers
//   }
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class clProgramSymbols;

enum class clTypedName { Known, Unknown, NotAName };

// A text (without surrounding blanks) that starts with a letter or '_' and is not made only of
// hexadecimal digits: "loop", "bad_x", "table+4"; never "dead", "BEEF" or "1Fzz".
bool IsTypedName(std::string_view text);

// A name of the program wins over any reading as a number, so a label "add" is the label. Otherwise a
// text that IsTypedName is Unknown, even when it begins with hexadecimal digits ("dead_end"), and any
// other text is NotAName. symbols may be null (a program without names). value is set only for Known;
// unknownName only for Unknown.
clTypedName ReadTypedName(std::string_view text, const clProgramSymbols* symbols, uint16_t& value,
                          std::string& unknownName);

// The refusal of a name the program does not define: "No label named 'lop' in the program."
std::string NoLabelText(std::string_view name);
