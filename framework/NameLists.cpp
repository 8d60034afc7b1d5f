/*
 * Serves fixed display texts, icons and theme settings that callers look up by position, so the
 * order of the entries is what ties them to the enumerations and to stored numbers. The lists are
 * constants inside functions, built on the first call, which C++ guards against concurrent first
 * calls. Icon lookups pass through one bounds-checked helper that registers the embedded resources
 * before it builds the icon. Analysis items are spread over parallel tables for name, icon file
 * and category, so a new kind needs an entry at the same position in each.
 */
#include "framework/NameLists.h"

#include "framework/TavloResources.h"

#include <QIcon>

namespace
{
const QStringList& dataFilterNames()
{
    // The positions differ from the analysis item kinds though some texts are the same: "Force /
    // Moment Integration" is 5 here and 2 there.
    static const QStringList list = {"Computational Line",
                                     "Intersecting Plane",
                                     "Intersecting Line",
                                     "Flux Calculator",
                                     "Force / Moment Distribution",
                                     "Force / Moment Integration",
                                     "Tabular Data",
                                     ""};
    return list;
}

const QStringList& analyzeCategoryNames()
{
    // Position 2 is what getAnalyzeItemCategory() gives for kinds it does not know, so a lookup
    // with its result stays inside the list.
    static const QStringList list = {"Table", "Plot", ""};
    return list;
}

const QStringList& analyzeItemNames()
{
    // "Force / Moment Distribution" stands at 3 and at 5, so a kind cannot be found back from its
    // name; the category tells them apart, 0 (table) for 3 and 1 (plot) for 5.
    static const QStringList list = {"Custom Table",
                                     "Flux Integration",
                                     "Force / Moment Integration",
                                     "Force / Moment Distribution",
                                     "Custom 2D",
                                     "Force / Moment Distribution",
                                     "",
                                     "Work Table"};
    return list;
}

// Icon file of each analysis item kind; empty where the kind has none.
const QStringList& analyzeItemIconFiles()
{
    static const QStringList list = {":/Icons/customtable.png", ":/Icons/flux.png",     ":/Icons/integral.png",
                                     ":/Icons/integral.png",    ":/Icons/scatter.png",  ":/Icons/integral.png",
                                     "",                        ":/Icons/worktable.png"};
    return list;
}

// Runs parallel to analyzeItemNames(). getAnalyzeItemCategory() takes its bound from this array's
// size, so a kind added to the names alone would come back as category 2.
const qint64 g_nAnalyzeItemCategories[] = {0, 0, 0, 0, 1, 1, 2, 0};

// Gives an empty icon for an index outside the list or an entry without a file, so callers can
// pass their value unchecked.
QIcon iconAt(const QStringList& files, qint64 index)
{
    // The range is tested on the 64-bit value before it is narrowed; otherwise 4294967296 would
    // become 0 and pick the first file. The entry is looked at last because at() needs a valid
    // index.
    if (index < 0 || index >= files.size() || files.at(int(index)).isEmpty())
        return QIcon();
    initTavloResources();
    return QIcon(files.at(int(index)));
}
}

// The returned list shares its data with the static one until the caller changes it, which
// detaches the caller's copy only.
QStringList getDataFilterNameList()
{
    return dataFilterNames();
}

QStringList getAnalyzeCategoryNameList()
{
    return analyzeCategoryNames();
}

QStringList getAnalyzeItemNameList()
{
    return analyzeItemNames();
}

QIcon getAnalyzeCategoryIcon(qint64 category)
{
    // One file fewer than there are category names: category 2 falls past the end and iconAt()
    // answers with an empty icon.
    static const QStringList files = {":/Icons/table.png", ":/Icons/scatter.png"};
    return iconAt(files, category);
}

QIcon getAnalyzeItemIcon(qint64 itemKind)
{
    return iconAt(analyzeItemIconFiles(), itemKind);
}

qint64 getAnalyzeItemCategory(qint64 itemKind)
{
    // Eight 64-bit entries make 64 / 8 = 8, so kinds 0 to 7 pass and 8 or -1 gets category 2.
    if (itemKind < 0 || itemKind >= qint64(sizeof(g_nAnalyzeItemCategories) / sizeof(qint64)))
        return 2;
    return g_nAnalyzeItemCategories[itemKind];
}

QStringList getTheme2DNameList()
{
    // The position is the QChart::ChartTheme value: "Dark" at 2 is the same 2 that
    // getThemeChartThemeList() holds for dark charts.
    static const QStringList list = {"Light",         "Cerulean blue", "Dark",     "Sand brown",
                                     "Natural color", "High contrast", "Icy blue", "Qt"};
    return list;
}

