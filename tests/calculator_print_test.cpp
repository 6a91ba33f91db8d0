// P prints the whole tape, framed, as one print job; failures are shown and
// the calculator goes on.
#include <cerrno>

#include "calculator_fixture.h"

namespace {

using pc::scripted::print_jobs;
using pc::scripted::printed;
using pc::scripted::render;
using pc::scripted::row_bytes;

const std::string Border = "+----------------------+";

// The job for these tape texts: a carriage return first, every line ended
// by carriage return and line feed.
std::string Job_Of(const std::vector<std::string>& lines) {
    std::string job = "\r" + Border + "\r\n";
    for (const std::string& line : lines) job += "|" + line + " |\r\n";
    return job + Border + "\r\n";
}

std::string Message_Line() { return row_bytes(25); }
std::string Centred(const std::string& text) {
    const std::size_t left = (80 - text.size()) / 2;
    return std::string(left, ' ') + text + std::string(80 - left - text.size(), ' ');
}

TEST_F(CalculatorTest, PrintsTheTapeAsOneJobPerP) {
    EXPECT_FALSE(Run_Calculator(Keys("p2+3=P1+P")));
    ASSERT_EQ(print_jobs().size(), 3u);
    EXPECT_EQ(print_jobs()[0], "\r" + Border + "\r\n" + Border + "\r\n") << "an empty tape: the borders";
    const std::vector<std::string> two_and_three = {Line(2, "+"), Line(3, "="), Line(5, " "), Blank_Line()};
    EXPECT_EQ(print_jobs()[1], Job_Of(two_and_three));
    std::vector<std::string> more = two_and_three;
    more.push_back(Line(1, "+"));
    EXPECT_EQ(print_jobs()[2], Job_Of(more));
    EXPECT_EQ(printed(), print_jobs()[0] + print_jobs()[1] + print_jobs()[2]);
    EXPECT_FALSE(pc::scripted::printer_is_open()) << "each job was handed over at its end";
    EXPECT_EQ(Output_Handle, -1);
    EXPECT_EQ(Printing, 0);
    EXPECT_EQ(Message_Line(), std::string(80, ' ')) << "the message line is cleared";
}

// The whole tape prints, whatever part the window shows.
TEST_F(CalculatorTest, PrintsLinesScrolledOutOfTheWindow) {
    std::vector<int> keys = Keys("1+2+3+4+5+6+7+8+9+");
    keys.insert(keys.end(), {Key_PgUp, 'p'});
    EXPECT_FALSE(Run_Calculator(keys));
    std::vector<std::string> lines;
    for (int d = 1; d <= 9; ++d) lines.push_back(Line(d, "+"));
    ASSERT_EQ(print_jobs().size(), 1u);
    EXPECT_EQ(print_jobs()[0], Job_Of(lines));
}

// Shown on the terminal while the spooler takes the job.
TEST_F(CalculatorTest, NowPrintingWhileTheJobRuns) {
    bool seen = false;
    pc::scripted::on_present([&] {
        seen = seen || (Message_Line() == Centred("Now printing the calculator's tape") &&
                        pc::scripted::printer_is_open());
    });
    EXPECT_FALSE(Run_Calculator(Keys("p")));
    EXPECT_TRUE(seen);
}

// No device and no lp: the message, a key to go on (any key, Esc too, is
// only the answer), nothing printed, and the next P tries again.
TEST_F(CalculatorTest, OpenFailureWaitsForAKeyAndTheNextPTriesAgain) {
    pc::scripted::set_printer_open_error(ENOENT);
    std::vector<int> keys = Keys("2+p");
    keys.push_back(Key_Esc);
    EXPECT_FALSE(Run_Calculator(keys)) << "the Esc that answered the message is not the calculator's";
    EXPECT_TRUE(printed().empty());
    EXPECT_EQ(Message_Line(), std::string(80, ' ')) << render();
    EXPECT_EQ(Output_Handle, -1);

    SetUp();
    pc::scripted::set_printer_open_error(ENOENT);
    std::string message;
    std::uint8_t attribute = 0;
    int shown = 0;
    pc::scripted::on_present([&] {
        if (Message_Line().find("Failed") == std::string::npos) return;
        if (++shown == 1) {
            message = Message_Line();
            attribute = pc::scripted::attr_at(1, 25);
        }
        pc::scripted::set_printer_open_error(0);   // the printer is switched on
    });
    EXPECT_FALSE(Run_Calculator(Keys("2+p p")));
    EXPECT_EQ(message, Centred("Failed to Open Output DEVICE LPT1, No such file or directory"));
    EXPECT_EQ(attribute, Colour_Set.Reverse);
    bool low_beep = false;
    for (const auto& t : pc::scripted::tones()) low_beep = low_beep || t.divisor == 1193280 / 100;
    EXPECT_TRUE(low_beep);
    ASSERT_EQ(print_jobs().size(), 1u) << "the second P printed";
    EXPECT_EQ(print_jobs()[0], Job_Of({Line(2, "+")}));
}

// A job the spooler refused, or a write that failed, answered with Ignore
// error at the printer prompt: never silent.
TEST_F(CalculatorTest, IgnoredPrinterFaultsAreShown) {
    struct Case {
        std::string spooler_says;
        int write_error;
        std::string message;
    };
    const Case cases[] = {
        {"lp: Error - No default destination.", 0, "lp: Error - No default destination."},
        {"", EIO, "Failed to Write Output DEVICE LPT1, Input/output error"},
        // The write failed first: the job stopped there and never reached
        // the spooler.
        {"lp: Error - Scheduler not responding.", EPIPE, "Failed to Write Output DEVICE LPT1, Broken pipe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        SetUp();
        if (!c.spooler_says.empty()) pc::scripted::fail_next_print_job(c.spooler_says);
        pc::scripted::set_printer_error(c.write_error);
        bool shown = false;
        pc::scripted::on_present([&] { shown = shown || Message_Line() == Centred(c.message); });
        Install_Critical_Handler();
        std::vector<int> keys = Keys("7+pi");
        keys.push_back(Key_Enter);   // Ignore error
        keys.push_back(Key_Esc);     // answers the message
        EXPECT_FALSE(Run_Calculator(keys));
        EXPECT_TRUE(shown) << c.message;
        EXPECT_EQ(Message_Line(), std::string(80, ' '));
        EXPECT_EQ(Printing, 0);
        EXPECT_EQ(Output_Handle, -1);
        if (c.write_error != 0) {
            EXPECT_TRUE(printed().empty()) << "the first failed write stopped the job";
            EXPECT_TRUE(print_jobs().empty()) << "and it was not handed over";
        }
    }
}

// How often the critical-error pop-up came up: each one sounds six high
// beeps, which nothing else in the calculator sounds.
int Prompts() {
    int high = 0;
    for (const auto& t : pc::scripted::tones()) high += t.divisor == 1193280 / 2000;
    return high / 6;
}

// The printer prompt on row 25, as the user reads it.
std::string Prompt_Row() {
    std::string row(80, ' ');
    row.replace(0, 17, "Printer off-line:");
    row.replace(38, 9, "Try again");
    row.replace(53, 10, "Stop Print");
    row.replace(68, 12, "Ignore error");
    return row;
}

// Any printer fault while printing brings up the printer prompt; Stop Print
// drops the rest silently, nothing is handed over, the calculator goes on
// and the next P is a new job.
TEST_F(CalculatorTest, StopPrintDropsTheJobSilently) {
    for (int error : {EIO, ENOSPC, EPIPE, EFBIG, ENXIO}) {
        SCOPED_TRACE(error);
        SetUp();
        Install_Critical_Handler();
        pc::scripted::set_printer_error(error, 40);
        std::string prompt, after_stop;
        std::size_t jobs_at_stop = 99;
        pc::scripted::on_present([&] {
            if (Message_Line().rfind("Printer", 0) == 0) {
                prompt = Message_Line();
            } else if (Print_Abort && after_stop.empty()) {
                after_stop = Message_Line();
                jobs_at_stop = print_jobs().size();
                pc::scripted::set_printer_error(0);   // the printer is back
            }
        });
        // The + after the prompt goes to the calculator; the next P is a
        // new, whole job.
        std::vector<int> keys = Keys("2+3=ps");
        keys.insert(keys.end(), {Key_Enter, '+', 'p'});
        EXPECT_FALSE(Run_Calculator(keys));
        EXPECT_EQ(prompt, Prompt_Row());
        EXPECT_EQ(Prompts(), 1) << "no prompt for the good job";
        EXPECT_EQ(after_stop, Centred("Now printing the calculator's tape")) << "no message after the stop";
        EXPECT_EQ(jobs_at_stop, 0u);
        ASSERT_EQ(pc::scripted::cancelled_jobs().size(), 1u) << "the stopped job was not handed over";
        EXPECT_EQ(pc::scripted::cancelled_jobs()[0].size(), 40u);
        EXPECT_EQ(Message_Line(), std::string(80, ' '));
        EXPECT_EQ(Display(), Number(5));
        ASSERT_EQ(print_jobs().size(), 1u);
        EXPECT_EQ(print_jobs()[0], Job_Of({Line(2, "+"), Line(3, "="), Line(5, " "), Blank_Line(), Line(5, "+")}));
    }
}

// Esc while the job waits on the printer stops it (the printer's write
// says ECANCELED): as Stop Print, without the prompt and without a word;
// the calculator goes on and the next P is a new job.
TEST_F(CalculatorTest, EscOnTheWayStopsTheJobAsStopPrintDoes) {
    Install_Critical_Handler();
    pc::scripted::set_printer_error(ECANCELED, 40);
    std::string after_stop;
    pc::scripted::on_present([&] {
        if (Print_Abort && after_stop.empty()) {
            after_stop = Message_Line();
            pc::scripted::set_printer_error(0);
        }
    });
    EXPECT_FALSE(Run_Calculator(Keys("2+3=p+p")));
    EXPECT_EQ(Prompts(), 0) << "nothing asked";
    EXPECT_EQ(after_stop, Centred("Now printing the calculator's tape")) << "no message after the stop";
    ASSERT_EQ(pc::scripted::cancelled_jobs().size(), 1u) << "the stopped job was not handed over";
    EXPECT_EQ(pc::scripted::cancelled_jobs()[0].size(), 40u);
    EXPECT_EQ(Message_Line(), std::string(80, ' '));
    ASSERT_EQ(print_jobs().size(), 1u);
    EXPECT_EQ(print_jobs()[0], Job_Of({Line(2, "+"), Line(3, "="), Line(5, " "), Blank_Line(), Line(5, "+")}));
}

// Try again sends the whole job again from its start, as often as chosen,
// and it is handed over once, whole.
TEST_F(CalculatorTest, TryAgainSendsTheWholeJobOnce) {
    Install_Critical_Handler();
    // 30 bytes go out, then the printer fails; it comes back while the
    // second prompt is up.
    pc::scripted::set_printer_error(EIO, 30);
    pc::scripted::on_present([] {
        if (Prompts() == 2) pc::scripted::set_printer_error(0);
    });
    std::vector<int> keys = Keys("2+3=p");
    keys.insert(keys.end(), {Key_Enter, Key_Enter, '1'});
    EXPECT_FALSE(Run_Calculator(keys));
    EXPECT_EQ(Prompts(), 2);
    const std::string job = Job_Of({Line(2, "+"), Line(3, "="), Line(5, " "), Blank_Line()});
    EXPECT_EQ(print_jobs(), std::vector<std::string>{job});
    ASSERT_EQ(pc::scripted::cancelled_jobs().size(), 2u);
    EXPECT_EQ(pc::scripted::cancelled_jobs()[0], job.substr(0, 30)) << "the first attempt";
    EXPECT_EQ(pc::scripted::cancelled_jobs()[1], job.substr(0, 31)) << "the whole job so far, sent again";
    EXPECT_EQ(Print_Abort, 0);
    EXPECT_EQ(Message_Line(), std::string(80, ' '));
    EXPECT_EQ(Display(), Number(1)) << "the calculator went on";
}

// A job the spooler refuses at its end: the printer prompt, and Try again
// hands the whole job over again.
TEST_F(CalculatorTest, RefusedJobTriedAgain) {
    Install_Critical_Handler();
    pc::scripted::fail_next_print_job("lp: Error - Scheduler not responding.");
    std::string prompt;
    pc::scripted::on_present([&] {
        if (Message_Line().rfind("Printer", 0) == 0) prompt = Message_Line();
    });
    std::vector<int> keys = Keys("4+p");
    keys.push_back(Key_Enter);
    EXPECT_FALSE(Run_Calculator(keys));
    EXPECT_EQ(prompt, Prompt_Row());
    EXPECT_EQ(Prompts(), 1);
    const std::string job = Job_Of({Line(4, "+")});
    EXPECT_EQ(print_jobs(), (std::vector<std::string>{job, job})) << "refused, then taken whole";
    EXPECT_EQ(Message_Line(), std::string(80, ' '));

    // Stop Print at the end of a refused job: nothing more is said.
    SetUp();
    Install_Critical_Handler();
    pc::scripted::fail_next_print_job("lp: Error - Scheduler not responding.");
    keys = Keys("4+ps");
    keys.insert(keys.end(), {Key_Enter, '='});
    EXPECT_FALSE(Run_Calculator(keys));
    EXPECT_EQ(Prompts(), 1);
    EXPECT_EQ(Display(), Number(4)) << "the = went to the calculator";
    EXPECT_EQ(Message_Line(), std::string(80, ' '));
    EXPECT_EQ(Print_Abort, 1) << "until the next job starts";
}

// The print head's column: a column left of the head goes back to the
// margin and prints over the line; every text goes after its blanks.
TEST_F(CalculatorTest, PrintAtColumnPlacesTexts) {
    Print_At_Column(0, 0, "start");
    Print_At_Column(10, 0, "abc");
    EXPECT_EQ(Print_Column, 13);
    Print_At_Column(5, 1, "x");
    EXPECT_EQ(Print_Column, 1);
    Print_At_Column(3, 2, "yz");
    Print_Text("t", 0);
    End_Print_Job();
    // The text that starts a job does not move the head's column.
    EXPECT_EQ(print_jobs(), (std::vector<std::string>{"\rstart         abc\r    x\r\n  yz\r\n\r\nt"}));

    // A stopped job drops every character, is not "printing", and is not
    // handed over.
    Print_At_Column(0, 0, "");
    Print_Abort = 1;
    Print_At_Column(4, 1, "dropped");
    Print_Char('q');
    EXPECT_EQ(Printing, 0);
    End_Print_Job();
    EXPECT_EQ(print_jobs().size(), 1u);
    EXPECT_EQ(pc::scripted::cancelled_jobs(), std::vector<std::string>{"\r"});
}

}  // namespace
