// Sums and differences of typed numbers are exact: one that comes to zero
// is zero for the keys that test it (=, S and division), as 1 + 4 - 5 is.
// The oracle is integer arithmetic on the typed digits.
#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>

#include "calculator_fixture.h"

namespace {

using pc::scripted::render;

// The text that types units / 10^decimals. Pre: units >= 0.
std::string typed(std::int64_t units, int decimals) {
    std::string digits = std::to_string(units);
    if (decimals == 0) return digits;
    if (digits.size() <= static_cast<std::size_t>(decimals))
        digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");
    return digits;
}

// Digits an entry takes before the point.
int whole_digits(int decimals) { return decimals == 0 ? 18 : 17 - decimals; }

std::int64_t power_of_ten(int n) {
    std::int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

struct Seen {
    std::string display;
    std::vector<std::string> tape;
};

class CalculatorZeroTest : public CalculatorTest {
protected:
    Seen Seen_After(const std::string& keys) {
        SetUp();
        EXPECT_FALSE(Run_Calculator(Keys(keys))) << keys;
        return {Display(), Tape_Window()};
    }

    // What `last` does after `keys`, against what it does after the
    // reference: the same display, the same lines added to the tape.
    void Expect_Like_Reference(const std::string& keys, const std::string& reference, const std::string& last) {
        SCOPED_TRACE(keys + last);
        auto known = references_.find(reference + last);
        if (known == references_.end())
            known = references_.emplace(reference + last, Effect_Of(reference, last)).first;
        const Seen& expected = known->second;
        const Seen got = Effect_Of(keys, last);
        EXPECT_EQ(got.display, expected.display) << render();
        EXPECT_EQ(got.tape, expected.tape) << render();
    }

    // The display after `last`, and the tape lines it wrote.
    Seen Effect_Of(const std::string& keys, const std::string& last) {
        const Seen before = Seen_After(keys), after = Seen_After(keys + last);
        std::size_t moved = 0;
        while (moved < before.tape.size() &&
               !std::equal(before.tape.begin() + static_cast<std::ptrdiff_t>(moved), before.tape.end(), after.tape.begin()))
            ++moved;
        return {after.display, {after.tape.end() - static_cast<std::ptrdiff_t>(moved), after.tape.end()}};
    }

private:
    std::map<std::string, Seen> references_;
};

// a + b - (a + b) and (a + b) - a - b, at every number of decimals, with
// numbers whose binary forms do not add up: .01 + .04 - .05 was -3.4e-21,
// and = then gave -0.05.
TEST_F(CalculatorZeroTest, ExactZeroSumsAreZeroAtEveryDecimals) {
    for (int decimals = 0; decimals <= 9; ++decimals) {
        const std::int64_t one = power_of_ten(decimals);
        const std::int64_t tenth = decimals == 0 ? 1 : one / 10;
        // The largest whole part an entry takes, as 1 and zeros.
        const std::int64_t big = power_of_ten(whole_digits(decimals) - 1) * one;
        const std::pair<std::int64_t, std::int64_t> pairs[] = {
            {1, 4}, {4, 1}, {tenth, 2 * tenth}, {7 * tenth, 2 * tenth}, {3, 7 * tenth + 3},
            {big + 1, 2}, {big / 1000 + 1, 3 * tenth}, {one + 1, 2 * one + 2},
        };
        const std::string f = "f" + std::to_string(decimals);
        ASSERT_TRUE(Effect_Of(f + "1+4-5-", "=").tape.empty()) << "= acted on 1 + 4 - 5";
        for (const auto& [a, b] : pairs) {
            const std::string ta = typed(a, decimals), tb = typed(b, decimals), tc = typed(a + b, decimals);
            for (const char* last : {"=", "S"}) {
                Expect_Like_Reference(f + ta + "+" + tb + "-" + tc + "-", f + "1+4-5-", last);
                Expect_Like_Reference(f + tc + "-" + ta + "-" + tb + "-", f + "5-1-4-", last);
            }
            // The memory comes to zero: dividing by it leaves the 7.
            Expect_Like_Reference(f + ta + "M+E" + tb + "M+E" + tc + "M-E7/MR", f + "1M+E4M+E5M-E7/MR", "=");
        }
    }
}

// Long chains of sums and differences, then their total taken away, by
// the integer total of the typed digits: the accumulator is 0.
TEST_F(CalculatorZeroTest, ChainsLessTheirTotalAreZero) {
    std::mt19937_64 random(25);
    for (int decimals = 0; decimals <= 9; ++decimals) {
        // Twelve numbers of this size stay inside the display, minus sign
        // and all.
        const std::int64_t largest = power_of_ten(whole_digits(decimals) + decimals - 3);
        const std::string f = "f" + std::to_string(decimals);
        for (int chain = 0; chain < 12; ++chain) {
            const int count = 2 + static_cast<int>(random() % 10);
            std::int64_t total = 0;
            std::string keys = f;
            for (int i = 0; i < count; ++i) {
                // Sizes of every width, not only the largest.
                const std::int64_t units = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(
                                               power_of_ten(1 + static_cast<int>(random() % 17)))) %
                                           largest;
                const bool minus = i > 0 && random() % 2 == 0;
                if (i > 0) keys += minus ? "-" : "+";
                keys += typed(units, decimals);
                total += minus ? -units : units;
            }
            keys += total >= 0 ? "-" + typed(total, decimals) + "-" : "+" + typed(-total, decimals) + "+";
            Expect_Like_Reference(keys, f + "1+4-5-", "=");
        }
    }
}

// Products of typed numbers are exact too: .1 * 3 - .3 is 0.
TEST_F(CalculatorZeroTest, ExactProductsLessThemselvesAreZero) {
    const std::string cases[] = {"f1.1*3-.3-", "f9.000000007*3-.000000021-", "f3.005*.2-.001-", "f4.07*.07-.0049-"};
    for (const std::string& keys : cases) {
        Expect_Like_Reference(keys, keys.substr(0, 2) + "1+4-5-", "=");
        Expect_Like_Reference(keys, keys.substr(0, 2) + "1+4-5-", "S");
    }
}

// The display rounds the exact value: half of the last decimal shown goes
// to the even digit, as printf does with a value it holds exactly (before,
// .015 shown at 2 decimals went whichever way its binary form's error fell).
TEST_F(CalculatorZeroTest, TheDisplayRoundsTheExactValue) {
    const std::pair<std::string, std::string> cases[] = {
        // 576460752303423488.51: a long double holds .5 there.
        {"f2.51+f0576460752303423488=", "576460752303423489"},
        {"f2.49+f0576460752303423488=", "576460752303423488"},
        {"f3.015f2", "0.02"}, {"f3.025f2", "0.02"}, {"f32.675f2", "2.68"}, {"f3.125f2", "0.12"},
        {"f12.5f0", "2"}, {"f13.5f0", "4"},
    };
    for (const auto& [keys, shown] : cases) {
        SCOPED_TRACE(keys);
        EXPECT_EQ(Seen_After(keys).display, std::string(18 - shown.size(), ' ') + shown);
    }
}

}  // namespace
