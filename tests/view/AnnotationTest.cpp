// The text annotation and the colour legend: layout, label texts, bytes,
// painting (with the drawing scale) and the legend's way to its editor.

#include "common/CScriptedPrompt.h"
#include "view/CBareDrawable.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "core/DisplayComparison.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "common/CTestSelectable.h"
#include "common/CTestSimulation.h"
#include "view/CAnnotationColormap.h"
#include "view/CAnnotationText.h"
#include "view/ILegendEditor.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace
{
// Expected sizes are computed from the metrics of the default font, which new annotations use, so
// the tests hold whatever font the machine provides.
int fontHeight()
{
    return QFontMetrics(QFont()).height();
}

// A drawable coloured by a named variable, owned by a registered selectable
// of an item named "Wing" in a registered simulation.
class AnnotationTest : public ::testing::Test
{
protected:
    // The item comes first because the drawable and the selectable are both built with its id. The
    // drawable then needs the selectable to reach the item's name for the subtitle, and the
    // variable for the title and the colours.
    void SetUp() override
    {
        m_pVariable = new IVariable(m_Simulation.id, true);
        m_pVariable->setName("pressure");
        CTestItem* item = m_Simulation->add();
        item->setName("Wing", 0);
        m_pDrawable.reset(new CBareDrawable(m_Simulation.id, 1, item->getId()));
        m_pSelectable.reset(new CTestSelectable(1, 1, m_Simulation.id, item->getId()));
        SelectableManager()->addSelectable(m_pSelectable.get());
        m_pDrawable->setSelectable(m_pSelectable.get());
        m_pDrawable->setScalarVariable(m_pVariable->getVariableId());
    }
    // The selectable leaves the manager while it still exists, since the fixture owns it. The
    // drawing scale is put back because the preferences are shared by the whole process and one
    // test sets it to 2.
    void TearDown() override
    {
        SelectableManager()->removeSelectable(m_pSelectable.get(), false);
        m_pDrawable.reset();
        delete m_pVariable;
        VariableManager()->reset();
        SimulationManager()->reset();
        Preferences()->m_dDrawingScale = 1.0;
    }
    CAnnotationColormap& legend() { return *m_pDrawable->getAnnotationColormap(); }

    // Declared first, so it is built before SetUp needs its id and destroyed after the other
    // members.
    SRegisteredSimulation m_Simulation;
    IVariable* m_pVariable = nullptr;
    std::unique_ptr<CBareDrawable> m_pDrawable;
    std::unique_ptr<CTestSelectable> m_pSelectable;
};

// A white image the size of a small view, painted by the annotation.
QImage paint(CAnnotation& annotation)
{
    // Large enough for samples taken at double scale, where the lowest one read is at (140, 496).
    QImage image(600, 600, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    annotation.renderSelf(&painter);
    return image;
}
} // namespace

TEST_F(AnnotationTest, ALegendWithEverythingHiddenIsExactlyTheBar)
{
    CAnnotationColormap& l = legend();
    // With the three texts hidden nothing but the bar takes up room, so the legend's size is the
    // bar's default 40 by 200.
    l.m_bTitleVisible = l.m_bSubTitleVisible = l.m_bLabelVisible = false;
    l.UpdateSize();
    EXPECT_EQ(l.m_Size, QSize(40, 200));
    // The frame lies 5 pixels outside the content on each side: from the default position (50, 50)
    // it starts at (45, 45) and measures 40 + 10 by 200 + 10.
    EXPECT_EQ(l.m_FrameRect, QRect(45, 45, 50, 210));
    EXPECT_EQ(l.m_ColorbarRect, QRect(50, 50, 40, 200));
    // Hidden labels keep their entries, at height 0, so the list still has one rectangle per
    // label.
    ASSERT_EQ(l.m_LabelRectList.size(), 2);
    EXPECT_EQ(l.m_LabelRectList[0].height(), 0);
    EXPECT_EQ(l.m_LabelRectList[1].height(), 0);
    EXPECT_FALSE(l.m_bUpdateSize);
}

TEST_F(AnnotationTest, ALegendWithEverythingShownStacksTitleSubtitleAndBar)
{
    CAnnotationColormap& l = legend();
    l.UpdateSize();
    const int h = fontHeight();
    const QFontMetrics metrics{QFont()};
    // The default range runs from 0 to 1 with three digits, hence these two label texts. The 3 is
    // the same extra width a text annotation gets.
    const int labelW = qMax(metrics.horizontalAdvance("0.000"), metrics.horizontalAdvance("1.000")) + 3;
    const int w = qMax(qMax(40 + 5 + labelW, metrics.horizontalAdvance("pressure")), metrics.horizontalAdvance("Wing"));
    // Title and subtitle each take a line and an 8-pixel gap, then comes the bar, and half a line
    // is added for the lowest label hanging below it. With a line height of 16 that is 32 + 16 + 8
    // + 200 = 256.
    EXPECT_EQ(l.m_Size, QSize(w, 2 * h + 16 + h / 2 + 200));
    EXPECT_EQ(l.m_TitleRect, QRect(50, 50, w, h));
    EXPECT_EQ(l.m_SubTitleRect, QRect(50, 50 + h + 8, w, h));
    EXPECT_EQ(l.m_ColorbarRect.top(), 50 + 2 * h + 16);
    EXPECT_EQ(l.m_sShownSubTitle, "Wing");
    // Label 0 is centred on the bar's bottom, the last on its top.
    const int top = 50 + 2 * h + 16 - h / 2;
    ASSERT_EQ(l.m_LabelRectList.size(), 2);
    // Labels start 5 pixels right of the bar: 50 + 40 + 5 = 95. A QRect built from two points
    // includes both corners, so this one is labelW + 3 wide and h high. At h = 16 the bar starts
    // at 98 and top is 90, so label 0 covers rows 290 to 305.
    EXPECT_EQ(l.m_LabelRectList[0], QRect(QPoint(95, top + 200), QPoint(95 + labelW + 2, top + 200 + h - 1)));
    EXPECT_EQ(l.m_LabelRectList[1].top(), top);

    // One label stands for the middle of the range, on the middle of the bar.
    l.m_nLabelCount = 1;
    l.UpdateSize();
    ASSERT_EQ(l.m_LabelRectList.size(), 1);
    // Halfway between the tops that the first and last of several labels would have; with top = 90
    // that is (180 + 200) / 2 = 190.
    EXPECT_EQ(l.m_LabelRectList[0].top(), (2 * top + 200) / 2);
    // A single label has no spacing to step along, so it takes the middle of the range, (2 + 5) /
    // 2 = 3.5. Otherwise the labels are spread evenly from end to end, and index 2 of 3 is the
    // upper end, 5.
    EXPECT_EQ(CAnnotationColormap::getLabelValue(0, 1, QPointF(2, 5)), 3.5);
    EXPECT_EQ(CAnnotationColormap::getLabelValue(2, 3, QPointF(2, 5)), 5.0);

    // Moving the legend lays it out again at once.
    l.setPosition(QPoint(10, 20));
    EXPECT_EQ(l.m_FrameRect.topLeft(), QPoint(5, 15));
    EXPECT_EQ(l.m_TitleRect.topLeft(), QPoint(10, 20));
}

TEST_F(AnnotationTest, TitlesFallBackToTheVariableAndTheItem)
{
    CAnnotationColormap& l = legend();
    l.m_sTitle = "Cp";
    l.m_sSubTitle = "Lower side";
    l.UpdateSize();
    EXPECT_EQ(l.m_sShownSubTitle, "Lower side");
    // The title's rectangle spans the whole legend, not just its own text.
    EXPECT_EQ(l.m_TitleRect.width(), l.m_Size.width());

    // Without a selectable the subtitle stays empty; without a drawable nothing changes.
    m_pDrawable->setSelectable(nullptr);
    // A subtitle of its own would win over the item's name, so it is cleared to reach the
    // fallback, which now has no selectable to ask.
    l.m_sSubTitle.clear();
    l.UpdateSize();
    EXPECT_EQ(l.m_sShownSubTitle, "");
    const QRect frame = l.m_FrameRect;
    l.DrawableId(-1);
    l.setPosition(QPoint(0, 0));
    EXPECT_EQ(l.getRect(), frame);
    // Without a drawable the new position cannot be laid out. The old rectangles stay and the flag
    // keeps the layout marked as due.
    EXPECT_TRUE(l.m_bUpdateSize);
}

TEST(Annotation, LabelTextsFollowTheNumberFormatAndDigits)
{
    CAnnotationColormap legend;
    // Format 0 gives fixed notation, and the other values tried, 1 and 7, give the exponent form.
    // The digits count decimals: 1234.56 with 3 of them is 1.23456E+03 rounded to 1.235E+03, and
    // 2.4 with none is 2.
    const struct
    {
        qint32 format;
        qint64 digits;
        double value;
        const char* text;
    } cases[] = {{1, 3, 1234.56, "1.235E+03"}, {0, 3, 1234.56, "1234.560"}, {0, 0, 2.4, "2"},
                 {7, 2, -0.000123, "-1.23E-04"}};
    for (const auto& c : cases) {
        legend.m_nNumericalFormat = c.format;
        legend.m_nFloatingPoint = c.digits;
        EXPECT_EQ(legend.getLabelText(c.value), c.text);
    }
}

TEST(Annotation, TheTextAnnotationFramesItsTextByFivePixels)
{
    CAnnotationText text("Hello");
    const QFontMetrics metrics{QFont()};
    const int w = metrics.horizontalAdvance("Hello");
    const int h = metrics.height();
    EXPECT_EQ(text.m_Size, QSize(w + 3, h));
    EXPECT_EQ(text.m_TextRect, QRect(50, 50, w + 3, h));
    // The text rectangle ends at x = 50 + w + 2 and y = 50 + h - 1, both inclusive. Five pixels
    // further out are 50 + w + 7 and 50 + h + 4, the corner given here.
    EXPECT_EQ(text.getRect(), QRect(QPoint(45, 45), QPoint(50 + w + 7, 50 + h + 4)));
    text.setPosition(QPoint(0, 100));
    EXPECT_EQ(text.getRect().topLeft(), QPoint(-5, 95));
}

TEST(Annotation, BytesRoundTripAndKeepTheBaseFieldOrder)
{
    CAnnotationText text("Note");
    text.m_bVisible = text.m_bFrame = true;
    text.m_Brush = QBrush(QColor(10, 20, 30), Qt::Dense4Pattern);
    text.m_Font = QFont("Sans", 17);
    text.m_TextColor = Qt::magenta;
    text.setPosition(QPoint(7, 9));
    const QByteArray bytes = text.saveToByteArray();
    CAnnotationText loaded("other");
    ASSERT_TRUE(loaded.loadFromByteArray(bytes, 1.0));
    // Comparing the bytes covers every field written, including those not checked one by one
    // below.
    EXPECT_EQ(loaded.saveToByteArray(), bytes);
    EXPECT_EQ(loaded.m_sText, "Note");
    EXPECT_EQ(loaded.m_TextRect, text.m_TextRect);

    // The base: four bools, brush, position, size, enabled.
    CByteReader outer(bytes);
    QByteArray base;
    // The base is stored as a byte array inside the record, so it can be read on its own and
    // checked to end after its last field.
    ASSERT_TRUE(outer.read(base));
    CByteReader reader(base);
    bool flags[4];
    QBrush brush;
    QPoint position;
    QSize size;
    bool enabled = false;
    for (bool& flag : flags)
        ASSERT_TRUE(reader.read(flag));
    ASSERT_TRUE(reader.read(brush) && reader.read(position) && reader.read(size) && reader.read(enabled));
    EXPECT_TRUE(reader.atEnd());
    // The flags come in the order visible, selected, background, frame. The test set the first and
    // the last, so a swapped order would show.
    EXPECT_TRUE(flags[0] && !flags[1] && !flags[2] && flags[3]);
    EXPECT_EQ(brush, text.m_Brush);
    EXPECT_EQ(position, QPoint(7, 9));
    EXPECT_EQ(size, text.m_Size);
    EXPECT_TRUE(enabled);

    CAnnotationColormap legend;
    // No drawable with this id is needed: the bytes carry the id, and loading does not look the
    // drawable up to accept it.
    legend.DrawableId(12);
    legend.m_bTitleVisible = false;
    legend.m_sTitle = "T";
    legend.m_sSubTitle = "S";
    legend.m_LabelFont = QFont("Serif", 5);
    legend.m_LabelColor = Qt::blue;
    legend.m_nLabelCount = 5;
    // A negative value, because a positive one would give the same bytes with or without sign
    // extension.
    legend.m_nNumericalFormat = -1;
    legend.m_nFloatingPoint = 6;
    legend.m_ColorbarSize = QSize(20, 300);
    // These rectangles are set by hand and never laid out, so equal bytes after loading show that
    // they are stored as they are and not computed again.
    legend.m_LabelRectList = {QRect(1, 2, 3, 4), QRect(5, 6, 7, 8)};
    legend.m_FrameRect = QRect(0, 0, 9, 9);
    const QByteArray legendBytes = legend.saveToByteArray();
    CAnnotationColormap loadedLegend;
    ASSERT_TRUE(loadedLegend.loadFromByteArray(legendBytes, 1.0));
    EXPECT_EQ(loadedLegend.saveToByteArray(), legendBytes);
    EXPECT_EQ(loadedLegend.m_nNumericalFormat, -1);
    EXPECT_EQ(loadedLegend.getDrawableId(), 12);
    // The format is widened without sign extension, just before the digits and the bar size.
    CByteWriter tail;
    tail << qint64(0xffffffff) << qint64(6) << QSize(20, 300);
    EXPECT_TRUE(legendBytes.endsWith(tail.bytes()));
}

namespace
{
// The legend's bytes as the format has them, written field by field.
QByteArray legendFieldBytes(const CAnnotationColormap& legend, qint64 drawableId)
{
    // An independent reference for saveToByteArray, which must agree with it byte for byte. A
    // field added to the format has to be added here in the same place, and to the list of changes
    // in the test below. The id is a parameter so that a comparison can ask for 0.
    CByteWriter base;
    base << legend.m_bVisible << legend.m_bSelected << legend.m_bBackground << legend.m_bFrame << legend.m_Brush
         << legend.m_Position << legend.m_Size << legend.m_bEnabled;
    CByteWriter writer;
    writer << base.bytes() << drawableId << legend.m_FrameRect << legend.m_ColorbarRect << legend.m_TitleRect
           << legend.m_SubTitleRect << legend.m_LabelRectList << legend.m_bTitleVisible << legend.m_sTitle
           << legend.m_TitleFont << legend.m_TitleColor << legend.m_bSubTitleVisible << legend.m_sSubTitle
           << legend.m_SubTitleFont << legend.m_SubTitleColor << legend.m_bLabelVisible << legend.m_nLabelCount
           << legend.m_LabelFont << legend.m_LabelColor << qint64(quint32(legend.m_nNumericalFormat))
           << legend.m_nFloatingPoint << legend.m_ColorbarSize;
    return writer.bytes();
}
} // namespace

TEST(Annotation, ALegendSavedAgainWritesEverySettingChangedSinceItsLastSave)
{
    // Each row changes one setting, so a failure names the field whose change was missed when
    // saving again.
    const struct
    {
        const char* what;
        std::function<void(CAnnotationColormap&)> change;
    } changes[] = {
        {"visible", [](CAnnotationColormap& l) { l.m_bVisible = !l.m_bVisible; }},
        {"selected", [](CAnnotationColormap& l) { l.m_bSelected = !l.m_bSelected; }},
        {"background", [](CAnnotationColormap& l) { l.m_bBackground = !l.m_bBackground; }},
        {"frame", [](CAnnotationColormap& l) { l.m_bFrame = !l.m_bFrame; }},
        {"brush", [](CAnnotationColormap& l) { l.m_Brush = QBrush(QColor(1, 2, 3), Qt::Dense2Pattern); }},
        {"position", [](CAnnotationColormap& l) { l.m_Position += QPoint(1, 0); }},
        {"size", [](CAnnotationColormap& l) { l.m_Size = QSize(3, 4); }},
        {"enabled", [](CAnnotationColormap& l) { l.m_bEnabled = !l.m_bEnabled; }},
        {"drawable", [](CAnnotationColormap& l) { l.DrawableId(l.getDrawableId() + 1); }},
        {"frame rectangle", [](CAnnotationColormap& l) { l.m_FrameRect.adjust(0, 0, 1, 0); }},
        {"bar rectangle", [](CAnnotationColormap& l) { l.m_ColorbarRect.adjust(0, 1, 0, 0); }},
        {"title rectangle", [](CAnnotationColormap& l) { l.m_TitleRect.moveLeft(5); }},
        {"subtitle rectangle", [](CAnnotationColormap& l) { l.m_SubTitleRect.moveTop(6); }},
        {"label rectangles", [](CAnnotationColormap& l) { l.m_LabelRectList.append(QRect(1, 1, 2, 2)); }},
        {"title shown", [](CAnnotationColormap& l) { l.m_bTitleVisible = !l.m_bTitleVisible; }},
        {"title", [](CAnnotationColormap& l) { l.m_sTitle += "x"; }},
        {"title font", [](CAnnotationColormap& l) { l.m_TitleFont.setPointSizeF(l.m_TitleFont.pointSizeF() + 0.5); }},
        {"title colour", [](CAnnotationColormap& l) { l.m_TitleColor = QColor(9, 8, 7); }},
        {"subtitle shown", [](CAnnotationColormap& l) { l.m_bSubTitleVisible = !l.m_bSubTitleVisible; }},
        {"subtitle", [](CAnnotationColormap& l) { l.m_sSubTitle += "y"; }},
        {"subtitle font", [](CAnnotationColormap& l) { l.m_SubTitleFont.setItalic(!l.m_SubTitleFont.italic()); }},
        {"subtitle colour", [](CAnnotationColormap& l) { l.m_SubTitleColor = QColor(4, 5, 6); }},
        {"labels shown", [](CAnnotationColormap& l) { l.m_bLabelVisible = !l.m_bLabelVisible; }},
        {"label count", [](CAnnotationColormap& l) { ++l.m_nLabelCount; }},
        {"label font", [](CAnnotationColormap& l) { l.m_LabelFont.setUnderline(!l.m_LabelFont.underline()); }},
        {"label font family", [](CAnnotationColormap& l) { l.m_LabelFont.setFamily("Serif"); }},
        {"label letter spacing",
         [](CAnnotationColormap& l) { l.m_LabelFont.setLetterSpacing(QFont::AbsoluteSpacing, 2.0); }},
        {"label colour", [](CAnnotationColormap& l) { l.m_LabelColor = QColor(7, 7, 7); }},
        {"number format", [](CAnnotationColormap& l) { l.m_nNumericalFormat = -2; }},
        {"digits", [](CAnnotationColormap& l) { ++l.m_nFloatingPoint; }},
        {"bar size", [](CAnnotationColormap& l) { l.m_ColorbarSize = QSize(30, 150); }},
    };
    CAnnotationColormap legend;
    legend.DrawableId(21);
    legend.m_sTitle = "T";
    legend.m_TitleFont = QFont("Sans", 11);
    // One legend goes through all the rows, so the changes pile up. The save before each change
    // matters: bytes kept from it and wrongly reused would make the second comparison fail.
    for (const auto& c : changes) {
        EXPECT_EQ(legend.saveToByteArray(), legendFieldBytes(legend, legend.getDrawableId())) << c.what;
        c.change(legend);
        EXPECT_EQ(legend.saveToByteArray(), legendFieldBytes(legend, legend.getDrawableId())) << c.what;
        // A copy, saved for the first time, writes the same.
        EXPECT_EQ(CAnnotationColormap(legend).saveToByteArray(), legend.saveToByteArray()) << c.what;
    }
    // Compared display bytes write the id the comparison gives, and as it each number of what was
    // laid out (the size and the rectangles), then their own again.
    {
        CAnnotationColormap laidOutAsZero(legend);
        laidOutAsZero.m_Size = QSize(0, 0);
        // Two equal corners store four zeros. A default QRect would not do, since it stores its
        // right and bottom as -1.
        for (QRect* rect : {&laidOutAsZero.m_FrameRect, &laidOutAsZero.m_ColorbarRect, &laidOutAsZero.m_TitleRect,
                            &laidOutAsZero.m_SubTitleRect})
            *rect = QRect(QPoint(0, 0), QPoint(0, 0));
        for (QRect& rect : laidOutAsZero.m_LabelRectList)
            rect = QRect(QPoint(0, 0), QPoint(0, 0));
        // The comparison mode lasts as long as this object, so the block ends before the ordinary
        // bytes are checked again. The position is a setting, not a result of the layout, and
        // keeps its value here.
        DisplayComparison::CWithoutDrawCounts counts;
        EXPECT_EQ(legend.saveToByteArray(), legendFieldBytes(laidOutAsZero, 0));
    }
    EXPECT_EQ(legend.saveToByteArray(), legendFieldBytes(legend, legend.getDrawableId()));
}

namespace
{
// The legend's bytes a drawable's display bytes carry.
QByteArray legendInDisplay(const CDrawable& drawable)
{
    // The fields in front of the legend are read only to step over them, so their types and order
    // must match the display format exactly. One scratch variable per type is enough, as the
    // values are not used.
    CByteReader reader(drawable.saveDispToByteArray());
    qint64 integer = 0;
    bool flag = false;
    double real = 0.0;
    QColor colour;
    QByteArray legend;
    // Draw count, four flags, display type, six flags, contour count, two flags, threshold range,
    // shade colour, line thickness, wireframe colour, alpha, vector plane and skip, head and body
    // scale, colour table, colormap range, binding, then the legend.
    bool read = reader.read(integer);
    // Once a read has failed, the && chain skips the rest, so a single check at the end covers the
    // whole sequence.
    for (int i = 0; i < 4; ++i)
        read = read && reader.read(flag);
    read = read && reader.read(integer);
    for (int i = 0; i < 6; ++i)
        read = read && reader.read(flag);
    read = read && reader.read(integer) && reader.read(flag) && reader.read(flag) && reader.read(real) &&
           reader.read(real) && reader.read(colour) && reader.read(real) && reader.read(colour) && reader.read(real) &&
           reader.read(integer) && reader.read(integer) && reader.read(real) && reader.read(real) &&
           reader.read(integer) && reader.read(real) && reader.read(real) && reader.read(flag) && reader.read(legend);
    EXPECT_TRUE(read);
    return legend;
}
} // namespace

TEST(Annotation, ADrawableWhoseLegendWasNeverMadeWritesWhatADefaultLegendWrites)
{
    CBareDrawable drawable;
    CAnnotationColormap defaults;
    // The id is part of the legend's bytes, so a separate legend matches only after it is given
    // the drawable's.
    defaults.DrawableId(drawable.getDrawableId());
    const QByteArray untouched = drawable.saveDispToByteArray();
    // This lookup does not make a legend, while getAnnotationColormap does. Null after the save
    // shows that writing the display bytes does not make one either.
    EXPECT_EQ(drawable.findAnnotationColormap(), nullptr);
    EXPECT_EQ(legendInDisplay(drawable), legendFieldBytes(defaults, drawable.getDrawableId()));
    EXPECT_EQ(CAnnotationColormap::defaultBytes(drawable.getDrawableId()), defaults.saveToByteArray());
    {
        DisplayComparison::CWithoutDrawCounts counts;
        EXPECT_EQ(CAnnotationColormap::defaultBytes(drawable.getDrawableId()), defaults.saveToByteArray());
    }

    // Made, then edited and put back: the same bytes at each untouched state, the edit seen at once.
    const struct
    {
        const char* what;
        // The function that goes back has to set exactly the default, such as a solid white brush
        // or a 40 by 200 bar, or the bytes would not return to the untouched ones.
        std::function<void(CAnnotationColormap&)> change, back;
    } edits[] = {
        {"visible", [](CAnnotationColormap& l) { l.m_bVisible = true; },
         [](CAnnotationColormap& l) { l.m_bVisible = false; }},
        {"title", [](CAnnotationColormap& l) { l.m_sTitle = "p"; }, [](CAnnotationColormap& l) { l.m_sTitle.clear(); }},
        {"label font", [](CAnnotationColormap& l) { l.m_LabelFont.setBold(!l.m_LabelFont.bold()); },
         [](CAnnotationColormap& l) { l.m_LabelFont = QFont(); }},
        {"brush", [](CAnnotationColormap& l) { l.m_Brush = QBrush(Qt::red); },
         [](CAnnotationColormap& l) { l.m_Brush = QBrush(Qt::white, Qt::SolidPattern); }},
        {"bar size", [](CAnnotationColormap& l) { l.m_ColorbarSize = QSize(10, 20); },
         [](CAnnotationColormap& l) { l.m_ColorbarSize = QSize(40, 200); }},
    };
    CAnnotationColormap& legend = *drawable.getAnnotationColormap();
    EXPECT_EQ(drawable.findAnnotationColormap(), &legend);
    // Making the legend must not show in the bytes, otherwise merely asking for it would look like
    // a change of the display.
    EXPECT_EQ(drawable.saveDispToByteArray(), untouched);
    for (const auto& e : edits) {
        e.change(legend);
        EXPECT_NE(drawable.saveDispToByteArray(), untouched) << e.what;
        EXPECT_EQ(legendInDisplay(drawable), legendFieldBytes(legend, drawable.getDrawableId())) << e.what;
        e.back(legend);
        EXPECT_EQ(drawable.saveDispToByteArray(), untouched) << e.what;
    }
}

TEST(Annotation, DisplayBytesWithADefaultLegendLeaveALegendNeverMadeUnmadeAndPutAMadeOneBack)
{
    CBareDrawable source;
    CBareDrawable unmade;
    // The source's legend was never made, so these bytes describe a default one and give the
    // target no reason to make its own.
    ASSERT_TRUE(unmade.loadDispFromByteArray(source.saveDispToByteArray(), 1.0));
    EXPECT_EQ(unmade.findAnnotationColormap(), nullptr);

    CBareDrawable edited;
    CAnnotationColormap* legend = edited.getAnnotationColormap();
    legend->m_sTitle = "edited";
    legend->m_bVisible = true;
    const QByteArray before = edited.saveDispToByteArray();
    ASSERT_TRUE(edited.loadDispFromByteArray(source.saveDispToByteArray(), 1.0));
    // The legend is reset in place, so a pointer taken before the load still refers to it.
    EXPECT_EQ(edited.findAnnotationColormap(), legend);
    CAnnotationColormap defaults;
    // A loaded legend belongs to the drawable that loads it: it keeps that drawable's id and does
    // not take the one in the bytes.
    defaults.DrawableId(edited.getDrawableId());
    EXPECT_EQ(legend->saveToByteArray(), defaults.saveToByteArray());
    // The rectangles just loaded may not fit the fonts or the drawable here, so the next layout is
    // marked as due.
    EXPECT_TRUE(legend->m_bUpdateSize);

    // Bytes of an edited legend make the legend of a drawable that had none.
    ASSERT_TRUE(unmade.loadDispFromByteArray(before, 1.0));
    ASSERT_NE(unmade.findAnnotationColormap(), nullptr);
    EXPECT_EQ(unmade.findAnnotationColormap()->m_sTitle, "edited");
    EXPECT_EQ(unmade.findAnnotationColormap()->getDrawableId(), unmade.getDrawableId());
    CAnnotationColormap expected;
    expected.m_sTitle = "edited";
    expected.m_bVisible = true;
    expected.DrawableId(unmade.getDrawableId());
    EXPECT_EQ(legendInDisplay(unmade), expected.saveToByteArray());
}

TEST(Annotation, DefaultLegendBytesWrittenInAComparisonLoadAsTheyWouldIntoAMadeLegend)
{
    // A comparison writes what a legend lays out as its count (the whole display bytes with a count
    // whose bits make a finite number load); a legend loaded from those bytes keeps the numbers, and
    // so does a drawable whose legend is not made.
    CBareDrawable source;
    // The same untouched drawable written four ways: as it is, and with three different counts
    // standing in for the numbers of the layout.
    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"plain", source.saveDispToByteArray()},
        {"count 0", DisplayComparison::writeWithDrawCount(0, [&] { return source.saveDispToByteArray(); })},
        {"count 7", DisplayComparison::writeWithDrawCount(7, [&] { return source.saveDispToByteArray(); })},
        {"count 123456", DisplayComparison::writeWithDrawCount(123456, [&] { return source.saveDispToByteArray(); })},
    };
    for (const auto& c : cases) {
        CBareDrawable unmade;
        CBareDrawable made;
        // The call is made for its effect: the legend now exists, so this drawable loads the bytes
        // into it, while the other one has to remember them without a legend.
        made.getAnnotationColormap();
        ASSERT_TRUE(unmade.loadDispFromByteArray(c.bytes, 1.0)) << c.what;
        ASSERT_TRUE(made.loadDispFromByteArray(c.bytes, 1.0)) << c.what;
        EXPECT_EQ(unmade.findAnnotationColormap(), nullptr) << c.what;
        // The legend that really loaded the bytes is the measure for the other drawable. The copy
        // takes that drawable's id, since the two ids differ and are written.
        CAnnotationColormap expected(*made.getAnnotationColormap());
        expected.DrawableId(unmade.getDrawableId());
        EXPECT_EQ(legendInDisplay(unmade), expected.saveToByteArray()) << c.what;
        {
            DisplayComparison::CWithoutDrawCounts counts;
            EXPECT_EQ(legendInDisplay(unmade), expected.saveToByteArray()) << c.what;
        }
        // Only now is the legend made, after the load. It has to start with the numbers from the
        // bytes and not with fresh defaults.
        const CAnnotationColormap& legend = *unmade.getAnnotationColormap();
        EXPECT_EQ(legend.saveToByteArray(), expected.saveToByteArray()) << c.what;
        EXPECT_EQ(legend.m_Size, expected.m_Size) << c.what;
        EXPECT_EQ(legend.m_FrameRect, expected.m_FrameRect) << c.what;
        EXPECT_TRUE(legend.m_bUpdateSize) << c.what;
    }
}

