// The game's contact rules: which of the game's objects meet which, by their
// type strings, and what a meeting does to the player. They stay in the
// engine, where the world's contact test can reach them without any set-up;
// the game's objects take on the roles they need (Player, PowerHolder, Box).
#ifndef QUILLMERE_CONTACTRULES_H
#define QUILLMERE_CONTACTRULES_H

class Object;
class TypeIndex;

class ContactRules {
public:
    // The types the rules know the game's objects by: the one home of each,
    // since a type mistyped anywhere is an object no rule ever meets.
    static constexpr const char *kEnemyType = "enemy";
    static constexpr const char *kPowerUpType = "powerup";
    static constexpr const char *kPlayerType = "player";
    static constexpr const char *kBoxType = "WallBox";

    ContactRules();

    // True when a rule fires for `object`, read at its own position, against
    // the objects of the type its rule meets, in world order.
    bool check(Object *object, TypeIndex &byType);

private:
    // One rule: what an object of type `caller` does with each one of type
    // `met`; true ends the walk.
    struct Rule {
        const char *caller;
        const char *met;
        bool (ContactRules::*meet)(Object *object, Object *other);
    };
    static const Rule kRules[];
    static const Rule *ruleFor(int type, int &metType);

    bool withinReach() const;
    bool enemyMeetsPlayer(Object *object, Object *other);
    bool powerUpMeetsPlayer(Object *object, Object *other);
    bool playerInsideBox(Object *object, Object *other);

    int checkX;
    int checkY;
    int otherX;
    int otherY;
    int checkRadius;
    int otherRadius;
};

#endif
