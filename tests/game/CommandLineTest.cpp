// Reading the command line: what each argument asks for, and the GNU words
// for what is refused.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CommandLine.h"

// Feeds tables of argument lists to CommandLine::read and checks two results for each: the action
// returned and the message left in the string passed in. The accepted lists expect an empty
// message, while the refused ones expect wording that quotes the offending argument or option.
// Each case builds its own argv with a program name in front, because read is given the array as
// main would receive it.
TEST(CommandLine, EachArgumentListIsAnsweredAsGetoptWould) {
    const struct {
        // The first option that settles the matter wins: -hV asks for help and -Vh for the
        // version, and --version hides a later --bogus. An operand does not settle it, so foo
        // --help still gives help, yet after -- the same --help is itself an operand and is
        // refused.
        std::vector<const char *> arguments;
        int action;
        const char *why;
    } cases[] = {
        {{}, COMMAND_PLAY, ""},
        {{"--"}, COMMAND_PLAY, ""},
        {{"-h"}, COMMAND_HELP, ""},
        {{"--help"}, COMMAND_HELP, ""},
        {{"--he"}, COMMAND_HELP, ""},
        {{"-V"}, COMMAND_VERSION, ""},
        {{"--version"}, COMMAND_VERSION, ""},
        {{"--v"}, COMMAND_VERSION, ""},
        {{"-hV"}, COMMAND_HELP, ""},
        {{"-Vh"}, COMMAND_VERSION, ""},
        {{"--version", "--help"}, COMMAND_VERSION, ""},
        {{"--version", "--bogus"}, COMMAND_VERSION, ""},
        {{"foo", "--help"}, COMMAND_HELP, ""},
        {{"--bogus"}, COMMAND_REFUSED, "unrecognized option '--bogus'"},
        {{"--bogus", "--help"}, COMMAND_REFUSED, "unrecognized option '--bogus'"},
        {{"--helpme"}, COMMAND_REFUSED, "unrecognized option '--helpme'"},
        {{"--bogus=1"}, COMMAND_REFUSED, "unrecognized option '--bogus=1'"},
        {{"--=1"}, COMMAND_REFUSED, "unrecognized option '--=1'"},
        {{"--help=1"}, COMMAND_REFUSED, "option '--help' doesn't allow an argument"},
        {{"--ver=x"}, COMMAND_REFUSED, "option '--version' doesn't allow an argument"},
        {{"-x"}, COMMAND_REFUSED, "invalid option -- 'x'"},
        {{"-H"}, COMMAND_REFUSED, "invalid option -- 'H'"},
        {{"-xh"}, COMMAND_REFUSED, "invalid option -- 'x'"},
        {{"foo"}, COMMAND_REFUSED, "extra operand 'foo'"},
        {{"foo", "bar"}, COMMAND_REFUSED, "extra operand 'foo'"},
        {{"-"}, COMMAND_REFUSED, "extra operand '-'"},
        {{""}, COMMAND_REFUSED, "extra operand ''"},
        {{"--", "--help"}, COMMAND_REFUSED, "extra operand '--help'"},
    };
    for (const auto &c : cases) {
        std::vector<const char *> argv = {"quillmere"};
        std::string shown;
        for (const char *argument : c.arguments) {
            argv.push_back(argument);
            shown += std::string(" '") + argument + "'";
        }
        std::string why;
        // argv has no closing null pointer here, so the count is what bounds the reading.
        EXPECT_EQ(c.action, CommandLine::read(static_cast<int>(argv.size()), argv.data(), why)) << shown;
        EXPECT_EQ(c.why, why) << shown;
    }
}

// An "=" with nothing after it is still an argument given, as getopt has it.
TEST(CommandLine, AnEmptyArgumentIsStillRefused) {
    // Both spellings are reported under the full name, so --vers= is answered as --version.
    const struct {
        const char *argument;
        const char *why;
    } cases[] = {
        {"--help=", "option '--help' doesn't allow an argument"},
        {"--vers=", "option '--version' doesn't allow an argument"},
    };
    for (const auto &c : cases) {
        const char *argv[] = {"quillmere", c.argument};
        std::string why;
        EXPECT_EQ(COMMAND_REFUSED, CommandLine::read(2, argv, why)) << c.argument;
        EXPECT_EQ(c.why, why) << c.argument;
    }
}
