// libFuzzer target on the engine's own state: operations decoded from the
// input make, mark and delete objects, register and unregister names (also
// from inside handlers while a delivery walks the list), set types and
// positions, move them, test contacts, draw and swap. After every operation
// the engine is compared with a small model of what it must hold, so a fault
// shows as an abort with its reason even where no sanitizer would see it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <curses.h>

#include "Box.h"
#include "Event.h"
#include "FuzzSupport.h"
#include "GameManager.h"
#include "GraphicsManager.h"
#include "InputManager.h"
#include "Object.h"
#include "ObjectList.h"
#include "Player.h"
#include "WorldManager.h"

namespace {

const int kMaxLive = 48;
const int kMaxOps = 1500;
const int kMaxUpdates = 256;
const int kMaxHandlerCalls = 4000;
const int kMaxColumns = 200;
const int kMaxRows = 80;
// Far positions keep this much room to the ends of int, so that the moves
// of an input (kMaxUpdates at a few cells each) never leave it.
const int kFarMargin = 4096;

// The names a handler or an operation can pick: every manager's, and a few
// of the world's own, so that slots come and go on all three registries.
// Built at first use: the engine's names are themselves built at start-up.
const std::string &pickName(Reader &input) {
    static const std::string names[] = {
        STEP_EVENT, KEYBOARD_EVENT, MOUSE_EVENT, OUT_EVENT, COLLISION_EVENT, "a", "b", "c", "d", "e", "f",
    };
    return names[input.next() % (sizeof names / sizeof names[0])];
}

const char *const kTypes[] = {"", "enemy", "player", "powerup", "WallBox", "super", "Wall", "Enemy"};
const int kTypeCount = sizeof kTypes / sizeof kTypes[0];

// For reading a crash: QUILLMERE_FUZZ_TRACE=1 prints every operation and
// every handler's action as it runs.
bool tracing = false;

void trace(const char *what, int a, int b = 0, const char *name = "") {
    if (tracing)
        fprintf(stderr, "  %s %d %d %s\n", what, a, b, name);
}

void fail(const char *what, int a = 0, int b = 0) {
    fprintf(stderr, "engine fuzz: %s (%d, %d)\n", what, a, b);
    abort();
}

Manager &managerFor(const std::string &name) {
    if (name == STEP_EVENT)
        return GameManager::getInstance();
    if (name == KEYBOARD_EVENT || name == MOUSE_EVENT)
        return InputManager::getInstance();
    return WorldManager::getInstance();
}

class Probe;

// A delivery in progress, as the model expects it to go: the next entry of
// the name's list to be visited. Once that list has emptied, its slot is
// gone and what the walk still visits is not the model's to say.
struct Walk {
    std::string name;
    size_t cursor;
    bool abandoned;
};

// What the engine must hold: the live objects in world order, the marked,
// and each name's list of registered objects in list order.
struct Model {
    std::vector<int> live;
    std::map<int, Probe *> byId;
    std::set<int> marked;
    std::map<std::string, std::vector<int>> registry;
    std::vector<int> destroyed;
    std::vector<Walk> walks;
    int nextId = 0;
    int handlerCalls = 0;
    int freshTypes = 0;

    int interestsOf(int id) const {
        int n = 0;
        for (const auto &entry : registry)
            for (int member : entry.second)
                n += member == id;
        return n;
    }

    void walkListChanged(const std::string &name) {
        for (Walk &walk : walks)
            if (walk.name == name && registry[name].empty())
                walk.abandoned = true;
    }

    // Removes the first entry, as the list does. A walk's cursor is a plain
    // index: an entry removed at or before it moves the next one under it,
    // and that one is not visited.
    void removeEntry(const std::string &name, int id) {
        std::vector<int> &list = registry[name];
        const auto found = std::find(list.begin(), list.end(), id);
        if (found == list.end())
            return;
        list.erase(found);
        walkListChanged(name);
    }

