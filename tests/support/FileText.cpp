// Whole files as text.
#include "FileText.h"

#include <fstream>
#include <iterator>

// Reads and writes through streams opened in binary mode, so that line endings such as CR LF pass
// unchanged.
std::string readFile(const std::string &name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string &name, const std::string &text) {
    std::ofstream out(name, std::ios::binary);
    out << text;
}
