// zorbel --check where users run it: each menu file of a table of
// mistakes checked without a terminal (the findings on standard output,
// exactly), and the same file run as a menu on a pseudo-terminal, where it
// still stops, or not, as the findings say.
#include <string>
#include <vector>

#include "tests/terminal/zorbel_fixture.h"

namespace {

// What the run of the file as a menu does.
enum class Run {
    // Files with errors can end here too: before_header.mnu has its first line left out, and a
    // line naming a missing section matters only once it is chosen.
    Menu,    // shows the menu; Esc ends it with status 0
    Stops,   // the message at load, a key, status 0
    Ends,    // the backdrop, then status 0 at once
};

struct Check_Case {
    std::string name;
    std::string bytes;
    std::vector<std::string> lines;   // standard output of zorbel --check name
    // Exit status of the check: 1 as soon as there is an error, 0 when there are only warnings or
    // notes. long_line.mnu has three warnings and still gives 0.
    int status;
    // Set apart from status, because a failed check does not settle how the menu starts: of the
    // files with status 1, some show the menu, some stop at load and some end at once.
    Run run;
    std::string message;
};

// The numbers follow from narrow types and widths. A status keeps 8 bits, so 300 - 256 gives 44,
// -1 gives 255 and 256 gives 0; an option number keeps 16, so 65536 reads as 0 and the line
// becomes a submenu line. Text cut at column 81 after a two-character "1:" or "2:" leaves columns
// 3 to 80, 78 characters. A line is read up to 127 characters, so the rest of a longer one starts
// at column 128 and, having no colon, gets a finding of its own there.
const std::vector<Check_Case> Check_Cases = {
    {"colour_case.mnu",
     "@$MAIN:Blue\r\n"
     "Logs:See the logs\r\n"
     "@$Logs:green\r\n"
     "1:Tail\r\n",
     {"colour_case.mnu:3:8: error: green: colour words are case significant; did you mean Green? zorbel stops at load with \"No such color in @$Logs:green.\"",
      "colour_case.mnu: 1 error, 0 warnings"},
     1, Run::Stops, "No such color in @$Logs:green."},
    // the usage text's first sample
    {"usage_sample.mnu",
     "@$MAIN\r\n"
     "ErrorLevel:Option Name\r\n"
     "@$SUBNAME:Option Name\r\n",
     {"usage_sample.mnu:1:1: error: section header without a colour word (Black, Brown, Blue, Green, Red, Cyan, Magenta, White): zorbel stops at load with \"No such color in @$MAIN.\"",
      "usage_sample.mnu:2:1: error: submenu line names no section \"ErrorLevel\": zorbel stops when it is chosen",
      "usage_sample.mnu:3:1: error: section header without a colour word (Black, Brown, Blue, Green, Red, Cyan, Magenta, White): zorbel stops at load with \"No such color in @$SUBNAME:Option Name.\"",
      "usage_sample.mnu:3:1: warning: section \"SUBNAME\" is opened by no submenu line reached from the main section",
      "usage_sample.mnu:3:1: warning: section \"SUBNAME\" has no lines: zorbel shows an empty list",
      "usage_sample.mnu: 3 errors, 2 warnings"},
     1, Run::Stops, "No such color in @$MAIN."},
    // the README's three kinds of line
    {"readme.mnu",
     "@$MAIN:Blue\n"
     "1:WordPerfect\n"
     "Sub1:Printer Utilites\n",
     {"readme.mnu:3:1: error: submenu line names no section \"Sub1\": zorbel stops when it is chosen",
      "readme.mnu: 1 error, 0 warnings"},
     1, Run::Menu, ""},
    {"submenu_typo.mnu",
     "@$MAIN:Blue\r\n"
     "Servces:Services\r\n"
     "@$Services:Red\r\n"
     "1:Restart\r\n",
     {"submenu_typo.mnu:2:1: error: submenu line names no section \"Servces\" (did you mean \"Services\"?): zorbel stops when it is chosen",
      "submenu_typo.mnu:3:1: warning: section \"Services\" is opened by no submenu line reached from the main section",
      "submenu_typo.mnu: 1 error, 1 warning"},
     1, Run::Menu, ""},
    {"submenu_case.mnu",
     "@$MAIN:Blue\n"
     "sub1:Printers\n"
     "Sub2 :Disks\n"
     "@$Sub1:Red\n"
     "1:One\n"
     "@$Sub2:Red\n"
     "2:Two\n",
     {"submenu_case.mnu:2:1: error: submenu line names no section \"sub1\" (did you mean \"Sub1\"?): zorbel stops when it is chosen",
      "submenu_case.mnu:3:1: error: submenu line names no section \"Sub2 \" (did you mean \"Sub2\"?): zorbel stops when it is chosen",
      "submenu_case.mnu:4:1: warning: section \"Sub1\" is opened by no submenu line reached from the main section",
      "submenu_case.mnu:6:1: warning: section \"Sub2\" is opened by no submenu line reached from the main section",
      "submenu_case.mnu: 2 errors, 2 warnings"},
     1, Run::Menu, ""},
    {"before_header.mnu",
     "1:Orphan\r\n"
     "@$MAIN:Blue\r\n"
     "2:Two\r\n",
     {"before_header.mnu:1:1: error: line before the first section header: zorbel leaves it out",
      "before_header.mnu: 1 error, 0 warnings"},
     1, Run::Menu, ""},
    // comments before the first header are no mistake
    {"top_comment.mnu",
     "# The jobs of the front desk\r\n"
     "REM kept by the office\r\n"
     "@$MAIN:Blue\r\n"
     "1:One\r\n",
     {"top_comment.mnu: 0 errors, 0 warnings"},
     0, Run::Menu, ""},
    {"no_header.mnu",
     "1:One\r\n"
     "2:Two\r\n",
     {"no_header.mnu:1:1: error: line before the first section header: zorbel leaves it out",
      "no_header.mnu:1:1: error: no section header: zorbel shows the backdrop and ends at once",
      "no_header.mnu:2:1: error: line before the first section header: zorbel leaves it out",
      "no_header.mnu: 3 errors, 0 warnings"},
     1, Run::Ends, ""},
    {"empty.mnu",
     "",
     {"empty.mnu:1:1: error: empty file: zorbel shows the backdrop and ends at once",
      "empty.mnu: 1 error, 0 warnings"},
     1, Run::Ends, ""},
    {"numbers.mnu",
     "@$MAIN:Blue\r\n"
     "256:Like Esc\r\n"
     "300:Job 44\r\n"
     "-1:Job 255\r\n"
     "0:Zero\r\n"
     "00:Double zero\r\n"
     "65536:Wraps\r\n"
     "255:Fine\r\n",
     {"numbers.mnu:2:1: warning: option number 256 ends zorbel with status 0, as Esc does, but leaves a history file",
      "numbers.mnu:3:1: warning: option number 300 ends zorbel with status 44 (its low 8 bits)",
      "numbers.mnu:4:1: warning: option number -1 ends zorbel with status 255 (its low 8 bits)",
      "numbers.mnu:5:1: warning: number 0 reads as 0 (its low 16 bits), so this is a submenu line named \"0\", not an option line",
      "numbers.mnu:5:1: error: submenu line names no section \"0\": zorbel stops when it is chosen",
      "numbers.mnu:6:1: warning: number 00 reads as 0 (its low 16 bits), so this is a submenu line named \"00\", not an option line",
      "numbers.mnu:6:1: error: submenu line names no section \"00\": zorbel stops when it is chosen",
      "numbers.mnu:7:1: warning: number 65536 reads as 0 (its low 16 bits), so this is a submenu line named \"65536\", not an option line",
      "numbers.mnu:7:1: error: submenu line names no section \"65536\": zorbel stops when it is chosen",
      "numbers.mnu: 3 errors, 6 warnings"},
     1, Run::Menu, ""},
    {"long_line.mnu",
     "@$MAIN:Blue\r\n"
     "1:xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\r\n"
     "2:yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy\r\n"
     "3:After\r\n",
     {"long_line.mnu:3:81: warning: text wider than the list: it is cut here, before \"yyyyyyyyyyyyyyyyyyyy...\"",
      "long_line.mnu:3:128: warning: line longer than 127 characters: from here, \"yyyyyyyyyyyy\" is read as a line of its own",
      "long_line.mnu:3:128: warning: line without \":\": zorbel leaves it out",
      "long_line.mnu: 0 errors, 3 warnings"},
     0, Run::Menu, ""},
    {"comments.mnu",
     "@$MAIN:Blue\r\n"
     "# TODO: fix this\r\n"
     "; old: entry\r\n"
     "// note: here\r\n"
     "REM 5: five\r\n"
     "# a plain comment\r\n"
     "REMOTE:Remote jobs\r\n"
     "@$REMOTE:Red\r\n"
     "1:One\r\n",
     {"comments.mnu:2:1: warning: line looks like a comment but holds \":\", so zorbel shows it as a submenu line named \"# TODO\"",
      "comments.mnu:2:1: error: submenu line names no section \"# TODO\": zorbel stops when it is chosen",
      "comments.mnu:3:1: warning: line looks like a comment but holds \":\", so zorbel shows it as a submenu line named \"; old\"",
      "comments.mnu:3:1: error: submenu line names no section \"; old\": zorbel stops when it is chosen",
      "comments.mnu:4:1: warning: line looks like a comment but holds \":\", so zorbel shows it as a submenu line named \"// note\"",
      "comments.mnu:4:1: error: submenu line names no section \"// note\": zorbel stops when it is chosen",
      "comments.mnu:5:1: warning: line looks like a comment but holds \":\", so zorbel shows it as a submenu line named \"REM 5\"",
      "comments.mnu:5:1: error: submenu line names no section \"REM 5\": zorbel stops when it is chosen",
      "comments.mnu: 4 errors, 4 warnings"},
     1, Run::Menu, ""},
    {"no_colon.mnu",
     "@$MAIN:Blue\r\n"
     "1:One\r\n"
     "Two without a colon\r\n",
     {"no_colon.mnu:3:1: warning: line without \":\": zorbel leaves it out",
      "no_colon.mnu: 0 errors, 1 warning"},
     0, Run::Menu, ""},
    {"unreached.mnu",
     "@$MAIN:Blue\r\n"
     "1:One\r\n"
     "@$Lost:Red\r\n"
     "2:Two\r\n",
     {"unreached.mnu:3:1: warning: section \"Lost\" is opened by no submenu line reached from the main section",
      "unreached.mnu: 0 errors, 1 warning"},
     0, Run::Menu, ""},
    {"second_section.mnu",
     "@$MAIN:Blue\r\n"
     "Two:Open two\r\n"
     "@$Two:Red\r\n"
     "1:First\r\n"
     "@$Two:Green\r\n"
     "2:Second\r\n",
     {"second_section.mnu:5:1: warning: second section named \"Two\": submenu lines open the first, on line 3",
      "second_section.mnu: 0 errors, 1 warning"},
     0, Run::Menu, ""},
    {"empty_section.mnu",
     "@$MAIN:Blue\r\n"
     "E:Empty\r\n"
     "@$E:Red\r\n",
     {"empty_section.mnu:3:1: warning: section \"E\" has no lines: zorbel shows an empty list",
      "empty_section.mnu: 0 errors, 1 warning"},
     0, Run::Menu, ""},
    {"wide_text.mnu",
     "@$MAIN:Blue\r\n"
     "1:WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW\r\n",
     {"wide_text.mnu:2:81: warning: text wider than the list: it is cut here, before \"W\"",
      "wide_text.mnu: 0 errors, 1 warning"},
     0, Run::Menu, ""},
    {"back_line.mnu",
     "@$MAIN:Blue\r\n"
     "Sub:Open\r\n"
     "@$Sub:Red\r\n"
     "1:One\r\n"
     "MAIN:Back\r\n"
     "Sub:Again\r\n",
     {"back_line.mnu:5:1: note: submenu line leads back to \"MAIN\", a section above it: each choice opens one more level, and Esc goes back one",
      "back_line.mnu:6:1: note: submenu line leads back to \"Sub\", a section above it: each choice opens one more level, and Esc goes back one",
      "back_line.mnu: 0 errors, 0 warnings"},
     0, Run::Menu, ""},
    {"not_utf8.mnu",
     "@$MAIN:Blue\r\n"
     "1:Caf\xe9\r\n"
     "2:\xb0\xb1\r\n",
     {"not_utf8.mnu:2:6: note: byte 0xE9 is not UTF-8: the whole file is read as code page 437, where it is \"\xce\x98\"",
      "not_utf8.mnu: 0 errors, 0 warnings"},
     0, Run::Menu, ""},
    {"line_ends.mnu",
     "@$MAIN:Blue\r1:CR\n"
     "2:LF\r\n"
     "3:CRLF\n"
     "\rNoColon\n"
     "\n"
     "\rX:gone\r",
     {"line_ends.mnu:6:1: warning: line without \":\": zorbel leaves it out",
      "line_ends.mnu:9:1: error: submenu line names no section \"X\": zorbel stops when it is chosen",
      "line_ends.mnu: 1 error, 1 warning"},
     1, Run::Menu, ""},
    // every mistake at once
    {"every_mistake.mnu",
     "junk:before header\r\n"
     "@$MAIN:Blue\r\n"
     "1:One\r\n"
     "Servces:Services typo\r\n"
     "# TODO: fix this\r\n"
     "300:big\r\n"
     "256:esc like\r\n"
     "-1:minus\r\n"
     "0:zero\r\n"
     "no colon here\r\n"
     "# plain comment\r\n"
     "1:TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT\r\n"
     "2:LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL\r\n"
     "Services :trailing\r\n"
     "MAIN:Back\r\n"
     "@$Services:Green\r\n"
     "5:Five\r\n"
     "@$Services:Red\r\n"
     "6:Six\r\n"
     "@$Logs:green\r\n"
     "@$Empty:Cyan\r\n"
     "@$Nothing:Grey\r\n"
     "7:caf\xe9\r\n",
     {"every_mistake.mnu:1:1: error: line before the first section header: zorbel leaves it out",
      "every_mistake.mnu:4:1: error: submenu line names no section \"Servces\" (did you mean \"Services\"?): zorbel stops when it is chosen",
      "every_mistake.mnu:5:1: warning: line looks like a comment but holds \":\", so zorbel shows it as a submenu line named \"# TODO\"",
      "every_mistake.mnu:5:1: error: submenu line names no section \"# TODO\": zorbel stops when it is chosen",
      "every_mistake.mnu:6:1: warning: option number 300 ends zorbel with status 44 (its low 8 bits)",
      "every_mistake.mnu:7:1: warning: option number 256 ends zorbel with status 0, as Esc does, but leaves a history file",
      "every_mistake.mnu:8:1: warning: option number -1 ends zorbel with status 255 (its low 8 bits)",
      "every_mistake.mnu:9:1: warning: number 0 reads as 0 (its low 16 bits), so this is a submenu line named \"0\", not an option line",
      "every_mistake.mnu:9:1: error: submenu line names no section \"0\": zorbel stops when it is chosen",
      "every_mistake.mnu:10:1: warning: line without \":\": zorbel leaves it out",
      "every_mistake.mnu:12:81: warning: text wider than the list: it is cut here, before \"TTTTTTTTTTTTTTTTTTTT...\"",
      "every_mistake.mnu:13:81: warning: text wider than the list: it is cut here, before \"LLLLLLLLLLLLLLLLLLLL...\"",
      "every_mistake.mnu:13:128: warning: line longer than 127 characters: from here, \"LLLLLLLLLLLLL\" is read as a line of its own",
      "every_mistake.mnu:13:128: warning: line without \":\": zorbel leaves it out",
      "every_mistake.mnu:14:1: error: submenu line names no section \"Services \" (did you mean \"Services\"?): zorbel stops when it is chosen",
      "every_mistake.mnu:15:1: note: submenu line leads back to \"MAIN\", a section above it: each choice opens one more level, and Esc goes back one",
      "every_mistake.mnu:16:1: warning: section \"Services\" is opened by no submenu line reached from the main section",
      "every_mistake.mnu:18:1: warning: second section named \"Services\": submenu lines open the first, on line 16",
      "every_mistake.mnu:20:1: warning: section \"Logs\" is opened by no submenu line reached from the main section",
      "every_mistake.mnu:20:1: warning: section \"Logs\" has no lines: zorbel shows an empty list",
      "every_mistake.mnu:20:8: error: green: colour words are case significant; did you mean Green? zorbel stops at load with \"No such color in @$Logs:green.\"",
      "every_mistake.mnu:21:1: warning: section \"Empty\" is opened by no submenu line reached from the main section",
      "every_mistake.mnu:21:1: warning: section \"Empty\" has no lines: zorbel shows an empty list",
      "every_mistake.mnu:22:1: error: section header without a colour word (Black, Brown, Blue, Green, Red, Cyan, Magenta, White): zorbel stops at load with \"No such color in @$Nothing:Grey.\"",
      "every_mistake.mnu:22:1: warning: section \"Nothing\" is opened by no submenu line reached from the main section",
      "every_mistake.mnu:23:6: note: byte 0xE9 is not UTF-8: the whole file is read as code page 437, where it is \"\xce\x98\"",
      "every_mistake.mnu: 7 errors, 17 warnings"},
     1, Run::Stops, "No such color in @$Logs:green."},
};

// Builds the whole expected output, so that one comparison catches a missing, extra or misplaced
// finding. The last line gets its line end too: "a" and "b" give "a", LF, "b", LF.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

struct Check_Outcome {
    std::string output;   // standard output
    // Raw bytes as sent, so an escape sequence would show up here; the terminal turns LF into CR
    // LF.
    std::string terminal; // what reached the terminal: standard error
    // In the tests here 0 means no errors, 1 at least one error, and 2 that something given could
    // not be checked, or that nothing was given.
    int status;
};

// zorbel with these arguments, its standard output to a file.
Check_Outcome Check(const WorkFolder& folder, const std::vector<std::string>& arguments,
                    const std::vector<std::string>& wrapper = {}) {
    // Only standard output is sent to the file; standard error stays on the terminal. Calls in one
    // folder share the name check.out, so the text is copied into the result before another run
    // can replace it. A wrapper is a command put in front of zorbel; the default is none.
    ZorbelTerminal t(folder, {.arguments = arguments, .wrapper = wrapper,
                              .stdout_path = (folder.path() / "check.out").string()});
    // The file is read only after the program has ended, when its output is complete. EXPECT and
    // not ASSERT, because ASSERT returns without a value and cannot be used in a function that
    // returns one.
    EXPECT_TRUE(t.wait_exit()) << t.screen();
    return {folder.read("check.out"), t.process.output, t.status()};
}

TEST(ZorbelCheck, EachMistakeIsReportedWithItsLine) {
    for (const Check_Case& c : Check_Cases) {
        SCOPED_TRACE(c.name);
        WorkFolder folder;
        folder.write(c.name, c.bytes);
        const Check_Outcome run = Check(folder, {"--check", c.name});
        EXPECT_EQ(run.output, Joined(c.lines));
        EXPECT_EQ(run.status, c.status);
        // Drawing on a terminal takes escape sequences, so with no ESC byte the check left the
        // screen alone. Plain text on standard error would pass this line.
        EXPECT_EQ(run.terminal.find('\x1b'), std::string::npos) << "drawn on:\n" << run.terminal;
    }
}

TEST(ZorbelCheck, TheExampleIsClean) {
    WorkFolder folder;
    const Check_Outcome run = Check(folder, {"-c", "example.mnu"});
    EXPECT_EQ(run.output, "example.mnu: 0 errors, 0 warnings\n");
    EXPECT_EQ(run.status, 0);
}

// The run of each file still meets its mistakes where it always did.
TEST(ZorbelCheck, TheRunOfEachFileKeepsItsMessages) {
    // Takes the table's second half: the same bytes, opened as a menu. ASSERT ends the whole test
    // at the first file that does not reach its screen, because the keys that follow make sense
    // only there.
    for (const Check_Case& c : Check_Cases) {
        SCOPED_TRACE(c.name);
        WorkFolder folder;
        folder.write(c.name, c.bytes);
        ZorbelTerminal t(folder, {.arguments = {c.name}});
        // Run::Ends has no branch: such a file gets no key and goes straight to the wait for the
        // exit.
        if (c.run == Run::Stops) {
            ASSERT_TRUE(t.wait_text(c.message)) << t.screen();
            // "<Esc> Exit" is the mark of a drawn menu, the same text the Menu branch waits for.
            // It is looked for before the key is sent, as zorbel ends after that.
            EXPECT_EQ(t.screen().find("<Esc> Exit"), std::string::npos) << "no menu before the stop:\n" << t.screen();
            t.send(" ");
        } else if (c.run == Run::Menu) {
            ASSERT_TRUE(t.wait_text("<Esc> Exit")) << t.screen();
            t.send("\x1b");
        }
        ASSERT_TRUE(t.wait_exit()) << t.screen();
        EXPECT_EQ(t.status(), 0);
        // For Stops, the first "No such color" on the screen has to begin where the expected
        // message begins, so no other colour message stands above it; if the text is gone by then,
        // both searches give npos and still agree. For Menu and Ends the text must not be there at
        // all.
        EXPECT_EQ(t.screen().find("No such color"), c.run == Run::Stops ? t.screen().find(c.message) : std::string::npos);
    }
}

// A misspelt section name does not stop the menu until its line is chosen. The same file is
// checked first and then run, to show that both trip over Servces, while the section is called
// Services.
TEST(ZorbelCheck, ChoosingAnUnresolvedLineStopsWithTheLoadersName) {
    WorkFolder folder;
    folder.write("typo.mnu", "@$MAIN:Blue\r\n1:One\r\nServces:Services\r\n@$Services:Red\r\n2:Two\r\n");
    EXPECT_EQ(Check(folder, {"--check", "typo.mnu"}).status, 1);
    ZorbelTerminal t(folder, {.arguments = {"typo.mnu"}});
    ASSERT_TRUE(t.wait_text("Services")) << t.screen();
    // Arrow down, in the form keys have in application mode, moves from One to the second line,
    // and Enter chooses it. Both go in one send, after the menu is up.
    t.send("\x1bOB\r");
    // The message gives the name from the file, Servces, not the text shown in the menu, so the
    // line can be found in the file.
    ASSERT_TRUE(t.wait_text("Error - unable to find submenu Servces.")) << t.screen();
    t.send(" ");
    ASSERT_TRUE(t.wait_exit()) << t.screen();
    EXPECT_EQ(t.status(), 0);
}

TEST(ZorbelCheck, SeveralFilesStandardInputAndFilesThatCannotBeRead) {
    WorkFolder folder;
    folder.write("bad.mnu", "@$MAIN:blue\r\n1:One\r\n");
    // Standard input through a shell, as a script pipes a file in.
    const Check_Outcome piped =
        Check(folder, {}, {"/bin/sh", "-c", "exec \"$0\" -c example.mnu - bad.mnu < bad.mnu"});
    // The shell takes the word after its script as $0, zorbel's path here, so zorbel's arguments
    // stand in the script and the list passed to Check is empty. The reports follow the order of
    // the arguments, each file with its own summary, and standard input goes by the name -. Column
    // 8 is the b of blue: "@$MAIN:" takes up columns 1 to 7.
    EXPECT_EQ(piped.output,
              "example.mnu: 0 errors, 0 warnings\n"
              "-:1:8: error: blue: colour words are case significant; did you mean Blue? zorbel stops at load with "
              "\"No such color in @$MAIN:blue.\"\n"
              "-: 1 error, 0 warnings\n"
              "bad.mnu:1:8: error: blue: colour words are case significant; did you mean Blue? zorbel stops at load "
              "with \"No such color in @$MAIN:blue.\"\n"
              "bad.mnu: 1 error, 0 warnings\n");
    EXPECT_EQ(piped.status, 1);

    struct Unreadable {
        std::string name, message;
    };
    // Three kinds of failure: no such file, a folder, and a word that begins with a dash but is no
    // known option. The last shows that options are recognised after file names too.
    const Unreadable cases[] = {
        {"nosuch.mnu", "zorbel: nosuch.mnu: No such file or directory"},
        {".", "zorbel: .: Is a directory"},
        {"--chek", "zorbel: unknown option --chek (a file of that name is given as ./--chek)"},
    };
    for (const Unreadable& c : cases) {
        SCOPED_TRACE(c.name);
        const Check_Outcome run = Check(folder, {"--check", "example.mnu", c.name});
        EXPECT_EQ(run.output, "example.mnu: 0 errors, 0 warnings\n") << "the others are still checked";
        EXPECT_NE(run.terminal.find(c.message), std::string::npos) << run.terminal;
        // 2 rather than 1: a caller can tell an argument that was not checked from a file with
        // mistakes.
        EXPECT_EQ(run.status, 2);
    }
    // No file at all is a wrong call, not a check without findings, so it gets the usage line and
    // 2 instead of 0.
    const Check_Outcome none = Check(folder, {"--check"});
    EXPECT_NE(none.terminal.find("Usage: zorbel --check MENU-FILE..."), std::string::npos) << none.terminal;
    EXPECT_EQ(none.status, 2);
}

// In menu mode any status but 0 would run a job: an unknown option is
// refused with the failure status, before anything is drawn.
TEST(ZorbelCheck, MenuModeRefusesUnknownOptionsAndReachesDashFilesByPath) {
    struct Setting {
        std::string env;
        int status;
    };
    // Four runs, each setting with each option. The status comes from the environment: with 200
    // set, an unknown option ends zorbel with 200.
    for (const Setting& setting : {Setting{"ZORBEL_ERROR_STATUS=", 0}, Setting{"ZORBEL_ERROR_STATUS=200", 200}})
        for (const std::string option : {"--chek", "-x"}) {
            SCOPED_TRACE(option + " " + setting.env);
            WorkFolder folder;
            ZorbelTerminal t(folder, {.arguments = {option}, .env = {setting.env}});
            ASSERT_TRUE(t.wait_exit()) << t.screen();
            EXPECT_EQ(t.status(), setting.status);
            // Nothing is redirected here, so this is all that zorbel wrote to either stream, and
            // equality rules out even one drawn character. The CR before each LF comes from the
            // terminal driver.
            EXPECT_EQ(t.process.output, "zorbel: unknown option " + option +
                                            "\r\nUsage: zorbel MENU-FILE  or  zorbel --check MENU-FILE...\r\n");
        }
    WorkFolder folder;
    // A file named like an option. As the first section, Dash is the main one, so no section has
    // to be named MAIN.
    folder.write("-c", "@$Dash:Blue\r\n1:From the dash file\r\n");
    // With ./ in front, the argument no longer begins with a dash, so it is read as a file name.
    ZorbelTerminal t(folder, {.arguments = {"./-c"}});
    ASSERT_TRUE(t.wait_text("From the dash file")) << t.screen();
    t.send("\x1b");
    ASSERT_TRUE(t.wait_exit()) << t.screen();
    EXPECT_EQ(t.status(), 0);
    // The check takes the same path, and names the file as it was given, ./ included.
    EXPECT_EQ(Check(folder, {"--check", "./-c"}).output, "./-c: 0 errors, 0 warnings\n");
}

}  // namespace
