// How a Pelmo run ended, in the real main window: the terminal dock's last line
// and the simulation tell the exit status of a local stand-in solver and of a
// remote run, that the run was killed, that a kill while it connected cancelled
// its start, or that its connection broke; the run settings stored survive Undo
// and Redo of an edit.

#include "modules/common/CBlockRunEndFixture.h"
#include "modules/pelmo/CPelmoWindowFixture.h"

#include "common/QtPrinters.h"

namespace
{
using CPelmoRunEndWindowTest = CBlockRunEndFixture<SPelmoWindowTraits>;
} // namespace

TEST_F(CPelmoRunEndWindowTest, ALocalRunThatFailsSaysItsExitStatus)
{
    checkLocalRunEndsWithItsStatus(TAVLO_STAND_IN_SOLVER);
}

TEST_F(CPelmoRunEndWindowTest, ARemoteRunSaysItsExitStatusOrThatItWasKilled)
{
    checkRemoteRunEndsWithItsStatusOrKilled();
}

TEST_F(CPelmoRunEndWindowTest, ARemoteRunWhoseConnectionBreaksSaysSo)
{
    checkALostRemoteRunSaysSo();
}

TEST_F(CPelmoRunEndWindowTest, AStopThatCannotConnectShowsOneBox)
{
    checkAStopThatCannotConnectShowsOneBox();
}

TEST_F(CPelmoRunEndWindowTest, AKillWhileTheRunConnectsCancelsItsStart)
{
    checkAKillWhileConnectingCancelsTheStart();
}

TEST_F(CPelmoRunEndWindowTest, StartRunIsDisabledWhileTheRunIsLive)
{
    checkStartRunIsDisabledWhileTheRunIsLive(TAVLO_STAND_IN_SOLVER);
}

TEST_F(CPelmoRunEndWindowTest, RunSettingsStoredAfterAnEditSurviveItsUndoAndRedo)
{
    checkRunSettingsSurviveUndoAndRedo();
}
