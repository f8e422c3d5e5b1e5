// The table of colour names and pairs, and the no-colour switch.
#include "Palette.h"

#include <curses.h>

namespace {

struct Entry {
    Colour colour;
    const char *name;
    short foreground;
};

// In the order the pairs are defined.
const Entry kPalette[] = {
    {COLOUR_WHITE, "white", COLOR_WHITE},   {COLOUR_BLUE, "blue", COLOR_BLUE},
    {COLOUR_GREEN, "green", COLOR_GREEN},   {COLOUR_CYAN, "cyan", COLOR_CYAN},
    {COLOUR_RED, "red", COLOR_RED},         {COLOUR_MAGENTA, "magenta", COLOR_MAGENTA},
    {COLOUR_YELLOW, "yellow", COLOR_YELLOW},
};

} // namespace

Palette::Palette() : colourOn(true) {}

bool Palette::colourWanted(const char *noColour) { return noColour == nullptr || noColour[0] == '\0'; }

void Palette::setColourOn(bool on) { colourOn = on; }

bool Palette::isColourOn() const { return colourOn; }

// The results are not tested: a terminal without colours still starts.
void Palette::definePairs() const {
    if (!colourOn)
        return;
    for (const Entry &entry : kPalette)
        init_pair(static_cast<short>(entry.colour), entry.foreground, COLOR_BLACK);
}

int Palette::colourNamed(const std::string &name) {
    for (const Entry &entry : kPalette)
        if (name == entry.name)
            return entry.colour;
    return -1;
}
