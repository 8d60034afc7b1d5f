#pragma once

#include <QColor>
#include <QList>
#include <QStringList>

class QIcon;

// Program-wide display vocabulary. Each list is indexed by one enumeration
// (named with the list); the lists are filled once and never change. Functions
// documented as "copy" give a shared copy, the others the one list itself.

// Data-filter kind names by DataFilterType_e (8 entries); copy.
QStringList getDataFilterNameList();
// Analysis category names, 0 "Table", 1 "Plot", 2 empty; copy.
QStringList getAnalyzeCategoryNameList();
// Analysis item kind names by AnalyzeItem_e (8 entries); copy.
QStringList getAnalyzeItemNameList();
// Icon of an analysis category; empty for categories other than 0 and 1.
QIcon getAnalyzeCategoryIcon(qint64 category);
// Icon of an analysis item kind; empty for kind 6 and unknown kinds.
QIcon getAnalyzeItemIcon(qint64 itemKind);
// Category of an analysis item kind; 2 for kind 6 and unknown kinds.
qint64 getAnalyzeItemCategory(qint64 itemKind);
// Chart theme names by QChart::ChartTheme value (8 entries); copy.
QStringList getTheme2DNameList();
// Surface-plot theme names (8 entries); copy.
QStringList getTheme3DNameList();
// Choices of a plot's x axis (6 entries).
const QStringList& getPlotXAxisNameList();
// The prompt questions (4 entries).
const QStringList& getPromptQuestionList();
// Names of the 3-D view's accelerator actions by Accelerator_e (29 entries).
const QStringList& getAcceleratorTypeNameList();
// Block face names by Face_e: "Imin" .. "Kmax".
const QStringList& getFaceNameList();
// Phantom shape names by phantom kind (5 entries).
const QStringList& PhantomTypeNameList();
// Style-sheet resource of each GUI theme ("GUI.Theme" 0 to 3); empty for the default look.
const QStringList& getThemeFileNameList();
// Text colour of each GUI theme.
const QList<QColor>& getThemeTextColorList();
// Hover colour of each GUI theme.
const QList<QColor>& getThemeHoverColorList();
// Mark colour of each GUI theme.
const QList<QColor>& getThemeMarkColorList();
// Chart theme (a QChart::ChartTheme value) of each GUI theme.
const QList<int>& getThemeChartThemeList();
// The built-in colour tables by their position in getColormapNameList(); stored
// in display state, so the numbers are part of the saved format.
enum ColormapName_e : qint32
{
    ColormapName_NASA1 = 0,
    ColormapName_NASA2 = 1,
    ColormapName_HSV = 2,
    ColormapName_JET = 3,
    ColormapName_HOT = 4,
    ColormapName_RAINBOW = 5,
    ColormapName_BTY = 6,
    ColormapName_BTC = 7,
    ColormapName_ZEBRA = 8,
    ColormapName_RED = 9,
    ColormapName_GREEN = 10,
    ColormapName_BLUE = 11,
    ColormapName_GRAY = 12,
    ColormapName_Magma = 13,
    ColormapName_Inferno = 14,
    ColormapName_Plasma = 15,
    ColormapName_Viridis = 16,
    ColormapName_RGBLinear = 17
};

// Where a colormap's range came from: typed by the user, the values shown by the
// drawables coloured with it together, or the whole range of their variable. A
// range that came from values is taken again from them when the variable's
// definition changes; a typed one stays. Awaited: not had yet (the variable was
// chosen while none of the drawables shown carried values), the range is the
// unset pair until it is taken from the first values shown. Not stored with the
// display state (an awaited range is stored as the unset pair).
enum ColormapRangeSource_e : qint32
{
    ColormapRangeTyped = 0,
    ColormapRangeShownValues = 1,
    ColormapRangeWholeVariable = 2,
    ColormapRangeAwaited = 3
};

// Built-in colormap names by ColormapName_e (18 entries).
const QStringList& getColormapNameList();
// Icon of a VariablePosition_e (constant, nodes, cell centres); empty for other values.
QIcon getVariablePositionIcon(qint64 position);
