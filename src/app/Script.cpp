/*
 * Turns a script's text into a list of typed commands, or stops at the first bad line with its
 * number and a message. ParseScript cuts the text into lines, Tokenize cuts a line into words and
 * quoted strings, and ParseLine looks up the command in the Verbs table, whose parser pulls its
 * arguments from an Args in script order. Problems on the way are thrown as Failure and caught in
 * ParseScript alone. The value helpers at the top compare and print stored values and do not
 * depend on the parser.
 */
#include "app/Script.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>

namespace app {

// Stricter than a numeric comparison: int 1 and float 1 differ because the type is part of the
// value. Two NaNs count as equal whatever their bits, so an expected "nan" can match.
bool operator==(const PrefValue& a, const PrefValue& b) {
    if (a.isFloat != b.isFloat) {
        return false;
    }
    if (!a.isFloat) {
        return a.intValue == b.intValue;
    }
    if (std::isnan(a.floatValue) || std::isnan(b.floatValue)) {
        return std::isnan(a.floatValue) && std::isnan(b.floatValue);
    }
    // Compares bits rather than using ==, which would call 0.0 and -0.0 equal; here they differ,
    // as 0x00000000 and 0x80000000.
    return std::bit_cast<std::uint32_t>(a.floatValue) == std::bit_cast<std::uint32_t>(b.floatValue);
}

// The type is spelled out so that int 1 and float 1, which are unequal, also read differently in a
// message.
std::string Describe(const PrefValue& value) {
    if (!value.isFloat) {
        return "int " + std::to_string(value.intValue);
    }
    return "float " + FormatFloat(value.floatValue);
}

// Gives the shortest decimal text that reads back as the same float, so 0.1f prints as "0.1" and
// not as "0.100000001". The sign of a NaN is dropped, while that of an infinity is kept.
std::string FormatFloat(float value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value > 0.0f ? "inf" : "-inf";
    }
    // 32 characters are ample, since to_chars picks the shorter of plain and exponent form, as in
    // "-1.1754944e-38". It writes no closing NUL, so the text's length comes from result.ptr.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// Joins the parts as "FILE:LINE: MESSAGE", for example "a.txt:12: missing N".
std::string FormatLocation(std::string_view file, int line, std::string_view message) {
    std::string text(file);
    text += ':';
    text += std::to_string(line);
    text += ": ";
    text += message;
    return text;
}

namespace {

/// A bad line; caught by ParseScript and turned into a ScriptError.
struct Failure {
    // Carries no line number, because the code that throws does not know it; ParseScript adds it.
    std::string message;
};

// The flag outlives the quotes themselves, so later code can tell the keyword on from the text
// "on", and an empty quoted string is still a token.
struct Token {
    std::string text;
    bool quoted = false;
};

// Only space and tab separate words. A carriage return would become part of a word, which is why
// ParseScript strips it from the line end first.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string Quote(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Splits a line into words and quoted strings, dropping a comment. A '#' opens a comment when it
// starts the line or stands alone before a blank or the end of the line; "#Tag" is a word.
std::vector<Token> Tokenize(std::string_view line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && IsBlank(line[i])) {
            ++i;
        }
        if (i == line.size()) {
            return tokens;
        }
        // With no token yet, any '#' opens a comment, so a line starting with "#Tag" is skipped
        // whole. Later in the line, "press #Tag" keeps its argument while "press A # note" ends
        // after A.
        if (line[i] == '#' && (tokens.empty() || i + 1 == line.size() || IsBlank(line[i + 1]))) {
            return tokens;
        }
        Token token;
        if (line[i] == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // The index moves past the character before it is examined, so after the closing
                // quote it already points at what follows.
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    token.text += c;
                    continue;
                }
                // A backslash at the very end of the line has nothing to escape; leaving the loop
                // here reports the string as unterminated.
                if (i == line.size()) {
                    break;
                }
                const char escaped = line[i++];
                switch (escaped) {
                case '"':
                case '\\':
                    token.text += escaped;
                    break;
                case 'n':
                    token.text += '\n';
                    break;
                default:
                    throw Failure{"unknown escape '\\" + std::string(1, escaped) +
                                  "' in a quoted string (known: \\\" \\\\ \\n)"};
                }
            }
            if (!closed) {
                throw Failure{"unterminated quoted string"};
            }
            // Without this check "a"b would silently become two arguments.
            if (i < line.size() && !IsBlank(line[i])) {
                throw Failure{"a blank must follow the closing quote"};
            }
        } else {
            const std::size_t start = i;
            while (i < line.size() && !IsBlank(line[i])) {
                // The message shows the word up to and including the quote: for ab"c it quotes
                // ab".
                if (line[i] == '"') {
                    throw Failure{"a quote inside the word " +
                                  Quote(line.substr(start, i - start + 1)) +
                                  " (quote the whole argument)"};
                }
                ++i;
            }
            token.text = std::string(line.substr(start, i - start));
        }
        tokens.push_back(std::move(token));
    }
}

