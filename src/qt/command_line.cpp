/*
 * Turns the program's arguments into a decision to run, or a text to print with an exit status.
 * parseCommandLine() reads the words in order and merely notes a request for help or version,
 * while a word it does not know ends the reading at once through refused(). The noted requests are
 * answered after the loop.
 */
#include "qt/command_line.h"

#include <string_view>

#include "version.h"

namespace vantrel::qt
{
    namespace
    {
        constexpr std::string_view Usage = "Usage: vantrel [--help | --version]\n"
                                           "\n"
                                           "Shows the free space of one drive in a strip above all other windows,\n"
                                           "with an icon in the notification area. Started again while it runs,\n"
                                           "it shows the running program's setup window.\n"
                                           "\n"
                                           "  -h, --help     print this help and exit\n"
                                           "      --version  print the version and exit\n";

        CommandLine refused(std::string_view why, std::string_view argument)
        {
            return {false,
                    "vantrel: " + std::string(why) + " '" + std::string(argument)
                            + "'\nTry 'vantrel --help' for more information.\n",
                    2};
        }
    }

    // Anything refused wins over --help and --version, as with the usual command-line tools;
    // then --help wins over --version.
    CommandLine parseCommandLine(std::span<const char *const> arguments)
    {
        bool help = false;
        bool version = false;
        // With "--help x" the help flag is already set when x is refused, so the usage text is not
        // printed and the status is 2.
        for (const char *const argument : arguments)
        {
            // A string_view must not be built from a null pointer, so a null argument becomes an
            // empty word, which is then refused as unexpected argument ''.
            const std::string_view word = (argument == nullptr) ? std::string_view {} : std::string_view {argument};
            if ((word == "--help") || (word == "-h"))
                help = true;
            else if (word == "--version")
                version = true;
            else if (word.starts_with('-') && (word.size() > 1))
                return refused("unknown option", word);
            else
                return refused("unexpected argument", word);
        }
        if (help)
            return {false, std::string(Usage), 0};
        if (version)
            return {false, std::string("vantrel ") + Version + "\n", 0};
        // The defaults of CommandLine stand: run is true, the text empty and the status 0.
        return {};
    }
}
