// The game's random picks, the source of their numbers and their seed.
#include "RandomPicks.h"

#include <cctype>
#include <climits>
#include <cstdlib>

namespace {
long fromLibrary() { return random(); }
RandomPicks::Source source = fromLibrary;

// The value as it can be shown on one line of standard error.
std::string shown(const char *text) {
    const size_t most = 40;
    std::string out;
    const char *c = text;
    for (; *c != '\0' && out.size() < most; c++)
        out += std::isprint(static_cast<unsigned char>(*c)) ? *c : '?';
    return *c != '\0' ? out + "..." : out;
}
} // namespace

int RandomPicks::pick(int n) { return static_cast<int>(next() % n); }

long RandomPicks::next() { return source(); }

void RandomPicks::setSource(Source newSource) { source = newSource != nullptr ? newSource : fromLibrary; }

// Digits only: strtoul would take a sign, blanks and a wrapped negative.
int RandomPicks::readSeed(const char *text, unsigned &seed, std::string &why) {
    if (text == nullptr || *text == '\0')
        return SEED_UNSET;
    unsigned long long value = 0;
    const char *c = text;
    for (; std::isdigit(static_cast<unsigned char>(*c)) && value <= UINT_MAX; c++)
        value = value * 10 + static_cast<unsigned>(*c - '0');
    if (*c != '\0' || value > UINT_MAX) {
        why = "QUILLMERE_SEED must be a whole number from 0 to " + std::to_string(UINT_MAX) + ", not '" +
              shown(text) + "'";
        return SEED_REFUSED;
    }
    seed = static_cast<unsigned>(value);
    return SEED_GIVEN;
}

void RandomPicks::seedWith(unsigned seed) { srandom(seed); }
