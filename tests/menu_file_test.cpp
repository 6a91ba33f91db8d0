// Reading menu files: the loader and the colour words.
#include <iconv.h>

#include <string>
#include <vector>

#include "harness/scripted_library.h"
#include "menu/menu_tree.h"
#include "menu/menu_check.h"
#include "screen/colours.h"
#include "screen/keyboard.h"
#include "screen/system.h"
#include "menu_fixture.h"

namespace {

// SetUp replaces the one in MenuTest without calling it, so the XDG_CONFIG folders are not
// redirected for these tests.
class MenuFileTest : public MenuTest {
protected:
    void SetUp() override { Start_Scripted_Library(); }
};

// Flattens the global Menu_Tree to text, so that one string comparison checks header order, names,
// colours and items. A header gives "[name/colour]", and each item follows it as "
// exit<submenu>text|". Bytes go out unconverted, so high characters are compared exactly.
std::string Describe_Tree() {
    std::string out;
    for (const Menu_Header& h : Menu_Tree) {
        out.append("[").append(h.Name()).append("/").append(std::to_string(h.Colour)).append("]");
        for (const Menu_Item& i : h.Items())
            out.append(" ").append(std::to_string(i.Exit_Code)).append("<").append(i.Submenu())
                .append(">").append(i.Text()).append("|");
        out += "\n";
    }
    return out;
}

// Example_Menu ends its lines with CR LF, so erasing one of the two characters yields the other
// two styles. The literal tree at the end is needed because three loads that were wrong in the
// same way would still agree with each other.
TEST_F(MenuFileTest, LineEndStylesLoadAlike) {
    Load_Menu_Text(std::string(Example_Menu));
    const std::string crlf = Describe_Tree();
    std::string cr(Example_Menu), lf(Example_Menu);
    std::erase(cr, '\n');
    std::erase(lf, '\r');
    Load_Menu_Text(cr);
    EXPECT_EQ(Describe_Tree(), crlf);
    Load_Menu_Text(lf);
    EXPECT_EQ(Describe_Tree(), crlf);
    EXPECT_EQ(crlf,
              "[MAIN/16] 1<>WordPerfect| 2<>Lotus 1-2-3| 0<Sub1>Printer Utilites| 0<Sub2>Disk Utilities|\n"
              "[Sub1/64] 3<>Set Font| 4<>Select Network Printer|\n"
              "[Sub2/0] 5<>Format| 6<>Copy|\n");
}

TEST_F(MenuFileTest, LineClassification) {
    // Text before the first header, lines without a colon and blank or control-only lines leave no
    // item. The first colon splits a line, and blanks around it are kept. A number is an exit code
    // unless its 16-bit value is 0, when it is taken as a submenu name: 65536 wraps to 0 and
    // becomes "65536", while 99999999999 is clamped first and its low 16 bits read as -1. Headers
    // of the same name stay separate, and the 0x1A at the end is not part of the text.
    Load_Menu_Text("junk before:any header\r"
              "  \t@$Blueprint:Red\r"
              "\x01\x02 \t\r"
              "1: leading blank\r"
              "2:two:colons\r"
              "0:zero\r"
              "Sub1 :trailing blank name\r"
              "x@$y:text\r"
              "no colon here\r"
              "\xb0:high\r"
              "-3:minus\r"
              "256:big\r"
              "65536:wraps\r"
              "99999999999:clamped\r"
              "+7:plus\r"
              "@$Blue Red Black Cyan\r"
              "@$Two:Red\r"
              "@$Two:Green\r"
              "1:last without end\x1a");
    EXPECT_EQ(Describe_Tree(),
              "[Blueprint/16] 1<> leading blank| 2<>two:colons| 0<0>zero| 0<Sub1 >trailing blank name|"
              " 0<x@$y>text| 0<\xb0>high| -3<>minus| 256<>big| 0<65536>wraps| -1<>clamped| 7<>plus|\n"
              "[Blue Red Black Cyan/0]\n[Two/64]\n[Two/32] 1<>last without end|\n");
}

TEST_F(MenuFileTest, LongLinesAreCutAndContinued) {
    const std::string name(100, 'N'), text(120, 'T');
    // The header line is 107 characters and fits one read; only its name is cut, to 80. The second
    // line is 221 characters, so its last 94 T's arrive as a separate piece, which has no colon
    // and adds no item.
    Load_Menu_Text("@$" + name + ":Cyan\r" + name + ":" + text + "\r1:" + std::string(10000, 'x') + "\r");
    ASSERT_EQ(Menu_Tree.size(), 1u);
    const Menu_Header& h = Menu_Tree[0];
    EXPECT_EQ(h.Name(), std::string(80, 'N'));
    ASSERT_GE(h.Items().size(), 2u);
    // "N..N:" is 101 characters, so the text is cut by the 127-character read.
    EXPECT_EQ(h.Items()[0].Submenu(), std::string(80, 'N'));
    EXPECT_EQ(h.Items()[0].Text(), std::string(26, 'T'));
    // Header name and submenu reference are cut at the same length. With different limits this
    // lookup would no longer find the section.
    EXPECT_EQ(Find_Section(h.Items()[0].Submenu()), &h);
    for (const Menu_Item& item : h.Items()) {
        EXPECT_LE(item.Text().size(), Menu_Text_Limit);
        EXPECT_LE(item.Submenu().size(), Menu_Text_Limit);
    }
}

// The colour is chosen by a fixed order of words, not by their position in the line: "White Black"
// gives Black. A word inside a longer name counts too, so "Blueprint:Red" is Blue.
TEST_F(MenuFileTest, ColourWordsInSearchOrder) {
    struct Case {
        std::string_view line;
        std::uint8_t Colour_Set_Record::*attribute;
    };
    const Case cases[] = {
        {"@$Blueprint:Red", &Colour_Set_Record::Blue},
        {"@$X:White Black", &Colour_Set_Record::Black},
        {"@$Brownish:Blue", &Colour_Set_Record::Brown},
        {"@$X:Magenta", &Colour_Set_Record::Magenta},
        {"@$Greenery:Cyan", &Colour_Set_Record::Green},
    };
    // Each field under test gets a value of its own, so a match shows which field of Colour_Set
    // was read.
    Colour_Set.Blue = 0x11, Colour_Set.Black = 0x01, Colour_Set.Brown = 0x61;
    Colour_Set.Magenta = 0x51, Colour_Set.Green = 0x21;
    for (const Case& c : cases) EXPECT_EQ(Header_Colour(c.line), Colour_Set.*c.attribute) << c.line;
}

// iconv's own UTF-8 to code page 437 conversion; empty when it refuses.
std::string Iconv_Cp437(std::string_view utf8) {
    iconv_t cd = iconv_open("CP437", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return "";
    // Code page 437 has one byte per character, so the output never needs more room than the UTF-8
    // input.
    std::string in(utf8), out(utf8.size(), '\0');
    char* in_ptr = in.data();
    char* out_ptr = out.data();
    std::size_t in_left = in.size(), out_left = out.size();
    const std::size_t r = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1)) return "";
    // iconv lowers out_left by the bytes it writes. For a lone "é", 2 bytes go in, 1 comes out,
    // and out_left is 1, so the result shrinks to 1 byte.
    out.resize(out.size() - out_left);
    return out;
}

