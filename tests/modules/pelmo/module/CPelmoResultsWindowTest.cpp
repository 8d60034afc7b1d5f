// Steps of an analysed Pelmo results folder whose values cannot be read, in the
// real main window: damaged after the analysis, or named by a layout that is no
// file to read, such a step shows no numbers and is told with its file, step and
// reason; a cut made through the selected wall says what it cuts and that it has no area.

#include "modules/common/CBlockResultsFixture.h"
#include "modules/pelmo/CPelmoWindowFixture.h"

namespace
{
using CPelmoResultsWindowTest = CBlockResultsFixture<SPelmoWindowTraits>;
} // namespace

TEST_F(CPelmoResultsWindowTest, AStepDamagedAfterTheAnalysisShowsNoNumbersAndIsTold)
{
    checkAStepDamagedAfterTheAnalysisShowsNoNumbers();
}

TEST_F(CPelmoResultsWindowTest, AFolderAnalysedAgainInTheSameWindowTellsItsDamagedStep)
{
    checkAFolderAnalysedAgainTellsItsDamagedStep();
}

TEST_F(CPelmoResultsWindowTest, ALayoutThatIsNoFileIsKeptAsAStepWithoutValues)
{
    checkALayoutThatIsNoFileIsAStepWithoutValues();
}

TEST_F(CPelmoResultsWindowTest, ARangeFirstSetAtAStepWithoutValuesIsTakenAtTheNextStep)
{
    checkARangeFirstSetAtAStepWithoutValuesIsTakenAtTheNextStep();
}

TEST_F(CPelmoResultsWindowTest, RangesAndIntegralsAreTakenOverTheFiniteValuesOfACGNSField)
{
    checkRangesAreTakenOverTheFiniteValues();
}

TEST_F(CPelmoResultsWindowTest, ACutOfASelectedWallSaysItHasNoArea)
{
    checkACutOfASelectedWallSaysItHasNoArea();
}

TEST_F(CPelmoResultsWindowTest, ASavedColouringShowsWhereItsFolderIsAndIsKeptWhereItIsNot)
{
    checkASavedColouringIsKeptWhileItCannotBeShown();
}

TEST_F(CPelmoResultsWindowTest, ACopiedPaneShowsWhatItsSourceShowsAtItsStep)
{
    checkACopiedPaneShowsWhatItsSourceShows();
}
