/*
 * Checks mouse and key bindings in three respects: the text shown for them, the built-in table in
 * CPreferences, and the rule that decides whether the held input activates one. The table is
 * indexed by action first and preset second, and a new CPreferences object already holds it. Some
 * tests build their own bindings to try the text and the rule alone; the others read the table, so
 * they also notice a changed binding. A binding's drag is 0 for none, 1 for any drag, 2 for up and
 * 3 for down.
 */
#include "framework/CPreferences.h"
#include "framework/SKeyAccelerator.h"

#include <gtest/gtest.h>

// The text lists modifiers first, then other keys, then the mouse button, then the drag. A
// modifier is followed by "+ " without a space before the plus, while other parts are joined by "
// + ": Shift with F2 gives "Shift+ F2", but A with B gives "A + B".
TEST(SKeyAccelerator, DisplayTexts)
{
    struct SCase
    {
        // The constructor takes the left, middle and right buttons, the drag, and then the keys,
        // either one by one or as a list.
        SKeyAccelerator binding;
        const char* text;
    };
    // An empty binding has an empty text, and a modifier that stands alone loses its plus, as
    // "Ctrl" shows. The direction of a drag is named only together with a button: 2 with the
    // middle button reads "Drag Up", while 2 or 3 without a button reads just "Drag".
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
    // Nothing is loaded or set here, so the table read below is the one the constructor fills in.
    const CPreferences preferences;
    // The lambda holds preferences by reference and is used only while that object is alive.
    auto name = [&](int action, int preset) { return preferences.m_KeyAccelerators[action][preset].getName(); };
    // The sizes give the number of actions and of presets because the table is a plain
    // two-dimensional array; the same division on a QVector would not count its elements.
    EXPECT_EQ(sizeof(preferences.m_KeyAccelerators) / sizeof(preferences.m_KeyAccelerators[0]), 29u);
    EXPECT_EQ(sizeof(preferences.m_KeyAccelerators[0]) / sizeof(SKeyAccelerator), 5u);

    // A sample of entries, picked mostly where one preset departs from the others or where
    // modifiers are combined.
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

    // Fast tells Change Axis (a click) from Rotate Around Screen (a drag) by the drag alone.
    EXPECT_EQ(name(Accelerator_ChangeAxis, 3), QString("Ctrl+ Left Mouse Button"));
    // Both bindings use Control with the left button. The first has drag 0 and the second drag 1,
    // so no input can activate both.
    EXPECT_EQ(name(Accelerator_RotateAroundScreen, 3), QString("Ctrl+ Left Mouse Button + Drag"));
    // The optional keys belong to the action and are the same in all five presets, although the
    // main binding may differ.
    for (int preset = 0; preset < 5; ++preset) {
        // Control may be held while selecting but need not be, so the same binding serves a click
        // with or without it.
        EXPECT_EQ(preferences.m_KeyAccelerators[Accelerator_Select][preset].m_OptionalKeys,
                  QVector<int>{Qt::Key_Control});
        // QVector compares element by element, so the order of the optional keys is pinned as
        // well.
        EXPECT_EQ(preferences.m_KeyAccelerators[Accelerator_RotateScreenY][preset].m_OptionalKeys,
                  QVector<int>({Qt::Key_PageUp, Qt::Key_Control, Qt::Key_PageDown}));
        // Rotate must not tolerate Control. Under preset 4 a left drag rotates and Control with a
        // left drag selects on the box, so an optional Control here would activate both at once.
        EXPECT_TRUE(preferences.m_KeyAccelerators[Accelerator_Rotate][preset].m_OptionalKeys.isEmpty());
    }
}

