// A scratch directory per test in which brontium-cli runs and its files are written.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/cli_process.h"

class CliTest : public ::testing::Test {
protected:
    CliTest() {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        // Tests of other builds may run at the same time.
        dir = std::filesystem::path(::testing::TempDir()) / ("cli_" + name + "_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~CliTest() override { std::filesystem::remove_all(dir); }

    // Writes a program file into the test's directory and returns its name there.
    std::string Program(const std::string& name, int address, const std::vector<uint8_t>& bytes) {
        WriteFile(dir / name, HexProgram(address, bytes));
        return name;
    }

    CliResult Run(const std::vector<std::string>& args) { return RunCli(args, dir); }

    std::filesystem::path dir;
};
