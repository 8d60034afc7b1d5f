// The mirror, rotate, scale and translate docks in the real main window: the
// selection handed over by the Edit > Transform entries, the preview on the
// selectables' drawables, the transform applied on OK in one undoable step,
// and the inputs of the last closing shown with their preview at the next
// opening, whatever is selected then.

#include "ui/CWindowCommandTest.h"

#include "core/CTransform.h"
#include "framework/CStateSaver.h"
#include "ui/docks/CMirrorDataDock.h"
#include "ui/docks/CRotateDataDock.h"
#include "ui/docks/CScaleDataDock.h"
#include "ui/docks/CTranslateDataDock.h"
#include "ui/widgets/CLineEdit.h"
#include "view/CDrawable.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <memory>

namespace
{
// Records every transform it applies.
class CTransformSimulation : public CEditSimulation
{
public:
    bool canTransformSelected(qint64) override { return true; }
    void transformSelected(const QVector<ISelectable*>& selectables, const CTransform& transform,
                           bool append) override
    {
        m_Applied.append(transform);
        CEditSimulation::transformSelected(selectables, transform, append);
    }
    QVector<CTransform> m_Applied;
};

class TransformDocksTest : public CWindowCommandTest
{
protected:
    void SetUp() override
    {
        CWindowCommandTest::SetUp();
        StateSaver()->reset();
        build();
        m_pSimulation = new CTransformSimulation;
        const qint64 id = SimulationManager()->addSimulation(m_pSimulation, 1);
        SimulationManager()->setActiveSimulationId(1, id);
        CTestItem* item = m_pSimulation->add();
        auto selectable = std::make_unique<CPlainSelectable>(1, id, 1, item->getId(), true);
        selectable->addDrawable();
        selectable->setIsSelected(true);
        m_Selectables.push_back(std::move(selectable));
        m_pWindow->SlotActiveSimulationChanged();
    }
    void TearDown() override
    {
        StateSaver()->reset();
        CWindowCommandTest::TearDown();
    }
    template <class Dock> Dock* dock(MainWindowDock_e which) const
    {
        return qobject_cast<Dock*>(m_pWindow->getOwnDockList().value(which));
    }
    const CDrawable* drawable() const { return m_Selectables.front()->getDrawableList(false).first(); }
    // The point moved by the preview, or a sentinel while no preview is shown.
    DVector3D previewed(const DVector3D& point) const
    {
        if (!drawable()->getShowTransformPreview())
            return DVector3D(-999, -999, -999);
        return drawable()->getTransformPreview().m_Matrix.Map(point);
    }
    // The point moved by the one transform applied so far.
    DVector3D applied(const DVector3D& point) const
    {
        EXPECT_EQ(m_pSimulation->m_Applied.size(), 1);
        return m_pSimulation->m_Applied.isEmpty() ? DVector3D(-999, -999, -999)
                                                  : m_pSimulation->m_Applied.last().m_Matrix.Map(point);
    }
    template <class Widget> static Widget* child(QWidget* dock, const char* name)
    {
        auto* widget = dock->findChild<Widget*>(name);
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        emit edit->editingFinished();
    }

    CTransformSimulation* m_pSimulation = nullptr;
};

void expectNear(const DVector3D& got, const DVector3D& expected)
{
    EXPECT_NEAR(got.x, expected.x, 1e-12);
    EXPECT_NEAR(got.y, expected.y, 1e-12);
    EXPECT_NEAR(got.z, expected.z, 1e-12);
}
} // namespace

