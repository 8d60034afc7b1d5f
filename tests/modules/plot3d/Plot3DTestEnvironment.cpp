// Every test of this program runs with the data, data/io and selection
// services installed, as the application runs.

#include "data/DataServices.h"
#include "data/io/DataIOServices.h"
#include "selection/SelectionServices.h"

#include <gtest/gtest.h>

namespace
{
class CPlot3DTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        installDataServices();
        installDataIOServices();
        installSelectionServices();
    }
};

::testing::Environment* const g_pEnvironment = ::testing::AddGlobalTestEnvironment(new CPlot3DTestEnvironment);
} // namespace
