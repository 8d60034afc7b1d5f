// Steps of an analysed Corvu results folder whose values cannot be read, in the
// real main window: damaged after the analysis, or named by a layout that is no
// file to read, such a step shows no numbers and is told with its file, step and
// reason; a cut made through the selected wall says what it cuts and that it has no area.

#include "modules/common/CBlockResultsFixture.h"
#include "modules/corvu/CCorvuWindowFixture.h"

namespace
{
using CCorvuResultsWindowTest = CBlockResultsFixture<SCorvuWindowTraits>;
} // namespace

TEST_F(CCorvuResultsWindowTest, AStepDamagedAfterTheAnalysisShowsNoNumbersAndIsTold)
{
    checkAStepDamagedAfterTheAnalysisShowsNoNumbers();
}

TEST_F(CCorvuResultsWindowTest, AFolderAnalysedAgainInTheSameWindowTellsItsDamagedStep)
{
    checkAFolderAnalysedAgainTellsItsDamagedStep();
}

TEST_F(CCorvuResultsWindowTest, ALayoutThatIsNoFileIsKeptAsAStepWithoutValues)
{
    checkALayoutThatIsNoFileIsAStepWithoutValues();
}

TEST_F(CCorvuResultsWindowTest, ARangeFirstSetAtAStepWithoutValuesIsTakenAtTheNextStep)
{
    checkARangeFirstSetAtAStepWithoutValuesIsTakenAtTheNextStep();
}

TEST_F(CCorvuResultsWindowTest, RangesAndIntegralsAreTakenOverTheFiniteValuesOfACGNSField)
{
    checkRangesAreTakenOverTheFiniteValues();
}

TEST_F(CCorvuResultsWindowTest, ACutOfASelectedWallSaysItHasNoArea)
{
    checkACutOfASelectedWallSaysItHasNoArea();
}

TEST_F(CCorvuResultsWindowTest, ASavedColouringShowsWhereItsFolderIsAndIsKeptWhereItIsNot)
{
    checkASavedColouringIsKeptWhileItCannotBeShown();
}

TEST_F(CCorvuResultsWindowTest, ACopiedPaneShowsWhatItsSourceShowsAtItsStep)
{
    checkACopiedPaneShowsWhatItsSourceShows();
}
