// Every test of this program runs with the variable service, the grid readers and managers and the item
// selectables installed and the solver's help text read, as the program runs once the module started.

#include "data/DataServices.h"
#include "data/io/DataIOServices.h"
#include "modules/pelmo/solver/PelmoHelpLists.h"
#include "selection/SelectionServices.h"

#include <gtest/gtest.h>

namespace
{
class CPelmoTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        installDataServices();
        installDataIOServices();
        installSelectionServices();
        extractPelmoData();
    }
};

::testing::Environment* const g_pEnvironment = ::testing::AddGlobalTestEnvironment(new CPelmoTestEnvironment);
} // namespace
