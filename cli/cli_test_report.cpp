/*
 * Chooses the report writer for a format and holds what the writers share: the count of finished
 * cases and the repair of text that is not UTF-8. ReportFormatNamed maps a word to the enum, and
 * FormatReport maps the enum to the function that builds the whole report as a string.
 */
#include "cli/cli_test_report.h"

namespace {

struct clFormatName {
    const char* m_name;
    clReportFormat m_format;
};
constexpr clFormatName kFormats[] = {{"text", clReportFormat::Text},
                                     {"tap", clReportFormat::Tap},
                                     {"junit", clReportFormat::Junit},
                                     {"json", clReportFormat::Json}};

// The length of the valid UTF-8 sequence at text[i], or 0.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    // 0 for leads 0x80 to 0xC1: bare continuation bytes, and C0 and C1, which could only begin
    // overlong forms.
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (lead > 0xF4 || length == 0 || i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    // Overlong forms, surrogates and code points above U+10FFFF.
    const unsigned char second = byte(i + 1);
    // ED A0 80 would decode to the surrogate U+D800 and F4 90 80 80 to U+110000, so the second
    // byte is enough to refuse them.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90))
        return 0;
    return length;
}

}  // namespace

std::size_t clTestReport::Count(bool passed) const {
    std::size_t count = 0;
    for (const clCaseResult& result : m_results)
        if (result.m_finished && result.m_pass == passed) ++count;
    return count;
}

bool ReportFormatNamed(std::string_view name, clReportFormat& format) {
    for (const clFormatName& known : kFormats) {
        if (name == known.m_name) {
            format = known.m_format;
            return true;
        }
    }
    return false;
}

std::string FormatReport(const clTestReport& report, clReportFormat format) {
    switch (format) {
        case clReportFormat::Text:
            return TextReport(report);
        case clReportFormat::Tap:
            return TapReport(report);
        case clReportFormat::Junit:
            return JunitReport(report);
        case clReportFormat::Json:
            return JsonReport(report);
    }
    return {};
}

std::string ValidUtf8(std::string_view text) {
    std::string valid;
    valid.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = SequenceLength(text, i);
        if (length == 0) {
            valid += "\xEF\xBF\xBD";
            // Moving on by one byte finds the next good character soonest: 41 E2 82 42 gives A,
            // two U+FFFD and B, as the 42 that broke the sequence is read again on its own.
            ++i;
        } else {
            valid.append(text.substr(i, length));
            i += length;
        }
    }
    return valid;
}
