// A field asked inside a routine that acts on the mouse: clicks and the
// wheel neither end nor change it, and raise no message.
#include <string>
#include <vector>

#include "fields/field_entry.h"
#include "fields_fixture.h"
#include "mouse_fixture.h"

namespace {

TEST_F(FieldTest, AskedFieldsTakeNoClicks) {
    struct Case {
        const char* spec;
        std::string value;
    };
    const Case cases[] = {{"A.,YN", "Y"}, {"P", "keep"}, {"C,", "01/02/93"}, {"10", "text"}, {"4I,0 9999", "12"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        SetUp();
        std::string value = c.value;
        for (int column : {1, 20, 60}) {
            push_click(column, 12);
            push_mouse(MouseAction::Press, column, 12, 2);
            push_mouse(MouseAction::WheelDown, column, 12);
        }
        const std::size_t tones = pc::scripted::tones().size();
        run([&] {
            Mouse_Wanted wanted;   // as in the calculator's date mode
            Ask_Field(20, 12, 0x1E, "Answer: ", c.spec, value);
            return 0;
        });
        EXPECT_TRUE(exhausted()) << "still waiting for a key";
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(Message_Line(), "") << render();
        EXPECT_EQ(pc::scripted::tones().size(), tones);
    }
}

}  // namespace