// Checks the spelling only, not the range: "-7" and "99999999999" pass, while "", "-", "+7" and
// "1.0" do not.
bool IsIntegerLiteral(std::string_view text) {
    // The index where the digits must begin, 1 after a minus sign and 0 otherwise. If it equals
    // the length, there are no digits at all.
    const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() == digits) {
        return false;
    }
    for (std::size_t i = digits; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

// Any float: decimal or exponent form, "nan", "inf", "-inf". Values beyond the float range
// (or so small they would round to zero) are refused rather than silently changed.
std::optional<float> ParseFloat(std::string_view text, std::string& why) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (result.ec == std::errc::result_out_of_range) {
        why = "out of the float range";
        return std::nullopt;
    }
    // from_chars stops at the first character it cannot use, so "1.5x" gives 1.5 with result.ptr
    // short of the end; the whole text must be used up.
    if (result.ec != std::errc() || result.ptr != end || text.empty()) {
        why = "not a number";
        return std::nullopt;
    }
    return value;
}

std::optional<std::int32_t> ParseInt32(std::string_view text, std::string& why) {
    // This comes first because from_chars alone would read "1.5" as 1. Once it passes, every
    // character belongs to the number, so result.ptr needs no check below.
    if (!IsIntegerLiteral(text)) {
        why = "not a whole number";
        return std::nullopt;
    }
    std::int32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        why = "out of the int32 range";
        return std::nullopt;
    }
    if (result.ec != std::errc()) {
        why = "not a whole number";
        return std::nullopt;
    }
    return value;
}

/// The arguments of one command, read in order; every problem names the command's usage.
class Args {
public:
    // `first` is the index of the first real argument, past the command's own words: 1 for "frames
    // 5", 2 for "print scene".
    Args(std::string usage, std::vector<Token> tokens, std::size_t first)
        : usage_(std::move(usage)), tokens_(std::move(tokens)), next_(first) {}

    // Never returns, which is why the methods below can end in a call to it without a return
    // value.
    [[noreturn]] void Fail(const std::string& message) const {
        throw Failure{message + " (usage: " + usage_ + ")"};
    }

    // Takes the token even if the caller then rejects it, which is harmless because a rejection
    // ends the parse. The reference stays valid as long as this Args, since its token list is not
    // changed after construction.
    const Token& Next(std::string_view what) {
        if (next_ >= tokens_.size()) {
            Fail("missing " + std::string(what));
        }
        return tokens_[next_++];
    }

    // Quoted and bare arguments are both accepted. Only a quoted "" can be empty here, because
    // Tokenize never makes an empty bare word.
    std::string Word(std::string_view what) {
        const Token& token = Next(what);
        if (token.text.empty()) {
            Fail(std::string(what) + " is empty");
        }
        return token.text;
    }

    std::string Path() {
        std::string path = Word("PATH");
        // Only a quoted "#" gets this far; a bare one standing alone has already been dropped as a
        // comment.
        if (path == "#") {
            Fail("PATH '#' names no tag");
        }
        return path;
    }

    // Quotes are required even for a single word, and an empty text is allowed, so a caller can
    // ask for "".
    std::string QuotedText(std::string_view what) {
        const Token& token = Next(what);
        if (!token.quoted) {
            Fail(std::string(what) + " must be quoted, got " + Quote(token.text));
        }
        return token.text;
    }