TEST_F(TransformDocksTest, MirrorOpensOnYPlaneWithItsPreviewAndAppliesThePlaneInOneStep)
{
    auto* mirror = dock<CMirrorDataDock>(DockMirror);
    ASSERT_TRUE(mirror);
    // Every closing goes through the dock, which withdraws the preview: no close button.
    EXPECT_FALSE(mirror->features() & QDockWidget::DockWidgetClosable);

    // The first opening in the run: Y Plane and its preview at once; OK mirrors across y = 0.
    action("Mirror...")->trigger();
    EXPECT_FALSE(mirror->isHidden());
    auto* plane = child<QComboBox>(mirror, "m_pMirrorPlaneCB");
    EXPECT_EQ(plane->currentText(), "Y Plane");
    EXPECT_EQ(plane->count(), 3);
    expectNear(previewed(DVector3D(1, 2, 3)), DVector3D(1, -2, 3));
    child<QPushButton>(mirror, "m_pApplyB")->click();
    EXPECT_TRUE(mirror->isHidden());
    expectNear(applied(DVector3D(1, 2, 3)), DVector3D(1, -2, 3));
    EXPECT_EQ(m_pSimulation->getUndoCount(), 1);
    EXPECT_FALSE(drawable()->getShowTransformPreview());

    // Another plane chosen and cancelled: no move, and that plane comes back with its preview.
    action("Mirror...")->trigger();
    EXPECT_EQ(plane->currentText(), "Y Plane");
    plane->setCurrentIndex(0);
    expectNear(previewed(DVector3D(1, 2, 3)), DVector3D(-1, 2, 3));
    child<QPushButton>(mirror, "m_pCancelB")->click();
    EXPECT_FALSE(drawable()->getShowTransformPreview());
    EXPECT_EQ(m_pSimulation->m_Applied.size(), 1);
    action("Mirror...")->trigger();
    EXPECT_EQ(plane->currentText(), "X Plane");
    expectNear(previewed(DVector3D(1, 2, 3)), DVector3D(-1, 2, 3));
}

TEST_F(TransformDocksTest, MirrorOkWithoutSelectionStaysOpenAndStoresNothing)
{
    m_Selectables.front()->setIsSelected(false);
    auto* mirror = dock<CMirrorDataDock>(DockMirror);
    m_pWindow->SlotMirror();
    ASSERT_FALSE(mirror->isHidden());
    child<QPushButton>(mirror, "m_pApplyB")->click();
    EXPECT_FALSE(mirror->isHidden());
    EXPECT_FALSE(StateSaver()->getKeyList().contains(2));
    EXPECT_TRUE(m_pSimulation->m_Applied.isEmpty());
}

TEST_F(TransformDocksTest, OpeningAnotherTransformDockWithdrawsTheFirstPreview)
{
    auto* mirror = dock<CMirrorDataDock>(DockMirror);
    action("Mirror...")->trigger();
    child<QComboBox>(mirror, "m_pMirrorPlaneCB")->setCurrentIndex(1);
    ASSERT_TRUE(drawable()->getShowTransformPreview());
    action("Translate...")->trigger();
    EXPECT_TRUE(mirror->isHidden());
    // The translate dock starts without stored inputs and so without a preview.
    EXPECT_FALSE(drawable()->getShowTransformPreview());
    auto* offset = child<QLineEdit>(dock<CTranslateDataDock>(DockTranslate), "m_pOffsetE");
    offset->setText("0 0 1");
    emit offset->editingFinished();
    ASSERT_TRUE(drawable()->getShowTransformPreview());
    // A change of the active simulation closes it.
    m_pWindow->SlotActiveSimulationChanged();
    EXPECT_TRUE(dock<CTranslateDataDock>(DockTranslate)->isHidden());
    EXPECT_FALSE(drawable()->getShowTransformPreview());
}

