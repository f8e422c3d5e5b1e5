// The one way every line of the screen is fitted to its room.
#include "TextFit.h"

int TextFit::firstFitting(const std::string *forms, int count, int width) {
    for (int i = 0; i < count; i++)
        if (static_cast<int>(forms[i].length()) <= width)
            return i;
    return -1;
}

std::string TextFit::fitted(const std::string *forms, int count, int width) {
    const int chosen = firstFitting(forms, count, width);
    return chosen < 0 ? std::string() : forms[chosen];
}
