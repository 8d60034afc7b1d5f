// Every test of this program runs with the data/io services installed.

#include "data/io/DataIOServices.h"

#include <gtest/gtest.h>

namespace
{
class CDataIOEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { installDataIOServices(); }
};

::testing::Environment* const g_pEnvironment = ::testing::AddGlobalTestEnvironment(new CDataIOEnvironment);
}