TEST(Annotation, TheDefaultLegendBytesFollowTheApplicationFont)
{
    // The font belongs to the whole application, so it is kept here and put back before the
    // checks.
    const QFont kept = QGuiApplication::font();
    CBareDrawable drawable;
    // Writing once before the font changes gives any default bytes kept from this call the chance
    // to be wrongly used again below.
    const QByteArray before = legendInDisplay(drawable);
    QFont other = kept;
    // pointSizeF() is -1 for a font sized in pixels; such a font gets 15 points instead of a size
    // derived from -1.
    other.setPointSizeF(kept.pointSizeF() > 0 ? kept.pointSizeF() + 3.0 : 15.0);
    other.setItalic(!kept.italic());
    QGuiApplication::setFont(other);
    CAnnotationColormap made;
    made.DrawableId(drawable.getDrawableId());
    const QByteArray after = legendInDisplay(drawable);
    QGuiApplication::setFont(kept);
    EXPECT_NE(after, before);
    // This legend took its fonts when it was built, under the other font, so it can be saved after
    // the application font is back.
    EXPECT_EQ(after, made.saveToByteArray());
    // The default bytes follow the font in force at each call, in both directions.
    EXPECT_EQ(legendInDisplay(drawable), before);
}

TEST(Annotation, ALegendLoadedFromTheBytesOfTheLastLoadButForTheIdTakesTheirSettingsAndItsOwnId)
{
    CAnnotationColormap source;
    source.DrawableId(21);
    source.m_sTitle = "T";
    source.m_TitleFont = QFont("Sans", 11);
    source.m_LabelRectList = {QRect(1, 2, 3, 4)};
    source.m_nFloatingPoint = 5;
    source.setPosition(QPoint(30, 40));
    // Three records: the second differs from the first in the id alone, 22 for 21, and the third
    // also in its title. The loads below use them to reach the same state by different ways.
    const QByteArray first = source.saveToByteArray();
    source.DrawableId(22);
    const QByteArray second = source.saveToByteArray();
    source.m_sTitle = "U";
    const QByteArray other = source.saveToByteArray();

    // Read whole (the bytes before were others), and taken from the load before.
    CAnnotationColormap read;
    ASSERT_TRUE(read.loadFromByteArray(other, 1.0));
    ASSERT_TRUE(read.loadFromByteArray(second, 1.0));
    CAnnotationColormap kept;
    ASSERT_TRUE(kept.loadFromByteArray(first, 1.0));
    ASSERT_TRUE(kept.loadFromByteArray(second, 1.0));
    // Both legends ended with the same bytes, so nothing may tell them apart, neither the settings
    // nor what they write.
    for (const CAnnotationColormap* legend : {&read, &kept}) {
        EXPECT_EQ(legend->getDrawableId(), 22);
        EXPECT_EQ(legend->m_sTitle, "T");
        EXPECT_EQ(legendFieldBytes(*legend, 22), second);
        EXPECT_EQ(legend->saveToByteArray(), second);
    }
    // A fresh legend takes them too, and bytes differing in one setting give theirs.
    CAnnotationColormap fresh;
    ASSERT_TRUE(fresh.loadFromByteArray(first, 1.0));
    EXPECT_EQ(fresh.getDrawableId(), 21);
    EXPECT_EQ(fresh.saveToByteArray(), first);
    // This record has another id and another title than the one loaded before, so taking over the
    // earlier settings with a new id would leave "T" here.
    ASSERT_TRUE(fresh.loadFromByteArray(other, 1.0));
    EXPECT_EQ(fresh.m_sTitle, "U");
    EXPECT_EQ(fresh.saveToByteArray(), other);

    // A setting changed after the load is written, and the same bytes loaded again bring the loaded one back.
    kept.m_sSubTitle = "changed";
    kept.m_LabelFont.setBold(true);
    // The settings were changed after the load, so the loaded bytes no longer describe the legend
    // and may not be written in its place.
    EXPECT_EQ(kept.saveToByteArray(), legendFieldBytes(kept, 22));
    EXPECT_NE(kept.saveToByteArray(), second);
    ASSERT_TRUE(kept.loadFromByteArray(second, 1.0));
    // The first load had changes to undo, while this one finds the legend already as the bytes
    // describe it. Both have to end in the same state.
    ASSERT_TRUE(kept.loadFromByteArray(second, 1.0));
    EXPECT_EQ(kept.m_sSubTitle, QString());
    EXPECT_FALSE(kept.m_LabelFont.bold());
    EXPECT_EQ(kept.saveToByteArray(), second);

    // Settings clamped on reading write their clamped values, loaded again or not.
    CAnnotationColormap many;
    // Written straight into the field, the count is not limited, so the bytes really hold 500 and
    // the limit is met on loading.
    many.m_nLabelCount = 500;
    many.DrawableId(3);
    const QByteArray clamped = many.saveToByteArray();
    many.DrawableId(4);
    const QByteArray clampedOther = many.saveToByteArray();
    CAnnotationColormap a;
    CAnnotationColormap b;
    ASSERT_TRUE(a.loadFromByteArray(clamped, 1.0));
    ASSERT_TRUE(b.loadFromByteArray(clampedOther, 1.0));
    EXPECT_EQ(a.m_nLabelCount, 100);
    EXPECT_EQ(b.m_nLabelCount, 100);
    EXPECT_EQ(b.getDrawableId(), 4);
    EXPECT_EQ(a.saveToByteArray(), legendFieldBytes(a, 3));
    EXPECT_EQ(b.saveToByteArray(), legendFieldBytes(b, 4));
    // The legend holds 100 where the loaded bytes say 500, so it must not hand those bytes back as
    // its own.
    EXPECT_NE(b.saveToByteArray(), clampedOther);
}