    /// A bare keyword from `choices`; returns its position there.
    std::size_t Choice(std::string_view what, std::initializer_list<std::string_view> choices) {
        const Token& token = Next(what);
        std::size_t index = 0;
        std::string names;
        for (std::string_view choice : choices) {
            // A quoted token never matches a keyword, so toggle A "on" is refused.
            if (!token.quoted && token.text == choice) {
                return index;
            }
            ++index;
            // Index has already been raised, so 1 means the first choice and size() the last.
            // Three choices read as "begin, stay or end", two as "on or off". The list is needed
            // only when nothing matches.
            names += (index == 1                ? ""
                      : index == choices.size() ? " or "
                                                : ", ") +
                     std::string(choice);
        }
        Fail("expected " + names + ", got " + Quote(token.text));
    }

    bool OnOff() { return Choice("on|off", {"on", "off"}) == 0; }

    // The sign must stand alone between blanks: in "expect pref A=3" the word A=3 is taken as the
    // key, and the '=' is then reported missing.
    void Equals() {
        const Token& token = Next("'='");
        if (token.quoted || token.text != "=") {
            Fail("expected '=', got " + Quote(token.text));
        }
    }

    float Finite(std::string_view what) {
        const Token& token = Next(what);
        std::string why;
        const std::optional<float> value = ParseFloat(token.text, why);
        // ParseFloat accepts "nan" and "inf", so finiteness is tested separately. An empty result
        // is tested first, before it is dereferenced.
        if (!value || !std::isfinite(*value)) {
            Fail(std::string(what) + " must be a finite number, got " + Quote(token.text));
        }
        return *value;
    }

    std::int32_t Count(std::string_view what) {
        const Token& token = Next(what);
        std::string why;
        const std::optional<std::int32_t> value = ParseInt32(token.text, why);
        if (!value || *value < 0) {
            Fail(std::string(what) + " must be a whole number from 0 to 2147483647, got " +
                 Quote(token.text));
        }
        return *value;
    }

    // Unlike Finite, this lets "nan" and "inf" through as floats, since a stored value may be
    // either. Whichever parse fails has filled `why`, and both branches then reach the Fail below.
    PrefValue Typed(bool isFloat) {
        const Token& token = Next("VALUE");
        std::string why;
        if (isFloat) {
            if (const std::optional<float> value = ParseFloat(token.text, why)) {
                return PrefValue::Float(*value);
            }
        } else if (const std::optional<std::int32_t> value = ParseInt32(token.text, why)) {
            return PrefValue::Int(*value);
        }
        Fail("VALUE " + Quote(token.text) + " is " + why);
    }

    /// A value whose spelling gives its type: an integer literal is an int, anything else a float.
    PrefValue Inferred() {
        const Token* token = Peek();
        // The spelling decides before any range check: 3 is an int, 3.0 and nan are floats, and
        // 99999999999 is refused as an int rather than becoming a float. With no token left the
        // int branch is taken, and Next reports the missing VALUE.
        return Typed(token != nullptr && !IsIntegerLiteral(token->text));
    }

    /// The next argument without taking it; null at the end.
    const Token* Peek() const { return next_ < tokens_.size() ? &tokens_[next_] : nullptr; }

    std::variant<std::int32_t, std::string> Scene() {
        const Token& token = Next("SCENE");
        // A bare number is an index and a quoted one is a name, so load 3 and load "3" ask for
        // different things. An index that does not fit is an error and is not retried as a name.
        if (!token.quoted && IsIntegerLiteral(token.text)) {
            std::string why;
            if (const std::optional<std::int32_t> index = ParseInt32(token.text, why)) {
                return *index;
            }
            Fail("SCENE index " + Quote(token.text) + " is " + why);
        }
        if (token.text.empty()) {
            Fail("SCENE is empty");
        }
        return token.text;
    }

    // Lets a parser tell whether an optional last argument, such as the YAW of "place", was given.
    bool AtEnd() const { return next_ >= tokens_.size(); }

    // Runs after the command's parser, so anything left over is an error instead of being ignored.
    void Done() {
        if (AtEnd()) {
            return;
        }
        const Token& extra = tokens_[next_];
        std::string message = "unexpected argument " + Quote(extra.text);
        // Explains a likely slip: in "frames 5 #go" the '#' has no blank after it, so #go is a
        // word and not a comment.
        if (!extra.quoted && !extra.text.empty() && extra.text[0] == '#') {
            message += " (a trailing comment needs a blank after '#')";
        }
        Fail(message);
    }

private:
    std::string usage_;
    std::vector<Token> tokens_;
    // Index of the next token not yet taken; it equals the list's size once all are used.
    std::size_t next_;
};