QStringList getTheme3DNameList()
{
    // The order is that of Q3DTheme::Theme, from ThemeQt at 0 to ThemeIsabelle at 7.
    static const QStringList list = {"Qt", "Primary colors", "Digia", "Stone moss",
                                     "Army blue", "Retro", "Ebony", "Isabelle"};
    return list;
}

const QStringList& getPlotXAxisNameList()
{
    // I, J and K follow X, Y and Z in the same order, so taking 3 off gives the direction: K is 5
    // - 3 = 2.
    static const QStringList list = {"X Coordinate", "Y Coordinate", "Z Coordinate",
                                     "I Coordinate", "J Coordinate", "K Coordinate"};
    return list;
}

const QStringList& getPromptQuestionList()
{
    static const QStringList list = {"Update interaction data based on loaded items",
                                     "Place duplicated item inside same parent", "Update item data when moved",
                                     "Remove item from parent when moved"};
    return list;
}

const QStringList& getAcceleratorTypeNameList()
{
    // An entry inserted in the middle shifts those after it: "Select" is 10 because the two zoom
    // boxes, 8 and 9, count as actions of their own.
    static const QStringList list = {"Toggle Hover",
                                     "Zoom In",
                                     "Zoom Out",
                                     "Panning",
                                     "Rotate",
                                     "Change Axis",
                                     "Select On Box",
                                     "Select In Box",
                                     "Zoom Box (1)",
                                     "Zoom Box (2)",
                                     "Select",
                                     "Popup Menu",
                                     "Zoom To Fit",
                                     "Zoom To Selection",
                                     "Reset View",
                                     "Point Information",
                                     "Rotate Around Screen",
                                     "Rotate Screen X",
                                     "Rotate Screen Y",
                                     "Rotate Screen Z",
                                     "Panning Left",
                                     "Panning Right",
                                     "Panning Up",
                                     "Panning Down",
                                     "Rotate Left",
                                     "Rotate Right",
                                     "Rotate Up",
                                     "Rotate Down",
                                     "Measure Distance"};
    return list;
}

const QStringList& getFaceNameList()
{
    // A face is twice its direction plus 1 for the upper end: "Jmax" is 2 * 1 + 1 = 3.
    static const QStringList list = {"Imin", "Imax", "Jmin", "Jmax", "Kmin", "Kmax"};
    return list;
}

const QStringList& PhantomTypeNameList()
{
    static const QStringList list = {"Region", "Ellipse", "Ellipsoid", "Cylinder", "Fan"};
    return list;
}

const QStringList& getThemeFileNameList()
{
    // Callers read the files right after, so make sure they are registered.
    initTavloResources();
    // This list and the four theme lists below share the theme's index, so a new theme needs an
    // entry in each. Theme 1 is dark.qss with white text, a light grey hover colour and chart
    // theme 2.
    static const QStringList list = {"", ":/qss/dark.qss", ":/qss/combinear.qss", ":/qss/medize.qss"};
    return list;
}

const QList<QColor>& getThemeTextColorList()
{
    static const QList<QColor> list = {QColor(Qt::black), QColor(Qt::white), QColor(Qt::white),
                                       QColor(Qt::black)};
    return list;
}

const QList<QColor>& getThemeHoverColorList()
{
    static const QList<QColor> list = {QColor(Qt::blue), QColor(220, 220, 220), QColor(220, 220, 220),
                                       QColor(Qt::blue)};
    return list;
}

const QList<QColor>& getThemeMarkColorList()
{
    static const QList<QColor> list = {QColor(Qt::green), QColor(73, 155, 234), QColor(73, 155, 234),
                                       QColor(Qt::green)};
    return list;
}

// The themes with white text, 1 and 2, are those with the dark chart, so the two lists have to
// change together.
const QList<int>& getThemeChartThemeList()
{
    // QChart::ChartThemeLight is 0, QChart::ChartThemeDark is 2.
    static const QList<int> list = {0, 2, 2, 0};
    return list;
}

const QStringList& getColormapNameList()
{
    // Display state stores the position, so a name has to keep its place and a new one goes at the
    // end, here and in ColormapName_e; "Viridis" is 16 in both.
    static const QStringList list = {"NASA1", "NASA2", "HSV",   "JET",  "HOT",  "RAINBOW",
                                     "BTY",   "BTC",   "ZEBRA", "RED",  "GREEN", "BLUE",
                                     "GRAY",  "Magma", "Inferno", "Plasma", "Viridis", "RGB LINEAR"};
    return list;
}

QIcon getVariablePositionIcon(qint64 position)
{
    // Position 2 picks cellcenter.png, while 3 or -1 gets the empty icon from iconAt().
    static const QStringList files = {":/Icons/const.png", ":/Icons/nodes.png", ":/Icons/cellcenter.png"};
    return iconAt(files, position);
}
