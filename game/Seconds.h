// Frames told as the whole seconds a player reads off the screen: rounded
// up, so a count shows 1 through its last second and reaches 0 in the frame
// the awaited thing happens.
#ifndef QUILLMERE_SECONDS_H
#define QUILLMERE_SECONDS_H

class Seconds {
public:
    // Frames of the 33 ms frame in one second, near enough.
    static const int kFrames = 30;

    static int left(int frames) { return frames <= 0 ? 0 : (frames + kFrames - 1) / kFrames; }
};

#endif
