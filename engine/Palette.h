// The screen's colours by name, each a colour pair on black, and the one
// switch that turns them all off for a player who asks for no colour.
#ifndef QUILLMERE_PALETTE_H
#define QUILLMERE_PALETTE_H

#include <string>

// The numbers are the colour pairs the screen draws with.
enum Colour {
    COLOUR_PLAIN = 0,
    COLOUR_RED = 1,
    COLOUR_GREEN = 2,
    COLOUR_YELLOW = 3,
    COLOUR_BLUE = 4,
    COLOUR_MAGENTA = 5,
    COLOUR_CYAN = 6,
    COLOUR_WHITE = 7,
};

class Palette {
public:
    Palette();

    // No colour when NO_COLOR is set and not empty, whatever its value.
    static bool colourWanted(const char *noColour);

    void setColourOn(bool on);
    bool isColourOn() const;

    // The pair a cell of this colour is drawn in: the terminal's own with
    // colour off, so that not one colour reaches the screen.
    int pairFor(int colour) const { return colourOn ? colour : COLOUR_PLAIN; }

    // Defines every pair on the current screen; nothing with colour off.
    void definePairs() const;

    // The colour of a lower-case name, -1 for any other string.
    static int colourNamed(const std::string &name);

private:
    bool colourOn;
};

#endif
