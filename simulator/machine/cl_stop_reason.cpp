/*
 * Builds the one-line text of a stop from a fixed head per kind and a detail taken from the
 * clStopReason fields that the kind uses. RunnerStopText and DesktopStopText differ only in the
 * table column for the head, so both name a stop's place alike.
 */
#include "simulator/machine/cl_stop_reason.h"

#include <cstdio>

namespace {

const clStopKindName& NameOf(clStopKind kind) {
    // Searched by kind, so the rows need not follow the enum's order; a kind without a row gets
    // the first row's words.
    for (const clStopKindName& name : kStopKindNames)
        if (name.m_kind == kind) return name;
    return kStopKindNames[0];
}

std::string AddressText(uint16_t address, const std::string& label) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", address);
    return label.empty() ? std::string(text) : std::string(text) + " (" + label + ")";
}

// What follows the kind's word: the same for the runner and the desktop program.
std::string Detail(const clStopReason& reason) {
    switch (reason.m_kind) {
        case clStopKind::Breakpoint:
        case clStopKind::Goal:
            return AddressText(reason.m_address, reason.m_label);
        case clStopKind::InvalidPc:
            return AddressText(reason.m_address, {});
        case clStopKind::Watchpoint:
        case clStopKind::Violation:
            return AccessText(reason.m_access);
        case clStopKind::Condition:
            return reason.m_condition + " at " + AddressText(reason.m_address, {});
        // These kinds have no detail: the empty text makes Joined return the head alone, without a
        // trailing space.
        case clStopKind::None:
        case clStopKind::StepLimit:
        case clStopKind::Halted:
        case clStopKind::Interrupted:
            break;
    }
    return {};
}

std::string Joined(const char* head, const std::string& detail) {
    return detail.empty() ? std::string(head) : std::string(head) + " " + detail;
}

}  // namespace

std::string AccessText(const clBusAccess& access) {
    char text[16];
    // The buffer holds 15 characters and the terminator; snprintf cuts off anything longer.
    std::snprintf(text, sizeof text, "%s.%c@%04X", access.KindText(), access.SizeLetter(), access.m_address);
    return text;
}

std::string RunnerStopText(const clStopReason& reason) {
    return "stopped: " + Joined(NameOf(reason.m_kind).m_word, Detail(reason));
}

std::string DesktopStopText(const clStopReason& reason) {
    return Joined(NameOf(reason.m_kind).m_desktop, Detail(reason));
}
