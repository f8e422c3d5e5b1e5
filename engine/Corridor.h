// The corridor's columns on a screen `horizontal` columns wide: the two walls,
// the rest columns just inside them, and the middle band of the wall boxes.
// Integer division, each product formed before dividing, as every position
// of the game is computed. Inline: the movers test them at every step.
#ifndef QUILLMERE_CORRIDOR_H
#define QUILLMERE_CORRIDOR_H

class Corridor {
public:
    static int leftWall(int horizontal) { return horizontal / 3; }
    static int rightWall(int horizontal) { return (2 * horizontal) / 3; }
    // Where the character clings to a wall and blocks fall along it.
    static int leftRest(int horizontal) { return leftWall(horizontal) + 1; }
    static int rightRest(int horizontal) { return rightWall(horizontal) - 1; }
    static int bandLeft(int horizontal) { return (5 * horizontal) / 12; }
    static int bandRight(int horizontal) { return (7 * horizontal) / 12; }
    // Inclusive at both edges.
    static bool inBand(int horizontal, int x) { return bandLeft(horizontal) <= x && x <= bandRight(horizontal); }
};

#endif
