#pragma once

class ISolution;

// Whether a solution gives no values: there is none, or its file (or one of the solutions a
// structured solution is made from) could not be read. Asked after its values were read, which
// is when a file is loaded.
bool solutionLacksValues(ISolution* solution);
