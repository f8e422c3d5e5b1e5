// A steady world that looks like play for the frame benchmarks: walls falling
// in the two wall columns as the wall manager makes them, a score, a player
// that rests on a wall and leaps, and enemies of the four kinds with a
// power-up now and then, in the corridor and above the screen.
#ifndef QUILLMERE_BENCHWORLD_H
#define QUILLMERE_BENCHWORLD_H

#include <curses.h>

#include <deque>
#include <vector>

#include "Block.h"
#include "Bouncer.h"
#include "Character.h"
#include "Event.h"
#include "EventKeyboard.h"
#include "GraphicsManager.h"
#include "Object.h"
#include "ObjectList.h"
#include "ObjectListIterator.h"
#include "Points.h"
#include "PowerUp.h"
#include "Rounder.h"
#include "Wall.h"
#include "WallBox.h"
#include "WorldManager.h"

class BenchWorld;

// A wall that tells the world it belongs to when it leaves below the screen.
class BenchWall : public Wall {
public:
    BenchWall(BenchWorld *owner, Position p, int side);
    ~BenchWall() override;
    const int side;

private:
    BenchWorld *world;
};

// The world stands for the wall manager and the object factory. Walls come in
// pairs at the top every second frame, as in play, up to a screen's worth, and
// leave through their own "__out__". The enemies and power-ups never reach the
// player: each is put back above the highest one when it comes within some
// rows of the player's row, which stays fixed. The player is unprotected, so
// a contact would show as its death (playerAlive).
class BenchWorld : public Object {
public:
    BenchWorld(Character *thePlayer, int objects) : player(thePlayer), frames(0) {
        GraphicsManager &graphics = GraphicsManager::getInstance();
        horizontal = graphics.getHorizontal();
        vertical = graphics.getVertical();
        // A leap or the entry lifts the player up to 7 rows before it is put
        // back; the contact reach is at most 6, and an enemy moves up to 2
        // rows between its tests.
        playerRow = vertical - 3;
        lowestEnemyRow = playerRow - 16;
        player->setPosition(Position(player->getPosition().getX(), playerRow));
        // The world itself, the score and the player; at least a few enemies.
        const int fixed = 3;
        const int fewestEnemies = objects / 20 > 3 ? objects / 20 : 3;
        const int spare = (objects - fixed - fewestEnemies) / 2;
        wallsPerColumn = spare < vertical + 1 ? spare : vertical + 1;
        if (wallsPerColumn < 0)
            wallsPerColumn = 0;
        enemyTarget = objects - fixed - 2 * wallsPerColumn;
        // Each registry holds 5000 entries and an enemy takes two in the step
        // and "__out__" ones, a power-up one: past that, power-ups only.
        const int registrySpare = 4990 - objects;
        doubleRegistered = registrySpare > 0 ? registrySpare : 0;
        // First, so that the world always hears the step.
        registerInterest(STEP_EVENT);
        new Points;
        placeEnemies();
    }

    // Empties the world again, all but the player, and then removes the world
    // itself, which its walls still tell as they go; not part of any timing.
    void clear() {
        WorldManager &world = WorldManager::getInstance();
        const ObjectList all = world.getAllObjects();
        for (ObjectListIterator it(&all); !it.isDone(); it.next())
            if (it.currentObject() != player && it.currentObject() != this)
                world.markForDelete(it.currentObject());
        enemies.clear();
        wallsPerColumn = 0;
        world.update();
        world.markForDelete(this);
        world.update();
    }

    int eventHandler(Event *event) override {
        if (event->getType() != STEP_EVENT)
            return 0;
        frames++;
        if (frames % 2 == 0)
            addWalls();
        keepEnemiesAway();
        keepPlayerInPlay();
        return 1;
    }

    void forget(Wall *gone, int side) {
        std::deque<Wall *> &column = walls[side];
        for (auto it = column.begin(); it != column.end(); ++it)
            if (*it == gone) {
                column.erase(it);
                return;
            }
    }

    bool playerAlive() const { return player->getState() != DYING; }
    int enemyCount() const { return static_cast<int>(enemies.size()); }

private:
    struct Hazard {
        Object *object;
        int height; // rows below its position that it covers
    };

    void addWalls() {
        for (int side = 0; side < 2; side++) {
            if (static_cast<int>(walls[side].size()) >= wallsPerColumn)
                continue;
            const int column = side == 0 ? horizontal / 3 : (2 * horizontal) / 3;
            walls[side].push_back(new BenchWall(this, Position(column, 0), side));
        }
    }

    // Bouncers, rounders and blocks in turn, a wall box every 20th and a
    // power-up every 10th, two rows apart upwards from the lowest enemy row.
    void placeEnemies() {
        int top = lowestEnemyRow + 2;
        for (int i = 0; i < enemyTarget; i++) {
            Hazard enemy = makeEnemy(i);
            top = top - 2 - enemy.height;
            const Position at = enemy.object->getPosition();
            enemy.object->setPosition(Position(at.getX(), top));
            enemies.push_back(enemy);
        }
    }

    Hazard makeEnemy(int i) {
        const int corridorX = horizontal / 2 + i % 7 - 3;
        if (i % 10 == 9 || i >= doubleRegistered)
            return {new PowerUp, 0};
        if (i % 20 == 4) {
            WallBox *box = new WallBox(7, 0.5f);
            return {box, box->getHeight()};
        }
        const int dx = i % 2 == 0 ? 1 : -1;
        switch (i % 3) {
        case 0:
            return {new Bouncer(Position(corridorX, 0), dx), 0};
        case 1:
            return {new Rounder(Position(corridorX, 0), dx, 1), 0};
        default:
            return {new Block(i % 2 == 0, 0.5f), 0};
        }
    }

    void keepEnemiesAway() {
        int top = lowestEnemyRow;
        for (const Hazard &enemy : enemies)
            if (enemy.object->getPosition().getY() < top)
                top = enemy.object->getPosition().getY();
        for (const Hazard &enemy : enemies) {
            const Position at = enemy.object->getPosition();
            if (at.getY() + enemy.height <= lowestEnemyRow)
                continue;
            top = top - 2 - enemy.height;
            enemy.object->setPosition(Position(at.getX(), top));
        }
    }

    // The scripted player of the whole-program run: a leap every 15 frames,
    // alternately right and left, kept on its row as the walls slide it down.
    void keepPlayerInPlay() {
        if (frames % 15 == 0) {
            EventKeyboard key;
            key.setType(KEYBOARD_EVENT);
            key.setKey((frames / 15) % 2 == 0 ? KEY_RIGHT : KEY_LEFT);
            player->kbd(&key);
        }
        const Position at = player->getPosition();
        if (at.getY() != playerRow)
            player->setPosition(Position(at.getX(), playerRow));
    }

    Character *player;
    int frames;
    int horizontal;
    int vertical;
    int playerRow;
    int lowestEnemyRow;
    int wallsPerColumn;
    int enemyTarget;
    int doubleRegistered;
    std::deque<Wall *> walls[2];
    std::vector<Hazard> enemies;
};

inline BenchWall::BenchWall(BenchWorld *owner, Position p, int wallSide)
    : Wall(p, 2 + wallSide), side(wallSide), world(owner) {}
inline BenchWall::~BenchWall() { world->forget(this, side); }

// The one player of the process: deleting it would bring up the game-over
// screen, which ends the game.
inline Character *benchPlayer() {
    static Character *player = new Character;
    return player;
}

#endif
