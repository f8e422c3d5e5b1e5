// The how-to-play page of the title screen: what the game is, its keys, and
// every enemy and power token drawn with its own glyphs and named.
#ifndef QUILLMERE_HOWTOPLAY_H
#define QUILLMERE_HOWTOPLAY_H

#include "Object.h"

class HowToPlay : public Object {
public:
    // The title opens and closes the page and keeps its keys meanwhile, so
    // the page listens to nothing.
    HowToPlay();

    void draw() override;

    // The rows the page takes on a screen of this size, and its first row.
    static int rowsFor(int columns, int rows);
    static int topFor(int columns, int rows);
    // The column the page's lines start in.
    static int leftFor(int columns);
};

#endif