TEST_F(TransformDocksTest, RotateTurnsAboutTheAxisAndDerivesTheEndPoint)
{
    auto* rotate = dock<CRotateDataDock>(DockRotate);
    ASSERT_TRUE(rotate);
    action("Rotate...")->trigger();
    // Angle 0: nothing to preview.
    EXPECT_FALSE(drawable()->getShowTransformPreview());
    child<QLineEdit>(rotate, "m_pRotateAngleE")->setText("90");
    expectNear(previewed(DVector3D(0, 1, 0)), DVector3D(0, 0, 1));
    // An unfinished or non-finite angle keeps the last valid one.
    for (const char* text : {"-", "1e", "inf", "nan"})
    {
        child<QLineEdit>(rotate, "m_pRotateAngleE")->setText(text);
        expectNear(previewed(DVector3D(0, 1, 0)), DVector3D(0, 0, 1));
    }
    child<QLineEdit>(rotate, "m_pRotateAngleE")->setText("90");
    child<QPushButton>(rotate, "m_pApplyB")->click();
    expectNear(applied(DVector3D(0, 1, 0)), DVector3D(0, 0, 1));
    EXPECT_EQ(m_pSimulation->getUndoCount(), 1);

    // Y Direction: a picked start point moves the end point one unit along Y.
    action("Rotate...")->trigger();
    EXPECT_EQ(child<QLineEdit>(rotate, "m_pRotateAngleE")->text(), "90");
    child<QComboBox>(rotate, "m_pRotationAxisE")->setCurrentIndex(1);
    child<QPushButton>(rotate, "m_pStartPointB")->click();
    m_pWindow->SlotPointSelected(DVector3D(2, 3, 4), IVector3D(1, 1, 1));
    EXPECT_EQ(child<QLineEdit>(rotate, "m_pXEndE")->text(), "2");
    EXPECT_EQ(child<QLineEdit>(rotate, "m_pYEndE")->text(), "4");
    EXPECT_EQ(child<QLineEdit>(rotate, "m_pZEndE")->text(), "4");
    // One click takes one point.
    m_pWindow->SlotPointSelected(DVector3D(7, 7, 7), IVector3D(1, 1, 1));
    EXPECT_EQ(child<QLineEdit>(rotate, "m_pXStartE")->text(), "2");

    // Two points that coincide give no preview, and OK changes nothing.
    child<QRadioButton>(rotate, "m_pPointRotationCB")->click();
    EXPECT_TRUE(child<QLineEdit>(rotate, "m_pXEndE")->isEnabled());
    child<QLineEdit>(rotate, "m_pYEndE")->setText("3");
    EXPECT_FALSE(drawable()->getShowTransformPreview());
    child<QPushButton>(rotate, "m_pApplyB")->click();
    EXPECT_EQ(m_pSimulation->m_Applied.size(), 1);

    // A stored two-point rotation opens in that mode, its end point editable.
    action("Rotate...")->trigger();
    EXPECT_TRUE(child<QRadioButton>(rotate, "m_pPointRotationCB")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(rotate, "m_pRotationAxisCB")->isChecked());
    EXPECT_TRUE(child<QLineEdit>(rotate, "m_pXEndE")->isEnabled());
    EXPECT_FALSE(child<QComboBox>(rotate, "m_pRotationAxisE")->isEnabled());
}

TEST_F(TransformDocksTest, ScaleKeepsTheAnchorAndIgnoresBadAnchorTexts)
{
    auto* scale = dock<CScaleDataDock>(DockScale);
    ASSERT_TRUE(scale);
    action("Scale...")->trigger();
    EXPECT_EQ(child<QLineEdit>(scale, "m_pScaleFactorE")->placeholderText(), "1");
    EXPECT_FALSE(drawable()->getShowTransformPreview());
    auto* factor = child<QLineEdit>(scale, "m_pScaleFactorE");
    auto* anchor = child<QLineEdit>(scale, "m_pAnchorPointE");
    type(factor, "0.5");
    type(anchor, "1 1 1");
    expectNear(previewed(DVector3D(3, 1, 1)), DVector3D(2, 1, 1));

    // Refused anchors leave (1, 1, 1); refused factors leave 0.5. Each is marked in its field.
    for (const char* text : {"1 2 3 4", "5", "1 2,3", "1 inf 0", "x"})
    {
        type(anchor, text);
        EXPECT_FALSE(static_cast<CLineEdit*>(anchor)->isValid()) << text;
        expectNear(previewed(DVector3D(1, 1, 1)), DVector3D(1, 1, 1));
    }
    for (const char* text : {"0", "-2", "nan", "inf"})
    {
        type(factor, text);
        EXPECT_FALSE(static_cast<CLineEdit*>(factor)->isValid()) << text;
        expectNear(previewed(DVector3D(3, 1, 1)), DVector3D(2, 1, 1));
    }
    type(factor, "0.5");
    // Commas separate the numbers as blanks do.
    type(anchor, "5, 0, 0");
    expectNear(previewed(DVector3D(5, 0, 0)), DVector3D(5, 0, 0));
    expectNear(previewed(DVector3D(7, 0, 0)), DVector3D(6, 0, 0));

    type(anchor, "1 1 1");
    child<QPushButton>(scale, "m_pApplyB")->click();
    expectNear(applied(DVector3D(1, 1, 1)), DVector3D(1, 1, 1));
    expectNear(applied(DVector3D(3, 1, 1)), DVector3D(2, 1, 1));
    EXPECT_EQ(m_pSimulation->getUndoCount(), 1);

    // A picked anchor is written with eight significant digits.
    action("Scale...")->trigger();
    EXPECT_EQ(factor->text(), "0.5");
    child<QPushButton>(scale, "m_pAnchorPointB")->click();
    m_pWindow->SlotPointSelected(DVector3D(1.0 / 3.0, 2, -0.5), IVector3D(1, 1, 1));
    EXPECT_EQ(anchor->text(), "0.33333333 2 -0.5");
    // An empty factor is 1: no preview.
    type(factor, "");
    EXPECT_FALSE(drawable()->getShowTransformPreview());
}

