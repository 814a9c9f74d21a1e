#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zovek {

// How much of a text holds the number.
enum class NumberSpan {
    Whole,   // the whole text, blanks around it allowed: file items, stored values, grid cells
    AtStart, // a dialog's box: the number at the start, blanks anywhere skipped; a blank box holds 0
};

struct NumberReading {
    enum class Kind { Number, NoNumber, Unclear };
    Kind kind = Kind::NoNumber;
    double value = 0;  // the number read; 0 when there is none
    double other = 0;  // Unclear: what the user's own notation makes of the same text
    bool rest = false; // AtStart: more than the number stands in the text

    // The number, when the text holds one and nothing else.
    std::optional<double> number() const;
};

// The one reader of numbers in text. decimalMark is the user's own decimal mark (UTF-8) for a
// text the user typed, and the point for one the program wrote, as files hold them.
//
// A number is an optional sign, digits with one decimal mark at most, and an optional exponent.
// The point always marks decimals, since the program shows its numbers with one; the user's mark
// does too. Where the user's notation separates thousands with the point (a decimal comma), a
// number written as such groups ("1.000") means a thousand to the user and one to the program;
// where it separates them with the comma (a decimal point), a number that goes on after a comma
// ("1,000", "2,5") means more to the user than the program reads. Rather than guess, such a
// text is Unclear. A text the program wrote never is.
NumberReading readNumber(std::string_view text, NumberSpan span = NumberSpan::Whole,
                         std::string_view decimalMark = ".");

// A text that the user left as the program showed it is the program's own and reads with the
// point ("1.125" shown in a box stays one and an eighth where the point separates thousands);
// anything else was typed and reads in the user's notation.
NumberReading readEntry(std::string_view text, std::string_view shown, NumberSpan span,
                        std::string_view decimalMark);

// A number typed in the user's notation as the program writes it: the user's decimal mark
// becomes a point, everything else stays as typed. A text that is no number stays as it is.
std::string withDecimalPoint(std::string_view text, std::string_view decimalMark);

// What the user is told of an entry that is not a number, or that reads as two numbers; place
// says where it stands ("in row 3, column 1," or "in the Xmax box").
std::string notANumberMessage(std::string_view entry, std::string_view place);
std::string unclearNumberMessage(std::string_view entry, std::string_view place, const NumberReading &reading,
                                 std::string_view decimalMark);

} // namespace zovek
