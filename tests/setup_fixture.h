// A fresh emulated PC in an empty folder, for runs of the video setup
// program and its screens.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/scripted/run_files.h"
#include "pc/scripted/scripted.h"
#include "screen/keyboard.h"
#include "screen_fixture.h"
#include "setup/help_file.h"
#include "setup/huepatch.h"

class SetupTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // An installed help file must not stand in for a missing one.
        Help_Data_Folder = "/nonexistent/zorbel";
    }

    static void Write_File(const std::string& name, std::string_view bytes) { pc::scripted::write_file(name, bytes); }
    static std::string Read_File(const std::string& name) { return pc::scripted::file_bytes(name); }

    static void Push(const std::vector<int>& keys) {
        for (int key : keys) pc::scripted::push_key(key);
    }

    // Runs huepatch with these arguments after the program name.
    static int Run(const std::vector<std::string>& arguments) {
        // The scripted PC is already started: nothing to hand for the start.
        return pc::scripted::run_main([](int argc, const char* const* argv) { return Huepatch_Main(argc, argv); },
                                      "huepatch", arguments);
    }
};
