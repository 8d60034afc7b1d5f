/*
 * Pins the wording, order and length of the name lists, and the categories, icons and colours that
 * belong to them. The lists are read by position, so an entry that moves would give a number
 * another meaning even if no text changed. Sizes and end entries come first, then the links
 * between lists, the answers outside the range, the parallel theme lists and finally each list in
 * full.
 */
#include "framework/NameLists.h"

#include <QIcon>

#include <gtest/gtest.h>

TEST(NameLists, SizesAndEnds)
{
    struct Case
    {
        const char* name;
        QStringList list;
        int size;
        const char* first;
        const char* last;
    };
    // An empty first or last text in a row is an expected entry, not a gap in the table: the data
    // filters, for instance, count 8 entries with a blank one at position 7.
    const Case cases[] = {
        {"accelerators", getAcceleratorTypeNameList(), 29, "Toggle Hover", "Measure Distance"},
        {"colormaps", getColormapNameList(), 18, "NASA1", "RGB LINEAR"},
        {"faces", getFaceNameList(), 6, "Imin", "Kmax"},
        {"phantoms", PhantomTypeNameList(), 5, "Region", "Fan"},
        {"data filters", getDataFilterNameList(), 8, "Computational Line", ""},
        {"analysis items", getAnalyzeItemNameList(), 8, "Custom Table", "Work Table"},
        {"categories", getAnalyzeCategoryNameList(), 3, "Table", ""},
        {"2D themes", getTheme2DNameList(), 8, "Light", "Qt"},
        {"3D themes", getTheme3DNameList(), 8, "Qt", "Isabelle"},
        {"x axis", getPlotXAxisNameList(), 6, "X Coordinate", "K Coordinate"},
        {"prompts", getPromptQuestionList(), 4, "Update interaction data based on loaded items",
         "Remove item from parent when moved"},
        {"theme files", getThemeFileNameList(), 4, "", ":/qss/medize.qss"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // An ASSERT, because first() and last() may not be called on an empty list.
        ASSERT_EQ(c.list.size(), c.size);
        EXPECT_EQ(c.list.first(), QString(c.first));
        EXPECT_EQ(c.list.last(), QString(c.last));
    }
    // Entries from the middle are checked too, since an exchange there would leave the size and
    // both ends as they are.
    EXPECT_EQ(getAcceleratorTypeNameList().at(16), QString("Rotate Around Screen"));
    EXPECT_EQ(getColormapNameList().at(13), QString("Magma"));
    EXPECT_EQ(getFaceNameList(), (QStringList{"Imin", "Imax", "Jmin", "Jmax", "Kmin", "Kmax"}));
}

TEST(NameLists, ForceMomentDistributionIsSharedByFilterAndItems)
{
    // One text stands at filter position 4 and at item positions 3 and 5. Item 3 is in the table
    // category and item 5 in the plot category, so the text alone does not identify an item; code
    // has to go by position.
    EXPECT_EQ(getDataFilterNameList().at(4), QString("Force / Moment Distribution"));
    EXPECT_EQ(getAnalyzeItemNameList().at(3), QString("Force / Moment Distribution"));
    EXPECT_EQ(getAnalyzeItemNameList().at(5), QString("Force / Moment Distribution"));
}

TEST(NameLists, AnalysisItemCategoriesAndIcons)
{
    // The index is the item's position in the item list and the value is a position in the
    // category list: 0 is "Table", 1 is "Plot" and 2 is the blank category. Item 4, "Custom 2D",
    // gives 1, and item 7, "Work Table", gives 0 again although it follows the blank item.
    const qint64 categories[] = {0, 0, 0, 0, 1, 1, 2, 0};
    for (qint64 kind = 0; kind < 8; ++kind)
    {
        SCOPED_TRACE(kind);
        EXPECT_EQ(getAnalyzeItemCategory(kind), categories[kind]);
        // Item 6 is the blank entry and the one kind in the range without an icon.
        EXPECT_EQ(getAnalyzeItemIcon(kind).isNull(), kind == 6);
    }
    // The values just below and just above the range fall into the blank category. 2^40 is there
    // for its low 32 bits, which are all zero: cut down to an int it would pass for kind 0 and
    // answer category 0 with an icon.
    for (qint64 kind : {qint64(-1), qint64(8), qint64(1) << 40})
    {
        EXPECT_EQ(getAnalyzeItemCategory(kind), 2);
        EXPECT_TRUE(getAnalyzeItemIcon(kind).isNull());
    }
    // The blank item and the blank category agree with the table above, where kind 6 maps to
    // category 2.
    EXPECT_TRUE(getAnalyzeItemNameList().at(6).isEmpty());
    EXPECT_TRUE(getAnalyzeCategoryNameList().at(2).isEmpty());
    EXPECT_FALSE(getAnalyzeCategoryIcon(0).isNull());
    EXPECT_FALSE(getAnalyzeCategoryIcon(1).isNull());
    EXPECT_TRUE(getAnalyzeCategoryIcon(2).isNull());
    EXPECT_TRUE(getAnalyzeCategoryIcon(-1).isNull());
    for (qint64 position : {0, 1, 2})
        EXPECT_FALSE(getVariablePositionIcon(position).isNull());
    // Positions 0 to 2 have an icon; one step outside at either end gives a null icon, not a
    // failure.
    EXPECT_TRUE(getVariablePositionIcon(3).isNull());
    EXPECT_TRUE(getVariablePositionIcon(-1).isNull());
}

TEST(NameLists, GuiThemes)
{
    // The first theme has no style sheet file, so its name is empty; callers must allow for that
    // before opening one.
    EXPECT_TRUE(getThemeFileNameList().at(0).isEmpty());
    EXPECT_EQ(getThemeFileNameList().at(1), QString(":/qss/dark.qss"));
    EXPECT_EQ(getThemeFileNameList().at(2), QString(":/qss/combinear.qss"));
    // The colour and chart lists share the index of the theme files. Theme 1, for example, pairs
    // dark.qss with white text, the hover colour (220, 220, 220), the mark colour (73, 155, 234)
    // and chart theme 2. Themes 1 and 2 have the same values here, and so do 0 and 3, so a new
    // theme needs an entry in each of the lists.
    const QList<QColor> text = {QColor("#000000"), QColor("#FFFFFF"), QColor("#FFFFFF"), QColor("#000000")};
    const QList<QColor> hover = {QColor("#0000FF"), QColor(220, 220, 220), QColor(220, 220, 220),
                                 QColor("#0000FF")};
    const QList<QColor> mark = {QColor("#00FF00"), QColor(73, 155, 234), QColor(73, 155, 234), QColor("#00FF00")};
    EXPECT_EQ(getThemeTextColorList(), text);
    EXPECT_EQ(getThemeHoverColorList(), hover);
    EXPECT_EQ(getThemeMarkColorList(), mark);
    EXPECT_EQ(getThemeChartThemeList(), (QList<int>{0, 2, 2, 0}));
}

TEST(NameLists, EveryEntryReadsExactly)
{
    struct Case
    {
        const char* name;
        QStringList list;
        QStringList expected;
    };
    // The faces do not appear here because SizesAndEnds already compares that list in full.
    const Case cases[] = {
        {"accelerators", getAcceleratorTypeNameList(),
         {"Toggle Hover",      "Zoom In",           "Zoom Out",        "Panning",         "Rotate",
          "Change Axis",       "Select On Box",     "Select In Box",   "Zoom Box (1)",    "Zoom Box (2)",
          "Select",            "Popup Menu",        "Zoom To Fit",     "Zoom To Selection", "Reset View",
          "Point Information", "Rotate Around Screen", "Rotate Screen X", "Rotate Screen Y", "Rotate Screen Z",
          "Panning Left",      "Panning Right",     "Panning Up",      "Panning Down",    "Rotate Left",
          "Rotate Right",      "Rotate Up",         "Rotate Down",     "Measure Distance"}},
        {"colormaps", getColormapNameList(),
         {"NASA1", "NASA2", "HSV", "JET", "HOT", "RAINBOW", "BTY", "BTC", "ZEBRA", "RED", "GREEN", "BLUE", "GRAY",
          "Magma", "Inferno", "Plasma", "Viridis", "RGB LINEAR"}},
        {"phantoms", PhantomTypeNameList(), {"Region", "Ellipse", "Ellipsoid", "Cylinder", "Fan"}},
        {"data filters", getDataFilterNameList(),
         {"Computational Line", "Intersecting Plane", "Intersecting Line", "Flux Calculator",
          "Force / Moment Distribution", "Force / Moment Integration", "Tabular Data", ""}},
        {"analysis items", getAnalyzeItemNameList(),
         {"Custom Table", "Flux Integration", "Force / Moment Integration", "Force / Moment Distribution",
          "Custom 2D", "Force / Moment Distribution", "", "Work Table"}},
        {"categories", getAnalyzeCategoryNameList(), {"Table", "Plot", ""}},
        {"2D themes", getTheme2DNameList(),
         {"Light", "Cerulean blue", "Dark", "Sand brown", "Natural color", "High contrast", "Icy blue", "Qt"}},
        {"3D themes", getTheme3DNameList(),
         {"Qt", "Primary colors", "Digia", "Stone moss", "Army blue", "Retro", "Ebony", "Isabelle"}},
        {"x axis", getPlotXAxisNameList(),
         {"X Coordinate", "Y Coordinate", "Z Coordinate", "I Coordinate", "J Coordinate", "K Coordinate"}},
        {"prompts", getPromptQuestionList(),
         {"Update interaction data based on loaded items", "Place duplicated item inside same parent",
          "Update item data when moved", "Remove item from parent when moved"}},
        {"theme files", getThemeFileNameList(), {"", ":/qss/dark.qss", ":/qss/combinear.qss", ":/qss/medize.qss"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // An EXPECT lets the loop go on, so one run reports each list that differs, named by the
        // trace.
        EXPECT_EQ(c.list, c.expected);
    }
}