TEST(Annotation, DamagedBytesAreRefusedAndOutOfRangeSettingsClamped)
{
    CAnnotationColormap source;
    source.m_LabelRectList = {QRect(1, 1, 1, 1)};
    const QByteArray good = source.saveToByteArray();
    CAnnotationText sourceText("abc");
    const QByteArray goodText = sourceText.saveToByteArray();
    // From nothing at all to one byte short of a whole record, so the data ends in different
    // fields.
    for (int cut : {0, 1, 20, 100, good.size() - 1}) {
        CAnnotationColormap legend;
        legend.m_sTitle = "kept";
        const QByteArray before = legend.saveToByteArray();
        EXPECT_FALSE(legend.loadFromByteArray(good.left(cut), 1.0)) << cut;
        // A refused load leaves the legend as it was, including the fields that could be read
        // before the data ran out.
        EXPECT_EQ(legend.saveToByteArray(), before) << cut;
        CAnnotationText text("kept");
        const QByteArray textBefore = text.saveToByteArray();
        // The text record has its own length. The limit keeps the cut at least one byte short of
        // it, since a cut at or past its end would leave a whole record that loads.
        EXPECT_FALSE(text.loadFromByteArray(goodText.left(qMin(cut, goodText.size() - 1)), 1.0)) << cut;
        EXPECT_EQ(text.saveToByteArray(), textBefore) << cut;
    }

    // A label rectangle count beyond the bytes left is refused before anything is allocated.
    CByteWriter huge;
    // The record is valid up to the label rectangles: base, id, four rectangles, then the count.
    // At 16 bytes each, 2147483647 rectangles would need about 32 GB.
    huge << CAnnotation().saveToByteArray() << qint64(1) << QRect() << QRect() << QRect() << QRect()
         << qint32(0x7fffffff);
    CAnnotationColormap legend;
    EXPECT_FALSE(legend.loadFromByteArray(huge.bytes(), 1.0));

    CAnnotationColormap wild;
    wild.m_nLabelCount = 100000;
    wild.m_nFloatingPoint = -4;
    wild.m_ColorbarSize = QSize(0, 99999);
    // A value out of range does not refuse the record, unlike missing or impossible data: it is
    // moved to the nearest limit. So 100000 labels become 100, -4 digits 0, and a bar of 0 by
    // 99999 becomes 1 by 5000.
    ASSERT_TRUE(legend.loadFromByteArray(wild.saveToByteArray(), 1.0));
    EXPECT_EQ(legend.m_nLabelCount, 100);
    EXPECT_EQ(legend.m_nFloatingPoint, 0);
    EXPECT_EQ(legend.m_ColorbarSize, QSize(1, 5000));
}

