/*
 * Checks the script language from its text to the parsed commands, without running any of them.
 * Two tables drive single lines through ParseScript: one pairs each line with the command it must
 * give, the other with a part of the error it must give. A longer script then checks line numbers
 * and that parsing ends at the first error. The last test pins down how PrefValue compares, which
 * the first table relies on when it expects a NaN.
 */
#include "app/Script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace app {
namespace {

using namespace command;

// One line of script and the action it must parse to. The line number is not part of it; the test
// adds that when it builds the whole Command.
struct Good {
    const char* line;
    Action expected;
};

TEST(ScriptParse, ReadsEveryCommandForm) {
    // Quotes can change the meaning: load 2 is a scene index, while load "2" is a scene with that
    // name. A '#' starts a comment only when a blank or the end of the line follows, so #Play is a
    // path, and "Car#2 #" gives Car#2 and an empty comment. In expect pref the spelling picks the
    // type: 5 is an int, while 5.0, 1e3 and inf are floats. The fourth number of place may be left
    // out, which gives nullopt rather than 0.
    const Good cases[] = {
        {"frames 3", Frames{3}},
        {"frames 0", Frames{0}},
        {"  wait\t0.5   # half a second", Wait{0.5f}},
        {"load 2", Load{2}},
        {"load FreeRide", Load{std::string("FreeRide")}},
        {"load \"2\"", Load{std::string("2")}},
        {"press \"Lobby/Canvas/Next Car\"", Press{"Lobby/Canvas/Next Car"}},
        {"press #Play", Press{"#Play"}},
        {"press #Play # the play button", Press{"#Play"}},
        {"press Car#2 #", Press{"Car#2"}},
        {"slide Lobby/Volume -0.25", Slide{"Lobby/Volume", -0.25f}},
        {"toggle Lobby/Sound off", Toggle{"Lobby/Sound", false}},
        {"pointer down Lobby/Stick", Pointer{"Lobby/Stick", true}},
        {"pointer up Lobby/Stick", Pointer{"Lobby/Stick", false}},
        {"drag Lobby/Stick 10 -2.5e1", Drag{"Lobby/Stick", 10.0f, -25.0f}},
        {"hold on", Hold{true}},
        {"key space", Key{"space"}},
        {"axis Horizontal -1", Axis{"Horizontal", -1.0f}},
        {"contact Car Wall begin", Contact{"Car", "Wall", Contact::Phase::Begin}},
        {"contact Car \"Wall 2\" end", Contact{"Car", "Wall 2", Contact::Phase::End}},
        {"trigger Finish #Player exit", Trigger{"Finish", "#Player", Trigger::Phase::Exit}},
        {"set-pref Coins int -2147483648", SetPref{"Coins", PrefValue::Int(INT32_MIN)}},
        {"set-pref Coins int 2147483647", SetPref{"Coins", PrefValue::Int(INT32_MAX)}},
        {"set-pref F float -inf",
         SetPref{"F", PrefValue::Float(-std::numeric_limits<float>::infinity())}},
        {"set-pref F float nan", SetPref{"F", PrefValue::Float(std::nanf(""))}},
        {"set-pref F float 1e-45",
         SetPref{"F", PrefValue::Float(std::numeric_limits<float>::denorm_min())}},
        {"set-pref \"Car 1\" float -0", SetPref{"Car 1", PrefValue::Float(-0.0f)}},
        {"print prefs", PrintPrefs{}},
        {"print scene", PrintScene{}},
        {"print scene \"Lobby/My Car\"", PrintScene{"Lobby/My Car"}},
        {"print log", PrintLog{}},
        {"expect pref Coins = 5", ExpectPref{"Coins", PrefValue::Int(5)}},
        {"expect pref F = 5.0", ExpectPref{"F", PrefValue::Float(5.0f)}},
        {"expect pref F = 1e3", ExpectPref{"F", PrefValue::Float(1000.0f)}},
        {"expect pref F = inf",
         ExpectPref{"F", PrefValue::Float(std::numeric_limits<float>::infinity())}},
        {"expect pref Coins = absent", ExpectPref{"Coins", std::nullopt}},
        {R"(expect text Lobby/Coins = "say \"hi\"\n\\ é # not a comment")",
         ExpectText{"Lobby/Coins", "say \"hi\"\n\\ é # not a comment"}},
        {"expect text Lobby/Coins = \"\"", ExpectText{"Lobby/Coins", ""}},
        {"expect active #Pause false", ExpectActive{"#Pause", false}},
        {"expect scene 1", ExpectScene{1}},
        {"expect scene FreeRide", ExpectScene{std::string("FreeRide")}},
        {"expect log \"no car\"\r", ExpectLog{"no car"}},
        {"ad complete", Ad{true}},
        {"ad close", Ad{false}},
        {"click 960 540.5", Click{960.0f, 540.5f}},
        {"screenshot \"shots/lobby 1.png\"", Screenshot{"shots/lobby 1.png"}},
        {"photo", Photo{}},
        {"autopilot on", Autopilot{true}},
        {"autopilot off", Autopilot{false}},
        {"place #Player 1 2.5 -3e2", Place{"#Player", 1.0f, 2.5f, -300.0f, std::nullopt}},
        {"place Car 0 0 0 -90", Place{"Car", 0.0f, 0.0f, 0.0f, -90.0f}},
        {"expect near #Player 1 2 3 0.5", ExpectNear{"#Player", 1.0f, 2.0f, 3.0f, 0.5f}},
        {"expect near Car 0 0 0 0", ExpectNear{"Car", 0.0f, 0.0f, 0.0f, 0.0f}},
        {"camera next", CameraNext{}},
        {"expect camera FpsCamera", ExpectCamera{"FpsCamera"}},
        {"within 8 expect active A/B true", Within{8.0f, ExpectActive{"A/B", true}}},
        {"within 0.5 expect near #Player 1 2 3 0.5",
         Within{0.5f, ExpectNear{"#Player", 1.0f, 2.0f, 3.0f, 0.5f}}},
    };
    for (const Good& c : cases) {
        SCOPED_TRACE(c.line);
        const ParseResult result = ParseScript(c.line, "t.tour");
        // Stops this test at once, since the lines below need a script that parsed.
        ASSERT_FALSE(result.error) << result.error->message;
        // Exactly one command: a trailing comment or carriage return must not add another, and
        // index 0 must exist for the next check.
        ASSERT_EQ(result.script.commands.size(), 1u);
        // Each script here is a single line and lines count from 1, so the expected number is 1
        // throughout.
        EXPECT_EQ(result.script.commands[0], (Command{1, c.expected}));
    }
}

