// Every test of this program runs with the services of the data, selection, widget and analysis libraries installed.

#include "analysis/AnalysisServices.h"
#include "data/DataServices.h"
#include "data/io/DataIOServices.h"
#include "selection/SelectionServices.h"
#include "ui/window/UiServices.h"

#include <gtest/gtest.h>

namespace
{
class CAnalysisEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        installDataServices();
        installDataIOServices();
        installSelectionServices();
        installUiServices();
        installAnalysisServices();
    }
};

::testing::Environment* const g_pEnvironment = ::testing::AddGlobalTestEnvironment(new CAnalysisEnvironment);
} // namespace
