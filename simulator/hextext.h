// A 16-bit value as the desktop writes addresses and register values: four hexadecimal digits in
// capitals, "00AF".
#pragma once

#include <QString>
#include <cstdint>

QString Hex(uint16_t value);
