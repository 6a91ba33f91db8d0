// A fresh emulated PC with the menu program's library on a colour screen.
#pragma once

#include <gtest/gtest.h>

#include "pc/scripted/scripted.h"
#include "screen/colours.h"
#include "screen/generation.h"
#include "screen/keyboard.h"
#include "screen/output.h"
#include "screen/timing.h"

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override { Start(pc::scripted::Options{}); }

    void Start(const pc::scripted::Options& options,
               Generation generation = Generation::Menu_Program) {
        pc::scripted::start(options);
        Library_Generation = generation;
        Reset_Keyboard();
        Colour_Set = {};
        Delay_Count = 0;
        Calibrate_Delay();
        Load_Video_File("");
    }
};
