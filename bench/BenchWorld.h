// A steady world of the game's own kinds for the frame benchmarks: falling
// walls in the two wall columns, bouncers in the corridor and one player that
// leaps from wall to wall, topped up as the game itself would top it up.
#ifndef QUILLMERE_BENCHWORLD_H
#define QUILLMERE_BENCHWORLD_H

#include <curses.h>

#include <deque>

#include "Bouncer.h"
#include "Character.h"
#include "Event.h"
#include "EventKeyboard.h"
#include "GraphicsManager.h"
#include "Object.h"
#include "Wall.h"
#include "WorldManager.h"

class BenchWorld;

// A wall and a bouncer that tell the world they belong to when they go,
// however they go: out below the screen or taken by the shielded player.
class BenchWall : public Wall {
public:
    BenchWall(BenchWorld *owner, Position p, int side);
    ~BenchWall() override;
    const int side;

private:
    BenchWorld *world;
};

class BenchBouncer : public Bouncer {
public:
    BenchBouncer(BenchWorld *owner, Position p, int dx);
    ~BenchBouncer() override;

private:
    BenchWorld *world;
};

// Walls and bouncers leave through their own handling, one wall a frame as
// in play; the world's step puts a new one at the top of its column for each,
// so that the world keeps its size. New ones go above the highest, which keeps
// them last in the moving order and off each other's cells.
class BenchWorld : public Object {
public:
    BenchWorld(Character *thePlayer, int objects) : player(thePlayer), frames(0) {
        GraphicsManager &graphics = GraphicsManager::getInstance();
        horizontal = graphics.getHorizontal();
        vertical = graphics.getVertical();
        enemyTarget = objects / 10 > 0 ? objects / 10 : 1;
        wallTarget = objects - 1 - enemyTarget;
        topUp();
        registerInterest("__step__");
    }
    // Empties the world again, all but the player; not part of any timing.
    void clear() {
        WorldManager &world = WorldManager::getInstance();
        wallTarget = 0;
        enemyTarget = 0;
        while (!walls[0].empty() || !walls[1].empty() || !enemies.empty()) {
            for (const std::deque<Wall *> &column : walls)
                for (Wall *wall : column)
                    world.markForDelete(wall);
            for (Bouncer *enemy : enemies)
                world.markForDelete(enemy);
            world.update();
        }
    }

    int eventHandler(Event *event) override {
        if (event->getType() != "__step__")
            return 0;
        frames++;
        topUp();
        keepPlayerInPlay();
        return 1;
    }

    void forget(Object *gone, int side) {
        std::deque<Wall *> *column = side < 0 ? nullptr : &walls[side];
        if (column != nullptr) {
            for (auto it = column->begin(); it != column->end(); ++it)
                if (*it == gone) {
                    column->erase(it);
                    return;
                }
            return;
        }
        for (auto it = enemies.begin(); it != enemies.end(); ++it)
            if (*it == gone) {
                enemies.erase(it);
                return;
            }
    }

private:
    static int above(const Object *highest, int fallback) {
        return highest == nullptr ? fallback : highest->getPosition().getY() - 1;
    }

    void topUp() {
        while (static_cast<int>(walls[0].size() + walls[1].size()) < wallTarget) {
            const int side = walls[0].size() <= walls[1].size() ? 0 : 1;
            const int column = side == 0 ? horizontal / 3 : (2 * horizontal) / 3;
            const int row = above(walls[side].empty() ? nullptr : walls[side].back(), vertical - 1);
            walls[side].push_back(new BenchWall(this, Position(column, row), side));
        }
        // One bouncer a row, so that falling bouncers never block each other.
        while (static_cast<int>(enemies.size()) < enemyTarget) {
            const int row = above(enemies.empty() ? nullptr : enemies.back(), vertical / 2);
            const int column = horizontal / 2 + static_cast<int>(enemies.size() % 5) - 2;
            enemies.push_back(new BenchBouncer(this, Position(column, row), enemies.size() % 2 == 0 ? 1 : -1));
        }
    }

    // The scripted player of the whole-program run: a leap every 15 frames,
    // alternately right and left; the shield and a lift back up keep it alive.
    void keepPlayerInPlay() {
        player->setPower(POWER_SHIELD);
        player->setPowerTimer(0);
        if (frames % 15 == 0) {
            EventKeyboard key;
            key.setType("__keyboard__");
            key.setKey((frames / 15) % 2 == 0 ? KEY_RIGHT : KEY_LEFT);
            player->kbd(&key);
        }
        const Position at = player->getPosition();
        if (at.getY() > vertical - 3 || at.getY() < 0)
            player->setPosition(Position(at.getX(), vertical / 2));
    }

    Character *player;
    int frames;
    int horizontal;
    int vertical;
    int wallTarget;
    int enemyTarget;
    std::deque<Wall *> walls[2];
    std::deque<Bouncer *> enemies;
};

inline BenchWall::BenchWall(BenchWorld *owner, Position p, int wallSide)
    : Wall(p, 2 + wallSide), side(wallSide), world(owner) {}
inline BenchWall::~BenchWall() { world->forget(this, side); }

inline BenchBouncer::BenchBouncer(BenchWorld *owner, Position p, int dx) : Bouncer(p, dx), world(owner) {}
inline BenchBouncer::~BenchBouncer() { world->forget(this, -1); }

// The one player of the process: deleting it would bring up the game-over
// screen, which ends the game.
inline Character *benchPlayer() {
    static Character *player = new Character;
    return player;
}

#endif
