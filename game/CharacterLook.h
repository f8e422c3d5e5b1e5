// How the character looks: its figure and colour by state and power, the
// super power's beams, and the height marker while it is above the screen.
#ifndef QUILLMERE_CHARACTERLOOK_H
#define QUILLMERE_CHARACTERLOOK_H

#include "Position.h"

class CharacterLook {
public:
    CharacterLook(Position initAt, int initState, int initPower, int initDirection);

    int getColour() const;
    // The figure, and with the super power its beams across the corridor.
    void draw() const;
    // The marker, only while no cell of the figure is on the screen.
    void drawOverlay() const;

private:
    void drawMarker() const;

    Position at;
    int state;
    int power;
    int direction;
};

#endif