// Pins the text of the whole table, one row for each action and one column for each preset. A
// binding changed in a single preset fails here even if no other test looks at it.
TEST(SKeyAccelerator, EveryBuiltInBindingReads)
{
    // Display text of each action under Pointwise, Fieldview, Gridgen, Fast and Tecplot.
    const char* const L = "Left Mouse Button";
    // The short names stand for texts without modifiers. Texts with a modifier are written out in
    // full, since a literal cannot be joined to a pointer.
    const char* const M = "Middle Mouse Button";
    const char* const R = "Right Mouse Button";
    const char* const LDrag = "Left Mouse Button + Drag";
    const char* const MDrag = "Middle Mouse Button + Drag";
    const char* const RDrag = "Right Mouse Button + Drag";
    struct SRow
    {
        // The action is stored as well as implied by the position of the row, so that the loop can
        // check the order.
        int action;
        // The position in the array is the preset index. A row with fewer texts would compile and
        // leave null pointers, so each row gives all five.
        const char* texts[KeyPresetCount];
    };
    // Within a column, bindings with the same button differ in drag or modifiers. Under preset 2,
    // for example, Control with the left button changes the axis on a click and rotates on a drag.
    // Keep this in mind when changing an entry: two actions with equal texts in one column would
    // be activated by the same input.
    const SRow rows[] = {
        {Accelerator_ToggleHover, {"Space", "Space", "Space", "Space", "Space"}},
        {Accelerator_ZoomIn, {"+", "+", "+", "+", "Middle Mouse Button + Drag Up"}},
        {Accelerator_ZoomOut, {"-", "-", "-", "-", "Middle Mouse Button + Drag Down"}},
        {Accelerator_Panning, {"Shift+ Right Mouse Button + Drag", LDrag, LDrag, RDrag, RDrag}},
        {Accelerator_Rotate, {"Ctrl+ Right Mouse Button + Drag", MDrag, "Ctrl+ Left Mouse Button + Drag", LDrag, LDrag}},
        {Accelerator_ChangeAxis,
         {"Ctrl+ Shift+ Right Mouse Button", "Ctrl+ Shift+ Right Mouse Button", "Ctrl+ Left Mouse Button",
          "Ctrl+ Left Mouse Button", "O"}},
        {Accelerator_SelectOnBox,
         {LDrag, "Alt+ Left Mouse Button + Drag", RDrag, "Alt+ Right Mouse Button + Drag",
          "Ctrl+ Left Mouse Button + Drag"}},
        {Accelerator_SelectInBox,
         {"Shift+ Left Mouse Button + Drag", "Alt+ Shift+ Left Mouse Button + Drag", "Shift+ Right Mouse Button + Drag",
          "Alt+ Shift+ Right Mouse Button + Drag", "Shift+ Left Mouse Button + Drag"}},
        {Accelerator_ZoomBox1,
         {"Shift+ Middle Mouse Button + Drag", "Shift+ Right Mouse Button + Drag", "Shift+ Middle Mouse Button + Drag",
          "Shift+ Middle Mouse Button + Drag", "Shift+ Middle Mouse Button + Drag"}},
        {Accelerator_ZoomBox2,
         {"Ctrl+ Alt+ Left Mouse Button + Drag", "Ctrl+ Alt+ Left Mouse Button + Drag",
          "Ctrl+ Alt+ Left Mouse Button + Drag", "Ctrl+ Alt+ Left Mouse Button + Drag",
          "Ctrl+ Alt+ Left Mouse Button + Drag"}},
        {Accelerator_Select, {L, L, R, L, L}},
        {Accelerator_PopupMenu, {R, R, "Alt+ Right Mouse Button", R, R}},
        {Accelerator_ZoomToFit, {M, M, M, M, "Ctrl+ F"}},
        {Accelerator_ZoomToSelection, {"Shift+ F2", "Shift+ F2", "Shift+ F2", "Shift+ F2", "Shift+ F2"}},
        // The Option key is Alt on PC keyboards.
        {Accelerator_ResetView, {"Alt+ R", "Alt+ R", "Alt+ R", "Alt+ R", "Alt+ R"}},
        {Accelerator_PointInformation, {"Alt", "Alt", "Alt", "Alt", "Alt"}},
        {Accelerator_RotateAroundScreen,
         {"Ctrl+ Middle Mouse Button + Drag", "Ctrl+ Middle Mouse Button + Drag", "Ctrl+ Middle Mouse Button + Drag",
          "Ctrl+ Left Mouse Button + Drag", "Ctrl+ Middle Mouse Button + Drag"}},
        {Accelerator_RotateScreenX, {"7", "7", "7", "7", "7"}},
        {Accelerator_RotateScreenY, {"8", "8", "8", "8", "8"}},
        {Accelerator_RotateScreenZ, {"9", "9", "9", "9", "9"}},
        {Accelerator_PanningLeft, {"Ctrl+ Left", "Ctrl+ Left", "Ctrl+ Left", "Ctrl+ Left", "Ctrl+ Left"}},
        {Accelerator_PanningRight, {"Ctrl+ Right", "Ctrl+ Right", "Ctrl+ Right", "Ctrl+ Right", "Ctrl+ Right"}},
        {Accelerator_PanningUp, {"Ctrl+ Up", "Ctrl+ Up", "Ctrl+ Up", "Ctrl+ Up", "Ctrl+ Up"}},
        {Accelerator_PanningDown, {"Ctrl+ Down", "Ctrl+ Down", "Ctrl+ Down", "Ctrl+ Down", "Ctrl+ Down"}},
        {Accelerator_RotateLeft,
         {"Ctrl+ Shift+ Left", "Ctrl+ Shift+ Left", "Ctrl+ Shift+ Left", "Ctrl+ Shift+ Left", "Ctrl+ Shift+ Left"}},
        {Accelerator_RotateRight,
         {"Ctrl+ Shift+ Right", "Ctrl+ Shift+ Right", "Ctrl+ Shift+ Right", "Ctrl+ Shift+ Right",
          "Ctrl+ Shift+ Right"}},
        {Accelerator_RotateUp,
         {"Ctrl+ Shift+ Up", "Ctrl+ Shift+ Up", "Ctrl+ Shift+ Up", "Ctrl+ Shift+ Up", "Ctrl+ Shift+ Up"}},
        {Accelerator_RotateDown,
         {"Ctrl+ Shift+ Down", "Ctrl+ Shift+ Down", "Ctrl+ Shift+ Down", "Ctrl+ Shift+ Down", "Ctrl+ Shift+ Down"}},
        {Accelerator_MeasureDistance,
         {"Alt+ Left Mouse Button", "Alt+ Left Mouse Button", "Alt+ Left Mouse Button", "Alt+ Left Mouse Button",
          "Alt+ Left Mouse Button"}},
    };
    // This has to be an ASSERT: the loop below runs to AcceleratorCount, and with fewer rows it
    // would read past the end of the array. It also fails when an action is added without a row
    // for it.
    ASSERT_EQ(int(sizeof(rows) / sizeof(rows[0])), AcceleratorCount);
    const CPreferences preferences;
    for (int row = 0; row < AcceleratorCount; ++row) {
        // The rows must stand in the order of the action values, which run from 0. ASSERT stops at
        // the first row out of place, as that row would otherwise be compared with the texts of
        // another action.
        ASSERT_EQ(rows[row].action, row);
        for (int preset = 0; preset < KeyPresetCount; ++preset) {
            // The texts alone do not tell which entry failed, so the trace adds the action and the
            // preset.
            SCOPED_TRACE(QString("action %1, preset %2").arg(row).arg(preset).toStdString());
            EXPECT_EQ(preferences.m_KeyAccelerators[row][preset].getName(), QString(rows[row].texts[preset]));
        }
    }
}

