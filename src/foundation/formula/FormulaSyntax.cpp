/*
 * Turns the text of a formula into a tree of `FormulaNode`s by recursive descent. `ParseFormula`
 * makes one `Parser` for each text; `ParseLevel` goes down through `BinaryLevels` to `ParseUnary`
 * and `ParsePrimary`, which comes back to `ParseLevel` for parentheses and, by `ParseNameOrCall`,
 * for arguments. They share `_rest`, the text still unread, which only shrinks: no token is given
 * back once taken. Names and calls are recorded without being looked up, and the first mismatch
 * ends the parse with an exception.
 */
#include "foundation/formula/FormulaSyntax.h"

#include "kit/Kit.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"

#include <algorithm>
#include <span>

namespace Zemra::Zarar::Formulas {
namespace {

using Kind = FormulaNode::Kind;

// Bounds the recursion, and so the stack that a text can use. A plain operand already counts as
// one level, so 99 parentheses around a number pass and 100 throw.
constexpr int MaxNesting = 100;

struct Spelling {
    std::string_view Symbol;
    Operator Meaning;
};

// Within a level, a symbol comes before any shorter one that it begins with.
constexpr Spelling OrLevel[] = {{"or", Operator::Or}, {"||", Operator::Or}};
constexpr Spelling AndLevel[] = {{"and", Operator::And}, {"&&", Operator::And}};
constexpr Spelling EqualityLevel[] = {
    {"==", Operator::Equal}, {"=", Operator::Equal}, {"!=", Operator::NotEqual}, {"<>", Operator::NotEqual}};
constexpr Spelling OrderLevel[] = {
    {"<=", Operator::LessOrEqual}, {"<", Operator::Less}, {">=", Operator::GreaterOrEqual}, {">", Operator::Greater}};
constexpr Spelling SumLevel[] = {{"+", Operator::Plus}, {"-", Operator::Minus}};
constexpr Spelling ProductLevel[] = {{"*", Operator::Multiply}, {"/", Operator::Divide}, {"%", Operator::Remainder}};
constexpr Spelling UnaryLevel[] = {
    {"+", Operator::Plus}, {"-", Operator::Minus}, {"not", Operator::Not}, {"!", Operator::Not}};

/// From the loosest binding to the tightest.
constexpr std::span<const Spelling> BinaryLevels[] = {OrLevel,    AndLevel, EqualityLevel,
                                                      OrderLevel, SumLevel, ProductLevel};

// Serves one text, which must outlive it, since it holds only views; the nodes copy what they
// keep.
class Parser {
public:
    explicit Parser(std::string_view text) : _text(text), _rest(text) {}

    FormulaNode ParseAll() {
        FormulaNode root = ParseLevel(0);
        SkipWhiteSpace();
        // Text left over after a whole expression is an error: "1 2" fails at position 3.
        if (!_rest.empty()) {
            Fail("an operator");
        }
        return root;
    }

private:
    // `level` is an index into `BinaryLevels`. Operands are read one level tighter, so "1 + 2 * 3"
    // becomes a sum chain whose second operand is a product chain.
    FormulaNode ParseLevel(std::size_t level) {
        if (level == std::size(BinaryLevels)) {
            return ParseUnary();
        }
        FormulaNode chain{.Form = Kind::Chain};
        chain.Operands.push_back(ParseLevel(level + 1));
        // "1 - 2 + 3" gives the operands 1, 2, 3 and the operators `Minus`, `Plus`: always one
        // operand more than operators, in the order of the text.
        while (const auto found = TakeOperator(BinaryLevels[level])) {
            chain.Operators.push_back(*found);
            chain.Operands.push_back(ParseLevel(level + 1));
        }
        // Without an operator the lone operand takes the place of the chain, so a tree holds no
        // chain of one and a plain number does not come out wrapped once for each level.
        return std::move(chain.Operators.empty() ? chain.Operands.front() : chain);
    }

    /// Every kind of nesting passes through here.
    FormulaNode ParseUnary() {
        // Counts the levels open at this moment, not those seen so far, since each is given back
        // below. A throw leaves the count raised, which ends with the parser.
        if (++_nesting > MaxNesting) {
            throw FormatException("The formula is nested more than {0} levels deep.", MaxNesting);
        }
        FormulaNode node;
        if (const auto found = TakeOperator(UnaryLevel)) {
            node = {.Form = Kind::Unary, .Operators = {*found}};
            // The operand is again a unary, never a binary run, so a prefix binds tighter than any
            // binary operator: "not a == b" compares "not a" with b.
            node.Operands.push_back(ParseUnary());
        } else {
            node = ParsePrimary();
        }
        --_nesting;
        return node;
    }

    FormulaNode ParsePrimary() {
        // Parentheses leave no node of their own; the inner chain simply becomes an operand, which
        // keeps "(1 + 2) + 3" apart from "1 + 2 + 3".
        if (Take("(")) {
            FormulaNode inner = ParseLevel(0);
            Expect(")");
            return inner;
        }
        if (Take("'")) {
            return ParseText();
        }
        if (Take("[")) {
            return ParseBracketedName();
        }
        // The failed `Take` calls above have already skipped white space, so the first character
        // here belongs to the next token.
        if (!_rest.empty() && (Text::IsAsciiDigit(_rest.front()) || _rest.front() == '.')) {
            return ParseNumber();
        }
        if (Take("true")) {
            return {.Form = Kind::Truth, .Number = 1};
        }
        if (Take("false")) {
            return {.Form = Kind::Truth, .Number = 0};
        }
        return ParseNameOrCall();
    }

