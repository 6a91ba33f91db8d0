// Long random key streams into every field type, both library generations:
// no overrun (the sanitizers watch), no hang, the value within its width,
// and the field ends on the Enter that closes every stream.
#include <random>
#include <string>
#include <vector>

#include "fields/edit_field.h"
#include "fields/field_entry.h"
#include "fields/field_spec.h"
#include "fields_fixture.h"
#include "screen/output.h"

namespace {

// A number from 0 to n - 1.
int Below(std::mt19937& random, std::size_t n) { return static_cast<int>(random() % n); }

const int Special_Keys[] = {Key_Backspace, Key_Ctrl_Backspace, Key_Home, Key_End, Key_Left,
                            Key_Right, Key_Ins, Key_Del, Key_Up, Key_Down, Key_PgUp, Key_PgDn,
                            Key_Tab, Key_F1, Key_F2, -1, -130, 0};

// Mostly characters and editing keys, now and then an ending key. Enter and
// Esc are rare so that the streams run long.
std::vector<int> Random_Keys(std::mt19937& random, int count, std::string_view favoured) {
    std::vector<int> keys;
    for (int n = 0; n < count; ++n) {
        const int pick = Below(random, 100);
        if (pick < 40 && !favoured.empty())
            keys.push_back(static_cast<unsigned char>(favoured[static_cast<std::size_t>(Below(random, favoured.size()))]));
        else if (pick < 60)
            keys.push_back(32 + Below(random, 95));
        else if (pick < 68)
            keys.push_back(1 + Below(random, 255));
        else if (pick < 98)
            keys.push_back(Special_Keys[Below(random, std::size(Special_Keys))]);
        else
            keys.push_back(Below(random, 2) ? Key_Enter : Key_Esc);
    }
    // Emptied, every field takes Enter.
    keys.push_back(Key_Ctrl_Backspace);
    keys.push_back(Key_Enter);
    return keys;
}

class FieldFuzzTest : public FieldTest {};

TEST_F(FieldFuzzTest, EditFieldWithAnyOptionsWidthAndPlace) {
    std::mt19937 random(4242);
    for (int n = 0; n < 400; ++n) {
        const bool setup = n % 4 == 3;
        if (setup) Setup_Program(); else SetUp();
        const int width = Below(random, 40);
        const int column = 1 + Below(random, 80);
        const int row = 1 + Below(random, 25);
        Field_Options = static_cast<std::uint8_t>(Below(random, 16));
        Field_Right_Margin = static_cast<std::int16_t>(Below(random, 3) == 0 ? Below(random, 90) : 0);
        std::string value(static_cast<std::size_t>(Below(random, 50)), 'v');
        const std::size_t limit = std::max(value.size(), static_cast<std::size_t>(std::max(width, 1)));
        const std::string allowed = Below(random, 3) == 0 ? "0123456789-." : "";
        Push(Random_Keys(random, 200, allowed));
        run([&] {
            // Auto_Exit or an ending key may end it early; go on until the stream is used up.
            while (pc::scripted::keys_left() > 0) {
                Set_Cursor(column, row);
                Edit_Field(width, allowed, value);
                EXPECT_LE(value.size(), limit);
            }
            return 0;
        });
        EXPECT_FALSE(exhausted()) << "width " << width;
        EXPECT_LE(value.size(), limit) << "width " << width;
    }
}

TEST_F(FieldFuzzTest, AskFieldOfEveryType) {
    const char* const specs[] = {"A10,",     "U5,abc",    "A1,YyNn",  "A.,YN",       "A.,",
                                 "SV3,YES,NO ", "SUV2,NY,SY", "SX4,",  "C,",          "CI,T",
                                 "Y",        "4I,0 9999", "5I,0 9999", "6I.DD,",     "DD.DD,-50 50",
                                 "4Z,-10 10", "F8,",      "F20,",     "A70,",        "Q3,"};
    std::mt19937 random(1993);
    for (int round = 0; round < 24; ++round) {
        for (const char* spec : specs) {
            const bool setup = round % 3 == 2;
            if (setup) Setup_Program(); else SetUp();
            const Field_Spec field = Parse_Field_Spec(spec);
            Field_Right_Margin = static_cast<std::int16_t>(round == 1 ? 40 : 0);
            std::string value;
            Push(Random_Keys(random, 150, field.type == Field_Type::Number ? "0123456789.-" : "yn0123456789/-"));
            const int column = 1 + Below(random, 60);
            const int row = 1 + Below(random, 25);
            run([&] {
                // A question answered early is asked again until the keys run
                // out; one that is no field takes no keys.
                do {
                    Ask_Field(column, row, 0x1E, "Q: ", spec, value);
                    EXPECT_TRUE(Last_Key == Key_Enter || Last_Key == Key_Esc ||
                                field.type == Field_Type::Pause);
                } while (field.type != Field_Type::None && pc::scripted::keys_left() > 0);
                return 0;
            });
            EXPECT_FALSE(exhausted()) << spec;
            if (field.type == Field_Type::None) {
                EXPECT_EQ(pc::scripted::keys_left(), 152u);
            }
            const std::size_t width = static_cast<std::size_t>(std::max(field.width, 1));
            EXPECT_LE(value.size(), std::max<std::size_t>(width, 8)) << spec;
        }
    }
}

}  // namespace