using Parser = std::function<command::Action(Args&)>;

// The views do not own their text, so name and usage must refer to strings that outlive the table,
// as the literals in Verbs do.
struct Verb {
    std::string_view name;
    std::string_view usage;
    Parser parse;
};

// Commands that take a second word ("print scene", "expect pref") are listed under both words.
const std::vector<Verb>& Verbs() {
    using namespace command;
    // Built at the first call and kept, so a pointer to an entry stays valid after ParseLine's
    // search.
    static const std::vector<Verb> verbs = {
        {"frames", "frames N", [](Args& a) -> Action { return Frames{a.Count("N")}; }},
        {"wait", "wait SECONDS",
         [](Args& a) -> Action {
             const float seconds = a.Finite("SECONDS");
             if (seconds < 0.0f) {
                 a.Fail("SECONDS must not be negative");
             }
             return Wait{seconds};
         }},
        {"load", "load SCENE", [](Args& a) -> Action { return Load{a.Scene()}; }},
        {"press", "press PATH", [](Args& a) -> Action { return Press{a.Path()}; }},
        {"slide", "slide PATH VALUE",
         [](Args& a) -> Action {
             std::string path = a.Path();
             return Slide{std::move(path), a.Finite("VALUE")};
         }},
        {"toggle", "toggle PATH on|off",
         [](Args& a) -> Action {
             std::string path = a.Path();
             return Toggle{std::move(path), a.OnOff()};
         }},
        {"pointer", "pointer down|up PATH",
         [](Args& a) -> Action {
             // Read ahead because the script puts the direction before the path, while Pointer
             // takes the path first.
             const bool down = a.Choice("down|up", {"down", "up"}) == 0;
             return Pointer{a.Path(), down};
         }},
        {"drag", "drag PATH DX DY",
         [](Args& a) -> Action {
             std::string path = a.Path();
             const float dx = a.Finite("DX");
             return Drag{std::move(path), dx, a.Finite("DY")};
         }},
        {"hold", "hold on|off", [](Args& a) -> Action { return Hold{a.OnOff()}; }},
        {"key", "key NAME", [](Args& a) -> Action { return Key{a.Word("NAME")}; }},
        {"axis", "axis NAME VALUE",
         [](Args& a) -> Action {
             std::string name = a.Word("NAME");
             return Axis{std::move(name), a.Finite("VALUE")};
         }},
        {"contact", "contact PATH PATH begin|stay|end",
         [](Args& a) -> Action {
             std::string first = a.Path();
             std::string second = a.Path();
             // The position in the word list is cast straight to the enum, so the words must keep
             // the order of the values of Contact::Phase.
             const auto phase =
                 static_cast<Contact::Phase>(a.Choice("begin|stay|end", {"begin", "stay", "end"}));
             return Contact{std::move(first), std::move(second), phase};
         }},
        {"trigger", "trigger PATH PATH enter|stay|exit",
         [](Args& a) -> Action {
             std::string trigger = a.Path();
             std::string other = a.Path();
             // As with contact, the order of these words must follow the values of Trigger::Phase.
             const auto phase = static_cast<Trigger::Phase>(
                 a.Choice("enter|stay|exit", {"enter", "stay", "exit"}));
             return Trigger{std::move(trigger), std::move(other), phase};
         }},
        {"click", "click X Y",
         [](Args& a) -> Action {
             const float x = a.Finite("X");
             return Click{x, a.Finite("Y")};
         }},
        {"screenshot", "screenshot FILE",
         [](Args& a) -> Action { return Screenshot{a.Word("FILE")}; }},
        {"photo", "photo", [](Args&) -> Action { return Photo{}; }},
        {"ad", "ad complete|close",
         [](Args& a) -> Action {
             return Ad{a.Choice("complete|close", {"complete", "close"}) == 0};
         }},
        {"autopilot", "autopilot on|off", [](Args& a) -> Action { return Autopilot{a.OnOff()}; }},
        {"place", "place PATH X Y Z [YAW]",
         [](Args& a) -> Action {
             Place place{a.Path(), 0.0f, 0.0f, 0.0f, std::nullopt};
             place.x = a.Finite("X");
             place.y = a.Finite("Y");
             place.z = a.Finite("Z");
             // "place A 1 2 3" leaves yaw empty, which stays distinct from an explicit yaw of 0.
             if (!a.AtEnd()) {
                 place.yaw = a.Finite("YAW");
             }
             return place;
         }},
        {"camera", "camera next",
         [](Args& a) -> Action {
             // The position is of no use with a single choice; the call is made to refuse any
             // other word.
             a.Choice("next", {"next"});
             return CameraNext{};
         }},
        {"set-pref", "set-pref KEY int|float VALUE",
         [](Args& a) -> Action {
             std::string key = a.Word("KEY");
             // Position 1 is "float". The type is stated rather than inferred, so "set-pref A
             // float 3" gives a float although 3 is spelled as an int.
             const bool isFloat = a.Choice("int|float", {"int", "float"}) == 1;
             return SetPref{std::move(key), a.Typed(isFloat)};
         }},
        {"print prefs", "print prefs", [](Args&) -> Action { return PrintPrefs{}; }},
        {"print scene", "print scene [PATH]",
         [](Args& a) -> Action { return PrintScene{a.AtEnd() ? std::string() : a.Path()}; }},
        {"print log", "print log", [](Args&) -> Action { return PrintLog{}; }},
        {"expect pref", "expect pref KEY = VALUE|absent",
         [](Args& a) -> Action {
             std::string key = a.Word("KEY");
             a.Equals();
             ExpectPref expect{std::move(key), std::nullopt};
             // Only the bare word means that no value is expected, kept as an empty optional. A
             // quoted "absent" goes on to Inferred and is refused as not a number.
             if (const Token* next = a.Peek(); next && !next->quoted && next->text == "absent") {
                 // Takes the word that Peek only looked at, or Done would report it as an extra
                 // argument.
                 a.Next("VALUE");
             } else {
                 expect.value = a.Inferred();
             }
             return expect;
         }},
        {"expect text", "expect text PATH = \"TEXT\"",
         [](Args& a) -> Action {
             std::string path = a.Path();
             a.Equals();
             return ExpectText{std::move(path), a.QuotedText("\"TEXT\"")};
         }},
        {"expect active", "expect active PATH true|false",
         [](Args& a) -> Action {
             std::string path = a.Path();
             return ExpectActive{std::move(path), a.Choice("true|false", {"true", "false"}) == 0};
         }},
        {"expect scene", "expect scene SCENE",
         [](Args& a) -> Action { return ExpectScene{a.Scene()}; }},
        {"expect near", "expect near PATH X Y Z RADIUS",
         [](Args& a) -> Action {
             ExpectNear near{a.Path(), 0.0f, 0.0f, 0.0f, 0.0f};
             near.x = a.Finite("X");
             near.y = a.Finite("Y");
             near.z = a.Finite("Z");
             near.radius = a.Finite("RADIUS");
             if (near.radius < 0.0f) {
                 a.Fail("RADIUS must not be negative");
             }
             return near;
         }},
        {"expect camera", "expect camera NAME",
         [](Args& a) -> Action { return ExpectCamera{a.Word("NAME")}; }},
        {"expect log", "expect log \"FRAGMENT\"",
         [](Args& a) -> Action { return ExpectLog{a.QuotedText("\"FRAGMENT\"")}; }},
    };
    return verbs;
}

