// Field specification texts ("A20,", "A1,YyNn", "SV3,YES,NO ", "CI,T",
// "4I,0 9999", ...) taken apart.
#pragma once

#include <string>
#include <string_view>

enum class Field_Type { None, Text, Upper_Text, Choice, Pause, Validated, Date, Yes_No, Number };

struct Field_Spec {
    Field_Type type = Field_Type::None;
    int width = 0;               // characters of the value
    std::string allowed;         // typable characters, choice keys or value list
    bool upper = false;          // validated text: letters to upper case
    bool check = false;          // validated text: the value must be in the list
    bool year_first = false;     // date stored as YY/MM/DD
    bool today = false;          // empty date drawn as today's
    std::string picture;         // number
    float low = -1e10f, high = 1e10f;
};

// The type letter is read in either case. In the video setup program there
// are no validated texts and no "F" pictures.
Field_Spec Parse_Field_Spec(std::string_view spec);