// The tree a menu file gives when read as the program reads it.
std::string Tree_Of_File(std::string_view bytes) {
    // Each call overwrites text.mnu and loads a new tree, so Menu_Tree afterwards belongs to the
    // last file given.
    pc::scripted::write_file("text.mnu", bytes);
    std::string text;
    EXPECT_EQ(Read_Text_File("text.mnu", text, 1 << 20), File_Result::Ok);
    Load_Menu_Text(text);
    return Describe_Tree();
}

TEST_F(MenuFileTest, Utf8FilesReadAsTheirCodePage437Characters) {
    const std::string utf8 =
        "@$Café:Blue\r\n1:Café ░▒▓ │┤╡╗ ½ αßΣ àçü\r\n"
        "Menü été:π pi\r\n@$Menü été:Red\r\n2:" +
        [] { std::string e; for (int i = 0; i < 100; ++i) e += "é"; return e; }() + "\r\n";
    const std::string cp437 = Iconv_Cp437(utf8);
    ASSERT_FALSE(cp437.empty()) << "iconv knows CP437";
    const std::string tree = Tree_Of_File(utf8);
    // iconv serves as an independent reference: the converted bytes must load to the same tree as
    // the UTF-8 original.
    EXPECT_EQ(tree, Tree_Of_File(cp437));
    EXPECT_EQ(Tree_Of_File("\xEF\xBB\xBF" + utf8), tree) << "a byte-order mark is dropped";
    // Limits count characters: 100 of them are one line, cut at 80.
    ASSERT_EQ(Menu_Tree.size(), 2u);
    // "2:" and 100 times "é" are 102 characters but 202 bytes. Counted in bytes, the line would
    // pass the 127 limit and be split.
    ASSERT_EQ(Menu_Tree[1].Items().size(), 1u);
    EXPECT_EQ(Menu_Tree[1].Items()[0].Text(), std::string(80, '\x82'));

    struct Case {
        std::string name, bytes, tree;
    };
    // Valid UTF-8 without a code page 437 equivalent gives one "?" per character, whatever its
    // byte length. Malformed sequences are not replaced: their bytes reach the tree unchanged.
    const Case cases[] = {
        {"no code page 437 character", "@$M:Blue\r1:5 € 😀\r", "[M/16] 1<>5 ? ?|\n"},
        {"Latin-1, byte for byte", "@$M:Blue\r1:Caf\xe9\r", "[M/16] 1<>Caf\xe9|\n"},
        {"overlong form, byte for byte", "@$M:Blue\r1:\xc0\xaf\r", "[M/16] 1<>\xc0\xaf|\n"},
        {"surrogate, byte for byte", "@$M:Blue\r1:\xed\xa0\x80\r", "[M/16] 1<>\xed\xa0\x80|\n"},
        {"cut character, byte for byte", "@$M:Blue\r1:\xe2\x94", "[M/16] 1<>\xe2\x94|\n"},
        {"byte-order mark on ASCII", "\xEF\xBB\xBF@$M:Blue\r1:x\r", "[M/16] 1<>x|\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Tree_Of_File(c.bytes), c.tree) << c.name;
}

TEST_F(MenuFileTest, ShownTextNeutralisesControlCodes) {
    // ESC, CR, LF, BEL and DEL each become one "?", so the length stays the same; the high byte
    // 0xB0 is kept.
    EXPECT_EQ(Shown_Text("a\x1b[2J\r\n\x07\x7f\xb0z"), "a?[2J????\xb0z");
}

}  // namespace

namespace {

// Line and column of every finding, with its mistake's number.
std::string Finding_Places() {
    std::string out;
    // A finding prints as "line:column#number" with a space after it, in stored order; no findings
    // give an empty string.
    for (const Menu_Finding& f : Menu_Findings)
        out += std::to_string(f.Line) + ":" + std::to_string(f.Column) + "#" +
               std::to_string(static_cast<int>(f.Mistake)) + " ";
    return out;
}

}  // namespace

// An editor's line numbers, whatever ends the lines, and a line cut at 127
// characters keeps its number for the pieces read after the cut.
TEST_F(MenuFileTest, FindingsCarryTheLineAnEditorShows) {
    struct Case {
        std::string text, places;
    };
    const std::string long_line = "1:" + std::string(200, 'x');
    // Columns start at 1 and a tab counts as one. After a cut they run on through the same line:
    // 128, 255 and 382 lie 127 apart. For mistake 0 the column is that of a colour word in the
    // wrong case, as with "green" at 5, or else the start of the header, as with "Grey" at 3.
    const Case cases[] = {
        {"@$M:Blue\r\nno colon\r\n", "2:1#8 "},
        {"@$M:Blue\rno colon\r", "2:1#8 "},
        {"@$M:Blue\nno colon\n", "2:1#8 "},
        // LF CR is two line ends to the loader: an empty line between.
        {"@$M:Blue\n\rno colon\n", "3:1#8 "},
        {"@$M:Blue\r\n\r\n\n\r  no colon", "5:3#8 "},
        {"@$M:Blue\r\n" + long_line + "\r\nno colon\r\n", "2:81#12 2:128#6 2:128#8 3:1#8 "},
        {"@$M:Blue\r\n" + long_line + long_line + "\r\n", "2:81#12 2:128#6 2:255#8 2:382#8 "},
        {"1:before\r\n@$M:green\r\n", "1:1#2 2:5#0 "},
        {"@$M:Blue\r\n\t\t@$N:Grey\r\n", "2:3#0 "},
    };
    for (const Case& c : cases) {
        // Check mode is needed here, because the default reading keeps only the finding that stops
        // it.
        Load_Menu_Text(c.text, Menu_Reading::Check);
        EXPECT_EQ(Finding_Places(), c.places) << Shown_Text(c.text);
    }
}

// The run stops reading at the first header without a colour word, where it
// stops the program; the check reads on. The line of a menu line is known.
TEST_F(MenuFileTest, TheRunReadsUpToItsStopAndTheCheckReadsOn) {
    const std::string text =
        "@$MAIN:Blue\r\n1:One\r\nno colon\r\nGone:To nowhere\r\n@$Logs:grey\r\n2:Two\r\n@$X:blue\r\n";
    Load_Menu_Text(text);
    ASSERT_NE(Menu_Load_Stop(), nullptr);
    EXPECT_EQ(Menu_Findings.size(), 1u) << "the run keeps only its stop";
    EXPECT_EQ(Menu_Load_Stop()->Line, 5u);
    EXPECT_EQ(Load_Stop_Message(*Menu_Load_Stop()), "No such color in @$Logs:grey.");
    EXPECT_EQ(Menu_Items.size(), 2u) << "nothing after the stop is read";
    EXPECT_EQ(Menu_Item_Line(Menu_Items[1]), 4u);

    Load_Menu_Text(text, Menu_Reading::Check);
    EXPECT_EQ(Menu_Items.size(), 3u);
    EXPECT_EQ(Menu_Load_Stop()->Line, 5u) << "the first stop is the run's";
    EXPECT_EQ(Finding_Places(), "3:1#8 5:1#0 7:5#0 ");
}
