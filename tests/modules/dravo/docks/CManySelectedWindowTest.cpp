// Several objects edited at once in the real main window: zones chosen by a
// click on "Zones" in the items panel, and the conditions of a zone by a click
// on "Boundary Conditions", open their dock's display of several objects on
// Modify (and an open dock takes such a selection): merged values, differing
// ones marked. An edit there reaches every object, in the input file, as one
// undo step that the window's Undo takes back whole. Bodies, formations and
// force overlaps are edited together the same way.

#include "modules/dravo/CDravoItemDockWindowFixture.h"
#include "ui/ItemPanelHeaders.h"

#include "framework/CSelectableManager.h"
#include "modules/dravo/docks/CBCDataDock.h"
#include "modules/dravo/docks/CBodyDataDock.h"
#include "modules/dravo/docks/CForcingDataDock.h"
#include "modules/dravo/docks/CFormationDataDock.h"
#include "modules/dravo/docks/CZoneDataDock.h"
#include "modules/dravo/model/CBody.h"
#include "modules/dravo/model/CForcing.h"
#include "modules/dravo/model/CFormation.h"
#include "modules/dravo/module/DravoMasks.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <functional>

namespace
{
class CManySelectedWindowTest : public CDravoItemDockWindowFixture
{
protected:
    // Shows the window, active, so that keys and clicks reach it; false without a display.
    bool showActive()
    {
        m_pWindow->resize(1400, 1000);
        m_pWindow->show();
        if (!QTest::qWaitForWindowExposed(m_pWindow.get()))
            return false;
        QApplication::setActiveWindow(m_pWindow.get());
        return true;
    }
    // Zones named z0, z1, ... on the blocks of one grid file.
    QVector<CZone*> addZones(int count)
    {
        const QVector<IVector3D> blocks(count, IVector3D(3, 4, 5));
        QVector<CZone*> zones;
        for (int b = 0; b < count; ++b)
            zones.append(addZone(QString("z%1").arg(b), blocks, b, "zones.x"));
        return zones;
    }
    void clickHeader(const QString& name) const
    {
        clickCategoryHeader(categoryTree(m_nViewId, m_pSimulation->getId()), name);
        QCoreApplication::processEvents();
    }
    int selected(qint64 mask) const
    {
        return SelectableManager()->getSelectedSelectableList(m_nViewId, m_pSimulation->getId(), mask).size();
    }
    // The module's Modify, false when it is not offered.
    bool modify() const
    {
        QAction* action = moduleAction("Modify");
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        return true;
    }
    // Types a number into a spin box and presses Return, as a user does.
    static void typeNumber(QAbstractSpinBox* box, const QString& text)
    {
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Types a text into a line edit and presses Return.
    static void typeText(QLineEdit* edit, const QString& text)
    {
        edit->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // The lines of the input file that begin with the text.
    QStringList linesStarting(const QString& start) const
    {
        QStringList lines;
        for (const QString& line : exportInputFile().split('\n'))
            if (line.startsWith(start))
                lines << line;
        return lines;
    }
    qint64 undoCount() const { return m_pSimulation->getUndoCount(); }
};
} // namespace

// How several zones come to the zone dock.
struct SZonesCase
{
    const char* name;
    int zones;
    bool dockOpenFirst; // the dock is open on one zone and takes the selection; else Modify opens it
};

void PrintTo(const SZonesCase& c, std::ostream* out)
{
    *out << c.name;
}

class CManySelectedZonesWindowTest : public CManySelectedWindowTest, public ::testing::WithParamInterface<SZonesCase>
{};

class CManySelectedConditionsWindowTest : public CManySelectedWindowTest, public ::testing::WithParamInterface<int>
{};

TEST_P(CManySelectedZonesWindowTest, ZonesChosenInTheItemsPanelAreEditedTogetherInOneStep)
{
    const SZonesCase& c = GetParam();
    QVector<CZone*> zones = addZones(c.zones);
    zones.first()->setTolerance(0.5);
    if (!showActive())
        GTEST_SKIP() << "no display";
    auto* zoneDock = dock<CZoneDataDock>();
    ASSERT_TRUE(zoneDock);
    if (c.dockOpenFirst) {
        doubleClick(zones.last());
        ASSERT_EQ(zoneDock->windowTitle(), QString("Zone: z%1").arg(c.zones - 1));
    }
    clickHeader("Zones");
    ASSERT_EQ(selected(DravoMask::Zones), c.zones);
    if (!c.dockOpenFirst) {
        ASSERT_TRUE(modify());
    }
    ASSERT_TRUE(zoneDock->isVisible());
    EXPECT_EQ(zoneDock->windowTitle(), QString("Zone: Multiple Selection"));
    EXPECT_EQ(zoneDock->getSelection().size(), c.zones);
    // Merged values: the tolerance only one zone holds is marked, the common CFL factor shown.
    EXPECT_EQ(zoneDock->findChild<QLineEdit*>("m_pToleranceE")->text(), QString("-Multiple-"));
    auto* cfl = zoneDock->findChild<QDoubleSpinBox*>("m_pCFLFactorE");
    ASSERT_TRUE(cfl);
    EXPECT_EQ(cfl->value(), 1.0);

    const qint64 steps = undoCount();
    typeNumber(cfl, "0.5");
    EXPECT_EQ(undoCount(), steps + 1);
    EXPECT_EQ(linesStarting("-zone cfl.factor").size(), c.zones);
    EXPECT_EQ(linesStarting("-zone cfl.factor 0.5").size(), c.zones);
    for (const CZone* zone : zones)
        EXPECT_EQ(zone->getCFLFactor(), 0.5) << zone->getName(0).toStdString();

    ASSERT_TRUE(trigger("Undo"));
    EXPECT_TRUE(linesStarting("-zone cfl.factor").isEmpty());
    for (const CItem* item : m_pSimulation->getItemList(ItemTypeZone))
        EXPECT_EQ(dynamic_cast<const CZone*>(item)->getCFLFactor(), 1.0) << item->getName(0).toStdString();
    EXPECT_EQ(cfl->value(), 1.0);
    EXPECT_EQ(zoneDock->windowTitle(), QString("Zone: Multiple Selection"));
}

INSTANTIATE_TEST_SUITE_P(Selections, CManySelectedZonesWindowTest,
                         ::testing::Values(SZonesCase{"Modify on three zones", 3, false},
                                           SZonesCase{"Modify on 400 zones", 400, false},
                                           SZonesCase{"the open dock takes three zones selected", 3, true}));

TEST_P(CManySelectedConditionsWindowTest, TheConditionsOfAZoneChosenInTheItemsPanelAreEditedTogetherInOneStep)
{
    const int count = GetParam();
    CZone* wing = addZone("wing");
    for (int n = 0; n < count; ++n)
        wing->createBC(Face_Imin, DravoBCWall, true);
    const QVector<qint64> conditions = wing->getBCIdList();
    ASSERT_EQ(conditions.size(), count);
    wing->setBCParameter(conditions.first(), "Temperature", 300.0);
    if (!showActive())
        GTEST_SKIP() << "no display";
    const QStringList walls = linesStarting("-bc ");
    ASSERT_EQ(walls.size(), count);

    clickHeader("Boundary Conditions");
    ASSERT_EQ(selected(DravoMask::BoundaryConditions), count);
    ASSERT_TRUE(modify());
    auto* bcDock = dock<CBCDataDock>();
    ASSERT_TRUE(bcDock && bcDock->isVisible());
    EXPECT_EQ(bcDock->findChild<QLabel*>("m_pViewSelectedT")->text(),
              QString("Boundary: <a href='show'>Multiple Selection</a>"));
    EXPECT_EQ(bcDock->getSelection().size(), count);
    EXPECT_EQ(bcDock->findChild<QLineEdit*>("m_pTE")->text(), QString("-Multiple-"));
    auto* type = bcDock->findChild<QComboBox*>("m_pTypeCB");
    EXPECT_EQ(type->currentIndex(), int(DravoBCWall));

    const qint64 steps = undoCount();
    type->setCurrentIndex(DravoBCFarfield);
    EXPECT_EQ(undoCount(), steps + 1);
    const QStringList farfields = linesStarting("-bc ");
    ASSERT_EQ(farfields.size(), count);
    for (const QString& line : farfields)
        EXPECT_TRUE(line.startsWith("-bc imin riemann")) << line.toStdString();

    ASSERT_TRUE(trigger("Undo"));
    EXPECT_EQ(linesStarting("-bc "), walls);
    EXPECT_EQ(type->currentIndex(), int(DravoBCWall));
}

INSTANTIATE_TEST_SUITE_P(Counts, CManySelectedConditionsWindowTest, ::testing::Values(3, 400));

TEST_F(CManySelectedWindowTest, BodiesFormationsAndForceOverlapsAreEditedTogetherInOneStep)
{
    CZone* keep = addZone("keep");
    CZone* remove = addZone("remove", {IVector3D(6, 6, 6)}, 0, "other.x");
    struct SCase
    {
        const char* name;
        ItemType_e type;
        QString title;                         // the dock's title on the three
        std::function<QWidget*()> dockOf;      // the dock that edits them
        const char* field;                     // the line edit typed into
        QString typed;
        std::function<QString(CItem*)> value;  // what an item holds of the field
    };
    const SCase cases[] = {
        {"bodies", ItemTypeBody, "Body: Multiple Selection", [this] { return dock<CBodyDataDock>(); }, "m_pNameE",
         "hull", [](CItem* item) { return item->getName(0); }},
        {"formations", ItemTypeFormation, "Formation: Multiple Selection",
         [this] { return dock<CFormationDataDock>(); }, "m_pRefAreaE", "2.5",
         [](CItem* item) { return QString::number(item->getParameterDouble("1D.RefArea", 999999.0)); }},
        {"force overlaps", ItemTypeForcing, "Force Overlap", [this] { return dock<CForcingDataDock>(); }, "m_pLmaxE",
         "2.5", [](CItem* item) { return QString::number(item->getParameterDouble("Lmax", 999999.0)); }},
    };
    if (!showActive())
        GTEST_SKIP() << "no display";
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        QVector<CItem*> items;
        QVector<ISelectable*> selectables;
        QStringList before;
        for (int n = 0; n < 3; ++n) {
            const qint64 id = m_pSimulation->createItem(c.type, 0, true, -1, -1, 0);
            CItem* item = m_pSimulation->getItem(id, -1);
            ASSERT_TRUE(item);
            item->setName(QString("%1 %2").arg(c.name).arg(n), 0);
            if (auto* forcing = dynamic_cast<CForcing*>(item)) {
                forcing->setZoneId(0, keep->getId());
                forcing->setZoneId(1, remove->getId());
            }
            items.append(item);
            selectables.append(item->getMainSelectable(m_nViewId));
            before << c.value(item);
        }
        SelectableManager()->selectOnly(m_nViewId, m_pSimulation->getId(), selectables);
        QCoreApplication::processEvents();
        ASSERT_TRUE(modify());
        QWidget* itemDock = c.dockOf();
        ASSERT_TRUE(itemDock && itemDock->isVisible());
        EXPECT_EQ(itemDock->windowTitle(), c.title);
        ASSERT_TRUE(qobject_cast<CDravoItemDock*>(itemDock));
        EXPECT_EQ(qobject_cast<CDravoItemDock*>(itemDock)->getSelection().size(), 3);

        const qint64 steps = undoCount();
        typeText(itemDock->findChild<QLineEdit*>(c.field), c.typed);
        EXPECT_EQ(undoCount(), steps + 1);
        for (CItem* item : items)
            EXPECT_EQ(c.value(item), c.typed) << item->getName(0).toStdString();
        ASSERT_TRUE(trigger("Undo"));
        QStringList after;
        for (const CItem* item : m_pSimulation->getItemList(c.type))
            after << c.value(const_cast<CItem*>(item));
        EXPECT_EQ(after, before);
    }
    // The force overlaps' chimera lines: none has an lmax after the undo.
    for (const QString& line : linesStarting("-chimera "))
        EXPECT_FALSE(line.contains("lmax")) << line.toStdString();
}