// Uses bindings of its own, so the rule for extra and missing keys is tried without optional keys
// and apart from changes to the table.
TEST(SKeyAccelerator, MatchingRule)
{
    // Two keys are listed here. Shift counts as one of them, although the caller reports it
    // through the modifier flags and not in the list of held keys.
    const SKeyAccelerator shiftF2(false, false, false, 0, Qt::Key_Shift, Qt::Key_F2);
    // As many held keys as listed keys: the unlisted X does not spoil the match; one more key does.
    EXPECT_TRUE(shiftF2.isActive(false, false, false, 0, {Qt::Key_F2, Qt::Key_X}, Qt::ShiftModifier));
    // Three held keys stand against two listed ones. The number is an upper limit and need not be
    // reached: the built-in Shift and F2 binding is also active with F2 as the only held key.
    EXPECT_FALSE(shiftF2.isActive(false, false, false, 0, {Qt::Key_F2, Qt::Key_X, Qt::Key_Y}, Qt::ShiftModifier));
    // The right key without its modifier is not enough.
    EXPECT_FALSE(shiftF2.isActive(false, false, false, 0, {Qt::Key_F2}, Qt::NoModifier));
    // The number of held keys is within the limit, but F2 is missing. Tolerating an unlisted key
    // does not let it take the place of a listed one.
    EXPECT_FALSE(shiftF2.isActive(false, false, false, 0, {Qt::Key_X}, Qt::ShiftModifier));
    // Meta is an ordinary key, not a modifier.
    const SKeyAccelerator space(false, false, false, 0, Qt::Key_Space);
    // In the key list Meta counts, which makes two held keys against one listed. As a modifier
    // flag, in the next check, it is ignored.
    EXPECT_FALSE(space.isActive(false, false, false, 0, {Qt::Key_Space, Qt::Key_Meta}, Qt::NoModifier));
    EXPECT_TRUE(space.isActive(false, false, false, 0, {Qt::Key_Space}, Qt::MetaModifier));
}

