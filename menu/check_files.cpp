/*
 * Takes menu files one at a time through reading, loading, checking and printing. Check_Menu_Files
 * sorts out the arguments and check_file does the work on one file, using the menu's global tables
 * and clearing them before the next. Findings collect in Check_Run and go to standard output in
 * pieces, while failures go straight to standard error. The status in Check_Run only rises, so the
 * worst file decides it.
 */
#include "menu/check_files.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "menu/failure.h"
#include "menu/menu_check.h"
#include "menu/menu_tree.h"
#include "screen/outside_output.h"
#include "screen/system.h"

namespace {

// Output goes out in pieces of about this size.
constexpr std::size_t Check_Flush_Size = 1 << 16;

// The status of the worst file so far, and the output not yet written.
struct Check_Run {
    int Status = 0;
    std::string Output;
    bool Output_Failed = false;
};

// After one failed write the rest of the output is dropped and the failure is told once; the
// buffer is emptied either way, so it cannot keep growing.
void check_flush(Check_Run& run) {
    if (!run.Output_Failed && !Write_Outside_Stdout(run.Output)) {
        run.Output_Failed = true;
        Write_Outside_Stderr(Outside_Text(std::string("zorbel: cannot write to standard output: ") +
                                          std::strerror(errno)) + "\n");
    }
    run.Output.clear();
}

// The system's words for a file that cannot be read, from how the read ended.
const char* check_read_failure(File_Result result) {
    return result == File_Result::Too_Large ? "larger than the 4 MB zorbel reads" : Read_Failure_Reason(result);
}

const char* check_kind_word(Finding_Kind kind) {
    switch (kind) {
    case Finding_Kind::Error: return "error";
    case Finding_Kind::Warning: return "warning";
    case Finding_Kind::Note: return "note";
    }
    return "";
}

void check_append_number(std::string& out, std::uint32_t number) {
    // Ten digits hold the largest 32-bit number, 4294967295, so to_chars has room for any value.
    char digits[10];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, end);
}

std::string check_count(std::size_t count, std::string_view what) {
    return std::to_string(count) + " " + std::string(what) + (count == 1 ? "" : "s");
}

void check_file(Check_Run& run, std::string_view name) {
    std::string text;
    std::size_t not_utf8_at = std::string::npos;
    const File_Result read =
        Read_Text_File(name == "-" ? "/dev/stdin" : name, text, Menu_File_Cap, false, &not_utf8_at);
    const std::string shown = Outside_Text(name);
    if (read != File_Result::Ok) {
        // Findings of earlier files go out first, so that the message follows them where both
        // streams share a terminal.
        check_flush(run);
        Write_Outside_Stderr("zorbel: " + shown + ": " + check_read_failure(read) + "\n");
        run.Status = 2;
        return;
    }
    Load_Menu_Text(std::move(text), Menu_Reading::Check, not_utf8_at);
    Check_Menu_Tree();
    std::size_t errors = 0, warnings = 0;
    std::string said;   // one finding's text, its room kept from one to the next
    for (const Menu_Finding& finding : Menu_Findings) {
        // A true comparison adds 1; notes are counted in neither total.
        errors += finding.Kind == Finding_Kind::Error;
        warnings += finding.Kind == Finding_Kind::Warning;
        run.Output.append(shown).append(":");
        check_append_number(run.Output, finding.Line);
        run.Output.append(":");
        check_append_number(run.Output, finding.Column);
        run.Output.append(": ").append(check_kind_word(finding.Kind)).append(": ");
        said.clear();
        Append_Menu_Finding_Text(said, finding);
        // The finding quotes menu bytes in code page 437, so it is converted as a whole; the file
        // name went through Outside_Text instead.
        Append_Cp437_As_Utf8(run.Output, said);
        run.Output.append("\n");
        if (run.Output.size() >= Check_Flush_Size) check_flush(run);
    }
    run.Output.append(shown + ": " + check_count(errors, "error") + ", " + check_count(warnings, "warning") + "\n");
    // Findings refer to the loaded text and tables, so this has to wait until they are all
    // printed.
    Clear_Menu();
    // The maximum keeps a 2 left by an earlier unreadable file; warnings alone leave the status as
    // it is.
    if (errors > 0) run.Status = std::max(run.Status, 1);
}

}  // namespace

int Check_Menu_Files(int count, const char* const* names) {
    Check_Run run;
    for (int i = 0; i < count; ++i) {
        const std::string_view name = names[i];
        // A lone "-" passes on as standard input.
        if (name.size() > 1 && name.front() == '-') {
            Write_Outside_Stderr("zorbel: unknown option " + Outside_Text(name) + " (a file of that name is given as ./" +
                                 Outside_Text(name) + ")\n");
            run.Status = 2;
            continue;
        }
        check_file(run, name);
    }
    if (count == 0) {
        Write_Outside_Stderr("zorbel: --check needs a menu file\nUsage: zorbel --check MENU-FILE...\n");
        run.Status = 2;
    }
    check_flush(run);
    // Checked after the last flush, which may be the first write to fail.
    if (run.Output_Failed) run.Status = 2;
    return run.Status;
}
