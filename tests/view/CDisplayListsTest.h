#pragma once

// A surface test that draws through display lists, whatever the preference was; the
// preference is put back afterwards.

#include "framework/CPreferences.h"

#include <gtest/gtest.h>

class CDisplayListsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_bDisplayLists = Preferences()->m_bUseDisplayLists;
        Preferences()->m_bUseDisplayLists = true;
    }
    void TearDown() override { Preferences()->m_bUseDisplayLists = m_bDisplayLists; }

    bool m_bDisplayLists = true;
};
