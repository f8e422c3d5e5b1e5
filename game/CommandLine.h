// Reading the command line the GNU way: -h and --help, -V and --version,
// long options by any unambiguous prefix, "--" ending the options.
#ifndef QUILLMERE_COMMANDLINE_H
#define QUILLMERE_COMMANDLINE_H

#include <string>

enum CommandLineAction {
    COMMAND_PLAY = 0,
    COMMAND_HELP = 1,
    COMMAND_VERSION = 2,
    COMMAND_REFUSED = 3,
};

class CommandLine {
public:
    // The first of --help, --version or a fault in the order given decides,
    // as getopt would have it; an operand anywhere is refused once every
    // option has been read. On COMMAND_REFUSED, why holds the complaint
    // without the program's name ("unrecognized option '--bogus'").
    static int read(int argc, const char *const *argv, std::string &why);

private:
    static int readLong(const std::string &argument, std::string &why);
    static int readShort(const std::string &argument, std::string &why);
};

#endif