namespace
{
// The type of the value decides how many bytes come out, so callers pass quint32 or qint32
// explicitly to match the width of the field they look for or replace.
template <class T> QByteArray bytesOf(const T& value)
{
    CByteWriter writer;
    writer << value;
    return writer.bytes();
}

// The bytes with the field bytes written over the first copy of a marker.
template <class T> QByteArray patchedAt(QByteArray bytes, const QByteArray& marker, int offset, T value)
{
    const int at = bytes.indexOf(marker);
    EXPECT_GE(at, 0);
    const QByteArray field = bytesOf(value);
    // The offset counts from the start of the marker. As many bytes are replaced as are written,
    // so the record keeps its length and only the value is damaged.
    bytes.replace(at + offset, field.size(), field);
    return bytes;
}
} // namespace

TEST_F(AnnotationTest, DamagedPaintingValuesAndPositionsRefuseTheWholeRecord)
{
    QLinearGradient gradient(0, 0, 1, 1);
    gradient.setColorAt(0, Qt::red);
    gradient.setColorAt(1, Qt::blue);
    const QFont titleFont("TitleFamily", 13);
    // Unusual numbers, so that the search for these bytes finds the position and not some other
    // field.
    const QPoint position(123457, 654321);
    CAnnotationColormap source;
    source.m_TitleFont = titleFont;
    source.m_Brush = QBrush(gradient);
    source.m_Position = position;
    // Stored as left, top, right, bottom with 4 bytes each, so offset 8 in the last case below
    // reaches the right edge.
    source.m_FrameRect = QRect(QPoint(-7, -8), QPoint(11, 12));
    const QByteArray good = source.saveToByteArray();
    const QByteArray font = bytesOf(titleFont);
    // The family list's count closes the font.
    ASSERT_EQ(font.right(4), bytesOf(quint32(0)));

    struct SCase
    {
        const char* what;
        QByteArray bytes;
    };
    const SCase cases[] = {
        {"a title font claiming 0x7fffffff families", patchedAt(good, font, font.size() - 4, quint32(0x7fffffffu))},
        // Style, colour and four enumerations come before the gradient's stop count.
        {"a background gradient claiming 0x7fffffff stops",
         patchedAt(good, bytesOf(QBrush(gradient)), 28, quint32(0x7fffffffu))},
        {"a position at y = 2147483600", patchedAt(good, bytesOf(position), 4, qint32(2147483600))},
        {"a position at x = INT_MIN", patchedAt(good, bytesOf(position), 0, qint32(INT_MIN))},
        {"a frame beyond what a view shows", patchedAt(good, bytesOf(source.m_FrameRect), 8, qint32(0x7fffff00))},
    };
    for (const SCase& c : cases) {
        CAnnotationColormap legend;
        legend.m_sTitle = "kept";
        const QByteArray before = legend.saveToByteArray();
        EXPECT_FALSE(legend.loadFromByteArray(c.bytes, 1.0)) << c.what;
        EXPECT_EQ(legend.saveToByteArray(), before) << c.what;

        // The drawable's display record carrying that legend changes nothing either.
        CBareDrawable carrier(m_Simulation.id, 1);
        carrier.getAnnotationColormap()->m_sTitle = "carried";
        QByteArray record = carrier.saveDispToByteArray();
        // The field is the legend's bytes together with the length in front of them. Replacing the
        // whole field keeps the record around it readable, so a refusal can come only from the
        // damaged legend.
        const QByteArray legendField = bytesOf(carrier.getAnnotationColormap()->saveToByteArray());
        const int at = record.indexOf(legendField);
        ASSERT_GE(at, 0);
        record.replace(at, legendField.size(), bytesOf(c.bytes));
        // The display settings stand in front of the legend and can be read before the damage is
        // met; equal bytes afterwards show that none of them was applied.
        const QByteArray drawableBefore = m_pDrawable->saveDispToByteArray();
        EXPECT_FALSE(m_pDrawable->loadDispFromByteArray(record, 1.0)) << c.what;
        EXPECT_EQ(m_pDrawable->saveDispToByteArray(), drawableBefore) << c.what;
    }
    CAnnotationColormap legend;
    // The undamaged record loads, so the refusals above come from the patched values and not from
    // the gradient, the font or the large position.
    ASSERT_TRUE(legend.loadFromByteArray(good, 1.0));
    EXPECT_EQ(legend.m_TitleFont, titleFont);
    EXPECT_EQ(legend.m_Brush, QBrush(gradient));
    EXPECT_EQ(legend.getPosition(), position);

    // A text annotation's font and rectangles likewise.
    CAnnotationText text("note");
    text.m_Font = titleFont;
    text.setPosition(position);
    const QByteArray goodText = text.saveToByteArray();
    // Offset 12 is the fourth number of the text rectangle, its bottom edge.
    for (const QByteArray& damaged :
         {patchedAt(goodText, font, font.size() - 4, quint32(0x7fffffffu)),
          patchedAt(goodText, bytesOf(text.m_TextRect), 12, qint32(-0x7fffffff))}) {
        CAnnotationText kept("kept");
        const QByteArray before = kept.saveToByteArray();
        EXPECT_FALSE(kept.loadFromByteArray(damaged, 1.0));
        EXPECT_EQ(kept.saveToByteArray(), before);
    }
}

