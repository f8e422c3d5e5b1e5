// The options of the command line, and the GNU words for what is refused.
#include "CommandLine.h"

struct Option {
    char letter;
    const char *name;
    CommandLineAction action;
};
static const Option kOptions[] = {
    {'h', "help", COMMAND_HELP},
    {'V', "version", COMMAND_VERSION},
};

int CommandLine::readLong(const std::string &argument, std::string &why) {
    const size_t equals = argument.find('=');
    const std::string name = argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    const Option *found = nullptr;
    for (const Option &option : kOptions) {
        if (name == option.name) {
            found = &option;
            break;
        }
        // Every prefix that two options share would be ambiguous; with these
        // two names none is, but a third could make one so.
        if (!name.empty() && std::string(option.name).compare(0, name.size(), name) == 0) {
            if (found != nullptr) {
                why = "option '" + argument + "' is ambiguous";
                return COMMAND_REFUSED;
            }
            found = &option;
        }
    }
    if (found == nullptr) {
        why = "unrecognized option '" + argument + "'";
        return COMMAND_REFUSED;
    }
    if (equals != std::string::npos) {
        why = "option '--" + std::string(found->name) + "' doesn't allow an argument";
        return COMMAND_REFUSED;
    }
    return found->action;
}

// Letters may come together, as in -hV: the first decides.
int CommandLine::readShort(const std::string &argument, std::string &why) {
    const char letter = argument[1];
    for (const Option &option : kOptions)
        if (option.letter == letter)
            return option.action;
    why = std::string("invalid option -- '") + letter + "'";
    return COMMAND_REFUSED;
}

int CommandLine::read(int argc, const char *const *argv, std::string &why) {
    int firstOperand = 0;
    bool optionsEnded = false;
    for (int i = 1; i < argc; i++) {
        const std::string argument = argv[i];
        // "-" alone is an operand, as a file name of standard input would be.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            if (firstOperand == 0)
                firstOperand = i;
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        const int action = argument[1] == '-' ? readLong(argument, why) : readShort(argument, why);
        if (action != COMMAND_PLAY)
            return action;
    }
    if (firstOperand == 0)
        return COMMAND_PLAY;
    why = "extra operand '" + std::string(argv[firstOperand]) + "'";
    return COMMAND_REFUSED;
}
