// Every test of this program runs with the grid readers and the grid and
// solution managers installed, as the application runs.

#include "data/io/DataIOServices.h"

#include <gtest/gtest.h>

namespace
{
class CDravoTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { installDataIOServices(); }
};

::testing::Environment* const g_pEnvironment = ::testing::AddGlobalTestEnvironment(new CDravoTestEnvironment);
} // namespace