TEST_F(AnnotationTest, DisplayBytesCarryANonDefaultLegend)
{
    CAnnotationColormap& l = legend();
    l.m_bVisible = true;
    l.m_bBackground = true;
    l.m_sSubTitle = "Upper";
    l.m_nLabelCount = 7;
    l.m_ColorbarSize = QSize(25, 180);
    l.setPosition(QPoint(300, 40));
    CBareDrawable target(m_Simulation.id, 1);
    ASSERT_TRUE(target.loadDispFromByteArray(m_pDrawable->saveDispToByteArray(), 1.0));
    // A copy, so that giving it the target's id leaves the fixture's legend as it is.
    CAnnotationColormap expected = l;
    expected.DrawableId(target.getDrawableId());
    EXPECT_EQ(target.getAnnotationColormap()->saveToByteArray(), expected.saveToByteArray());
    EXPECT_TRUE(target.getAnnotationColormap()->m_bUpdateSize);
}

TEST_F(AnnotationTest, WhatALegendLaysOutWhenPaintedIsNoChangeOfTheDisplayItsBytesStillCarry)
{
    // A second legend of the same kind, both at the default position.
    CBareDrawable other(m_Simulation.id, 1);
    // With the same item and variable both legends get the same texts and size, so they would
    // cover each other exactly.
    other.setSelectable(m_pSelectable.get());
    other.setScalarVariable(m_pVariable->getVariableId());
    CAnnotationColormap& first = legend();
    CAnnotationColormap& second = *other.getAnnotationColormap();
    first.UpdateSize();
    second.UpdateSize();
    // Taken after both layouts, so the rows are compared with bytes that hold real rectangles.
    const QByteArray saved = second.saveToByteArray();
    // A function and not a byte array, so that each check saves the legend as it stands at that
    // moment.
    const auto write = [&] { return second.saveToByteArray(); };
    const QRect title = second.m_TitleRect;

    // Rows: laid out from larger font metrics (another screen), placed apart in a wide view and
    // afresh in a narrow one. Each changes the rectangles the bytes carry, not what the display chose.
    const struct
    {
        const char* name;
        std::function<void()> layOut;
    } rows[] = {
        {"larger font metrics",
         [&] {
             // Font metrics of another screen are imitated by changing the results of the layout
             // directly: a title half as high again, a larger legend and a first label moved down.
             second.m_TitleRect.setHeight(title.height() * 3 / 2);
             second.m_Size += QSize(4, 9);
             second.m_LabelRectList.first().translate(0, 3);
         }},
        {"placed apart in a wide view", [&] { CAnnotationColormap::placeApart({&first, &second}, 2000); }},
        {"placed apart afresh in a narrow view",
         [&] {
             // Setting the legend to its own position drops the place found in the wide view. Each
             // frame is over 55 pixels wide and the first starts at 45, so two side by side would
             // pass 45 + 55 + 55 = 155 and cannot fit into 150.
             second.setPosition(second.getPosition());
             CAnnotationColormap::placeApart({&first, &second}, 150);
         }},
    };
    QVector<QPoint> shown;
    // The rows run in order on the same two legends, and each adds its shown position, so shown[1]
    // belongs to the wide view and shown[2] to the narrow one.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.layOut();
        shown.append(second.getShownPosition());
        // The plain bytes have to differ, or the comparison after this would prove nothing.
        EXPECT_NE(write(), saved);
        EXPECT_TRUE(DisplayComparison::isSameButDrawCounts(saved, write));
        {
            // Undo snapshots, without draw counts, hold the same bytes either way.
            const DisplayComparison::CWithoutDrawCounts counts;
            // The saved bytes are loaded into a separate legend and written again in this mode,
            // where both sides leave out what the layout changed.
            CAnnotationColormap before;
            ASSERT_TRUE(before.loadFromByteArray(saved, 1.0));
            EXPECT_EQ(before.saveToByteArray(), write());
        }
        // The legend's own position stays where it was set.
        EXPECT_EQ(second.getPosition(), QPoint(50, 50));
    }
    // Apart: right of the first in the wide view, below it in the narrow one.
    EXPECT_GT(shown[1].x(), first.getRect().right());
    EXPECT_EQ(shown[2].x(), 50);
    EXPECT_GT(shown[2].y(), first.getRect().bottom());
    EXPECT_EQ(second.getRect().topLeft(), shown[2] - QPoint(5, 5));

    // A setting is a change; moving the legend sets its position where it is shown.
    second.m_sTitle = "Lift";
    // The title is chosen by the user, so this difference has to count, although the rectangles
    // written beside it do not.
    EXPECT_FALSE(DisplayComparison::isSameButDrawCounts(saved, write));
    second.m_sTitle.clear();
    second.setPosition(second.getShownPosition() + QPoint(1, 0));
    EXPECT_EQ(second.getPosition(), shown[2] + QPoint(1, 0));
    EXPECT_FALSE(DisplayComparison::isSameButDrawCounts(saved, write));
}

