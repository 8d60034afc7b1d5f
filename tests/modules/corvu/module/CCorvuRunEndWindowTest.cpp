// How a Corvu run ended, in the real main window: the terminal dock's last line
// and the simulation tell the exit status of a local stand-in solver and of a
// remote run, that the run was killed, that a kill while it connected cancelled
// its start, or that its connection broke; the run settings stored survive Undo
// and Redo of an edit.

#include "modules/common/CBlockRunEndFixture.h"
#include "modules/corvu/CCorvuWindowFixture.h"

#include "common/QtPrinters.h"

namespace
{
using CCorvuRunEndWindowTest = CBlockRunEndFixture<SCorvuWindowTraits>;
} // namespace

TEST_F(CCorvuRunEndWindowTest, ALocalRunThatFailsSaysItsExitStatus)
{
    checkLocalRunEndsWithItsStatus(TAVLO_STAND_IN_SOLVER);
}

TEST_F(CCorvuRunEndWindowTest, ARemoteRunSaysItsExitStatusOrThatItWasKilled)
{
    checkRemoteRunEndsWithItsStatusOrKilled();
}

TEST_F(CCorvuRunEndWindowTest, ARemoteRunWhoseConnectionBreaksSaysSo)
{
    checkALostRemoteRunSaysSo();
}

TEST_F(CCorvuRunEndWindowTest, AStopThatCannotConnectShowsOneBox)
{
    checkAStopThatCannotConnectShowsOneBox();
}

TEST_F(CCorvuRunEndWindowTest, AKillWhileTheRunConnectsCancelsItsStart)
{
    checkAKillWhileConnectingCancelsTheStart();
}

TEST_F(CCorvuRunEndWindowTest, StartRunIsDisabledWhileTheRunIsLive)
{
    checkStartRunIsDisabledWhileTheRunIsLive(TAVLO_STAND_IN_SOLVER);
}

TEST_F(CCorvuRunEndWindowTest, RunSettingsStoredAfterAnEditSurviveItsUndoAndRedo)
{
    checkRunSettingsSurviveUndoAndRedo();
}