    FormulaNode ParseNumber() {
        const auto skipOver = [this](std::string_view characters, std::size_t start) {
            return std::min(_rest.find_first_not_of(characters, start), _rest.size());
        };
        // Takes the longest run that looks like a number and leaves the verdict to the conversion.
        // "2.5e-3*x" stops at 3, finds the "e", passes the sign to 5 and the digit to 6. A leading
        // sign is never part of it, but a unary operator.
        std::size_t length = skipOver("0123456789.", 0);
        if (_rest.find_first_of("eE", length) == length) {
            length = skipOver("0123456789", skipOver("+-", length + 1));
        }
        const auto number = Number::TryParseDouble(_rest.substr(0, length));
        if (!number) {
            // Nothing has been taken yet, so the reported position is where the number starts.
            Fail("a number");
        }
        _rest.remove_prefix(length);
        return {.Form = Kind::Number, .Number = *number};
    }

    FormulaNode ParseText() {
        std::string text;
        while (!_rest.empty() && _rest.front() != '\'') {
            // Only a quote or another backslash can be escaped; before any other character the
            // backslash stays in the text.
            if (_rest.starts_with("\\'") || _rest.starts_with("\\\\")) {
                _rest.remove_prefix(1);
            }
            text += Advance(1);
        }
        Expect("'");
        return {.Form = Kind::Text, .Text = std::move(text)};
    }

    FormulaNode ParseBracketedName() {
        // Without a "]" this takes all that is left, and `Expect` then reports the missing bracket
        // at the end. Spaces inside the brackets belong to the name.
        const std::string_view name = Advance(_rest.find(']'));
        if (name.empty()) {
            Fail("a name");
        }
        Expect("]");
        return {.Form = Kind::Name, .Text = std::string{name}};
    }

    FormulaNode ParseNameOrCall() {
        const std::string_view name = PeekWord();
        // "and" and "or" can be names only in brackets; otherwise "1 + and" would read a missing
        // operand as a name.
        if (name.empty() || Text::EqualsIgnoreCase(name, "and") || Text::EqualsIgnoreCase(name, "or")) {
            Fail("a value");
        }
        FormulaNode node{.Form = Kind::Name, .Text = std::string{Advance(name.size())}};
        if (!Take("(")) {
            return node;
        }
        node.Form = Kind::Call;
        // An empty argument list is settled first, because `ParseLevel` demands a value. For the
        // same reason "f(1,)" fails.
        if (!Take(")")) {
            do {
                node.Operands.push_back(ParseLevel(0));
            } while (Take(","));
            Expect(")");
        }
        return node;
    }

    std::optional<Operator> TakeOperator(std::span<const Spelling> spellings) {
        for (const auto& [symbol, meaning] : spellings) {
            if (Take(symbol)) {
                return meaning;
            }
        }
        return std::nullopt;
    }

    /// Takes a keyword, in any case, or a symbol.
    bool Take(std::string_view token) {
        // White space stays skipped even when the token does not match; `ParsePrimary`,
        // `ParseNameOrCall` and the positions of errors rely on that.
        SkipWhiteSpace();
        // A keyword must match the whole word, so "order" is a name and not "or" followed by
        // "der".
        const bool isNext =
            Text::IsAsciiLetter(token.front()) ? Text::EqualsIgnoreCase(PeekWord(), token) : _rest.starts_with(token);
        // "<>" is one operator, and binds more loosely than the "<" it begins with.
        if (!isNext || (token == "<" && _rest.starts_with("<>"))) {
            return false;
        }
        _rest.remove_prefix(token.size());
        return true;
    }

    void Expect(std::string_view token) {
        if (!Take(token)) {
            Fail(token);
        }
    }

    std::string_view PeekWord() const {
        return Peek([](char32_t character) { return character == '_' || Text::IsLetterOrDigit(character); });
    }

    void SkipWhiteSpace() { Advance(Peek(Text::IsWhiteSpace).size()); }

    // `next` runs one character ahead, and `length` follows only once that character is wanted, so
    // the result ends on a character boundary.
    std::string_view Peek(bool (*isWanted)(char32_t)) const {
        std::size_t length = 0;
        for (std::size_t next = 0; next < _rest.size() && isWanted(Text::NextCodePoint(_rest, next));) {
            length = next;
        }
        return _rest.substr(0, length);
    }

    std::string_view Advance(std::size_t length) {
        const std::string_view taken = _rest.substr(0, length);
        // Uses the size of what was taken, since `length` may be `npos`, or more than is left.
        _rest.remove_prefix(taken.size());
        return taken;
    }

    [[noreturn]] void Fail(std::string_view expected) const {
        // Counts from 1 in UTF-16 units, not bytes, up to the first unread character: "1 + " lacks
        // a value at position 5.
        const int position = Text::Utf16Length(_text.substr(0, _text.size() - _rest.size())) + 1;
        throw FormatException("Expected {0} at position {1}.", expected, position);
    }

    std::string_view _text;
    std::string_view _rest;
    int _nesting = 0;
};

} // namespace

FormulaNode ParseFormula(std::string_view text) {
    return Parser{text}.ParseAll();
}

} // namespace Zemra::Zarar::Formulas