TEST_F(AnnotationTest, TheLegendPaintsItsBackgroundAndStripScaledByTheDrawingScale)
{
    CColormap gray;
    gray.m_nColormap = ColormapName_GRAY;
    m_pDrawable->setColormap(gray);
    CAnnotationColormap& l = legend();
    l.m_bVisible = true;
    l.m_bBackground = true;
    l.m_Brush = QBrush(Qt::red);
    // With the texts hidden the bar lies at (50, 50), 40 by 200, so the sampled pixels do not
    // depend on a font.
    l.m_bTitleVisible = l.m_bSubTitleVisible = l.m_bLabelVisible = false;

    QImage image = paint(l);
    // One pixel inside the frame's corner at (45, 45) shows the brush, and one pixel outside it
    // the untouched image.
    EXPECT_EQ(image.pixelColor(46, 46), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(44, 44), QColor(Qt::white));
    // The strip: the table's high end (white) at the top, entry 0 (black) at the bottom.
    EXPECT_GT(image.pixelColor(70, 51).red(), 240);
    EXPECT_LT(image.pixelColor(70, 248).red(), 15);

    // At scale 2 the frame's corner moves to (90, 90), so 92 lies inside and 88 outside. The
    // strip's samples double as well: (70, 248) becomes (140, 496).
    Preferences()->m_dDrawingScale = 2.0;
    image = paint(l);
    EXPECT_EQ(image.pixelColor(92, 92), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(88, 88), QColor(Qt::white));
    EXPECT_GT(image.pixelColor(140, 102).red(), 240);
    EXPECT_LT(image.pixelColor(140, 496).red(), 15);

    // The text annotation is not scaled: its frame still starts at (45, 45).
    CAnnotationText text("Hello");
    text.m_bBackground = true;
    text.m_Brush = QBrush(Qt::blue);
    EXPECT_EQ(paint(text).pixelColor(46, 46), QColor(Qt::blue));
}

