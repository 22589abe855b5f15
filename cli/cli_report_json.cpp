/*
 * Writes the results of a test run as one JSON object. JsonReport goes through the programs and,
 * for each, through the shared list of cases, looks up the result by both indexes, adds up the
 * program's totals and has CaseJson build the entry. ordered_json keeps the members in the order
 * they are added.
 */
#include <nlohmann/json.hpp>

#include "cli/cli_test_report.h"

namespace {

nlohmann::ordered_json CaseJson(const clTestCase& testCase, const clCaseResult& result) {
    // Every key is set here, nulls included, so a case has the same members in the same order
    // whether or not it has a stop or a reason; the assignments below only replace values.
    nlohmann::ordered_json json = {
        {"name", testCase.m_name},   {"pass", result.m_pass},
        {"points", result.m_points}, {"max_points", result.m_maxPoints},
        {"stop", nullptr},           {"stop_detail", nullptr},
        {"steps", result.m_steps},   {"cycles", result.m_cycles},
        {"reason", nullptr},         {"failures", nlohmann::ordered_json::array()},
        {"trace", result.m_trace},
    };
    if (!result.m_stop.empty()) {
        json["stop"] = result.m_stop;
        json["stop_detail"] = result.m_stopDetail;
    }
    if (!result.m_reason.empty()) json["reason"] = result.m_reason;
    for (const clExpectFailure& failure : result.m_failures) {
        nlohmann::ordered_json actual = nlohmann::ordered_json::object();
        for (const clActualValue& value : failure.m_actual) {
            // The stop is reported by its word; other names take m_value.
            if (value.m_name == "stop") {
                actual[value.m_name] = value.m_word;
            } else {
                actual[value.m_name] = value.m_value;
            }
        }
        json["failures"].push_back(
            {{"expect", failure.m_expect}, {"actual", actual}, {"message", failure.Message()}});
    }
    return json;
}

}  // namespace

std::string JsonReport(const clTestReport& report) {
    const std::vector<clTestCase>& cases = report.m_file.m_cases;
    nlohmann::ordered_json programs = nlohmann::ordered_json::array();
    for (std::size_t p = 0; p < report.m_programs.size(); ++p) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        long long points = 0;
        long long maxPoints = 0;
        int passed = 0;
        int failed = 0;
        for (std::size_t c = 0; c < cases.size(); ++c) {
            const clCaseResult& result = report.Result(p, c);
            // A case that did not finish is left out of both the list and the totals: with
            // finished cases at 3 of 5 and 2 of 2 points and a third unfinished, the program shows
            // 5 of 7.
            if (!result.m_finished) continue;
            points += result.m_points;
            maxPoints += result.m_maxPoints;
            ++(result.m_pass ? passed : failed);
            list.push_back(CaseJson(cases[c], result));
        }
        programs.push_back({{"program", report.m_programs[p].Path()},
                            {"passed", passed},
                            {"failed", failed},
                            {"points", points},
                            {"max_points", maxPoints},
                            {"cases", list}});
    }
    const nlohmann::ordered_json json = {{"cases_file", report.m_file.m_path},
                                         {"passed", report.Count(true)},
                                         {"failed", report.Count(false)},
                                         {"interrupted", report.m_interrupted},
                                         {"programs", programs}};
    // Bytes that are not UTF-8, say in a path, become U+FFFD; the default handler would throw.
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}
