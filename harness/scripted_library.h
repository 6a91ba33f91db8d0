// The library afresh on a fresh scripted PC, as a program's start leaves
// it, for the tests' fixtures and the fuzz targets that drive the library
// without a program around it.
#pragma once

#include "calculator/calculator.h"
#include "fields/field_globals.h"
#include "pc/scripted/scripted.h"
#include "printer/printer.h"
#include "screen/generation.h"
#include "screen/load_video_file.h"
#include "screen/reset.h"
#include "screen/timing.h"

// The screen library, its delay calibrated, with the built-in colours.
inline void Start_Scripted_Library(const pc::scripted::Options& options = {},
                                   Generation generation = Generation::Menu_Program) {
    pc::scripted::start(options);
    Reset_Screen_Library(generation);
    Calibrate_Delay();
    Load_Video_File("");
}

// The same with the field globals at their start values.
inline void Start_Scripted_Fields(const pc::scripted::Options& options = {},
                                  Generation generation = Generation::Menu_Program) {
    Start_Scripted_Library(options, generation);
    Reset_Fields();
}

// The same with the calculator closed and no print job: the menu program's
// F2 as it finds them.
inline void Start_Scripted_Calculator(const pc::scripted::Options& options = {}) {
    Start_Scripted_Library(options);
    Reset_Calculator();
    Reset_Printer();
}