TEST_F(AnnotationTest, ALegendHidesItselfWhenItsDrawableShowsNoColormap)
{
    CAnnotationColormap& l = legend();
    l.m_bVisible = true;
    l.m_bBackground = true;
    m_pDrawable->setGeometricColor(true);
    EXPECT_EQ(paint(l).pixelColor(46, 46), QColor(Qt::white));
    // Painting does more than skip the legend: it switches its visible flag off.
    EXPECT_FALSE(l.getVisible());
    m_pDrawable->setGeometricColor(false);
    paint(l);
    // The flag stays off when the colormap returns, so the legend has to be shown again
    // explicitly.
    EXPECT_FALSE(l.getVisible());

    // A legend whose drawable is gone draws nothing and keeps its frame.
    l.m_bVisible = true;
    l.UpdateSize();
    const QRect frame = l.getRect();
    // The copy keeps the id of a drawable that the next line destroys, which is how a legend
    // without its drawable comes about.
    CAnnotationColormap orphan = l;
    m_pDrawable.reset(new CBareDrawable(m_Simulation.id, 1));
    EXPECT_EQ(paint(orphan).pixelColor(46, 46), QColor(Qt::white));
    EXPECT_EQ(orphan.getRect(), frame);
}

namespace
{
class CRecordingLegendEditor : public ILegendEditor
{
public:
    bool editLegend(qint64 viewId, qint64 simulationId) override
    {
        // A QPoint serves as a pair here, the view's id in x and the simulation's in y, so a call
        // can be checked with one comparison.
        m_Calls.append(QPoint(int(viewId), int(simulationId)));
        return true;
    }
    QVector<QPoint> m_Calls;
};
} // namespace

