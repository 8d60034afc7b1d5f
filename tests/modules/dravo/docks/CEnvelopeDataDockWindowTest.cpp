// The envelope dock in the real main window: a double-clicked envelope's usage
// reaches the input file and the window's Undo takes it back; the box moves
// through its spin boxes and sliders; the cut list takes only the items the
// payload names truthfully and loses rows in one step.

#include "modules/dravo/CDravoItemDockWindowFixture.h"
#include "modules/dravo/DravoDockHelpers.h"

#include "modules/dravo/docks/CEnvelopeDataDock.h"
#include "ui/docks/DockWidth.h"
#include "ui/panel/CDragData.h"
#include "ui/widgets/CRangeSlider.h"
#include "ui/widgets/CTableWidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>

namespace
{
class CEnvelopeDataDockWindowTest : public CDravoItemDockWindowFixture
{
protected:
    // Opens a new envelope over the whole zone by a double-click on its box.
    void open(CZone* zone)
    {
        m_pZone = zone;
        m_nEnvelopeId = zone->createEnvelope(IVector3D(1, 1, 1), zone->getGridDimension(), true);
        const QVector<ISelectable*> boxes = zone->getEnvelopeSelectable(m_nViewId, m_nEnvelopeId);
        ASSERT_FALSE(boxes.isEmpty());
        m_pWindow->show();
        boxes.first()->doubleClicked();
        m_pDock = dock<CEnvelopeDataDock>();
        ASSERT_TRUE(m_pDock);
    }
    template <class T> T* w(const char* name) const
    {
        T* widget = m_pDock->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    QString killLine() const
    {
        for (const QString& line : exportInputFile().split('\n'))
            if (line.startsWith("-zone chimera kill") || line.startsWith("-zone chimera revive"))
                return line;
        return QString();
    }
    qint64 usage() const { return m_pZone->getEnvelopeUsage(m_nEnvelopeId); }
    qint64 undo() const { return m_pSimulation->getUndoCount(); }
    void drop(const QVector<qint64>& ids, const QVector<qint64>& masks, qint64 simulationId = -2) const
    {
        SSelectionDragData data;
        data.source = CDragData::SourceItemPanel;
        data.viewId = m_nViewId;
        data.simulationId = simulationId == -2 ? m_pSimulation->getId() : simulationId;
        data.itemIds = ids;
        data.masks = masks;
        data.selectableIds = QVector<qint64>(ids.size(), 0);
        std::unique_ptr<QMimeData> mime(CDragData::createSelectionMimeData(data));
        m_pDock->handleMimeData(0, mime.get());
    }
    qint64 addItem(ItemType_e type) { return m_pSimulation->createItem(type, 0, true, -1, -1, 0); }

    CZone* m_pZone = nullptr;
    qint64 m_nEnvelopeId = -1;
    CEnvelopeDataDock* m_pDock = nullptr;
};
} // namespace

TEST_F(CEnvelopeDataDockWindowTest, AKillRegionIsWrittenAndUndoneAndReviveClearsKill)
{
    const CZone* beside = addZone("Beside", {IVector3D(3, 3, 3)}, 0, "beside.x");
    const qint64 besideId = beside->getId();
    const ISelectable* besideShown = beside->getMainSelectable(m_nViewId);
    open(addZone("Wing", {IVector3D(6, 7, 8)}));
    EXPECT_TRUE(m_pDock->isVisible());
    EXPECT_EQ(m_pDock->windowTitle(), QString("Envelope: [Zone Wing]"));
    EXPECT_EQ(w<QLabel>("m_pDimensionE")->text(), QString("6 x 7 x 8"));
    EXPECT_TRUE(killLine().isEmpty());

    w<QCheckBox>("m_pKillRegionCB")->click();
    EXPECT_EQ(usage(), 1);
    EXPECT_TRUE(killLine().startsWith("-zone chimera kill i = ")) << killLine().toStdString();
    ASSERT_TRUE(trigger("Undo"));
    EXPECT_TRUE(killLine().isEmpty());
    EXPECT_EQ(usage(), 0);
    ASSERT_TRUE(trigger("Redo"));
    EXPECT_TRUE(killLine().startsWith("-zone chimera kill i = ")) << killLine().toStdString();
    ASSERT_TRUE(trigger("Undo"));
    EXPECT_EQ(usage(), 0);
    // Undo and Redo put back the envelope's zone alone: the zone beside it is the same item
    // with the same selectable.
    const CItem* besideNow = m_pSimulation->getItem(besideId, -1);
    EXPECT_EQ(besideNow, beside);
    EXPECT_EQ(besideNow ? besideNow->getMainSelectable(m_nViewId) : nullptr, besideShown);

    w<QCheckBox>("m_pKillRegionCB")->click();
    w<QCheckBox>("m_pReviveRegionCB")->click();
    EXPECT_EQ(usage(), 2);
    EXPECT_FALSE(w<QCheckBox>("m_pKillRegionCB")->isChecked());
    w<QCheckBox>("m_pReviveRegionCB")->click();
    EXPECT_EQ(m_pZone->getParameterInt(QString("Envelope.%1.Usage").arg(m_nEnvelopeId), 7), 0);
    EXPECT_EQ(undo(), 3);
}

TEST_F(CEnvelopeDataDockWindowTest, TheBoxMovesThroughItsSpinBoxesAndSliders)
{
    open(addZone("Flat", {IVector3D(6, 1, 8)}));
    // A direction of one point takes only 1.
    EXPECT_EQ(w<QSpinBox>("m_pJSE")->maximum(), 1);
    EXPECT_EQ(w<QSpinBox>("m_pJEE")->minimum(), 1);
    EXPECT_EQ(w<QSpinBox>("m_pJEE")->maximum(), 1);

    w<QSpinBox>("m_pIEE")->setValue(4);
    EXPECT_EQ(m_pZone->getEnvelopeIJKMax(m_nEnvelopeId), IVector3D(4, 1, 8));
    EXPECT_EQ(w<QSpinBox>("m_pISE")->maximum(), 4);
    // A slider handle reaches the model through its spin box, cut to a whole number
    // and kept below the end.
    emit w<CRangeSlider>("m_pISlider")->MinValueChanged(3.7);
    EXPECT_EQ(m_pZone->getEnvelopeIJKMin(m_nEnvelopeId), IVector3D(3, 1, 1));
    emit w<CRangeSlider>("m_pISlider")->MinValueChanged(6);
    EXPECT_EQ(m_pZone->getEnvelopeIJKMin(m_nEnvelopeId), IVector3D(4, 1, 1));
    EXPECT_EQ(undo(), 3);
    EXPECT_EQ(w<QSpinBox>("m_pIEE")->minimum(), 4);
    ASSERT_TRUE(trigger("Undo"));
    EXPECT_EQ(m_pZone->getEnvelopeIJKMin(m_nEnvelopeId), IVector3D(3, 1, 1));
}

TEST_F(CEnvelopeDataDockWindowTest, TheCutListTakesOnlyTrueZonesBodiesAndFormations)
{
    open(addZone("Wing"));
    CZone* other = addZone("Other", {IVector3D(3, 3, 3)}, 0, "other.x");
    const qint64 body = addItem(ItemTypeBody);
    const qint64 formation = addItem(ItemTypeFormation);
    const qint64 vertex = addItem(ItemTypeVertex);
    drop({}, {});
    // The zone itself, a body named as a zone, another kind of item, another simulation.
    drop({m_pZone->getId(), body, vertex}, {128, 128, 4096});
    drop({body}, {256}, m_pSimulation->getId() + 100);
    EXPECT_EQ(undo(), 0);
    EXPECT_TRUE(m_pZone->getEnvelopeSubjectIdList(m_nEnvelopeId).isEmpty());

    drop({other->getId(), body, formation, body}, {128, 256, 512, 256});
    EXPECT_EQ(undo(), 1);
    EXPECT_EQ(m_pZone->getEnvelopeSubjectIdList(m_nEnvelopeId), QVector<qint64>({other->getId(), body, formation}));
    auto* table = w<CTableWidget>("m_pCutHolesTable");
    ASSERT_EQ(table->rowCount(), 3);

    // The check list offers the other items, not the zone itself, with the listed ones ticked.
    TestPrompt().answerDialog([](QDialog* dialog) {
        dialog->reject();
        return int(QDialog::Rejected);
    });
    m_pDock->on_actionModify_Cutted_Items_triggered();
    EXPECT_EQ(undo(), 1);

    table->selectAll();
    m_pDock->SlotDeleteCutItem(table->selectedItems(), 0);
    EXPECT_EQ(undo(), 2);
    EXPECT_TRUE(m_pZone->getEnvelopeSubjectIdList(m_nEnvelopeId).isEmpty());
    EXPECT_EQ(table->rowCount(), 0);
}

TEST_F(CEnvelopeDataDockWindowTest, AnAnalysedRunShowsItDisabledAndDeletingTheEnvelopeClosesTheDock)
{
    open(addZone("Wing"));
    auto* close = w<QPushButton>("m_pCloseB");
    auto* cuts = w<QWidget>("m_pCutHolesTable");
    EXPECT_TRUE(cuts->isEnabled());
    m_pSimulation->setOpenSimulation(OpenSimulationAnalyze);
    m_pDock->SlotRefreshAll();
    // Read only: the fields are disabled, the Close is not.
    EXPECT_FALSE(cuts->isEnabled());
    EXPECT_TRUE(close->isEnabled());
    EXPECT_EQ(w<QLabel>("m_pDimensionE")->text(), QString("3 x 4 x 5"));
    // Deleting the envelope closes the dock.
    ASSERT_FALSE(m_pDock->isHidden());
    m_pDock->SlotSelectableDeleted(m_pZone->getEnvelopeSelectable(m_nViewId, m_nEnvelopeId).first());
    EXPECT_EQ(m_pDock->windowTitle(), QString("Envelope: Not Selected"));
    EXPECT_TRUE(m_pDock->isHidden());
}
