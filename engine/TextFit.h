// Text that must fit a row: a line is given as its forms, longest first, and
// the first that fits is shown whole, or nothing is. A word is never cut.
#ifndef QUILLMERE_TEXTFIT_H
#define QUILLMERE_TEXTFIT_H

#include <string>

class TextFit {
public:
    // The index of the first of `count` forms at most `width` columns long,
    // -1 when none is.
    static int firstFitting(const std::string *forms, int count, int width);
    // That form itself, or the empty string.
    static std::string fitted(const std::string *forms, int count, int width);

    template <size_t N> static int firstFitting(const std::string (&forms)[N], int width) {
        return firstFitting(forms, static_cast<int>(N), width);
    }
    template <size_t N> static std::string fitted(const std::string (&forms)[N], int width) {
        return fitted(forms, static_cast<int>(N), width);
    }
};

#endif
