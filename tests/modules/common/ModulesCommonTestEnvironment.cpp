// Every test of this program runs with the grid readers and managers and the
// item selectables installed, as the program runs once a module started.

#include "data/io/DataIOServices.h"
#include "selection/SelectionServices.h"

#include <gtest/gtest.h>

namespace
{
class CModulesCommonTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        installDataIOServices();
        installSelectionServices();
    }
};

::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new CModulesCommonTestEnvironment);
} // namespace
