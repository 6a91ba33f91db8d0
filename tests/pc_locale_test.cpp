// File names fold case as DOS does, in every locale: A to Z and a to z,
// nothing else. Checked under Turkish locales (where the lower case of "I"
// is the dotless "ı"), made by localedef into a folder of the test's own
// that LOCPATH names; nothing is installed. (AddressSanitizer replaces the C
// library's strcasecmp with an ASCII-only one, so a lookup through it fails
// here only in the plain builds: tools/test --release and --clang.)
#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "dates/dates.h"
#include "pc/scripted/scripted.h"
#include "pc/scripted/temp_folder.h"

namespace {

class LocaleTest : public ::testing::Test {
protected:
    // Both Turkish locales, made once for the whole suite.
    static void SetUpTestSuite() {
        locales = pc::scripted::make_temp_folder("zorbel-locales");
        if (locales.empty()) return;
        for (const char* charmap : {"UTF-8", "ISO-8859-9"}) {
            const std::string command = "localedef -i tr_TR -f " + std::string(charmap) + " '" +
                                        (locales / ("tr_TR." + std::string(charmap))).string() + "' 2>&1";
            made += "$ " + command + "\n";
            if (FILE* out = ::popen(command.c_str(), "r")) {
                char buffer[256];
                while (std::fgets(buffer, sizeof buffer, out)) made += buffer;
                made += "exit " + std::to_string(::pclose(out)) + "\n";
            }
        }
        ::setenv("LOCPATH", locales.c_str(), 1);
    }

    static void TearDownTestSuite() {
        std::setlocale(LC_ALL, "C");
        ::unsetenv("LOCPATH");
        std::error_code ignored;
        if (!locales.empty()) std::filesystem::remove_all(locales, ignored);
    }

    void SetUp() override { pc::scripted::start(); }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }

    // The programs take LC_CTYPE from the environment (for the terminal's
    // character set), so every case runs under it.
    static void Use(const char* locale) {
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr)
            << locale << " could not be made (localedef, and the locales package's sources)\n" << made;
    }

    static inline std::filesystem::path locales;
    static inline std::string made;
};

TEST_F(LocaleTest, NamesFoldAsciiLettersOnly) {
    struct Case {
        const char* on_disk;
        const char* asked;
        const char* found;   // what the lookup gives
    };
    const Case cases[] = {
        {"zorbel.vid", "Zorbel.VID", "zorbel.vid"},     // zorbel's own colour file
        {"ZORBEL.VID", "zorbel.vid", "ZORBEL.VID"},
        {"zorbel.hst", "ZORBEL.HST", "zorbel.hst"},
        {"INDEX.TXT", "index.txt", "INDEX.TXT"},
        {"huepatch.hlp", "HUEPATCH.HLP", "huepatch.hlp"},
        // Letters outside ASCII are never folded, in any encoding.
        {"\xFDndex", "Index", "Index"},                 // ISO-8859-9 dotless i is not I
        {"\xDDndex", "index", "index"},                 // ISO-8859-9 dotted I is not i
        {"\xC4\xB1ndex", "Index", "Index"},             // UTF-8 dotless i
        {"caf\xC3\xA9", "CAF\xC3\x89", "CAF\xC3\x89"},  // UTF-8 é and É
    };
    for (const char* locale : {"tr_TR.UTF-8", "tr_TR.ISO-8859-9"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(locale) + ": " + c.on_disk + " asked as " + c.asked);
            SetUp();
            Use(locale);
            std::ofstream(c.on_disk) << "x";
            EXPECT_EQ(pc::resolve_name(c.asked), c.found);
            EXPECT_EQ(pc::file_exists(c.asked), std::string(c.found) == c.on_disk);
        }
    }
}

// Month names in capitals, as date mode shows them: "APRIL", never with a
// Turkish dotted capital I.
TEST_F(LocaleTest, MonthNamesInCapitalsStayAscii) {
    for (const char* locale : {"tr_TR.UTF-8", "tr_TR.ISO-8859-9"}) {
        SCOPED_TRACE(locale);
        Use(locale);
        EXPECT_EQ(Month_Name("04/01/94", 4), "APRIL");
        EXPECT_EQ(Month_Name("06/01/94", 1), "JUN");
        EXPECT_EQ(Month_Name("07/01/94", 5), "July");
    }
}

}  // namespace
