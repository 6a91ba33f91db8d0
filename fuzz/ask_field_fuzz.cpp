// Ask_Field with any field specification, prompt, place and preset value,
// in either library generation, and a key stream. The input: a flags byte,
// column, row and attribute bytes, then the field text, the prompt and
// the value each ended by a line feed, then the keys (fuzz_support.h).
//
// Properties: each question ends on Enter or Esc (a pause on any key),
// takes a key unless it is no field at all, keeps the value within the
// field's width, and gives the field options, the current field and the
// colours back as it found them.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "fields/field_entry.h"
#include "fields/field_spec.h"
#include "fuzz_support.h"
#include "harness/scripted_library.h"
#include "screen/colours.h"
#include "screen/generation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz_Input input{std::string_view(reinterpret_cast<const char*>(data), size)};
    const std::uint8_t flags = input.Byte();
    const int column = 1 + input.Byte() % 80;
    const int row = 1 + input.Byte() % 25;
    const std::uint8_t attribute = input.Byte();
    const std::string spec(input.Part("\n").substr(0, 40));
    const std::string prompt(input.Part("\n").substr(0, 100));
    std::string value(input.Part("\n").substr(0, 100));

    Start_Scripted_Fields({.mode = flags & 1 ? 7 : 3, .own_directory = false},
                          flags & 2 ? Generation::Setup_Program : Generation::Menu_Program);
    Field_Options = static_cast<std::uint8_t>(flags >> 4);
    Field_Right_Margin = static_cast<std::int16_t>(flags & 4 ? 40 + input.Byte() % 41 : 0);
    Fuzz_Push_Keys(input.rest);

    const Field_Spec field = Parse_Field_Spec(spec);
    const std::size_t limit = std::max({value.size(), static_cast<std::size_t>(std::max(field.width, 1)),
                                        field.picture.size(), std::size_t{8}});
    const std::uint8_t options = Field_Options;
    const std::int16_t current = Field_Current;
    const Colour_Set_Record colours = Colour_Set;
    pc::scripted::run([&] {
        for (;;) {
            const std::size_t before = pc::scripted::keys_left();
            Ask_Field(column, row, attribute, prompt, spec, value);
            FUZZ_CHECK(Last_Key == Key_Enter || Last_Key == Key_Esc || field.type == Field_Type::Pause,
                       "a question ends on Enter or Esc");
            FUZZ_CHECK(value.size() <= limit, "the value keeps within the field");
            FUZZ_CHECK(Field_Options == options && Field_Current == current,
                       "the field globals are given back");
            FUZZ_CHECK(Colour_Set.Normal == colours.Normal &&
                           Colour_Set.Current_Background == colours.Current_Background,
                       "the colours are given back");
            const bool took_key = pc::scripted::keys_left() < before;
            FUZZ_CHECK(took_key == (field.type != Field_Type::None) || before == 0,
                       "a question takes a key unless there is no field");
            if (!took_key) return 0;
        }
    });
    return 0;
}