// Declared early because ParseWithin and ParseLine call each other.
command::Action ParseLine(std::vector<Token> tokens);

// "within SECONDS expect ...": the time, then an expectation line of its own.
command::Action ParseWithin(std::vector<Token> tokens) {
    constexpr std::string_view kUsage = "within SECONDS expect ...";
    // Copied before the resize below cuts these tokens off. The min covers a lone "within": the
    // rest is then empty, and Finite reports the missing SECONDS. For "within 2 expect scene 1"
    // the rest is "expect scene 1".
    std::vector<Token> rest(tokens.begin() + std::min<std::ptrdiff_t>(2, tokens.size()),
                            tokens.end());
    tokens.resize(std::min<std::size_t>(2, tokens.size()));
    Args args(std::string(kUsage), std::move(tokens), 1);
    const float seconds = args.Finite("SECONDS");
    if (seconds < 0.0f) {
        args.Fail("SECONDS must not be negative");
    }
    // Requiring "expect" here also keeps one within from holding another, so the recursion through
    // ParseLine goes one level deep.
    if (rest.empty() || rest.front().quoted || rest.front().text != "expect") {
        throw Failure{"within waits for an expect command (usage: " + std::string(kUsage) + ")"};
    }
    command::Within within{seconds, {}};
    // ParseLine returns the general action type while `expect` has a type of its own, so the value
    // is moved across by whichever alternative was parsed.
    std::visit(
        [&](auto&& action) {
            using T = std::decay_t<decltype(action)>;
            // Decided at compile time for each alternative, since the assignment would not compile
            // for a command that cannot build an expectation.
            if constexpr (std::is_constructible_v<decltype(within.expect), T>) {
                within.expect = std::forward<decltype(action)>(action);
            }
        },
        ParseLine(std::move(rest)));
    return within;
}