// One line of script and a part of the message that refuses it. The full message may go on, for
// instance with the usage.
struct Bad {
    const char* line;
    const char* message;
};

TEST(ScriptParse, RefusesBadLinesWithAReason) {
    // The same characters can be right in one place and wrong in another. A '#' joined to a word
    // is refused after a complete command (press A #comment), though press #Play takes it as the
    // path. "set-pref K float" accepts inf, but commands that move or wait ask for finite numbers.
    // 1e39 is refused because the largest float is about 3.4e38. When the expectation inside a
    // within is at fault, the message gives the usage of that expect, not of within.
    const Bad cases[] = {
        {"fly 3", "unknown command 'fly'"},
        {"\"frames\" 3", "a command is a bare word"},
        {"frames", "missing N (usage: frames N)"},
        {"frames -1", "N must be a whole number from 0 to 2147483647, got '-1'"},
        {"frames 2147483648", "N must be a whole number from 0 to 2147483647"},
        {"frames 1.5", "N must be a whole number"},
        {"wait -1", "SECONDS must not be negative"},
        {"wait inf", "SECONDS must be a finite number, got 'inf'"},
        {"load", "missing SCENE (usage: load SCENE)"},
        {"load 99999999999", "SCENE index '99999999999' is out of the int32 range"},
        {"press", "missing PATH (usage: press PATH)"},
        {"press \"\"", "PATH is empty"},
        {"press \"#\"", "PATH '#' names no tag"},
        {"press A B", "unexpected argument 'B' (usage: press PATH)"},
        {"press A #comment", "a trailing comment needs a blank after '#'"},
        {"press \"Lobby/A", "unterminated quoted string"},
        {"press \"A\"B", "a blank must follow the closing quote"},
        {"press Lo\"bby\"", "a quote inside the word 'Lo\"'"},
        {R"(expect text A = "\t")", "unknown escape '\\t'"},
        {"slide A", "missing VALUE (usage: slide PATH VALUE)"},
        {"slide A nan", "VALUE must be a finite number, got 'nan'"},
        {"toggle A maybe", "expected on or off, got 'maybe'"},
        {"pointer left A", "expected down or up, got 'left'"},
        {"drag A 1", "missing DY"},
        {"hold", "missing on|off"},
        {"contact A B touch", "expected begin, stay or end, got 'touch'"},
        {"trigger A B", "missing enter|stay|exit"},
        {"set-pref K int 2147483648", "VALUE '2147483648' is out of the int32 range"},
        {"set-pref K int 1.5", "VALUE '1.5' is not a whole number"},
        {"set-pref K int +1", "VALUE '+1' is not a whole number"},
        {"set-pref K float 1e39", "VALUE '1e39' is out of the float range"},
        {"set-pref K float 1,5", "VALUE '1,5' is not a number"},
        {"set-pref K double 1", "expected int or float, got 'double'"},
        {"expect pref K 5", "expected '=', got '5'"},
        {"expect pref K =", "missing VALUE"},
        {"expect pref K = five", "VALUE 'five' is not a number"},
        {"expect text A = hello", "\"TEXT\" must be quoted, got 'hello'"},
        {"expect active A yes", "expected true or false, got 'yes'"},
        {"camera back", "expected next, got 'back'"},
        {"expect camera", "missing NAME"},
        {"expect colour A",
         "expect: unknown kind 'colour' (known: pref, text, active, scene, near, camera, log)"},
        {"print", "print: missing what (known: prefs, scene, log)"},
        {"print prefs now", "unexpected argument 'now'"},
        {"ad skip", "expected complete or close, got 'skip'"},
        {"click 10", "missing Y (usage: click X Y)"},
        {"click inf 0", "X must be a finite number"},
        {"screenshot", "missing FILE (usage: screenshot FILE)"},
        {"screenshot \"\"", "FILE is empty"},
        {"photo now", "unexpected argument 'now'"},
        {"autopilot", "missing on|off (usage: autopilot on|off)"},
        {"autopilot yes", "expected on or off, got 'yes'"},
        {"place Car 1 2", "missing Z (usage: place PATH X Y Z [YAW])"},
        {"place Car 1 nan 3", "Y must be a finite number, got 'nan'"},
        {"place Car 1 2 3 inf", "YAW must be a finite number, got 'inf'"},
        {"place Car 1 2 3 4 5", "unexpected argument '5'"},
        {"expect near Car 1 2 3", "missing RADIUS (usage: expect near PATH X Y Z RADIUS)"},
        {"expect near Car 1 2 3 -1", "RADIUS must not be negative"},
        {"expect near Car 1 2 3 inf", "RADIUS must be a finite number, got 'inf'"},
        {"within 5 press A",
         "within waits for an expect command (usage: within SECONDS expect ...)"},
        {"within -1 expect log \"x\"", "SECONDS must not be negative"},
        {"within", "missing SECONDS (usage: within SECONDS expect ...)"},
        {"within 5 expect active A", "missing true|false (usage: expect active PATH true|false)"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.line);
        const ParseResult result = ParseScript(c.line, "t.tour");
        // The error is read through below, so a line that parsed by mistake has to end the test
        // here.
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->line, 1);
        // Looks for the fragment anywhere in the message, so rows can leave out the usage text or
        // the rejected word.
        EXPECT_NE(result.error->message.find(c.message), std::string::npos)
            << result.error->message;
    }
}

