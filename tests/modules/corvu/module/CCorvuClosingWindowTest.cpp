// Closing a Corvu simulation and importing its display in the real main window:
// what was added since the save is asked about, in the same words, by both.

#include "modules/corvu/CCorvuWindowFixture.h"

namespace
{
using CCorvuClosingWindowTest = CCorvuWindowFixture;
} // namespace

TEST_F(CCorvuClosingWindowTest, APointAddedSinceTheSaveIsAskedAboutByCloseAndRestart)
{
    expectAPointAddedSinceTheSaveIsAskedAboutByCloseAndRestart();
}
