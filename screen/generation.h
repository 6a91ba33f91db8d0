// The two generations of the library: the menu program's and the video
// setup program's. Each program's main picks one before anything else.
#pragma once

enum class Generation { Menu_Program, Setup_Program };

extern Generation Library_Generation;

inline bool Setup_Generation() { return Library_Generation == Generation::Setup_Program; }
