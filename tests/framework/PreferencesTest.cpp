#include "framework/CPreferences.h"

#include <gtest/gtest.h>

TEST(CPreferences, OneObjectHoldsThePreferences)
{
    CPreferences* preferences = Preferences();
    ASSERT_NE(preferences, nullptr);
    EXPECT_EQ(Preferences(), preferences);
    EXPECT_EQ(preferences->getParameterInt("Data.DebugLevel", 0), 0);
}
