// Whole files as text, for tests that plant a file or read one back.
#ifndef QUILLMERE_FILETEXT_H
#define QUILLMERE_FILETEXT_H

#include <string>

// The file's bytes; empty when it cannot be read.
std::string readFile(const std::string &name);
// Replaces the file's bytes with text.
void writeFile(const std::string &name, const std::string &text);

#endif
