// The test command's JUnit report, read back with a real XML parser: well formed, one testsuite per
// program and one testcase per case, failures counted, names escaped. Built where Qt is (its XML reader).
#include <QXmlStreamReader>
#include <map>
#include <string>

#include "tests/cli/cli_fixture.h"

namespace {

// The elements of an XML document by name, each with its attributes; empty when the text is not
// well-formed XML.
struct XmlElements {
    std::multimap<std::string, std::map<std::string, std::string>> m_elements;
    bool m_wellFormed = false;
};

XmlElements ParseXml(const std::string& text) {
    XmlElements result;
    QXmlStreamReader reader(QByteArray::fromStdString(text));
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) continue;
        std::map<std::string, std::string> values;
        for (const QXmlStreamAttribute& attribute : reader.attributes())
            values[attribute.name().toString().toStdString()] = attribute.value().toString().toStdString();
        result.m_elements.emplace(reader.name().toString().toStdString(), values);
    }
    result.m_wellFormed = !reader.hasError();
    if (!result.m_wellFormed) result.m_elements.clear();
    return result;
}

}  // namespace

TEST_F(CliTest, JUnitReportHasASuitePerProgramACasePerCaseAndItsFailures) {
    const CliResult junit =
        Run({"test", std::string(BRONTIUM_EXAMPLES_DIR) + "/calculator.tests.toml",
             std::string(BRONTIUM_EXAMPLES_DIR) + "/calculator.s",
             std::string(BRONTIUM_GRADING_DIR) + "/calculator_wrong.s", "--format", "junit"});
    EXPECT_EQ(junit.status, 1);
    const XmlElements xml = ParseXml(junit.out);
    ASSERT_TRUE(xml.m_wellFormed) << junit.out;
    EXPECT_EQ(xml.m_elements.count("testsuite"), 2u);
    EXPECT_EQ(xml.m_elements.count("testcase"), 20u);
    EXPECT_EQ(xml.m_elements.count("failure"), 4u);
    EXPECT_EQ(xml.m_elements.find("testsuites")->second.at("failures"), "4");
}

TEST_F(CliTest, JUnitReportEscapesNamesAndDropsControlCharacters) {
    WriteFile(dir / "loop.s", "loop:   LD.W    R0, 0x8032\n        JMP     loop\n");
    WriteFile(dir / "cases.toml",
              "program = \"loop.s\"\n[[case]]\nname = \"<a & \\\"b\\\"> # \\u0001\"\n"
              "max_steps = 2\nexpect = [\"R0 == 0x1234\"]\n");
    const CliResult junit = Run({"test", "cases.toml", "--format", "junit"});
    const XmlElements xml = ParseXml(junit.out);
    ASSERT_TRUE(xml.m_wellFormed) << junit.out;
    EXPECT_EQ(xml.m_elements.find("testcase")->second.at("name"), "<a & \"b\"> #  ");
}
