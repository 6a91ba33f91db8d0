// Ctrl+L is the terminal's key to draw itself again, except in a field
// that stores it: there it stays a character of the text.
#include <string>

#include "fields/edit_field.h"
#include "fields_fixture.h"

namespace {

using FormFeedTest = FieldTest;

TEST_F(FormFeedTest, OnlyAFieldThatStoresCtrlLGetsItAsAKey) {
    struct Case {
        const char* name;
        std::uint8_t options;
        std::string allowed;
        bool taken;
    };
    const Case cases[] = {
        {"a plain field", 0, "", false},
        {"a raw field", Raw, "", true},
        {"a field that allows form feed", 0, "ab\f", true},
        {"a field that allows letters", 0, "ab", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Field_Options = c.options;
        bool taken = !c.taken;
        pc::scripted::on_present([&] { taken = pc::form_feed_key(); });
        Push({'a', Key_Enter});
        std::string value;
        pc::scripted::run([&] {
            Set_Cursor(5, 5);
            Edit_Field(5, c.allowed, value);
            return 0;
        });
        EXPECT_EQ(taken, c.taken);
        EXPECT_FALSE(pc::form_feed_key()) << "given back after the field";
    }
}

}  // namespace