    void forget(int id) {
        for (size_t i = 0; i < live.size(); i++)
            if (live[i] == id)
                live.erase(live.begin() + static_cast<long>(i));
        byId.erase(id);
        marked.erase(id);
        for (auto &entry : registry)
            while (std::count(entry.second.begin(), entry.second.end(), id) > 0)
                removeEntry(entry.first, id);
    }
};

Model model;
Reader input = {nullptr, 0, 0};
FuzzTerminal *terminal = nullptr;
chtype blankCell = 0;
// The enemy whose contact test is running, for the bound on a death.
Object *checking = nullptr;
int playersChecked = 0;

Probe *pick(uint8_t byte);
Probe *makeProbe();
void registerName(Probe *probe, const std::string &name);
void unregisterName(Probe *probe, const std::string &name);
void mark(Probe *probe);
void settleDeletion();

class Probe : public Object, public Player, public Box {
public:
    explicit Probe(int number)
        : id(number), power(POWER_NONE), glyph('#'), colour(1), width(1), height(1), text() {}
    ~Probe() override { model.destroyed.push_back(id); }

    int eventHandler(Event *event) override;
    void draw() override;

    int getPower() const override { return power; }
    void setPower(int p) override { power = p; }
    void playerDie() override;
    int getWidth() const override { return width; }
    int getHeight() const override { return height; }

