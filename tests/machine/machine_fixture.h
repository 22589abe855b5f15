// Test support for the machine: a machine holding a small program written byte by byte over a memory of
// NOPs, and a host that records instead of showing.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "simulator/machine/cl_recording_host.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/machine/cl_simulator_test_hook.h"

// What a step says when PC starts no listing line.
inline constexpr const char* kNoLineMessage =
    "The current PC location is either outside the external RAM or else it was not thought to be a valid "
    "code location when the image was originally loaded. Refer to documentation as to how to proceed from "
    "here.";

// Every byte 0xFF (NOP, one byte, one cycle) until a test writes its program and resets.
class MachineTest : public ::testing::Test {
protected:
    static constexpr uint8_t kNop = 0xFF;

    MachineTest() { std::fill_n(clSimulatorTestHook::Memory(m), clSimulator::kMemorySize, kNop); }

    void Write(int address, std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) clSimulatorTestHook::Memory(m)[address++ & 0xFFFF] = b;
    }

    // Four instructions from 0x0000 whose accesses touch internal RAM, each as its log entries name it.
    void WriteInternalAccesses() {
        Write(0x0000, {0xD0, 0x34, 0x12});  // 0000  LD.W R0, #0x1234
        Write(0x0003, {0xB1, 0x04, 0xA0});  // 0003  LD.W R1, 0xA004    Rd.W@A004
        Write(0x0006, {0xBC, 0x05, 0xA0});  // 0006  ST.B 0xA005, R0    Wr.B@A005
        Write(0x0009, {0xB8, 0x06, 0xA0});  // 0009  ST.W 0xA006, R0    Wr.B@A006, Wr.B@A007
    }

    // Memory and registers from random, the vector base 0 and no break on access (violations are still
    // logged), then reset quietly: runs go all over the map and end only at their count or where no
    // instruction starts.
    template <class Random>
    void ResetRandomly(Random& random) {
        for (int a = 0; a < clSimulator::kMemorySize; ++a)
            clSimulatorTestHook::Memory(m)[a] = static_cast<uint8_t>(random());
        for (int r = REG_R0; r <= REG_PS; ++r)
            clSimulatorTestHook::State(m).m_registers[r] = static_cast<uint16_t>(random());
        clSimulatorTestHook::State(m).m_registers[REG_VBASE] = 0;
        m.SetBreakOnAccess(false, false);
        m.SetBreakOnAccess(true, false);
        ResetQuietly();
    }

    // Resets and forgets what the reset told the host.
    void ResetQuietly() {
        m.Reset(host);
        host.m_hints.clear();
    }

    void Step() {
        bool violation = false;
        m.Step(host, violation);
    }

    // The whole trace, newest first.
    std::vector<std::string> Trace() const {
        std::vector<std::string> entries;
        for (int k = 0; k < m.TraceCount(); ++k) entries.push_back(m.TraceEntry(k));
        return entries;
    }

    clSimulator m;
    clRecordingHost host;
};
