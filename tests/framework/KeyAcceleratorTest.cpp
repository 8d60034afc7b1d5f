#include "framework/CPreferences.h"
#include "framework/SKeyAccelerator.h"

#include <gtest/gtest.h>

TEST(SKeyAccelerator, DisplayTexts)
{
    struct SCase
    {
        SKeyAccelerator binding;
        const char* text;
    };
    const SCase cases[] = {
        {SKeyAccelerator(), ""},
        {SKeyAccelerator(false, false, false, 0, Qt::Key_Space), "Space"},
        {SKeyAccelerator(false, false, false, 0, Qt::Key_Plus), "+"},
        {SKeyAccelerator(false, false, false, 0, Qt::Key_Control), "Ctrl"},
        {SKeyAccelerator(false, true, false, 2), "Middle Mouse Button + Drag Up"},
        {SKeyAccelerator(false, false, false, 3), "Drag"},
        {SKeyAccelerator(false, false, false, 2), "Drag"},
        {SKeyAccelerator(false, false, false, 0, Qt::Key_A, Qt::Key_B), "A + B"},
        {SKeyAccelerator(true, false, false, 0, Qt::Key_A), "A + Left Mouse Button"},
        {SKeyAccelerator(false, false, false, 0, Qt::Key_Shift, Qt::Key_F2), "Shift+ F2"},
        {SKeyAccelerator(true, false, false, 1, Qt::Key_Alt), "Alt+ Left Mouse Button + Drag"},
        {SKeyAccelerator(false, false, true, 3, Qt::Key_Control, Qt::Key_Shift), "Ctrl+ Shift+ Right Mouse Button + Drag Down"},
        {SKeyAccelerator(false, false, false, 0, {Qt::Key_Control, Qt::Key_Shift, Qt::Key_Left}), "Ctrl+ Shift+ Left"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(c.binding.getName(), QString::fromUtf8(c.text));
}

TEST(SKeyAccelerator, BuiltInTable)
{
    const CPreferences preferences;
    auto name = [&](int action, int preset) { return preferences.m_KeyAccelerators[action][preset].getName(); };
    EXPECT_EQ(sizeof(preferences.m_KeyAccelerators) / sizeof(preferences.m_KeyAccelerators[0]), 29u);
    EXPECT_EQ(sizeof(preferences.m_KeyAccelerators[0]) / sizeof(SKeyAccelerator), 5u);

    EXPECT_EQ(name(Accelerator_ZoomIn, 4), QString("Middle Mouse Button + Drag Up"));
    EXPECT_EQ(name(Accelerator_ZoomOut, 0), QString("-"));
    EXPECT_EQ(name(Accelerator_ToggleHover, 2), QString("Space"));
    EXPECT_EQ(name(Accelerator_Panning, 0), QString("Shift+ Right Mouse Button + Drag"));
    EXPECT_EQ(name(Accelerator_SelectInBox, 1), QString("Alt+ Shift+ Left Mouse Button + Drag"));
    EXPECT_EQ(name(Accelerator_ChangeAxis, 4), QString("O"));
    EXPECT_EQ(name(Accelerator_ZoomToFit, 4), QString("Ctrl+ F"));
    EXPECT_EQ(name(Accelerator_PopupMenu, 2), QString("Alt+ Right Mouse Button"));
    EXPECT_EQ(name(Accelerator_MeasureDistance, 3), QString("Alt+ Left Mouse Button"));
    // PC keyboards have no Option key: Reset View is Alt with R.
    EXPECT_EQ(preferences.m_KeyAccelerators[Accelerator_ResetView][0].m_Keys, QVector<int>({Qt::Key_Alt, Qt::Key_R}));

    // Fast binds Change Axis and Rotate Around Screen alike.
    EXPECT_EQ(name(Accelerator_ChangeAxis, 3), name(Accelerator_RotateAroundScreen, 3));
    for (int preset = 0; preset < 5; ++preset) {
        EXPECT_EQ(preferences.m_KeyAccelerators[Accelerator_Select][preset].m_OptionalKeys,
                  QVector<int>{Qt::Key_Control});
        EXPECT_EQ(preferences.m_KeyAccelerators[Accelerator_RotateScreenY][preset].m_OptionalKeys,
                  QVector<int>({Qt::Key_PageUp, Qt::Key_Control, Qt::Key_PageDown}));
        EXPECT_TRUE(preferences.m_KeyAccelerators[Accelerator_Rotate][preset].m_OptionalKeys.isEmpty());
    }
}