// Tries the rule on real table entries. Many cases come in pairs that differ in a single input,
// which shows the part of the rule that decides between active and inactive.
TEST(SKeyAccelerator, IsActiveOverTheBuiltInBindings)
{
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    struct SCase
    {
        // Action and preset pick the binding from the table; the fields after them describe what
        // the user is holding.
        int action;
        int preset;
        // These must equal the buttons of the binding. A button too many spoils the match just as
        // a missing one does, and a binding made of keys alone needs all three to be false.
        bool left, middle, right;
        // This is the drag that took place: 0 for none, 1 for a level one, 2 for up and 3 for
        // down. A binding with drag 1 accepts 1, 2 and 3, while a binding with 0, 2 or 3 accepts
        // only its own number.
        int drag;
        // Holds the keys that are pressed apart from the modifiers. An optional key such as Page
        // Down comes in here and does not count against the limit: with 7 it still activates
        // RotateScreenX, while F with 7 does not.
        QVector<int> keys;
        // Shift, Control and Alt arrive as flags, even where the binding lists them as keys. An
        // optional Control is accepted in this form too, so 7 with Control activates
        // RotateScreenX.
        Qt::KeyboardModifiers modifiers;
        bool active;
    };
    // Two traced examples. Selecting under preset 0 is a left click with an optional Control:
    // Control leaves it active, while Shift is neither listed nor optional and turns it off, as
    // does a drag. ZoomBox2 needs Control, Alt and a left drag: with both modifiers held, a click
    // (drag 0) fails and a downward drag (3) matches, because its own drag is 1.
    const SCase cases[] = {
        // Buttons are exact.
        {Accelerator_Select, 0, true, false, false, 0, {}, none, true},
        {Accelerator_Select, 0, true, false, true, 0, {}, none, false},
        {Accelerator_Select, 2, false, false, true, 0, {}, none, true},
        {Accelerator_ToggleHover, 0, true, false, false, 0, {Qt::Key_Space}, none, false},
        {Accelerator_ToggleHover, 0, false, false, false, 0, {Qt::Key_Space}, none, true},
        // Optional Control; a drag makes a click something else.
        {Accelerator_Select, 0, true, false, false, 0, {}, Qt::ControlModifier, true},
        {Accelerator_Select, 0, true, false, false, 3, {}, none, false},
        {Accelerator_Select, 0, true, false, false, 0, {}, Qt::ShiftModifier, false},
        // Drag 1 is any drag, never none.
        {Accelerator_Panning, 0, false, false, true, 3, {}, Qt::ShiftModifier, true},
        {Accelerator_Panning, 0, false, false, true, 2, {}, Qt::ShiftModifier, true},
        {Accelerator_Panning, 0, false, false, true, 0, {}, Qt::ShiftModifier, false},
        {Accelerator_Panning, 0, false, false, true, 3, {}, none, false},
        {Accelerator_SelectOnBox, 0, true, false, false, 3, {}, none, true},
        {Accelerator_SelectOnBox, 0, true, false, false, 3, {}, Qt::ShiftModifier, false},
        {Accelerator_SelectInBox, 0, true, false, false, 2, {}, Qt::ShiftModifier | Qt::ControlModifier, true},
        // Drag up and drag down are exact.
        {Accelerator_ZoomIn, 4, false, true, false, 2, {}, none, true},
        {Accelerator_ZoomIn, 4, false, true, false, 3, {}, none, false},
        {Accelerator_ZoomOut, 4, false, true, false, 3, {}, none, true},
        // Modifiers: every listed one held, no unlisted one held.
        {Accelerator_PointInformation, 0, false, false, false, 0, {}, Qt::AltModifier, true},
        {Accelerator_PointInformation, 0, false, false, false, 0, {}, Qt::AltModifier | Qt::ControlModifier, false},
        {Accelerator_ZoomBox2, 0, true, false, false, 0, {}, Qt::AltModifier | Qt::ControlModifier, false},
        {Accelerator_ZoomBox2, 0, true, false, false, 3, {}, Qt::AltModifier | Qt::ControlModifier, true},
        {Accelerator_MeasureDistance, 0, true, false, false, 0, {}, Qt::AltModifier, true},
        {Accelerator_ZoomToSelection, 0, false, false, false, 0, {Qt::Key_F2}, Qt::ShiftModifier, true},
        // Optional keys of the screen rotations.
        {Accelerator_RotateScreenX, 0, false, false, false, 0, {Qt::Key_7}, Qt::ControlModifier, true},
        {Accelerator_RotateScreenX, 0, false, false, false, 0, {Qt::Key_PageDown, Qt::Key_7}, none, true},
        {Accelerator_RotateScreenX, 0, false, false, false, 0, {Qt::Key_F, Qt::Key_7}, none, false},
        {Accelerator_PanningLeft, 0, false, false, false, 0, {Qt::Key_Left}, Qt::ControlModifier, true},
        {Accelerator_PanningLeft, 0, false, false, false, 0, {Qt::Key_Left}, Qt::ControlModifier | Qt::ShiftModifier,
         false},
        {Accelerator_RotateLeft, 0, false, false, false, 0, {Qt::Key_Left}, Qt::ControlModifier | Qt::ShiftModifier,
         true},
        {Accelerator_ZoomToFit, 4, false, false, false, 0, {Qt::Key_F}, Qt::ControlModifier, true},
        {Accelerator_ZoomToFit, 0, false, true, false, 0, {}, none, true},
        {Accelerator_ChangeAxis, 4, false, false, false, 0, {Qt::Key_O}, none, true},
        {Accelerator_RotateAroundScreen, 3, true, false, false, 0, {}, Qt::ControlModifier, false},
        {Accelerator_RotateAroundScreen, 3, true, false, false, 1, {}, Qt::ControlModifier, true},
        {Accelerator_RotateAroundScreen, 3, true, false, false, 3, {}, Qt::ControlModifier, true},
        {Accelerator_ChangeAxis, 3, true, false, false, 1, {}, Qt::ControlModifier, false},
        // A level drag (1) matches "any drag" but neither up nor down.
        {Accelerator_Rotate, 0, false, false, true, 1, {}, Qt::ControlModifier, true},
        {Accelerator_ZoomIn, 4, false, true, false, 1, {}, none, false},
        {Accelerator_ZoomOut, 4, false, true, false, 1, {}, none, false},
        // A character typed with Shift ("+" is Shift and "=" on the main keyboard) takes the Shift
        // held for it; a letter, a named key or a key given with another modifier does not.
        {Accelerator_ZoomIn, 0, false, false, false, 0, {Qt::Key_Plus}, Qt::ShiftModifier, true},
        {Accelerator_ZoomIn, 0, false, false, false, 0, {Qt::Key_Plus}, none, true},
        {Accelerator_ZoomIn, 0, false, false, false, 0, {Qt::Key_Plus}, Qt::ShiftModifier | Qt::ControlModifier,
         false},
        {Accelerator_RotateScreenY, 0, false, false, false, 0, {Qt::Key_8}, Qt::ShiftModifier, true},
        {Accelerator_ChangeAxis, 4, false, false, false, 0, {Qt::Key_O}, Qt::ShiftModifier, false},
        {Accelerator_ToggleHover, 0, false, false, false, 0, {Qt::Key_Space}, Qt::ShiftModifier, false},
        // The Tecplot keys: a left drag turns the view; with Control it selects on the box.
        {Accelerator_Rotate, 4, true, false, false, 1, {}, none, true},
        {Accelerator_SelectOnBox, 4, true, false, false, 1, {}, none, false},
        {Accelerator_SelectOnBox, 4, true, false, false, 1, {}, Qt::ControlModifier, true},
        {Accelerator_Rotate, 4, true, false, false, 1, {}, Qt::ControlModifier, false},
    };
    // The table is const and isActive is called on const bindings, so the cases can be reordered
    // or extended freely.
    const CPreferences preferences;
    for (const SCase& c : cases) {
        // Names the table entry that was tried, since a failed comparison prints only true and
        // false.
        SCOPED_TRACE(QString("action %1, preset %2").arg(c.action).arg(c.preset).toStdString());
        EXPECT_EQ(preferences.m_KeyAccelerators[c.action][c.preset].isActive(c.left, c.middle, c.right, c.drag, c.keys,
                                                                              c.modifiers),
                  c.active);
    }
}
