// The game's contact rules as a table keyed on type strings: an enemy meets
// the player, a power-up meets the player, the player is inside a wall box.
#include "ContactRules.h"

#include <array>
#include <cstdlib>

#include "Box.h"
#include "Corridor.h"
#include "GameManager.h"
#include "GraphicsManager.h"
#include "Object.h"
#include "Player.h"
#include "PowerHolder.h"
#include "TypeIndex.h"

namespace {
// An enemy in the wall boxes' band reaches this much further for each player
// the walk visits: the increase stands for the rest of the call.
const int kBandReach = 3;
// Double score halves the frames between two points.
const int kDoubleScoreGameStep = 15;
} // namespace

// The caller's type alone decides which rule can apply, and so which type's
// objects the walk visits.
const ContactRules::Rule ContactRules::kRules[] = {
    {kEnemyType, kPlayerType, &ContactRules::enemyMeetsPlayer},
    {kPowerUpType, kPlayerType, &ContactRules::powerUpMeetsPlayer},
    {kPlayerType, kBoxType, &ContactRules::playerInsideBox},
};

namespace {
const int kRuleCount = 3;
struct RuleTypes {
    int caller, met;
};
} // namespace

ContactRules::ContactRules() : checkX(0), checkY(0), otherX(0), otherY(0), checkRadius(0), otherRadius(0) {}

// The type numbers are found once, callers first, and compared as ints at
// every call after.
const ContactRules::Rule *ContactRules::ruleFor(int type, int &metType) {
    static_assert(sizeof kRules / sizeof kRules[0] == kRuleCount, "one entry of types a rule");
    static const std::array<RuleTypes, kRuleCount> types = [] {
        std::array<RuleTypes, kRuleCount> found{};
        for (int i = 0; i < kRuleCount; i++)
            found[i].caller = TypeIndex::numberOf(kRules[i].caller);
        for (int i = 0; i < kRuleCount; i++)
            found[i].met = TypeIndex::numberOf(kRules[i].met);
        return found;
    }();
    for (int i = 0; i < kRuleCount; i++)
        if (types[i].caller == type) {
            metType = types[i].met;
            return &kRules[i];
        }
    return nullptr;
}

// The walk visits the type index's entries, which it holds in world order.
bool ContactRules::check(Object *object, TypeIndex &byType) {
    const Position at = object->getPosition();
    checkX = at.getX();
    checkY = at.getY();
    checkRadius = object->getCollisionValue();
    int metType = 0;
    const Rule *rule = ruleFor(object->getTypeNumber(), metType);
    if (rule == nullptr)
        return false;
    // The list is read again at every step: a handler that gives an object a
    // type never seen before grows the index, and its lists move.
    for (size_t i = 0; i < byType.membersOf(metType).size(); i++) {
        Object *other = byType.membersOf(metType)[i];
        if (other != object && (this->*rule->meet)(object, other))
            return true;
    }
    return false;
}

// Exact for any two positions and reaches: a difference of two ints takes 33
// bits and its square 65. The larger difference alone turns most pairs away.
bool ContactRules::withinReach() const {
    const long long dx = std::llabs(static_cast<long long>(checkX) - otherX);
    const long long dy = std::llabs(static_cast<long long>(checkY) - otherY);
    const long long reach = std::llabs(static_cast<long long>(checkRadius) + otherRadius);
    if (dx > reach || dy > reach)
        return false;
    typedef unsigned __int128 Wide;
    return Wide(dx) * Wide(dx) + Wide(dy) * Wide(dy) <= Wide(reach) * Wide(reach);
}

// A touch kills an unprotected player and the walk goes on; a protected one
// ends it.
bool ContactRules::enemyMeetsPlayer(Object *, Object *other) {
    otherX = other->getPosition().getX();
    otherY = other->getPosition().getY();
    if (Corridor::inBand(GraphicsManager::getInstance().getHorizontal(), checkX))
        checkRadius += kBandReach;
    otherRadius = other->getCollisionValue();
    Player *player = withinReach() ? dynamic_cast<Player *>(other) : nullptr;
    if (player == nullptr)
        return false;
    if (player->getPower() == POWER_SHIELD || player->getPower() == POWER_SUPER)
        return true;
    player->playerDie();
    return false;
}

bool ContactRules::powerUpMeetsPlayer(Object *object, Object *other) {
    otherX = other->getPosition().getX();
    otherY = other->getPosition().getY();
    otherRadius = other->getCollisionValue();
    const PowerHolder *token = withinReach() ? dynamic_cast<PowerHolder *>(object) : nullptr;
    Player *player = token != nullptr ? dynamic_cast<Player *>(other) : nullptr;
    if (player == nullptr)
        return false;
    const int power = token->getPower();
    player->setPower(power);
    if (power == POWER_DOUBLE_SCORE)
        GameManager::getInstance().setGameStep(kDoubleScoreGameStep);
    return true;
}

// The corner tests first: the box's size is needed only once the player is
// below and right of its top-left corner. All bounds are inclusive.
bool ContactRules::playerInsideBox(Object *, Object *other) {
    otherX = other->getPosition().getX();
    otherY = other->getPosition().getY();
    if (otherY > checkY || otherX > checkX)
        return false;
    const Box *box = dynamic_cast<Box *>(other);
    // Summed wide: a box may reach past the last row or column of the range.
    return box != nullptr && checkY <= static_cast<long long>(otherY) + box->getHeight() &&
           checkX <= static_cast<long long>(otherX) + box->getWidth();
}