TEST_F(TransformDocksTest, TranslateByATypedOffsetAndReopenWithIt)
{
    auto* translate = dock<CTranslateDataDock>(DockTranslate);
    ASSERT_TRUE(translate);
    action("Translate...")->trigger();
    auto* offset = child<QLineEdit>(translate, "m_pOffsetE");
    EXPECT_EQ(child<QLabel>(translate, "m_pDistanceE")->text(), "Not Set");
    offset->setText("1 0 0");
    emit offset->editingFinished();
    EXPECT_EQ(child<QLabel>(translate, "m_pDistanceE")->text(), "1");
    EXPECT_EQ(child<QLabel>(translate, "m_pEndPointXE")->text(), "1");
    expectNear(previewed(DVector3D(1, 2, 3)), DVector3D(2, 2, 3));
    child<QPushButton>(translate, "m_pApplyB")->click();
    expectNear(applied(DVector3D(1, 2, 3)), DVector3D(2, 2, 3));
    EXPECT_EQ(m_pSimulation->getUndoCount(), 1);

    action("Translate...")->trigger();
    EXPECT_EQ(offset->text(), "1 0 0");
    EXPECT_EQ(child<QLabel>(translate, "m_pDistanceE")->text(), "1");
    expectNear(previewed(DVector3D(0, 0, 0)), DVector3D(1, 0, 0));
    // Picking starts again with the start point, which changes the preview at once: picked
    // on the end point, no move is left to show.
    m_pWindow->SlotPointSelected(DVector3D(1, 0, 0), IVector3D(1, 1, 1));
    EXPECT_EQ(child<QLabel>(translate, "m_pStartPointXE")->text(), "1");
    EXPECT_FALSE(drawable()->getShowTransformPreview());
    m_pWindow->SlotPointSelected(DVector3D(1, 2, 2), IVector3D(1, 1, 1));
    EXPECT_EQ(child<QLabel>(translate, "m_pDistanceE")->text(), "2.8284271");
    EXPECT_EQ(offset->text(), "0 2 2");
    // A third click changes nothing; bad offsets are ignored.
    m_pWindow->SlotPointSelected(DVector3D(9, 9, 9), IVector3D(1, 1, 1));
    for (const char* text : {"1 2 3 4", "2", "1;2;3", "nan 0 0"})
    {
        offset->setText(text);
        emit offset->editingFinished();
        expectNear(previewed(DVector3D(0, 0, 0)), DVector3D(0, 2, 2));
    }
    offset->setText("2,0,0");
    emit offset->editingFinished();
    expectNear(previewed(DVector3D(0, 0, 0)), DVector3D(2, 0, 0));
}

TEST_F(TransformDocksTest, ADeletedSelectableIsLeftOutOfTheTransform)
{
    auto* translate = dock<CTranslateDataDock>(DockTranslate);
    action("Translate...")->trigger();
    m_Selectables.clear();
    auto* offset = child<QLineEdit>(translate, "m_pOffsetE");
    offset->setText("1 0 0");
    emit offset->editingFinished();
    child<QPushButton>(translate, "m_pApplyB")->click();
    EXPECT_TRUE(m_pSimulation->m_Applied.isEmpty());
    EXPECT_TRUE(translate->isHidden());
}

