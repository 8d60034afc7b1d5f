// The formation dock in the real main window: the module's "Formation" action
// opens it; reference values (also on several formations at once), picked
// points, stages and their spans, and the items inside (drops, the Delete key,
// the check list) reach the model in one undo step each and the window's Undo
// takes them back.

#include "modules/dravo/CDravoItemDockWindowFixture.h"
#include "modules/dravo/DravoDockHelpers.h"

#include "modules/dravo/docks/CFormationDataDock.h"
#include "modules/dravo/docks/CIntegratorDataDock.h"
#include "modules/dravo/model/CFormation.h"
#include "modules/dravo/model/CIntegrator.h"
#include "modules/dravo/module/DravoMasks.h"
#include "modules/dravo/solver/DravoTables.h"
#include "ui/panel/CDragData.h"
#include "ui/widgets/CLineEdit.h"
#include "ui/widgets/CTableWidget.h"

#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <cmath>

namespace
{
// Every test works through m_pDock, which createFormation() or the test itself has to set before
// w(), type(), drop() or the table helpers are used, because these dereference it unchecked. Input
// enters where a user's action would end: in a field's editingFinished, a button click, a slot of
// the dock, or serialized drag bytes given to handleMimeData(). The outcome is then read from the
// model, from the widgets, and from the undo count, whose distance from a value saved earlier
// tells how many steps an action made.
const QString Area = QStringLiteral("1D.RefArea");

class CFormationDataDockWindowTest : public CDravoItemDockWindowFixture
{
protected:
    // A new formation through the module's action, which opens the dock on it.
    CFormation* createFormation()
    {
        // A child widget counts as visible only while its window is shown, so without this the
        // isVisible() checks on the dock could not hold.
        m_pWindow->show();
        QAction* action = moduleAction("Formation");
        // EXPECT with an explicit return, because the ASSERT macros work only in functions
        // returning void. Callers get null on failure and assert on that.
        EXPECT_TRUE(action);
        if (!action)
            return nullptr;
        action->trigger();
        m_pDock = dock<CFormationDataDock>();
        EXPECT_TRUE(m_pDock);
        return m_pDock ? m_pDock->getFormation() : nullptr;
    }
    // A formation made directly, with its selectable.
    CFormation* makeFormation()
    {
        // Null if the created item is not a CFormation. m_pDock is left as it was, so a test that
        // uses only this function must fetch the dock itself.
        return dynamic_cast<CFormation*>(m_pSimulation->getItem(addItem(ItemTypeFormation), -1));
    }
    qint64 addItem(ItemType_e type) { return m_pSimulation->createItem(type, 0, true, -1, -1, 0); }
    template <class T> T* w(const char* name) const
    {
        // Finds the widget by its object name and type below the formation dock only. The failure
        // message carries the name, since a null result is used by the callers without another
        // check.
        T* widget = m_pDock->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    // Types a text into a field and leaves it.
    void type(const char* name, const QString& text) const
    {
        auto* field = w<QLineEdit>(name);
        // setText() alone does not emit editingFinished, which Qt sends on Return or when the
        // focus leaves the field, so the signal is emitted by hand.
        field->setText(text);
        emit field->editingFinished();
    }
    // Compared as a difference only: the fixture's own setup may already have made steps.
    qint64 undo() const { return m_pSimulation->getUndoCount(); }
    QSpinBox* stages() const { return w<QSpinBox>("m_pStagesE"); }
    CTableWidget* table() const { return w<CTableWidget>("m_pItemsInsideTable"); }
    QStringList rows() const
    {
        // Sorted, so that a comparison does not depend on the order of the rows. A row without a
        // cell gives an empty string and so still shows up in the result.
        QStringList names;
        for (int r = 0; r < table()->rowCount(); ++r)
            names << (table()->item(r, 0) ? table()->item(r, 0)->text() : QString());
        names.sort();
        return names;
    }
    void dropBytes(const QByteArray& bytes) const
    {
        // Lives on the stack and is gone when this returns, so the dock has to take what it needs
        // during the call.
        QMimeData mime;
        mime.setData(CDragData::mimeType(), bytes);
        m_pDock->handleMimeData(0, &mime);
    }
    // Ids and masks belong together by position. The value -2 stands for the current simulation,
    // because a default argument cannot read the member m_pSimulation; a test passes a real id to
    // pretend that the drag comes from elsewhere.
    QByteArray itemsPanelBytes(const QVector<qint64>& ids, const QVector<qint64>& masks,
                               qint64 simulationId = -2) const
    {
        SSelectionDragData data;
        data.source = CDragData::SourceItemPanel;
        data.viewId = m_nViewId;
        data.simulationId = simulationId == -2 ? m_pSimulation->getId() : simulationId;
        data.itemIds = ids;
        data.masks = masks;
        // One zero per item keeps this list as long as the ids.
        data.selectableIds = QVector<qint64>(ids.size(), 0);
        return CDragData::selectionBytes(data);
    }
    void drop(const QVector<qint64>& ids, const QVector<qint64>& masks, qint64 simulationId = -2) const
    {
        dropBytes(itemsPanelBytes(ids, masks, simulationId));
    }

    // Null until a test opens the dock; this class never deletes it.
    CFormationDataDock* m_pDock = nullptr;
};
} // namespace

TEST_F(CFormationDataDockWindowTest, TheMainFlowStoresTheAreaTakesADroppedZoneAndUndoesIt)
{
    CZone* zone = addZone("Wing");
    CFormation* formation = createFormation();
    ASSERT_TRUE(formation);
    EXPECT_TRUE(m_pDock->isVisible());
    EXPECT_EQ(m_pDock->windowTitle(), QString("Formation: %1").arg(formation->getFullName()));
    EXPECT_EQ(w<QLineEdit>("m_pNameE")->text(), formation->getName(0));
    // An empty name is not stored; another one is, with the title following it.
    const qint64 named = undo();
    type("m_pNameE", "");
    EXPECT_EQ(undo(), named);
    type("m_pNameE", "Wings");
    EXPECT_EQ(formation->getName(0), QString("Wings"));
    EXPECT_EQ(m_pDock->windowTitle(), QString("Formation: Wings"));
    type("m_pPositionE", "Left");
    EXPECT_EQ(formation->getPositionName(), QString("Left"));
    // Two steps, one for the name and one for the position; the refused empty name added none.
    EXPECT_EQ(undo(), named + 2);
    const qint64 before = undo();

    type("m_pRefAreaE", "2.5");
    // 999999 is the unset value here, as in the vector test, so an area that was not stored could
    // not pass for 2.5.
    EXPECT_EQ(formation->getParameterDouble(Area, 999999), 2.5);
    EXPECT_EQ(undo(), before + 1);

    drop({zone->getId()}, {DravoMask::Zones});
    EXPECT_EQ(formation->getChildIdList(-1, false), QVector<qint64>{zone->getId()});
    EXPECT_EQ(rows(), QStringList{"Wing"});
    EXPECT_EQ(undo(), before + 2);
    const QString file = exportInputFile();
    EXPECT_TRUE(file.contains("-formation refarea 2.5")) << file.toStdString();

    const qint64 formationId = formation->getId();
    // The formation is looked up by id again after the Undo instead of relying on the old pointer,
    // and the dock has to point to that same object.
    ASSERT_TRUE(trigger("Undo"));
    formation = dynamic_cast<CFormation*>(m_pSimulation->getItem(formationId, -1));
    ASSERT_TRUE(formation);
    EXPECT_EQ(m_pDock->getFormation(), formation);
    EXPECT_TRUE(formation->getChildIdList(-1, false).isEmpty());
    EXPECT_EQ(table()->rowCount(), 0);
    // Only the drop was taken back. The area was stored in an earlier step and must survive in the
    // model as well as in the field.
    EXPECT_EQ(formation->getParameterDouble(Area, 999999), 2.5);
    EXPECT_EQ(w<QLineEdit>("m_pRefAreaE")->text(), QString("2.5"));

    // The integrator action opens its own dock, which hides this one; a zone added
    // from the check list becomes a subject written into the input file.
    QAction* integratorAction = moduleAction("Integrator");
    ASSERT_TRUE(integratorAction);
    integratorAction->trigger();
    auto* integratorDock = dock<CIntegratorDataDock>();
    ASSERT_TRUE(integratorDock);
    EXPECT_TRUE(integratorDock->isVisible());
    EXPECT_FALSE(m_pDock->isVisible());
    // The answer is set before the right click that asks for it. The menu's action is triggered
    // separately below, once the answer for its dialog is set too.
    TestPrompt().answer("Add Zones");
    integratorDock->SlotMouseRelease(Qt::RightButton, -1);
    EXPECT_EQ(TestPrompt().lastCall().kind, QString("menu"));
    EXPECT_EQ(TestPrompt().lastCall().options, QStringList{"Add Zones"});
    TestPrompt().answerDialog(tickEntries({"Wing"}));
    // Searched in the integrator dock directly, because w() looks only inside m_pDock.
    integratorDock->findChild<QAction*>("actionAdd_Zones")->trigger();
    CIntegrator* integrator = integratorDock->getIntegrator();
    ASSERT_TRUE(integrator);
    ASSERT_EQ(integrator->getSubjectCount(), 1);
    const QString text = exportInputFile();
    // The tab in front and the blank before the line end are part of the expected text.
    EXPECT_TRUE(text.contains(QString("\t%1 kmin \n").arg(zone->getNameInFile(-1)))) << text.toStdString();
}

TEST_F(CFormationDataDockWindowTest, SeveralFormationsShareTheReferenceValuesOnly)
{
    CFormation* first = makeFormation();
    CFormation* second = makeFormation();
    // Two different areas, 1 and 3, so that the dock has no common value to show.
    first->setParameter(Area, 1.0, 999999.0);
    second->setParameter(Area, 3.0, 999999.0);
    m_pWindow->show();
    m_pDock = dock<CFormationDataDock>();
    ASSERT_TRUE(m_pDock);
    m_pDock->SlotSelectableDoubleClicked(
        QVector<ISelectable*>{first->getMainSelectable(m_nViewId), second->getMainSelectable(m_nViewId)});
    EXPECT_EQ(m_pDock->windowTitle(), QString("Formation: Multiple Selection"));
    EXPECT_EQ(w<QLineEdit>("m_pRefAreaE")->text(), QString("-Multiple-"));
    EXPECT_FALSE(w<QLineEdit>("m_pNameE")->isEnabled());
    EXPECT_FALSE(table()->isEnabled());
    EXPECT_FALSE(w<QPushButton>("m_pStageAddB")->isEnabled());
    EXPECT_TRUE(w<QLineEdit>("m_pRefPointE")->isEnabled());
    const qint64 before = undo();

    type("m_pRefAreaE", "2.5");
    EXPECT_EQ(first->getParameterDouble(Area, 999999), 2.5);
    EXPECT_EQ(second->getParameterDouble(Area, 999999), 2.5);
    // Two formations changed, but one step: a single Undo has to cover both.
    EXPECT_EQ(undo(), before + 1);
    // A text that is no number stores nothing.
    for (const char* text : {"abc", "nan", "inf"}) {
        type("m_pRefAreaE", text);
        EXPECT_EQ(first->getParameterDouble(Area, 999999), 2.5) << text;
    }
    EXPECT_EQ(undo(), before + 1);
    // An empty text is not an invalid one: it removes the stored entry from both formations, where
    // "abc" left the old value alone.
    type("m_pRefAreaE", "");
    EXPECT_FALSE(stored(first, Area));
    EXPECT_FALSE(stored(second, Area));

    type("m_pRefLengthE", "1 2 3");
    EXPECT_EQ(first->getRefLength(), DVector3D(1, 2, 3));
    EXPECT_EQ(second->getRefLength(), DVector3D(1, 2, 3));

    // Deleting one of the two shows the other alone; deleting that one empties the dock.
    m_pDock->SlotSelectableDeleted(first->getMainSelectable(m_nViewId));
    EXPECT_EQ(m_pDock->windowTitle(), QString("Formation: %1").arg(second->getFullName()));
    EXPECT_TRUE(w<QLineEdit>("m_pNameE")->isEnabled());
    // Typed with blanks but shown with commas, so a field must be able to read back both forms.
    EXPECT_EQ(w<QLineEdit>("m_pRefLengthE")->text(), QString("1, 2, 3"));
    // Only the slot is called; the formations themselves stay in the simulation. What is tested is
    // how the dock's selection shrinks from two to one to none.
    m_pDock->SlotSelectableDeleted(second->getMainSelectable(m_nViewId));
    EXPECT_EQ(m_pDock->windowTitle(), QString("Formation: Not Selected"));
    EXPECT_FALSE(w<QLineEdit>("m_pRefAreaE")->isEnabled());
}

TEST_F(CFormationDataDockWindowTest, VectorsAreReadTypedAndPicked)
{
    CFormation* formation = createFormation();
    ASSERT_TRUE(formation);
    const DVector3D unset(999999, 999999, 999999);
    // Absent components become 0, so "1 2" gives 1, 2, 0, while a fourth one is an error. Blanks
    // around the text are ignored, but a doubled blank inside leaves an empty part and fails. An
    // empty text is valid and means unset, yet one of blanks only is not. "1, 2, 3" passes with a
    // comma as separator and fails with a blank.
    struct SCase
    {
        const char* text;
        const char* separator;
        bool ok;
        DVector3D value;
    } cases[] = {
        {"", " ", true, unset},
        {"5", " ", true, DVector3D(5, 0, 0)},
        {"1 2", " ", true, DVector3D(1, 2, 0)},
        {" 1 2 3 ", " ", true, DVector3D(1, 2, 3)},
        {"1, 2, 3", ",", true, DVector3D(1, 2, 3)},
        {"1, 2, 3", " ", false, {}},
        {"1  2", " ", false, {}},
        {"1 2 3 4", " ", false, {}},
        {"1 nan 3", " ", false, {}},
        {"inf", " ", false, {}},
        {"   ", " ", false, {}},
    };
    for (const SCase& c : cases) {
        // Starts as the opposite of the expected result, so a call that never writes ok fails the
        // check.
        bool ok = !c.ok;
        const DVector3D value = m_pDock->extractPoint(c.text, c.separator, ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        // After a failed read the returned vector has no agreed meaning and is not compared.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }

    type("m_pRefLengthE", "5");
    EXPECT_EQ(formation->getRefLength(), DVector3D(5, 0, 0));
    // Neither text may leave a trace: not the first three numbers of the one, nor the 1 of the
    // other.
    type("m_pRefLengthE", "1 2 3 4");
    type("m_pRefLengthE", "1  2");
    EXPECT_EQ(formation->getRefLength(), DVector3D(5, 0, 0));
    type("m_pRefLengthE", "1.5, -2, 7");
    EXPECT_EQ(formation->getRefLength(), DVector3D(1.5, -2, 7));

    // A pick fills the field with single blanks and stores it at once, in one step.
    const qint64 before = undo();
    w<QPushButton>("m_pRefPointB")->click();
    EXPECT_TRUE(m_pDock->getIsPicking());
    m_pDock->handleMouseClick(DVector3D(1.5, -2, 0.0000003), IVector3D());
    EXPECT_FALSE(m_pDock->getIsPicking());
    // The small z value appears in exponent form, and the model must still get 0.0000003 instead
    // of 0.
    EXPECT_EQ(w<QLineEdit>("m_pRefPointE")->text(), QString("1.5 -2 3e-07"));
    EXPECT_EQ(formation->getRefPoint(), DVector3D(1.5, -2, 0.0000003));
    EXPECT_EQ(undo(), before + 1);

    // Refreshing writes nothing; hiding ends a waiting pick, after which a pick stores nothing.
    m_pDock->SlotRefreshAll();
    EXPECT_EQ(undo(), before + 1);
    w<QPushButton>("m_pRefLengthB")->click();
    m_pDock->hideDock();
    EXPECT_FALSE(m_pDock->getIsPicking());
    // Were the pick still waiting, 9, 9, 9 would replace the length 1.5, -2, 7.
    m_pDock->handleMouseClick(DVector3D(9, 9, 9), IVector3D());
    EXPECT_EQ(formation->getRefLength(), DVector3D(1.5, -2, 7));
    EXPECT_EQ(undo(), before + 1);
}

// The spin box holds a place in the list, counted from 1, with 0 for no stage, whereas spans
// belong to a stage id. The two drift apart once a stage in the middle is deleted: with ids 1 and
// 3, place 2 is id 3, which getStageId() returns for index 1.
TEST_F(CFormationDataDockWindowTest, StagesAreAddedRemovedAndTheirSpansStored)
{
    CFormation* formation = createFormation();
    ASSERT_TRUE(formation);
    EXPECT_EQ(stages()->minimum(), 0);
    EXPECT_EQ(stages()->maximum(), 0);
    EXPECT_EQ(stages()->value(), 0);
    EXPECT_FALSE(stages()->isEnabled());
    EXPECT_FALSE(w<QPushButton>("m_pStageRemoveB")->isEnabled());
    EXPECT_FALSE(w<QTabWidget>("m_pStageData")->isEnabled());
    // No stage: a span stores nothing (no entry for a stage -1).
    const qint64 before = undo();
    type("m_pSpanStartE", "4");
    EXPECT_EQ(undo(), before);
    EXPECT_FALSE(stored(formation, "Stage.-1.SpanMin"));

    w<QPushButton>("m_pStageAddB")->click();
    EXPECT_EQ(formation->getStageId(0), 1);
    EXPECT_EQ(stages()->value(), 1);
    EXPECT_EQ(stages()->maximum(), 1);
    EXPECT_TRUE(stages()->isEnabled());
    type("m_pSpanStartE", "0.5");
    type("m_pSpanEndE", "2");
    EXPECT_EQ(formation->getStageSpanMin(1), 0.5);
    EXPECT_EQ(formation->getStageSpanMax(1), 2);
    type("m_pSpanEndE", "x");
    EXPECT_EQ(formation->getStageSpanMax(1), 2);

    // Ids 1 and 3: the next is 4.
    formation->createStage();
    formation->createStage();
    formation->deleteStage(2);
    // The stages were changed on the model directly and not through the dock's buttons, so the
    // dock is refreshed before its spin box is read.
    m_pDock->SlotRefreshAll();
    EXPECT_EQ(stages()->value(), 2);
    w<QPushButton>("m_pStageAddB")->click();
    // One above the highest id. Two stages plus one would give 3, an id already in use.
    EXPECT_EQ(formation->getStageId(2), 4);
    EXPECT_EQ(stages()->value(), 3);

    // Removing the third of three leaves 2; removing the first keeps 1, now the former second.
    w<QPushButton>("m_pStageRemoveB")->click();
    EXPECT_EQ(formation->getStageCount(), 2);
    EXPECT_EQ(stages()->value(), 2);
    stages()->setValue(1);
    // Place 1 is the stage with id 1, whose span start was stored as 0.5 above.
    EXPECT_EQ(w<QLineEdit>("m_pSpanStartE")->text(), QString("0.5"));
    w<QPushButton>("m_pStageRemoveB")->click();
    EXPECT_EQ(stages()->value(), 1);
    EXPECT_EQ(formation->getStageId(0), 3);
    // The place is still 1 but now means id 3, which has no span. A field left unrefreshed would
    // keep showing the 0.5 of the removed stage.
    EXPECT_TRUE(w<QLineEdit>("m_pSpanStartE")->text().isEmpty());
    w<QPushButton>("m_pStageRemoveB")->click();
    EXPECT_EQ(stages()->value(), 0);
    EXPECT_FALSE(stages()->isEnabled());

    const qint64 formationId = formation->getId();
    ASSERT_TRUE(trigger("Undo"));
    formation = dynamic_cast<CFormation*>(m_pSimulation->getItem(formationId, -1));
    ASSERT_TRUE(formation);
    EXPECT_EQ(formation->getStageCount(), 1);
    EXPECT_EQ(stages()->value(), 1);
    // The removals come back one by one, and Redo takes them again.
    const auto count = [&] {
        // Looked up on each call, since every Undo or Redo in between may change which object
        // holds the data. The -1 for no formation matches none of the expected counts.
        const auto* now = dynamic_cast<const CFormation*>(m_pSimulation->getItem(formationId, -1));
        return now ? now->getStageCount() : -1;
    };
    ASSERT_TRUE(trigger("Undo"));
    EXPECT_EQ(count(), 2);
    ASSERT_TRUE(trigger("Undo"));
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(stages()->maximum(), 3);
    // Three removals, so three steps lead from three stages back to none.
    for (int step = 0; step < 3; ++step)
        ASSERT_TRUE(trigger("Redo"));
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(stages()->value(), 0);
}

TEST_F(CFormationDataDockWindowTest, DropsTakeOnlyItemsThatMayGoInsideInOneStep)
{
    CZone* wing = addZone("Wing");
    CZone* flap = addZone("Flap", {IVector3D(3, 3, 3)}, 0, "flap.x");
    CItem* body = m_pSimulation->getItem(addItem(ItemTypeBody), -1);
    const qint64 vertex = addItem(ItemTypeVertex);
    const qint64 integrator = addItem(ItemTypeIntegrator);
    // Gives the flap a parent, so that the later drop has to move it and the Undo has to restore
    // the old place.
    body->addChild(flap->getId(), false);
    CFormation* formation = createFormation();
    ASSERT_TRUE(formation);
    CFormation* outer = makeFormation();
    // With the formation inside outer, dropping outer into the formation would close a circle.
    outer->addChild(formation->getId(), false);
    const qint64 before = undo();
    // Taken after the setup, so undoing every later step must give exactly these bytes again.
    const QByteArray start = m_pSimulation->saveToByteArray();

    // Nothing: an empty list, another simulation, an integrator, a false mask, the formation
    // itself or one holding it, a truncated record, bytes of another layout.
    drop({}, {});
    drop({wing->getId()}, {128}, m_pSimulation->getId() + 100);
    // The body comes with 128, the zones' mask, instead of the 256 used for it below. The two
    // formations carry 512, the same as the inner formation accepted in the check list test, so
    // they are refused for the circle they would form and not for their mask.
    drop({integrator, body->getId(), formation->getId(), outer->getId()}, {2048, 128, 512, 512});
    const QByteArray bytes = itemsPanelBytes({wing->getId()}, {128});
    dropBytes(bytes.left(bytes.size() - 3));
    dropBytes(CDragData::analysisBytes({wing->getId()}));
    EXPECT_TRUE(formation->getChildIdList(-1, false).isEmpty());
    EXPECT_EQ(table()->rowCount(), 0);

    // Several items in one step; the zone inside the body moves into the formation.
    drop({wing->getId(), flap->getId(), body->getId(), vertex}, {128, 128, 256, 4096});
    // One step for four items, which also shows that none of the refused drops above made one.
    EXPECT_EQ(undo(), before + 1);
    EXPECT_EQ(formation->getChildIdList(-1, false),
              QVector<qint64>({wing->getId(), flap->getId(), body->getId(), vertex}));
    EXPECT_FALSE(body->getChildIdList(-1, false).contains(flap->getId()));
    EXPECT_EQ(table()->rowCount(), 4);
    // One already inside adds nothing.
    drop({wing->getId()}, {128});
    EXPECT_EQ(formation->getChildIdList(-1, false).size(), 4);
    EXPECT_EQ(undo(), before + 1);

    // The Delete key over two rows removes both in one step.
    table()->clearSelection();
    // The rows are found by their text, as this test does not fix their order in the table.
    for (int r = 0; r < table()->rowCount(); ++r)
        if (table()->item(r, 0)->text() == "Wing" || table()->item(r, 0)->text() == "Flap")
            table()->item(r, 0)->setSelected(true);
    m_pDock->SlotDeleteItem(table()->selectedItems(), 0);
    EXPECT_EQ(formation->getChildIdList(-1, false), QVector<qint64>({body->getId(), vertex}));
    EXPECT_EQ(table()->rowCount(), 2);
    EXPECT_EQ(undo(), before + 2);

    // Undo puts the flap back into its body; Redo takes it out again.
    const QByteArray end = m_pSimulation->saveToByteArray();
    // The ids are read before the Undo, after which the items are reached only through them.
    const qint64 bodyId = body->getId();
    const qint64 flapId = flap->getId();
    ASSERT_TRUE(trigger("Undo"));
    EXPECT_EQ(table()->rowCount(), 4);
    ASSERT_TRUE(trigger("Undo"));
    // Comparing the whole saved simulation also catches changes that the single checks below would
    // miss.
    EXPECT_EQ(m_pSimulation->saveToByteArray(), start);
    EXPECT_EQ(m_pSimulation->getItem(bodyId, -1)->getChildIdList(-1, false), QVector<qint64>{flapId});
    EXPECT_EQ(m_pSimulation->getItem(flapId, -1)->getParentId(), bodyId);
    EXPECT_EQ(table()->rowCount(), 0);
    ASSERT_TRUE(trigger("Redo"));
    ASSERT_TRUE(trigger("Redo"));
    EXPECT_EQ(m_pSimulation->saveToByteArray(), end);
    EXPECT_EQ(table()->rowCount(), 2);
}

TEST_F(CFormationDataDockWindowTest, TheCheckListChangesOnlyWhatItOffered)
{
    CZone* wing = addZone("Wing");
    CZone* flap = addZone("Flap", {IVector3D(3, 3, 3)}, 0, "flap.x");
    const qint64 vertex = addItem(ItemTypeVertex);
    CFormation* formation = createFormation();
    ASSERT_TRUE(formation);
    CFormation* inner = makeFormation();
    drop({wing->getId(), vertex, inner->getId()}, {128, 4096, 512});
    ASSERT_EQ(formation->getChildIdList(-1, false).size(), 3);
    const qint64 before = undo();

    // The context menu offers both actions; accepting the list unchanged makes no step.
    TestPrompt().answer("Modify Items Inside");
    m_pDock->SlotMouseRelease(Qt::RightButton, 0);
    EXPECT_EQ(TestPrompt().lastCall().options, QStringList({"Select Items", "Modify Items Inside"}));
    // The dialog is left with just the named entries ticked. The wing is already inside, so this
    // equals the present state.
    TestPrompt().answerDialog(tickEntries({"Wing"}));
    m_pDock->on_actionModify_Items_Inside_triggered();
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Formation: %1").arg(formation->getFullName()));
    EXPECT_EQ(undo(), before);

    // Unticking the zone and ticking another: the vertex and the formation inside stay.
    TestPrompt().answerDialog(tickEntries({"Flap"}));
    m_pDock->on_actionModify_Items_Inside_triggered();
    // The order shows that the list is altered and not rebuilt: the vertex and the inner formation
    // keep their places, and the flap is added at the end.
    EXPECT_EQ(formation->getChildIdList(-1, false), QVector<qint64>({vertex, inner->getId(), flap->getId()}));
    EXPECT_EQ(undo(), before + 1);
    EXPECT_EQ(table()->rowCount(), 3);
}

TEST_F(CFormationDataDockWindowTest, AnAnalysedRunTakesDropsButNoDeletionsOrMenu)
{
    CZone* wing = addZone("Wing");
    CFormation* formation = createFormation();
    ASSERT_TRUE(formation);
    m_pSimulation->setOpenSimulation(OpenSimulationAnalyze);
    // Lets the dock take in the changed state before anything is dropped or deleted.
    m_pDock->SlotRefreshAll();
    drop({wing->getId()}, {128});
    // Without a row, the refused deletion below would prove nothing.
    ASSERT_EQ(table()->rowCount(), 1);
    table()->selectAll();
    m_pDock->SlotDeleteItem(table()->selectedItems(), 0);
    EXPECT_EQ(formation->getChildIdList(-1, false), QVector<qint64>{wing->getId()});
    // Drops earlier prompts, so the check below can see only what this right click asked.
    TestPrompt().clear();
    m_pDock->SlotMouseRelease(Qt::RightButton, 0);
    EXPECT_NE(TestPrompt().lastCall().kind, QString("menu"));
    // Reference values can still be stored in this state.
    type("m_pRefAreaE", "3");
    EXPECT_EQ(formation->getParameterDouble(Area, 999999), 3);
}

TEST_F(CFormationDataDockWindowTest, SwitchingSimulationsRemembersTheFormationUntilClosed)
{
    CFormation* formation = createFormation();
    ASSERT_TRUE(formation);
    const qint64 other = m_pModule->startNewSimulation();
    // The dock is switched directly. It shows nothing for the other simulation but has to keep the
    // formation chosen in the first one.
    m_pDock->setViewSimulationId(m_nViewId, other);
    EXPECT_EQ(m_pDock->windowTitle(), QString("Formation: Not Selected"));
    m_pDock->setViewSimulationId(m_nViewId, m_pSimulation->getId());
    EXPECT_EQ(m_pDock->getFormation(), formation);
    w<QPushButton>("m_pCloseB")->click();
    EXPECT_FALSE(m_pDock->isVisible());
    // The same call that brought the formation back above now finds none: closing with the button
    // forgets it, while switching away does not.
    m_pDock->setViewSimulationId(m_nViewId, m_pSimulation->getId());
    EXPECT_EQ(m_pDock->getFormation(), nullptr);
}
