// The keys of play that belong to no one object: "p" pauses and resumes,
// "q" quits, from the first frame of play to the last.
#ifndef QUILLMERE_PLAYCONTROLS_H
#define QUILLMERE_PLAYCONTROLS_H

#include "Object.h"

class PlayControls : public Object {
public:
    PlayControls();

    int eventHandler(Event *e) override;

    bool isListening() const;

private:
    bool listening;
};

#endif
