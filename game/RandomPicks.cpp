// The game's random picks and the source of their numbers.
#include "RandomPicks.h"

#include <cstdlib>

namespace {
long fromLibrary() { return random(); }
RandomPicks::Source source = fromLibrary;
} // namespace

int RandomPicks::pick(int n) { return static_cast<int>(next() % n); }

long RandomPicks::next() { return source(); }

void RandomPicks::setSource(Source newSource) { source = newSource != nullptr ? newSource : fromLibrary; }
