#include "emu_mem_access.h"

void clMemAccess::PrintLog(std::FILE* out) const {
    for (int i = 0; i < m_count; ++i) {
        const char* format = m_logSize[i] == 'W' ? "        %s.%c [%04X] %04X\n" : "        %s.%c [%04X] %02X\n";
        std::fprintf(out, format, m_logKind[i], m_logSize[i], m_logAddress[i], m_logValue[i]);
    }
}
