// The integrator dock in the real main window: zones added from the check list
// become subjects, whose face and in-face ranges are edited through the spin
// boxes and sliders and shown in the table; type and sub-type; an analysed run
// shows it read-only; subjects go only with their zone itself, and a zone's
// delete names its integrators in its question.

#include "modules/dravo/CDravoItemDockWindowFixture.h"
#include "modules/dravo/DravoDockHelpers.h"

#include "framework/CSelectableManager.h"
#include "modules/dravo/docks/CIntegratorDataDock.h"
#include "modules/dravo/model/CIntegrator.h"
#include "ui/widgets/CRangeSlider.h"
#include "ui/widgets/CTableWidget.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace
{
class CIntegratorDataDockWindowTest : public CDravoItemDockWindowFixture
{
protected:
    // A new integrator through the module's action, which opens the dock on it.
    CIntegrator* createIntegrator()
    {
        m_pWindow->show();
        QAction* action = moduleAction("Integrator");
        EXPECT_TRUE(action);
        if (!action)
            return nullptr;
        action->trigger();
        m_pDock = dock<CIntegratorDataDock>();
        EXPECT_TRUE(m_pDock);
        return m_pDock ? m_pDock->getIntegrator() : nullptr;
    }
    // Adds the named zones through the check list.
    void addZones(const QStringList& names) const
    {
        TestPrompt().answerDialog(tickEntries(names));
        m_pDock->on_actionAdd_Zones_triggered();
    }
    template <class T> T* w(const char* name) const
    {
        T* widget = m_pDock->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    CTableWidget* table() const { return w<CTableWidget>("m_pSubjectTable"); }
    QString rangeCell(int row) const { return table()->item(row, 1) ? table()->item(row, 1)->text() : QString(); }
    qint64 undo() const { return m_pSimulation->getUndoCount(); }
    QVector<qint64> subjectZones(const CIntegrator* integrator) const
    {
        QVector<qint64> zones;
        for (qint64 subject : integrator->getSubParameterIdList("Subject"))
            zones.append(integrator->getSubjectZoneId(subject));
        return zones;
    }

    CIntegratorDataDock* m_pDock = nullptr;
};
} // namespace

TEST_F(CIntegratorDataDockWindowTest, RangesAndFaceOfASubjectAreEditedAndShown)
{
    addZone("Span", {IVector3D(10, 4, 5)});
    CIntegrator* integrator = createIntegrator();
    ASSERT_TRUE(integrator);
    EXPECT_FALSE(w<QWidget>("m_pLimitW")->isVisible());
    addZones({"Span"});
    ASSERT_EQ(table()->rowCount(), 1);
    EXPECT_EQ(table()->item(0, 0)->text(), QString("Span"));
    EXPECT_EQ(rangeCell(0), QString("Kmin "));
    table()->setCurrentCell(0, 0);
    EXPECT_TRUE(w<QWidget>("m_pLimitW")->isVisible());
    EXPECT_EQ(w<QComboBox>("m_pFaceCB")->currentText(), QString("Kmin"));
    EXPECT_EQ(w<QLabel>("m_pMDirectionT")->text(), QString("I [10]"));
    EXPECT_EQ(w<QLabel>("m_pNDirectionT")->text(), QString("J [4]"));
    const qint64 subject = integrator->getSubParameterIdList("Subject").first();
    const qint64 before = undo();

    auto* mStart = w<QSpinBox>("m_pMDirectionStartE");
    auto* mEnd = w<QSpinBox>("m_pMDirectionEndE");
    mEnd->setValue(5);
    EXPECT_EQ(integrator->getSubjectIJKMax(subject), IVector3D(5, 4, 5));
    EXPECT_EQ(rangeCell(0), QString("Kmin i = 1, 5 "));
    EXPECT_EQ(mStart->maximum(), 5);
    mStart->setValue(3);
    EXPECT_EQ(integrator->getSubjectIJKMin(subject), IVector3D(3, 1, 1));
    EXPECT_EQ(mEnd->minimum(), 3);
    // A slider handle is cut to a whole number and cannot pass the other end.
    emit w<CRangeSlider>("m_pMDirectionSlider")->MinValueChanged(4.7);
    EXPECT_EQ(integrator->getSubjectIJKMin(subject), IVector3D(4, 1, 1));
    EXPECT_EQ(mStart->value(), 4);
    emit w<CRangeSlider>("m_pNDirectionSlider")->MaxValueChanged(9);
    EXPECT_EQ(integrator->getSubjectIJKMax(subject), IVector3D(5, 4, 5));
    emit w<CRangeSlider>("m_pNDirectionSlider")->MaxValueChanged(2);
    EXPECT_EQ(rangeCell(0), QString("Kmin i = 4, 5 j = 1, 2 "));
    EXPECT_EQ(undo(), before + 4);

    // On Imin the M row edits J and the N row K; the I part is not shown.
    w<QComboBox>("m_pFaceCB")->setCurrentText("Imin");
    EXPECT_EQ(integrator->getSubjectFace(subject), 0);
    EXPECT_EQ(w<QLabel>("m_pMDirectionT")->text(), QString("J [4]"));
    EXPECT_EQ(w<QLabel>("m_pNDirectionT")->text(), QString("K [5]"));
    EXPECT_EQ(mEnd->value(), 2);
    EXPECT_EQ(rangeCell(0), QString("Imin j = 1, 2 "));
    EXPECT_EQ(undo(), before + 5);

    const qint64 integratorId = integrator->getId();
    ASSERT_TRUE(trigger("Undo"));
    integrator = dynamic_cast<CIntegrator*>(m_pSimulation->getItem(integratorId, -1));
    ASSERT_TRUE(integrator);
    EXPECT_EQ(integrator->getSubjectFace(subject), 4);
    EXPECT_EQ(rangeCell(0), QString("Kmin i = 4, 5 j = 1, 2 "));
}

TEST_F(CIntegratorDataDockWindowTest, TypeSubTypeAndSubjectsFollowTheUser)
{
    CZone* zone = addZone("Wing");
    CIntegrator* integrator = createIntegrator();
    ASSERT_TRUE(integrator);
    EXPECT_EQ(comboTexts(w<QComboBox>("m_pTypeCB")), QStringList({"Force", "Mass Flow", "Heat Flux"}));
    EXPECT_EQ(comboTexts(w<QComboBox>("m_pSubTypeCB")), QStringList({"Impermeable", "No Slip", "Default"}));
    EXPECT_EQ(w<QComboBox>("m_pSubTypeCB")->currentText(), QString("Default"));
    const qint64 before = undo();

    w<QComboBox>("m_pSubTypeCB")->setCurrentText("No Slip");
    w<QComboBox>("m_pTypeCB")->setCurrentText("Mass Flow");
    EXPECT_EQ(integrator->getParameterInt("IntegratorType", 0), 1);
    EXPECT_TRUE(w<QComboBox>("m_pSubTypeCB")->isHidden());
    w<QComboBox>("m_pTypeCB")->setCurrentText("Force");
    EXPECT_FALSE(w<QComboBox>("m_pSubTypeCB")->isHidden());
    EXPECT_EQ(w<QComboBox>("m_pSubTypeCB")->currentText(), QString("No Slip"));
    EXPECT_EQ(undo(), before + 3);

    // The same zone twice gives two subjects; the Delete key over a row removes its subject.
    addZones({"Wing"});
    addZones({"Wing"});
    EXPECT_EQ(subjectZones(integrator), QVector<qint64>({zone->getId(), zone->getId()}));
    EXPECT_EQ(undo(), before + 5);
    table()->clearSelection();
    table()->item(1, 1)->setSelected(true);
    table()->item(1, 0)->setSelected(true);
    m_pDock->SlotDeleteItem(table()->selectedItems(), -1);
    EXPECT_EQ(integrator->getSubjectCount(), 1);
    EXPECT_EQ(table()->rowCount(), 1);
    EXPECT_EQ(undo(), before + 6);

    // An analysed run shows the integrator, but nothing can be edited.
    m_pSimulation->setOpenSimulation(OpenSimulationAnalyze);
    m_pDock->SlotRefreshAll();
    EXPECT_EQ(table()->rowCount(), 1);
    for (const char* name : {"m_pNameE", "m_pTypeCB", "m_pSubTypeCB", "m_pSubjectTable", "m_pMDirectionStartE",
                             "m_pMDirectionSlider", "m_pNDirectionEndE"})
        EXPECT_FALSE(w<QWidget>(name)->isEnabled()) << name;
    addZones({"Wing"});
    EXPECT_EQ(integrator->getSubjectCount(), 1);
}

TEST_F(CIntegratorDataDockWindowTest, TwoIntegratorsAtOnceShowTheFirstTitleAndNothingElse)
{
    CIntegrator* first = createIntegrator();
    ASSERT_TRUE(first);
    const qint64 second = m_pSimulation->createItem(ItemTypeIntegrator, 0, true, -1, -1, 0);
    first->setName("Lift", 0);
    // Both selected, then opened together, as a double-click on the selection does.
    const QVector<ISelectable*> both{first->getMainSelectable(m_nViewId),
                                     m_pSimulation->getItem(second, -1)->getMainSelectable(m_nViewId)};
    SelectableManager()->selectOnly(m_nViewId, m_pSimulation->getId(), both);
    m_pDock->SlotSelectableDoubleClicked(both);
    EXPECT_EQ(m_pDock->windowTitle(), QString("Integrator: Lift"));
    EXPECT_EQ(w<QLineEdit>("m_pNameE")->text(), QString("None"));
    EXPECT_FALSE(w<QLineEdit>("m_pNameE")->isEnabled());
    EXPECT_EQ(table()->rowCount(), 0);
}

TEST_F(CIntegratorDataDockWindowTest, SubjectsGoOnlyWithTheirZoneItself)
{
    CZone* wing = addZone("Wing");
    CZone* flap = addZone("Flap", {IVector3D(3, 3, 3)}, 0, "flap.x");
    CIntegrator* integrator = createIntegrator();
    ASSERT_TRUE(integrator);
    addZones({"Wing", "Flap"});
    const qint64 wingId = wing->getId();
    const qint64 flapId = flap->getId();
    ASSERT_EQ(subjectZones(integrator), QVector<qint64>({wingId, flapId}));

    // A selectable carrying the zone's id goes while the zone stays (a part, a moved view).
    m_pDock->SlotSelectableDeleted(wing->getMainSelectable(m_nViewId));
    QCoreApplication::processEvents();
    EXPECT_EQ(subjectZones(integrator), QVector<qint64>({wingId, flapId}));
    EXPECT_EQ(table()->rowCount(), 2);

    // The zone itself goes: its subject follows once control is back, with no step of its own.
    const qint64 before = undo();
    m_pSimulation->startAction();
    m_pSimulation->removeItem(wingId, -1);
    m_pSimulation->endAction(false);
    EXPECT_EQ(table()->rowCount(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(subjectZones(integrator), QVector<qint64>({flapId}));
    EXPECT_EQ(undo(), before + 1);
}

// Deleting a zone through the window's Delete: the question names every item the deletion changes
// (the integrator whose subject it is, the body that holds it), and nothing more; the integrator
// loses the subject, and Undo gives the zone and the subject back.
TEST_F(CIntegratorDataDockWindowTest, TheDeletesQuestionNamesTheIntegratorsOfTheZone)
{
    CZone* wing = addZone("Wing");
    addZone("Flap", {IVector3D(3, 3, 3)}, 0, "flap.x");
    CIntegrator* integrator = createIntegrator();
    ASSERT_TRUE(integrator);
    integrator->setName("Lift", 0);
    addZones({"Wing", "Flap"});
    const qint64 wingId = wing->getId();
    const qint64 bodyId = m_pSimulation->createItem(ItemTypeBody, -1, false, -1, -1, -1);
    CItem* body = m_pSimulation->getItem(bodyId, -1);
    ASSERT_TRUE(body);
    body->setName("Hull", 0);
    body->addChild(wingId, false);
    const QVector<qint64> subjects = subjectZones(integrator);

    SelectableManager()->selectOnly(m_nViewId, m_pSimulation->getId(), QVector<qint64>{wingId});
    TestPrompt().clear();
    TestPrompt().answer(int(PromptButton::Yes));
    ASSERT_TRUE(trigger("Delete"));
    QCoreApplication::processEvents();
    ASSERT_EQ(TestPrompt().callCount("message"), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, "Delete Items");
    EXPECT_EQ(TestPrompt().lastCall().text,
              "Would you like to delete the selected items from the simulation? [1 items selected]\n\n"
              "This also changes what names the deleted items:\nintegrator 'Lift'\nbody 'Hull'");
    EXPECT_FALSE(m_pSimulation->getItem(wingId, -1));
    EXPECT_FALSE(subjectZones(integrator).contains(wingId));

    ASSERT_TRUE(trigger("Undo"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(m_pSimulation->getItem(wingId, -1));
    const auto* restored = dynamic_cast<CIntegrator*>(m_pSimulation->getItem(integrator->getId(), -1));
    ASSERT_TRUE(restored);
    EXPECT_EQ(subjectZones(restored), subjects);
    EXPECT_EQ(m_pSimulation->getItem(bodyId, -1)->getChildIdList(-1, false), QVector<qint64>{wingId});

    // No: nothing changes.
    SelectableManager()->selectOnly(m_nViewId, m_pSimulation->getId(), QVector<qint64>{wingId});
    TestPrompt().clear();
    TestPrompt().answer(int(PromptButton::No));
    ASSERT_TRUE(trigger("Delete"));
    EXPECT_TRUE(m_pSimulation->getItem(wingId, -1));
}