TEST_F(AnnotationTest, ModifySelectsTheOwnerAloneAndOpensTheInstalledEditor)
{
    CTestSelectable other(2, 1, m_Simulation.id);
    SelectableManager()->addSelectable(&other);
    // Selected beforehand, so that Modify has another selection to remove.
    other.setIsSelected(true);

    // Without an editor nothing opens.
    EXPECT_FALSE(legend().Modify(nullptr));

    CRecordingLegendEditor editor;
    // The editor is a local object installed for the whole program, so it has to be taken out
    // again before the test ends.
    setLegendEditor(&editor);
    EXPECT_TRUE(legend().Modify(nullptr));
    EXPECT_TRUE(m_pSelectable->getIsSelected());
    EXPECT_FALSE(other.getIsSelected());
    ASSERT_EQ(editor.m_Calls.size(), 1);
    EXPECT_EQ(editor.m_Calls[0], QPoint(1, int(m_Simulation.id)));

    // Missing pieces answer false without asking.
    CAnnotationColormap unbound;
    // Three ways of lacking a piece: a legend without a drawable, a drawable without a selectable,
    // and a selectable naming simulation 999, which was never registered.
    EXPECT_FALSE(unbound.Modify(nullptr));
    CBareDrawable lonely(m_Simulation.id, 1);
    EXPECT_FALSE(lonely.getAnnotationColormap()->Modify(nullptr));
    CTestSelectable stray(3, 1, 999);
    m_pDrawable->setSelectable(&stray);
    EXPECT_FALSE(legend().Modify(nullptr));
    // Still the single call from before, so the three refusals came before the editor was asked.
    EXPECT_EQ(editor.m_Calls.size(), 1);
    setLegendEditor(nullptr);
    // This selectable lives on the test's stack, so it has to leave the manager before it is
    // destroyed.
    SelectableManager()->removeSelectable(&other, false);
}