// The list must not be empty, as front() is read at once; ParseScript skips blank lines and
// ParseWithin checks its rest before calling.
command::Action ParseLine(std::vector<Token> tokens) {
    // Refers into `tokens`, so it must not be used once the list has been moved into ParseWithin
    // or Args.
    const Token& first = tokens.front();
    if (first.quoted) {
        throw Failure{"a command is a bare word, got \"" + first.text + "\""};
    }
    if (first.text == "within") {
        return ParseWithin(std::move(tokens));
    }
    const std::vector<Verb>& verbs = Verbs();
    const Verb* verb = nullptr;
    std::size_t argsFrom = 1;
    const bool twoWords = first.text == "print" || first.text == "expect";
    if (twoWords) {
        std::string subcommands;
        for (const Verb& candidate : verbs) {
            // The added blank makes the whole first word match, and the same blank is skipped by
            // the + 1 when the second word is cut out.
            if (candidate.name.starts_with(first.text + " ")) {
                const std::string_view sub = candidate.name.substr(first.text.size() + 1);
                if (tokens.size() > 1 && !tokens[1].quoted && tokens[1].text == sub) {
                    verb = &candidate;
                }
                // The loop goes on after a match and gathers every second word, so the error text
                // follows the table without a list of its own.
                subcommands += (subcommands.empty() ? "" : ", ") + std::string(sub);
            }
        }
        if (verb == nullptr) {
            throw Failure{tokens.size() > 1
                              ? first.text + ": unknown kind " + Quote(tokens[1].text) +
                                    " (known: " + subcommands + ")"
                              : first.text + ": missing what (known: " + subcommands + ")"};
        }
        argsFrom = 2;
    } else {
        for (const Verb& candidate : verbs) {
            // A bare word holds no blank, so the two-word entries cannot match here.
            if (candidate.name == first.text) {
                verb = &candidate;
            }
        }
        if (verb == nullptr) {
            throw Failure{"unknown command " + Quote(first.text)};
        }
    }
    Args args(std::string(verb->usage), std::move(tokens), argsFrom);
    command::Action action = verb->parse(args);
    args.Done();
    return action;
}

} // namespace

// Stops at the first bad line; the commands read before it stay in the result beside the error, so
// a caller must look at the error first.
ParseResult ParseScript(std::string_view text, std::string file) {
    ParseResult result;
    result.script.file = std::move(file);
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // A UTF-8 byte order mark would otherwise stick to the first word and make that command
    // unknown.
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    int lineNumber = 0;
    while (!text.empty()) {
        // Blank and comment lines count too, so the number matches what an editor shows.
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Removes the newline with its line. A last line without one uses up the rest, and a final
        // newline adds no extra empty line.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // For files with CRLF line ends; otherwise "hold on" would end in a word that is not "on".
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        try {
            std::vector<Token> tokens = Tokenize(line);
            if (!tokens.empty()) {
                result.script.commands.push_back({lineNumber, ParseLine(std::move(tokens))});
            }
        } catch (const Failure& failure) {
            result.error = ScriptError{lineNumber, failure.message};
            return result;
        }
    }
    return result;
}

} // namespace app
