// What one contact test (WorldManager::checkCollision) costs against worlds
// of 10 to 5000 objects: it walks the whole world on every call, and every
// enemy calls it twice a frame.
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "Bouncer.h"
#include "Character.h"
#include "GraphicsManager.h"
#include "Wall.h"
#include "WorldManager.h"

namespace {

// Walls in the two wall columns, a tenth of the world bouncers in the top
// half of the corridor, and the player low on the left wall, out of reach.
class ContactWorld {
public:
    explicit ContactWorld(int objects) : player(thePlayer()) {
        GraphicsManager &graphics = GraphicsManager::getInstance();
        const int horizontal = graphics.getHorizontal();
        const int vertical = graphics.getVertical();
        player->setPosition(Position(horizontal / 3 + 1, vertical - 2));
        const int enemies = objects / 10 > 0 ? objects / 10 : 1;
        for (int i = 0; i < objects - 1 - enemies; i++) {
            const int column = i % 2 == 0 ? horizontal / 3 : (2 * horizontal) / 3;
            members.push_back(new Wall(Position(column, vertical - 1 - i / 2), 2));
        }
        for (int i = 0; i < enemies; i++) {
            enemy = new Bouncer(Position(horizontal / 2, vertical / 2 - 4 - i), 1);
            members.push_back(enemy);
        }
    }
    ~ContactWorld() {
        WorldManager &world = WorldManager::getInstance();
        for (Object *member : members)
            world.markForDelete(member);
        world.update();
    }
    // One player for the whole run: its deletion would bring up the
    // game-over screen.
    static Character *thePlayer() {
        static Character *player = new Character;
        return player;
    }
    Character *player;
    Bouncer *enemy;
    std::vector<Object *> members;
};

void reportPerObject(benchmark::State &state) {
    const int objects = WorldManager::getInstance().getObjectCount();
    state.counters["objects"] = objects;
    state.counters["per_object"] =
        benchmark::Counter(objects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void EnemyContact(benchmark::State &state) {
    ContactWorld world(static_cast<int>(state.range(0)));
    WorldManager &manager = WorldManager::getInstance();
    for (auto _ : state)
        benchmark::DoNotOptimize(manager.checkCollision(world.enemy, world.enemy->getPosition()));
    reportPerObject(state);
}

void PlayerContact(benchmark::State &state) {
    ContactWorld world(static_cast<int>(state.range(0)));
    WorldManager &manager = WorldManager::getInstance();
    for (auto _ : state)
        benchmark::DoNotOptimize(manager.checkCollision(world.player, world.player->getPosition()));
    reportPerObject(state);
}

} // namespace

BENCHMARK(EnemyContact)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000);
BENCHMARK(PlayerContact)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000);

int main(int argc, char **argv) {
    BenchLogDir logDir;
    BenchTerminal screen(80, 24);
    if (!screen.startScreen())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    GraphicsManager::getInstance().shutDown();
    return 0;
}