    const int id;
    int power;
    char glyph;
    int colour;
    int width;
    int height;
    std::string text;
};

// Whatever a handler does is mirrored in the model as it is done.
void act(Probe *self, const std::string &walked) {
    const uint8_t action = input.next();
    const std::string name = pickName(input);
    trace("handler of", self->id, action % 10, name.c_str());
    switch (action % 10) {
    case 1:
        unregisterName(self, walked);
        break;
    case 2:
        if (Probe *other = pick(input.next()))
            unregisterName(other, name);
        break;
    case 3:
        if (Probe *made = makeProbe())
            registerName(made, action & 0x80 ? walked : name);
        break;
    case 4:
        registerName(self, action & 0x80 ? walked : name);
        break;
    case 5: {
        // Empties a whole slot: an earlier one, a later one or the one walked.
        const std::vector<int> members = model.registry[name];
        for (int member : members)
            if (model.byId.count(member) > 0)
                unregisterName(model.byId[member], name);
        break;
    }
    case 6:
        mark(action & 0x80 ? self : pick(input.next()));
        break;
    case 7:
        self->setType(kTypes[input.next() % kTypeCount]);
        break;
    default:
        break;
    }
}

int Probe::eventHandler(Event *event) {
    settleDeletion();
    const std::string name = event->getType();
    if (model.byId.count(id) == 0)
        fail("an event reached an object the model holds deleted", id);
    // Sent straight to the two objects by a move, not through a registry.
    if (name == COLLISION_EVENT && (model.walks.empty() || model.walks.back().name != name))
        return 1;
    if (model.walks.empty() || model.walks.back().name != name)
        fail("an event arrived outside a delivery of its name", id);
    Walk &walk = model.walks.back();
    if (!walk.abandoned) {
        const std::vector<int> &list = model.registry[name];
        if (walk.cursor >= list.size())
            fail("a delivery visited past the end of its list", id, static_cast<int>(walk.cursor));
        if (list[walk.cursor] != id)
            fail("a delivery visited the wrong entry", id, list[walk.cursor]);
    }
    if (++model.handlerCalls < kMaxHandlerCalls)
        act(this, name);
    // The walk's own entry may have gone: the model's walk holds its place.
    model.walks.back().cursor++;
    return 1;
}

void Probe::draw() {
    GraphicsManager &graphics = GraphicsManager::getInstance();
    graphics.drawCh(getPosition(), glyph, colour);
    if (!text.empty())
        graphics.drawString(getPosition(), text, static_cast<Justification>(width % 3), colour);
}

// A death must come from an enemy in reach: at most its reach and the
// player's, grown by the middle band's 3 for each player the test visits.
void Probe::playerDie() {
    if (checking == nullptr || checking->getType() != "enemy")
        fail("a player died outside an enemy's contact test", id);
    playersChecked++;
    const long double dx = static_cast<long double>(checking->getPosition().getX()) - getPosition().getX();
    const long double dy = static_cast<long double>(checking->getPosition().getY()) - getPosition().getY();
    const long double reach = static_cast<long double>(checking->getCollisionValue()) + getCollisionValue() +
                              3.0L * static_cast<long double>(model.live.size());
    if (std::sqrt(dx * dx + dy * dy) > reach + 1)
        fail("an enemy out of reach killed a player", static_cast<int>(dx), static_cast<int>(dy));
    switch (input.next() % 4) {
    case 1: {
        // A type never seen before grows the world's type index mid-walk.
        Probe *made = makeProbe();
        if (made != nullptr)
            made->setType("fresh-" + std::to_string(model.freshTypes++));
        break;
    }
    case 2:
        mark(this);
        break;
    case 3:
        setType("enemy");
        break;
    default:
        break;
    }
}

Probe *pick(uint8_t byte) {
    if (model.live.empty())
        return nullptr;
    return model.byId[model.live[byte % model.live.size()]];
}

Probe *makeProbe() {
    if (static_cast<int>(model.live.size()) >= kMaxLive)
        return nullptr;
    const int id = model.nextId++;
    trace("made", id);
    Probe *probe = new Probe(id);
    model.live.push_back(id);
    model.byId[id] = probe;
    return probe;
}

void registerName(Probe *probe, const std::string &name) {
    if (probe == nullptr)
        return;
    const bool full = model.interestsOf(probe->id) == OBJECT_INTEREST_CAPACITY;
    const int result = probe->registerInterest(name);
    if (full != (result < 0))
        fail("a registration's result disagrees with the object's room", probe->id, result);
    if (!full)
        model.registry[name].push_back(probe->id);
}

void unregisterName(Probe *probe, const std::string &name) {
    if (probe == nullptr)
        return;
    const std::vector<int> &list = model.registry[name];
    const bool held = std::count(list.begin(), list.end(), probe->id) > 0;
    const int result = probe->unregisterInterest(name);
    if (held != (result == 0))
        fail("an unregistration's result disagrees with the model", probe->id, result);
    if (held)
        model.removeEntry(name, probe->id);
}

void mark(Probe *probe) {
    if (probe == nullptr)
        return;
    WorldManager::getInstance().markForDelete(probe);
    model.marked.insert(probe->id);
}

// Deletion of any kind runs the destructor, which takes the object out of
// every list; the model learns which ones went from the destructors, and
// checks that they are exactly the ones it expected.
void expectDestroyed(const std::set<int> &expected) {
    std::set<int> seen(model.destroyed.begin(), model.destroyed.end());
    if (seen.size() != model.destroyed.size())
        fail("an object was destroyed twice", model.destroyed.empty() ? -1 : model.destroyed.back());
    if (seen != expected)
        fail("the objects destroyed are not the ones marked", static_cast<int>(seen.size()),
             static_cast<int>(expected.size()));
    for (int id : model.destroyed)
        model.forget(id);
    model.destroyed.clear();
}

void deliver(const std::string &name) {
    Event event;
    event.setType(name);
    model.walks.push_back({name, 0, model.registry[name].empty()});
    trace("deliver to", static_cast<int>(model.registry[name].size()), 0, name.c_str());
    managerFor(name).onEvent(&event);
    const Walk walk = model.walks.back();
    model.walks.pop_back();
    if (!walk.abandoned && walk.cursor < model.registry[name].size())
        fail("a delivery ended before its list did", static_cast<int>(walk.cursor),
             static_cast<int>(model.registry[name].size()));
}

// The update deletes the marked before anything else runs, then moves and
// delivers OUT_EVENT through the world's registry. Its deletions are
// settled in the model before the first handler it reaches, so that the
// walk is modelled on the lists as they are once the marked have gone.
const std::set<int> *pendingDeletion = nullptr;

void settleDeletion() {
    if (pendingDeletion == nullptr)
        return;
    const std::set<int> &doomed = *pendingDeletion;
    pendingDeletion = nullptr;
    expectDestroyed(doomed);
}

void update() {
    const std::set<int> doomed = model.marked;
    pendingDeletion = &doomed;
    model.walks.push_back({OUT_EVENT, 0, false});
    WorldManager::getInstance().update();
    settleDeletion();
    const Walk walk = model.walks.back();
    model.walks.pop_back();
    if (!walk.abandoned && walk.cursor < model.registry[OUT_EVENT].size())
        fail("the update's delivery ended before its list did", static_cast<int>(walk.cursor));
}

int farCoordinate() {
    const int64_t span = static_cast<int64_t>(INT32_MAX) - kFarMargin;
    uint32_t raw = 0;
    for (int i = 0; i < 4; i++)
        raw = raw << 8 | input.next();
    return static_cast<int>(static_cast<int64_t>(raw % (2 * span + 1)) - span);
}

Position farPosition() {
    const int x = farCoordinate();
    return Position(x, farCoordinate());
}

Position nearPosition() {
    const int x = static_cast<int>(input.next() % (kMaxColumns + 8)) - 4;
    return Position(x, static_cast<int>(input.next() % (kMaxRows + 8)) - 4);
}

void checkBufferBlank() {
    WINDOW *buffer = GraphicsManager::getInstance().getBuffer();
    for (int y = 0; y < getmaxy(buffer); y++)
        for (int x = 0; x < getmaxx(buffer); x++)
            if (mvwinch(buffer, y, x) != blankCell)
                fail("a cell outlived its frame's swap", x, y);
}

void checkRegistries() {
    Manager *managers[] = {&GameManager::getInstance(), &InputManager::getInstance(), &WorldManager::getInstance()};
    size_t slots = 0;
    for (Manager *manager : managers) {
        std::set<std::string> names;
        for (int slot = 0; slot < manager->getEventCount(); slot++, slots++) {
            const std::string name = manager->getEventName(slot);
            if (&managerFor(name) != manager || !names.insert(name).second)
                fail("a slot's name is in the wrong registry or twice", slot);
            const ObjectList *list = manager->getEventList(slot);
            const std::vector<int> &expected = model.registry[name];
            if (list->getCount() == 0 || list->getCount() != static_cast<int>(expected.size()))
                fail("a slot's list has the wrong count", list->getCount(), static_cast<int>(expected.size()));
            for (int i = 0; i < list->getCount(); i++)
                if (list->getEntry(i) != static_cast<Object *>(model.byId[expected[i]]))
                    fail("a slot's list holds the wrong entry", slot, i);
        }
    }
    size_t named = 0;
    for (const auto &entry : model.registry)
        named += !entry.second.empty();
    if (named != slots)
        fail("a name the model holds registered has no slot", static_cast<int>(named), static_cast<int>(slots));
}

void checkWorld() {
    WorldManager &world = WorldManager::getInstance();
    const ObjectList all = world.getAllObjects();
    if (all.getCount() != static_cast<int>(model.live.size()))
        fail("the world's list has the wrong count", all.getCount(), static_cast<int>(model.live.size()));
    for (int i = 0; i < all.getCount(); i++)
        if (all.getEntry(i) != static_cast<Object *>(model.byId[model.live[i]]))
            fail("the world's list holds the wrong entry", i);
    if (world.getMarkedCount() != static_cast<int>(model.marked.size()))
        fail("the deletion list has the wrong count", world.getMarkedCount(), static_cast<int>(model.marked.size()));
    for (int id : model.live)
        if (model.byId[id]->getInterestCount() != model.interestsOf(id))
            fail("an object's own interests disagree with the registries", id);
}

void checkAll() {
    if (!model.destroyed.empty())
        fail("an object was destroyed that nobody deleted", model.destroyed.back());
    checkWorld();
    checkRegistries();
}

// One contact test: the deaths it causes are bounded by their reach.
void checkContact(Probe *probe) {
    if (probe == nullptr)
        return;
    checking = probe;
    playersChecked = 0;
    WorldManager::getInstance().checkCollision(probe, probe->getPosition());
    checking = nullptr;
}

void restyle(Probe *probe) {
    if (probe == nullptr)
        return;
    probe->glyph = static_cast<char>(input.next());
    probe->colour = input.next() % 9;
    probe->width = input.next() % 6;
    probe->height = input.next() % 6;
    probe->setCollisionValue(input.next() % 5);
    static const char *const kTexts[] = {"", "ab", "\tx", "GAME OVER", "\xc3\xa9", "\n"};
    probe->text = kTexts[input.next() % 6];
}

void setVelocity(Probe *probe) {
    if (probe == nullptr)
        return;
    static const float kSpeeds[] = {0, 0.25f, 0.5f, 1, 1.5f, 3, -0.5f, -1, -3};
    probe->setXVelocity(kSpeeds[input.next() % 9]);
    probe->setYVelocity(kSpeeds[input.next() % 9]);
}

void swap() {
    GraphicsManager::getInstance().swapBuffers();
    checkBufferBlank();
}

int updates = 0;

// One operation of the input; each reads its own operands after the op byte.
void applyOp() {
    const uint8_t op = input.next();
    trace("op", op % 18, op >> 7);
    WorldManager &world = WorldManager::getInstance();
    switch (op % 18) {
    case 0:
        registerName(makeProbe(), pickName(input));
        break;
    case 1: {
        Probe *probe = pick(input.next());
        registerName(probe, pickName(input));
        break;
    }
    case 2: {
        Probe *probe = pick(input.next());
        unregisterName(probe, pickName(input));
        break;
    }
    case 3:
        mark(pick(input.next()));
        break;
    case 4:
        if (Probe *probe = pick(input.next())) {
            const int id = probe->id;
            delete probe;
            expectDestroyed({id});
        }
        break;
    case 5:
        if (updates++ < kMaxUpdates)
            update();
        break;
    case 6:
        deliver(pickName(input));
        break;
    case 7:
        if (Probe *probe = pick(input.next()))
            probe->setType(kTypes[input.next() % kTypeCount]);
        break;
    case 8:
        if (Probe *probe = pick(input.next()))
            probe->setPosition(op & 0x80 ? farPosition() : nearPosition());
        break;
    case 9:
        setVelocity(pick(input.next()));
        break;
    case 10:
        if (Probe *probe = pick(input.next()))
            probe->setSolidness(static_cast<Solidness>(input.next() % 3));
        break;
    case 11:
        if (Probe *probe = pick(input.next()))
            world.moveObject(probe, op & 0x80 ? farPosition() : nearPosition());
        break;
    case 12:
        checkContact(pick(input.next()));
        break;
    case 13:
        world.draw();
        swap();
        break;
    case 14:
        // The paused frame: the last picture copied back whole.
        GraphicsManager::getInstance().drawShown();
        swap();
        break;
    case 15: {
        const int columns = 1 + input.next() % kMaxColumns;
        terminal->resize(columns, 1 + input.next() % kMaxRows);
        break;
    }
    case 16:
        // As a suspend leaves it: the next refresh repaints the whole screen.
        if (op & 0x80)
            endwin();
        else
            clearok(curscr, TRUE);
        break;
    case 17:
        restyle(pick(input.next()));
        break;
    }
}

void startProcess() {
    tracing = getenv("QUILLMERE_FUZZ_TRACE") != nullptr;
    FuzzWorkDir::make();
    setenv("TERM", "xterm-256color", 1);
    unsetenv("LINES");
    unsetenv("COLUMNS");
    terminal = new FuzzTerminal;
}

// The reset deletes whatever the last input left; the model forgets it too.
void startInput(int columns, int rows) {
    GameManager &game = GameManager::getInstance();
    game.resetAll();
    model = Model();
    updates = 0;
    terminal->resize(columns, rows);
    GraphicsManager::getInstance().setTerminal(terminal->out, terminal->in);
    if (FuzzWorkDir::run([&game] { return game.startUp(); }) != 0)
        abort();
    blankCell = mvwinch(GraphicsManager::getInstance().getBuffer(), 0, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (terminal == nullptr)
        startProcess();
    input = {data, size, 0};
    const int columns = 1 + input.next() % kMaxColumns;
    startInput(columns, 1 + input.next() % kMaxRows);
    for (int ops = 0; ops < kMaxOps && !input.done(); ops++) {
        applyOp();
        checkAll();
    }
    return 0;
}
