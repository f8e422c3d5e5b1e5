// Whole files as text, for tests that plant a file or read one back.
#ifndef QUILLMERE_FILETEXT_H
#define QUILLMERE_FILETEXT_H

#include <string>
#include <vector>

// The file's bytes; empty when it cannot be read.
std::string readFile(const std::string &name);
// Replaces the file's bytes with text.
void writeFile(const std::string &name, const std::string &text);
// The lines of a file under tests/data, the expected texts the unit and the
// end-to-end tests share; none when it cannot be read.
std::vector<std::string> testDataLines(const std::string &name);

#endif