TEST_F(TransformDocksTest, EachDockOpenedOnAnotherSelectionShowsItsLastInputsWithTheirPreview)
{
    // A second item of the simulation, its selectable not selected.
    CTestItem* other = m_pSimulation->add();
    auto second = std::make_unique<CPlainSelectable>(1, m_pSimulation->getId(), 1, other->getId(), true);
    second->addDrawable();
    CPlainSelectable* first = m_Selectables.front().get();
    const CDrawable* secondDrawable = second->getDrawableList(false).first();
    m_Selectables.push_back(std::move(second));
    const auto selectOnly = [&](CPlainSelectable* selectable) {
        for (const auto& each : m_Selectables)
            each->setIsSelected(each.get() == selectable);
    };

    // Each dock's inputs, what they show, and where they take the point (1, 2, 3).
    const struct
    {
        const char* command;
        MainWindowDock_e dock;
        std::function<void(QWidget*)> move;
        std::function<QString(QWidget*)> shown;
        QString expectedShown;
        DVector3D moved;
    } docks[] = {
        {"Translate...", DockTranslate, [](QWidget* d) { type(child<QLineEdit>(d, "m_pOffsetE"), "0 3 0"); },
         [](QWidget* d) { return child<QLineEdit>(d, "m_pOffsetE")->text(); }, "0 3 0", DVector3D(1, 5, 3)},
        {"Rotate...", DockRotate, [](QWidget* d) { child<QLineEdit>(d, "m_pRotateAngleE")->setText("90"); },
         [](QWidget* d) { return child<QLineEdit>(d, "m_pRotateAngleE")->text(); }, "90", DVector3D(1, -3, 2)},
        {"Scale...", DockScale, [](QWidget* d) { type(child<QLineEdit>(d, "m_pScaleFactorE"), "2"); },
         [](QWidget* d) { return child<QLineEdit>(d, "m_pScaleFactorE")->text(); }, "2", DVector3D(2, 4, 6)},
        {"Mirror...", DockMirror, [](QWidget* d) { child<QComboBox>(d, "m_pMirrorPlaneCB")->setCurrentIndex(2); },
         [](QWidget* d) { return child<QComboBox>(d, "m_pMirrorPlaneCB")->currentText(); }, "Z Plane",
         DVector3D(1, 2, -3)},
    };
    for (const auto& each : docks)
    {
        SCOPED_TRACE(each.command);
        QWidget* transform = m_pWindow->getOwnDockList().value(each.dock);
        selectOnly(first);
        action(each.command)->trigger();
        each.move(transform);
        ASSERT_TRUE(drawable()->getShowTransformPreview());
        child<QPushButton>(transform, "m_pCancelB")->click();
        EXPECT_FALSE(drawable()->getShowTransformPreview());
        // Another item selected and the dock opened for it: the inputs and their preview on it.
        selectOnly(m_Selectables.back().get());
        action(each.command)->trigger();
        EXPECT_EQ(each.shown(transform), each.expectedShown);
        EXPECT_FALSE(drawable()->getShowTransformPreview());
        ASSERT_TRUE(secondDrawable->getShowTransformPreview());
        expectNear(secondDrawable->getTransformPreview().m_Matrix.Map(DVector3D(1, 2, 3)), each.moved);
        const int applied = m_pSimulation->m_Applied.size();
        const qint64 steps = m_pSimulation->getUndoCount();
        child<QPushButton>(transform, "m_pApplyB")->click();
        EXPECT_TRUE(transform->isHidden());
        ASSERT_EQ(m_pSimulation->m_Applied.size(), applied + 1);
        expectNear(m_pSimulation->m_Applied.last().m_Matrix.Map(DVector3D(1, 2, 3)), each.moved);
        EXPECT_EQ(m_pSimulation->getUndoCount(), steps + 1);
    }
}
