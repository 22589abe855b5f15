/*
 * Pads with leading zeros, so 0 gives "0000".
 */
#include "simulator/hextext.h"

QString Hex(uint16_t value) {
    return QString::asprintf("%04X", value);
}
