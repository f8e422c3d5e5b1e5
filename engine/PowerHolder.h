// The role of an object that carries a power: the player, and the falling
// tokens that hand theirs over. The contact rules reach the game's objects
// through these roles alone.
#ifndef QUILLMERE_POWERHOLDER_H
#define QUILLMERE_POWERHOLDER_H

// On int, so that any power handed over as an int is a value of the type.
enum Power : int {
    POWER_NONE = -1,
    POWER_DOUBLE_SCORE = 0,
    POWER_SHIELD = 1,
    POWER_SUPER = 2,
};

class PowerHolder {
public:
    virtual int getPower() const = 0;

protected:
    // Objects are deleted through their own base, never through a role.
    ~PowerHolder() = default;
};

#endif