TEST(ScriptParse, CountsLinesAndStopsAtTheFirstBadOne) {
    const ParseResult result = ParseScript("# a tour\n"
                                           "\n"
                                           "frames 1   # boot\r\n"
                                           "   \t\n"
                                           "expect scene 0\n"
                                           "frames x\n"
                                           "fly\n",
                                           "tours/t.tour");
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->line, 6);
    // The parser's message holds neither file nor line; FormatLocation puts both in front, in the
    // file:line: form that compilers use.
    EXPECT_EQ(FormatLocation("tours/t.tour", result.error->line, result.error->message),
              "tours/t.tour:6: N must be a whole number from 0 to 2147483647, got 'x' (usage: "
              "frames N)");

    // The UTF-8 byte order mark at the start must be skipped, or the first word would not be
    // "frames". The literal is split after it because a hex escape takes as many hex digits as
    // follow, and the 'f' of "frames" is one. The last line has no newline and must be read all
    // the same.
    const ParseResult good = ParseScript("\xEF\xBB\xBF"
                                         "frames 1\n# done\nexpect scene 0",
                                         "t");
    ASSERT_FALSE(good.error);
    ASSERT_EQ(good.script.commands.size(), 2u);
    EXPECT_EQ(good.script.commands[0], (Command{1, Frames{1}}));
    EXPECT_EQ(good.script.commands[1], (Command{3, ExpectScene{0}}));
    EXPECT_EQ(good.script.file, "t");
}

TEST(PrefValue, ComparesTypeAndExactValue) {
    // Float comparison with == would give the opposite answer in both of these cases: a NaN equals
    // nothing, and 0 equals -0. Here any two NaNs match, whatever their sign and payload, while
    // the two zeros differ.
    EXPECT_EQ(PrefValue::Float(std::nanf("")), PrefValue::Float(-std::nanf("1")));
    EXPECT_NE(PrefValue::Float(0.0f), PrefValue::Float(-0.0f));
    // The type is compared too, so an int key does not satisfy an expectation written as 5.0.
    EXPECT_NE(PrefValue::Int(5), PrefValue::Float(5.0f));
    // nextafter gives the very next float above 0.1f, so no tolerance is allowed, not even the
    // smallest step.
    EXPECT_NE(PrefValue::Float(0.1f), PrefValue::Float(std::nextafter(0.1f, 1.0f)));
    // Prints the short form 0.1, not the longer digits that show up when 0.1f is widened to a
    // double (0.10000000149).
    EXPECT_EQ(Describe(PrefValue::Float(0.1f)), "float 0.1");
    EXPECT_EQ(Describe(PrefValue::Float(-std::numeric_limits<float>::infinity())), "float -inf");
    EXPECT_EQ(Describe(PrefValue::Int(-7)), "int -7");
}

} // namespace
} // namespace app
