// Whole files as text.
#include "FileText.h"

#include <fstream>
#include <iterator>
#include <sstream>

// Files are read and written in binary mode, so CR LF pairs pass unchanged, and testDataLines
// splits what readFile returns.
std::string readFile(const std::string &name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string &name, const std::string &text) {
    std::ofstream out(name, std::ios::binary);
    out << text;
}

std::vector<std::string> testDataLines(const std::string &name) {
    std::istringstream in(readFile(std::string(QUILLMERE_TEST_DATA) + "/" + name));
    std::vector<std::string> lines;
    // A final newline adds no empty line: "a", newline, "b", newline gives two.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
