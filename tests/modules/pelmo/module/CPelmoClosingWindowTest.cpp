// Closing a Pelmo simulation and importing its display in the real main window:
// what was added since the save is asked about, in the same words, by both.

#include "modules/pelmo/CPelmoWindowFixture.h"

namespace
{
using CPelmoClosingWindowTest = CPelmoWindowFixture;
} // namespace

TEST_F(CPelmoClosingWindowTest, APointAddedSinceTheSaveIsAskedAboutByCloseAndRestart)
{
    expectAPointAddedSinceTheSaveIsAskedAboutByCloseAndRestart();
}
