// A whole listing, as the machine prints it, assembles to an image whose listing is the same text.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "simulator/machine/cl_recording_host.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/machine/hex_loader.h"
#include "tools/assembler/assembler.h"
#include "tools/assembler/intel_hex_writer.h"

namespace {

std::vector<std::string> ListingTexts(const clSimulator& sim) {
    std::vector<std::string> texts;
    for (int j = 0; j < sim.ListingCount(); ++j) texts.push_back(sim.Listing()[j].Text());
    return texts;
}

// The listing of the start-up machine's random memory holds every kind of instruction in quantity.
TEST(ListingRoundTrip, TheStartUpListingAssemblesLoadsAndListsIdentically) {
    clRecordingHost host;
    clSimulator original;
    original.RandomiseMemory();
    original.Reset(host);
    std::string source;
    for (const std::string& line : ListingTexts(original)) source += line + "\n";

    const clAsmResult result = AssembleSource(source);
    ASSERT_TRUE(result.Ok()) << result.m_errors[0].m_line << ": " << result.m_errors[0].m_message;

    clSimulator copy;
    std::istringstream hex(WriteIntelHex(result.m_chunks));
    ASSERT_TRUE(LoadIntelHex(hex, copy, host));
    EXPECT_TRUE(host.m_messages.empty());

    const std::vector<std::string> before = ListingTexts(original);
    const std::vector<std::string> after = ListingTexts(copy);
    ASSERT_EQ(before.size(), after.size());
    // The bytes may differ where the processor ignores bits; the instruction texts may not.
    for (size_t j = 0; j < before.size(); ++j)
        ASSERT_EQ(before[j].substr(19), after[j].substr(19)) << before[j];
}

}  // namespace
