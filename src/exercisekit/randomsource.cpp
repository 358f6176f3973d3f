/*
 * Passes the exercises' reseeds and draws to the run time's generator.
 */
#include "exercisekit/randomsource.h"

namespace exercisekit {

void RuntimeRandom::reseed() { rt_.seedRandom(); }

int RuntimeRandom::draw(int low, int high) { return rt_.randomInt(low, high); }

}  // namespace exercisekit
