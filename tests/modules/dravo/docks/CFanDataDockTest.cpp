// The fan and region phantom docks in the real main window: opening by kind,
// the fan's points (chosen, typed, picked, added, removed, imported from a
// points file) with its marker and span, the region's corners (typed and
// picked), and the subject tables as the region dock drives them.

#include "modules/dravo/CDravoItemDockWindowFixture.h"
#include "modules/dravo/DravoDockHelpers.h"

#include "framework/CDrawableManager.h"
#include "modules/dravo/docks/CFanDataDock.h"
#include "modules/dravo/docks/CRegionDataDock.h"
#include "modules/dravo/model/CFanPhantom.h"
#include "modules/dravo/model/CRegionPhantom.h"
#include "ui/panel/CDragData.h"
#include "ui/widgets/CTableWidget.h"
#include "view/COglViewer.h"
#include "view/CPointDrawable.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>

namespace
{
// Works the fan and region docks through their buttons, boxes and tables and the viewer's pick
// signal, and checks that the phantom, the widgets, the fan's marker and the undo count agree.
// openFan and openRegion make a phantom, open its dock by a double-click and keep the dock for the
// test. An edit that changes a value is expected to cost one undo step, a repeated or unreadable
// one none. Picking is armed by a button and ends with the first point taken. NotSet is what a
// region corner holds for a component whose box is empty.
const double NotSet = 999999;

class CFanRegionDockTest : public CDravoItemDockWindowFixture
{
protected:
    void SetUp() override
    {
        CDravoItemDockWindowFixture::SetUp();
        m_pWindow->show();
    }
    // The kind and the template type have to match: the cast gives null otherwise, which is
    // reported and returned for the caller to assert.
    template <class Phantom> Phantom* phantom(PhantomKind_e kind, const QString& name)
    {
        const qint64 id = m_pSimulation->createItem(ItemTypePhantom, kind, true, -1, -1, 0);
        auto* created = dynamic_cast<Phantom*>(m_pSimulation->getItem(id, -1));
        EXPECT_TRUE(created);
        if (created)
            created->setName(name, 0);
        return created;
    }
    // Returns the fan and leaves its dock in m_pFan, which markerShown and the tests use. A hidden
    // or missing dock is reported but does not end the test.
    CFanPhantom* openFan(const QString& name = QStringLiteral("F1"))
    {
        CFanPhantom* fan = phantom<CFanPhantom>(PhantomKindFan, name);
        if (fan)
            doubleClick(fan);
        m_pFan = dock<CFanDataDock>();
        EXPECT_TRUE(m_pFan && m_pFan->isVisible());
        return fan;
    }
    CRegionPhantom* openRegion(const QString& name = QStringLiteral("R1"))
    {
        CRegionPhantom* region = phantom<CRegionPhantom>(PhantomKindRegion, name);
        if (region)
            doubleClick(region);
        m_pRegion = dock<CRegionDataDock>();
        EXPECT_TRUE(m_pRegion && m_pRegion->isVisible());
        return region;
    }
    // The dock is a parameter because both docks have widgets of the same name, such as
    // m_pKillTable.
    template <class W> W* w(QWidget* dock, const char* name) const
    {
        W* found = dock->findChild<W*>(name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    void type(QWidget* dock, const char* name, const QString& text) const
    {
        auto* edit = w<QLineEdit>(dock, name);
        edit->setText(text);
        emit edit->editingFinished();
    }
    QString text(QWidget* dock, const char* name) const { return w<QLineEdit>(dock, name)->text(); }
    // Sends the signal the active viewer gives for a clicked point, whether or not a dock is
    // waiting for it. A failed ASSERT_TRUE returns from this helper, not from the calling test.
    void pick(const DVector3D& point) const
    {
        COglViewer* viewer = m_pWindow->getOglViewer(m_pWindow->getActiveViewIndex());
        ASSERT_TRUE(viewer);
        emit viewer->SignalPointSelected(point, IVector3D(1, 1, 1));
    }
    // Texts in table order, not sorted, so the comparisons cover the order of the rows too.
    QStringList rows(QWidget* dock, const char* table) const
    {
        QStringList texts;
        auto* t = w<QTableWidget>(dock, table);
        for (int r = 0; r < t->rowCount(); ++r)
            texts << (t->item(r, 0) ? t->item(r, 0)->text() : QString());
        return texts;
    }
    // A points file in the test folder.
    QString pointsFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = m_Dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Written without text translation, so line ends reach the reader as given; the file is
        // closed, and so flushed, when the QFile goes out of scope.
        file.write(bytes);
        return path;
    }
    qint64 undo() const { return m_pSimulation->getUndoCount(); }
    // The flag alone does not prove it: the marker must also be in the drawable list of this view
    // and simulation. m_pFan has to be set first.
    bool markerShown() const
    {
        CPointDrawable* marker = m_pFan->getMarker();
        return marker->getVisible() &&
               DrawableManager()->getDrawableItems(m_nViewId, m_pSimulation->getId()).contains(marker);
    }

    CFanDataDock* m_pFan = nullptr;
    CRegionDataDock* m_pRegion = nullptr;
};

// The polygon a new fan has, as the point checks below show. No points file in the import test
// holds it, so a replaced polygon can be told from a kept one.
const QVector<DVector3D> g_UnitSquare = {DVector3D(0, 0, 0), DVector3D(1, 0, 0), DVector3D(1, 1, 0),
                                         DVector3D(0, 1, 0)};
} // namespace

// ---------------------------------------------------------------- fan

TEST_F(CFanRegionDockTest, AFanOpensOnlyItsDockWithTheMarkerOnItsFirstPoint)
{
    auto* region = phantom<CRegionPhantom>(PhantomKindRegion, "R1");
    CFanPhantom* fan = phantom<CFanPhantom>(PhantomKindFan, "F1");
    ASSERT_TRUE(region && fan);
    fan->setParameter("External", true, false);
    const qint64 before = undo();

    auto* fanDock = dock<CFanDataDock>();
    auto* regionDock = dock<CRegionDataDock>();
    ASSERT_TRUE(fanDock && regionDock);
    m_pFan = fanDock;
    // A region leaves the fan dock as it was.
    doubleClick(region);
    EXPECT_FALSE(fanDock->isVisible());
    EXPECT_TRUE(regionDock->isVisible());
    EXPECT_EQ(regionDock->windowTitle(), QString("Phantom: R1"));

    QSignalSpy closes(fanDock, &CDockWidget::SignalCloseExcept);
    doubleClick(fan);
    EXPECT_EQ(closes.count(), 1);
    EXPECT_TRUE(fanDock->isVisible());
    EXPECT_FALSE(regionDock->isVisible());
    EXPECT_EQ(fanDock->windowTitle(), QString("Phantom: F1"));
    EXPECT_EQ(w<QComboBox>(fanDock, "m_pExternalCB")->currentIndex(), 1);
    auto* point = w<QSpinBox>(fanDock, "m_pPointSB");
    // The box counts points from 1, while getPoint counts from 0: point 5 in the box is
    // getPoint(4).
    EXPECT_EQ(point->minimum(), 1);
    EXPECT_EQ(point->maximum(), 4);
    EXPECT_EQ(point->value(), 1);
    EXPECT_EQ(text(fanDock, "m_pXYZE"), QString("0 0 0"));
    EXPECT_EQ(w<QDoubleSpinBox>(fanDock, "m_pSpanE")->value(), 1);
    EXPECT_EQ(w<CTableWidget>(fanDock, "m_pKillTable")->dragDropMode(), QAbstractItemView::DropOnly);
    EXPECT_TRUE(markerShown());
    EXPECT_EQ(fanDock->getMarker()->getXYZ(), DVector3D(0, 0, 0));

    // Choosing a point shows it and moves the marker.
    point->setValue(3);
    EXPECT_EQ(text(fanDock, "m_pXYZE"), QString("1 1 0"));
    EXPECT_EQ(fanDock->getMarker()->getXYZ(), DVector3D(1, 1, 0));

    // Showing wrote nothing; the marker hides with the dock.
    fanDock->SlotRefreshAll();
    // Qt's setters for spin and combo boxes emit change signals when the value changes, so a dock
    // that took its own filling for edits would show extra steps here.
    EXPECT_EQ(undo(), before);
    EXPECT_TRUE(fan->getParameterBool("External", false));
    w<QPushButton>(fanDock, "m_pCloseB")->click();
    EXPECT_FALSE(fanDock->isVisible());
    EXPECT_FALSE(fanDock->getMarker()->getVisible());
}

TEST_F(CFanRegionDockTest, FanPointsAreAddedRemovedAndTypedOneStepEach)
{
    CFanPhantom* fan = openFan();
    ASSERT_TRUE(fan);
    auto* point = w<QSpinBox>(m_pFan, "m_pPointSB");
    const qint64 before = undo();

    // Adding copies the last point and shows it.
    w<QPushButton>(m_pFan, "m_pPointAddB")->click();
    EXPECT_EQ(fan->getPointList().size(), 5);
    EXPECT_EQ(fan->getPoint(4), DVector3D(0, 1, 0));
    EXPECT_EQ(point->maximum(), 5);
    EXPECT_EQ(point->value(), 5);
    EXPECT_EQ(text(m_pFan, "m_pXYZE"), QString("0 1 0"));
    EXPECT_EQ(undo(), before + 1);

    // Typing a point stores it (on the plane of the first three); retyping it adds no step;
    // a text that does not read is kept as typed.
    type(m_pFan, "m_pXYZE", "0.5,2,0");
    EXPECT_EQ(fan->getPoint(4), DVector3D(0.5, 2, 0));
    EXPECT_EQ(m_pFan->getMarker()->getXYZ(), DVector3D(0.5, 2, 0));
    // The same point written with blanks in place of commas: the values are compared, not the
    // text, so no step is added.
    type(m_pFan, "m_pXYZE", "0.5 2 0");
    EXPECT_EQ(undo(), before + 2);
    // Two blanks in a row make this text unreadable, though its numbers equal the stored point.
    // The box keeps both blanks, which shows that it was not rewritten from the model.
    type(m_pFan, "m_pXYZE", "0.5  2 0");
    EXPECT_EQ(fan->getPoint(4), DVector3D(0.5, 2, 0));
    EXPECT_EQ(text(m_pFan, "m_pXYZE"), QString("0.5  2 0"));
    EXPECT_EQ(undo(), before + 2);
    // A point off the plane comes back on it.
    type(m_pFan, "m_pXYZE", "0.5 2 7");
    EXPECT_EQ(fan->getPoint(4), DVector3D(0.5, 2, 0));
    EXPECT_EQ(text(m_pFan, "m_pXYZE"), QString("0.5 2 0"));

    // Removing point 1 shows the former point 2 as point 1; removing stops at three points.
    point->setValue(1);
    w<QPushButton>(m_pFan, "m_pPointRemoveB")->click();
    EXPECT_EQ(fan->getPointList().size(), 4);
    EXPECT_EQ(point->value(), 1);
    EXPECT_EQ(point->maximum(), 4);
    EXPECT_EQ(text(m_pFan, "m_pXYZE"), QString("1 0 0"));
    point->setValue(4);
    w<QPushButton>(m_pFan, "m_pPointRemoveB")->click();
    EXPECT_EQ(point->value(), 3);
    EXPECT_EQ(point->maximum(), 3);
    const qint64 three = undo();
    w<QPushButton>(m_pFan, "m_pPointRemoveB")->click();
    EXPECT_EQ(fan->getPointList(), QVector<DVector3D>({DVector3D(1, 0, 0), DVector3D(1, 1, 0), DVector3D(0, 1, 0)}));
    EXPECT_EQ(undo(), three);

    // Undo refreshes the open dock.
    ASSERT_TRUE(trigger("Undo"));
    // Four points, because this Undo takes back the last real removal; a step left by the refused
    // click would have been undone instead and the fan would still have three.
    EXPECT_EQ(fan->getPointList().size(), 4);
    EXPECT_EQ(point->maximum(), 4);
}

TEST_F(CFanRegionDockTest, FanSpanAndPickingStoreOnce)
{
    CFanPhantom* fan = openFan();
    ASSERT_TRUE(fan);
    auto* span = w<QDoubleSpinBox>(m_pFan, "m_pSpanE");
    // The step is a tenth of the span's size in both cases checked: 0.1 at the span of 1 a new fan
    // has, 1 at -10.
    EXPECT_DOUBLE_EQ(span->singleStep(), 0.1);
    EXPECT_EQ(span->minimum(), -1000);
    EXPECT_EQ(span->maximum(), 1000);
    span->setValue(-10);
    EXPECT_EQ(fan->getSpan(), -10);
    EXPECT_DOUBLE_EQ(span->singleStep(), 1);
    // setValue has already stored -10; the signal that follows when the box is left must not store
    // it again.
    emit span->editingFinished();
    EXPECT_EQ(undo(), 1);
    span->setValue(0);
    EXPECT_EQ(fan->getSpan(), 0);
    // A tenth of 0 would be a step that moves nothing, so the earlier step of 1 is kept.
    EXPECT_DOUBLE_EQ(span->singleStep(), 1);
    EXPECT_EQ(undo(), 2);

    // One click sets the point shown and ends picking; the next click changes nothing.
    w<QSpinBox>(m_pFan, "m_pPointSB")->setValue(2);
    w<QPushButton>(m_pFan, "m_pXYZB")->click();
    EXPECT_EQ(m_pWindow->getMouseClickReceiver(), m_pFan);
    // 0 while the point's pick is armed, -1 when none is. The window's click receiver has to be
    // set and cleared along with it.
    EXPECT_EQ(m_pFan->getPickTarget(), 0);
    pick(DVector3D(2, 0, 0));
    EXPECT_EQ(fan->getPoint(1), DVector3D(2, 0, 0));
    EXPECT_EQ(text(m_pFan, "m_pXYZE"), QString("2 0 0"));
    EXPECT_EQ(m_pFan->getMarker()->getXYZ(), DVector3D(2, 0, 0));
    EXPECT_EQ(m_pFan->getPickTarget(), -1);
    EXPECT_EQ(m_pWindow->getMouseClickReceiver(), nullptr);
    pick(DVector3D(5, 0, 0));
    EXPECT_EQ(fan->getPoint(1), DVector3D(2, 0, 0));
    EXPECT_EQ(undo(), 3);

    // Typing a point while picking ends the pick as well.
    w<QPushButton>(m_pFan, "m_pXYZB")->click();
    // If the pick stayed armed, a later click in the view would overwrite the typed point.
    type(m_pFan, "m_pXYZE", "3 0 0");
    EXPECT_EQ(m_pFan->getPickTarget(), -1);
    EXPECT_EQ(m_pWindow->getMouseClickReceiver(), nullptr);
}

TEST_F(CFanRegionDockTest, FanPointsFilesReplaceThePolygonOrChangeNothing)
{
    struct SCase
    {
        const char* what;
        QByteArray bytes;
        QVector<DVector3D> points; // empty: refused
    };
    const QByteArray four = "0 0 0\n2 0 0\n2 2 0\n0 2 0\n";
    const QVector<DVector3D> square = {DVector3D(0, 0, 0), DVector3D(2, 0, 0), DVector3D(2, 2, 0), DVector3D(0, 2, 0)};
    // The count on the first line is an upper limit: 6 with four points passes, 4 with five fails.
    // A count of three is refused although three points follow it. A line that does not split at
    // blanks into three fields is skipped, so the tab and comma lines drop out, while three fields
    // with a word or a nan among them refuse the whole file.
    const SCase cases[] = {
        {"four points", "4\n" + four, square},
        {"blank lines, many blanks, fewer than the count", "6\n\n  0 0 0\n2   0 0\n\n2 2 0\n0 2 0  \n", square},
        {"tab and comma lines are skipped", "4\n1\t2\t3\n1,2,3\n" + four, square},
        {"a count of three", "3\n0 0 0\n2 0 0\n2 2 0\n", {}},
        {"no count", "x\n" + four, {}},
        {"an empty file", "", {}},
        {"more points than the count", "4\n" + four + "5 5 0\n", {}},
        {"a word among three fields", "4\n0 0 0\n1 2 abc\n2 2 0\n0 2 0\n", {}},
        {"a number that is not finite", "4\n0 0 0\n1 nan 0\n2 2 0\n0 2 0\n", {}},
        {"two points", "4\n0 0 0\n2 0 0\n", {}},
        {"no point", "4\n", {}},
    };
    CFanPhantom* fan = openFan();
    ASSERT_TRUE(fan);
    int n = 0;
    for (const SCase& c : cases) {
        fan->setPointList(g_UnitSquare);
        m_pFan->SlotRefreshAll();
        const qint64 before = undo();
        // Drops the calls of the case before, so the counts below are this case's own. The new
        // answer has to be set before the click, as the file dialog runs inside it.
        TestPrompt().clear();
        TestPrompt().answer(pointsFile(QString("points%1.dat").arg(n++), c.bytes));
        w<QPushButton>(m_pFan, "m_pImportB")->click();
        const QList<SPromptCall>& calls = TestPrompt().calls();
        ASSERT_FALSE(calls.isEmpty()) << c.what;
        EXPECT_EQ(calls.first().kind, QString("openFileName")) << c.what;
        EXPECT_EQ(calls.first().title, QString("Choose fan points file name")) << c.what;
        if (c.points.isEmpty()) {
            EXPECT_EQ(fan->getPointList(), g_UnitSquare) << c.what;
            EXPECT_EQ(undo(), before) << c.what;
            // Two prompts: the file dialog and then the error message. A file that is read shows
            // the first alone.
            ASSERT_EQ(calls.size(), 2) << c.what;
            EXPECT_EQ(calls.at(1).title, QString("Read Error")) << c.what;
            EXPECT_EQ(calls.at(1).text, QString("Unknown points file type")) << c.what;
        } else {
            EXPECT_EQ(fan->getPointList(), c.points) << c.what;
            EXPECT_EQ(undo(), before + 1) << c.what;
            EXPECT_EQ(calls.size(), 1) << c.what;
            EXPECT_EQ(w<QSpinBox>(m_pFan, "m_pPointSB")->maximum(), c.points.size()) << c.what;
        }
    }

    // A file that does not open, and no file chosen.
    TestPrompt().clear();
    const QString missing = m_Dir.filePath("missing.dat");
    TestPrompt().answer(missing);
    w<QPushButton>(m_pFan, "m_pImportB")->click();
    ASSERT_EQ(TestPrompt().calls().size(), 2);
    EXPECT_EQ(TestPrompt().calls().at(1).text, QString("Failed to open file %1: the file does not exist").arg(missing));
    TestPrompt().clear();
    TestPrompt().answerCancel();
    const qint64 before = undo();
    w<QPushButton>(m_pFan, "m_pImportB")->click();
    EXPECT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(undo(), before);
    // The unit square is still there because the last case in the table is a refused file. A case
    // that succeeds, added at the end, would break this check.
    EXPECT_EQ(fan->getPointList(), g_UnitSquare);
}

// ---------------------------------------------------------------- region

TEST_F(CFanRegionDockTest, RegionCornersAreStoredComponentByComponent)
{
    CRegionPhantom* region = openRegion();
    ASSERT_TRUE(region);
    for (const char* name : {"m_pXminE", "m_pYminE", "m_pZminE"}) {
        EXPECT_TRUE(text(m_pRegion, name).isEmpty()) << name;
        EXPECT_EQ(w<QLineEdit>(m_pRegion, name)->placeholderText(), QString("-∞")) << name;
    }
    for (const char* name : {"m_pXmaxE", "m_pYmaxE", "m_pZmaxE"}) {
        EXPECT_TRUE(text(m_pRegion, name).isEmpty()) << name;
        EXPECT_EQ(w<QLineEdit>(m_pRegion, name)->placeholderText(), QString("∞")) << name;
    }
    EXPECT_EQ(w<CTableWidget>(m_pRegion, "m_pReviveTable")->dragDropMode(), QAbstractItemView::DragDrop);

    type(m_pRegion, "m_pXmaxE", "5");
    // Typing one component leaves the other two as NotSet, and the start corner gets no entry at
    // all.
    EXPECT_EQ(region->getEndPoint(), DVector3D(5, NotSet, NotSet));
    EXPECT_FALSE(stored(region, "Start"));
    EXPECT_EQ(undo(), 1);
    // An unchanged box adds no step.
    emit w<QLineEdit>(m_pRegion, "m_pYmaxE")->editingFinished();
    // The empty box reads as NotSet, which is what the corner already holds for y.
    EXPECT_EQ(undo(), 1);

    type(m_pRegion, "m_pXminE", "-1");
    type(m_pRegion, "m_pYminE", "2");
    // abc is not a number: the stored 2 stays and the box keeps the text until the refresh below.
    // An emptied box differs, for it sets the component back to NotSet.
    type(m_pRegion, "m_pYminE", "abc");
    type(m_pRegion, "m_pZminE", "0.25");
    EXPECT_EQ(region->getStartPoint(), DVector3D(-1, 2, 0.25));
    EXPECT_EQ(text(m_pRegion, "m_pYminE"), QString("abc"));
    type(m_pRegion, "m_pXminE", "");
    EXPECT_EQ(region->getStartPoint(), DVector3D(NotSet, 2, 0.25));
    // Corners are stored as typed, not ordered.
    type(m_pRegion, "m_pZmaxE", "-7");
    EXPECT_EQ(region->getEndPoint(), DVector3D(5, NotSet, -7));

    m_pRegion->SlotRefreshAll();
    EXPECT_EQ(text(m_pRegion, "m_pYminE"), QString("2"));
    EXPECT_TRUE(text(m_pRegion, "m_pXminE").isEmpty());
    EXPECT_EQ(text(m_pRegion, "m_pZminE"), QString("0.25"));
}

TEST_F(CFanRegionDockTest, APickedRegionCornerIsOneStepThatUndoRestores)
{
    CRegionPhantom* region = openRegion();
    ASSERT_TRUE(region);
    // Gives the start corner one set component, so that Undo has a partly filled corner to restore
    // and not an empty one.
    type(m_pRegion, "m_pXminE", "-4");
    const qint64 before = undo();

    w<QPushButton>(m_pRegion, "m_pEndB")->click();
    EXPECT_EQ(m_pWindow->getMouseClickReceiver(), m_pRegion);
    pick(DVector3D(1.5, 2, -3));
    EXPECT_EQ(text(m_pRegion, "m_pXmaxE"), QString("1.5"));
    EXPECT_EQ(text(m_pRegion, "m_pYmaxE"), QString("2"));
    EXPECT_EQ(text(m_pRegion, "m_pZmaxE"), QString("-3"));
    EXPECT_EQ(region->getEndPoint(), DVector3D(1.5, 2, -3));
    EXPECT_EQ(region->getStartPoint(), DVector3D(-4, NotSet, NotSet));
    // Three components changed in one step, where typing them would have taken three.
    EXPECT_EQ(undo(), before + 1);
    EXPECT_EQ(m_pWindow->getMouseClickReceiver(), nullptr);
    pick(DVector3D(9, 9, 9));
    EXPECT_EQ(region->getEndPoint(), DVector3D(1.5, 2, -3));
    EXPECT_EQ(undo(), before + 1);

    // The start corner takes a pick the same way.
    w<QPushButton>(m_pRegion, "m_pStartB")->click();
    pick(DVector3D(-1, -2, -3.5));
    EXPECT_EQ(region->getStartPoint(), DVector3D(-1, -2, -3.5));

    // The first Undo takes back the start pick, the second the end pick; the typed -4 came before
    // both and stays.
    ASSERT_TRUE(trigger("Undo"));
    ASSERT_TRUE(trigger("Undo"));
    EXPECT_EQ(region->getStartPoint(), DVector3D(-4, NotSet, NotSet));
    EXPECT_EQ(region->getEndPoint(), DVector3D(NotSet, NotSet, NotSet));
    EXPECT_TRUE(text(m_pRegion, "m_pXmaxE").isEmpty());
    EXPECT_EQ(text(m_pRegion, "m_pXminE"), QString("-4"));
}

TEST_F(CFanRegionDockTest, RegionSubjectTablesMoveAndDeleteInOneStep)
{
    CZone* z1 = addZone("Z1");
    CZone* z2 = addZone("Z2");
    CRegionPhantom* region = openRegion();
    ASSERT_TRUE(z1 && z2 && region);
    // List 0 is the kill list; in handleMimeData below, 1 is the Revive table.
    region->addSubjectData(z1->getId(), 0);
    region->addSubjectData(z2->getId(), 0);
    m_pRegion->SlotRefreshAll();
    EXPECT_EQ(rows(m_pRegion, "m_pKillTable"), QStringList({"Z1", "Z2"}));
    const qint64 before = undo();

    // A zone dropped from the items panel on Revive leaves the kill list.
    SSelectionDragData data;
    data.source = CDragData::SourceItemPanel;
    data.viewId = m_nViewId;
    data.simulationId = m_pSimulation->getId();
    data.itemIds = {z2->getId()};
    data.masks = {128};
    data.selectableIds = {0};
    std::unique_ptr<QMimeData> drop(CDragData::createSelectionMimeData(data));
    m_pRegion->handleMimeData(1, drop.get());
    EXPECT_EQ(rows(m_pRegion, "m_pKillTable"), QStringList({"Z1"}));
    EXPECT_EQ(rows(m_pRegion, "m_pReviveTable"), QStringList({"Z2"}));
    EXPECT_EQ(undo(), before + 1);
    ASSERT_TRUE(trigger("Undo"));

    // Delete with both Kill rows selected: one step; undo brings both back.
    auto* kill = w<CTableWidget>(m_pRegion, "m_pKillTable");
    ASSERT_EQ(kill->rowCount(), 2);
    emit kill->SignalDeleteItem({kill->item(0, 0), kill->item(1, 0)}, 0);
    EXPECT_TRUE(region->getSubjectItemIdList(0).isEmpty());
    EXPECT_TRUE(rows(m_pRegion, "m_pKillTable").isEmpty());
    // before + 1 again, because the Undo above took the move's step off the count.
    EXPECT_EQ(undo(), before + 1);
    ASSERT_TRUE(trigger("Undo"));
    EXPECT_EQ(rows(m_pRegion, "m_pKillTable"), QStringList({"Z1", "Z2"}));
}
