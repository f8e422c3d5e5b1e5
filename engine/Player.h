// The role the contact rules need of the player: a power it can be given,
// and a death an unprotected touch sends it to.
#ifndef QUILLMERE_PLAYER_H
#define QUILLMERE_PLAYER_H

#include "PowerHolder.h"

class Player : public PowerHolder {
public:
    virtual void setPower(int p) = 0;
    virtual void playerDie() = 0;

protected:
    ~Player() = default;
};

#endif
