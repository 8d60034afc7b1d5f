// The selectables of the phantom shapes: one per view with the item's drawing
// values, edits reaching every view's drawable, duplicates, texts, display
// bytes, and the drawing and picking under the phantom's placement.

#include "modules/dravo/CDravoEditingFixture.h"

#include "common/CGLTestContext.h"
#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "core/CGLNode.h"
#include "modules/dravo/model/CCylinderPhantom.h"
#include "modules/dravo/selection/CCylinderSelectable.h"
#include "modules/dravo/model/CEllipsePhantom.h"
#include "modules/dravo/selection/CEllipseSelectable.h"
#include "modules/dravo/model/CEllipsoidPhantom.h"
#include "modules/dravo/selection/CEllipsoidSelectable.h"
#include "modules/dravo/model/CFanPhantom.h"
#include "modules/dravo/selection/CFanSelectable.h"
#include "modules/dravo/model/CRegionPhantom.h"
#include "modules/dravo/selection/CRegionSelectable.h"
#include "view/CCylinderDrawable.h"
#include "view/CEllipseDrawable.h"
#include "view/CEllipsoidDrawable.h"
#include "view/CFanDrawable.h"
#include "view/CRegionDrawable.h"
#include "view/CShaderManager.h"
#include "view/CSurfaceShaderProgram.h"

#include <QOpenGLFunctions_2_1>

#include <functional>

#include "common/QtPrinters.h"

namespace
{
// A component of 999999 means that the region is open on that side. A new region has it in all six
// places, but single components can be open too, as in (0, 999999, -1).
const DVector3D g_Unset(999999, 999999, 999999);
// These are the points of a new fan, in the plane z = 0. The edit test appends to them, and the
// view copy test compares with them.
const QVector<DVector3D> g_UnitSquare = {DVector3D(0, 0, 0), DVector3D(1, 0, 0), DVector3D(1, 1, 0),
                                         DVector3D(0, 1, 0)};

DMatrix4x4 translation(const DVector3D& offset)
{
    DMatrix4x4 matrix;
    matrix.Translate(offset);
    return matrix;
}

// The phantom calls that change a placement take a CTransform, so a matrix has to be wrapped
// first.
CTransform transformOf(const DMatrix4x4& matrix)
{
    CTransform transform;
    transform.setMatrix(matrix);
    return transform;
}

// Items are made in the simulation and shown in view 1. View 2 is opened only by the tests that
// compare views. The lookups go through the selectable manager or the item's main selectable, so
// what is checked is what the program itself would find.
class CPhantomSelectables : public CDravoEditingFixture
{
protected:
    // View 2 is removed before the base class clears up, including after tests that never opened
    // it. The base version has to be called by hand since this one overrides it.
    void TearDown() override
    {
        SimulationManager()->removeView(2);
        CDravoEditingFixture::TearDown();
    }

    // A phantom of a kind named after its kind, shown in view 1.
    template <class T> T* phantom(qint64 kind, qint64 id)
    {
        // The id is asked for and must be the one returned, because the tests use fixed ids in
        // later lookups.
        EXPECT_EQ(m_pSimulation->createItem(ItemTypePhantom, kind, false, -1, id, 0), id);
        auto* item = dynamic_cast<T*>(m_pSimulation->getItem(id, -1));
        EXPECT_TRUE(item);
        // EXPECT_TRUE records the failure but does not leave the function, and the ASSERT macros
        // cannot be used where a value is returned. The early return avoids a call through null,
        // and the tests assert the result.
        if (!item)
            return nullptr;
        item->setName(QStringLiteral("P%1").arg(id), 0);
        item->createSelectable(-1);
        return item;
    }
    // Shows the simulation in view 2 as well, with the items' selectables made afresh.
    void showInSecondView() { SimulationManager()->addSimulation(m_nSimulationId, 2, -1); }
    // The item's selectables in a view.
    QVector<ISelectable*> selectablesOf(const CItem* item, qint64 view) const
    {
        // The mask -1 sets no limit on the kind of selectable, so an unexpected extra one would
        // appear in the list as well.
        return SelectableManager()->getItemSelectableList(view, m_nSimulationId, item->getId(), -1);
    }
    // The main selectable of the item in a view as the kind's class.
    template <class S> S* shown(const CItem* item, qint64 view) const
    {
        // A missing selectable and one of the wrong class both give null here. The failure is
        // recorded with the view number.
        auto* selectable = dynamic_cast<S*>(item->getMainSelectable(view));
        EXPECT_TRUE(selectable) << "view " << view;
        return selectable;
    }
    // The main selectable's drawable in each of the two views.
    template <class S> QVector<decltype(std::declval<S>().getDrawable())> drawablesOf(const CItem* item) const
    {
        // The element type is taken from what the getDrawable of S returns, so one template serves
        // all five kinds without a cast.
        QVector<decltype(std::declval<S>().getDrawable())> drawables;
        // A view without the right selectable is left out, so the result can hold fewer than two
        // entries. A loop over a short list does not pass unnoticed, as shown() has then already
        // recorded a failure.
        for (qint64 view : {1, 2})
            if (S* selectable = shown<S>(item, view))
                drawables.append(selectable->getDrawable());
        return drawables;
    }
};
} // namespace

TEST_F(CPhantomSelectables, EachKindShowsOneMainSelectableOfItsClassPerViewWithItsDrawingValues)
{
    // The class of a kind's selectable, and a check of its drawable's values for a new phantom.
    const struct
    {
        qint64 kind;
        // The result is null when the selectable is not of the kind's class. The loop asserts it
        // before calling expectDefaults, which is why the static casts there are sound.
        std::function<CDrawable*(ISelectable*)> drawable;
        std::function<void(CDrawable*)> expectDefaults;
    } cases[] = {
        {PhantomKindRegion,
         [](ISelectable* s) -> CDrawable* {
             auto* region = dynamic_cast<CRegionSelectable*>(s);
             return region ? region->getDrawable() : nullptr;
         },
         [](CDrawable* d) {
             auto* region = static_cast<CRegionDrawable*>(d);
             EXPECT_EQ(region->getStartPoint(), g_Unset);
             EXPECT_EQ(region->getEndPoint(), g_Unset);
         }},
        {PhantomKindEllipse,
         [](ISelectable* s) -> CDrawable* {
             auto* ellipse = dynamic_cast<CEllipseSelectable*>(s);
             return ellipse ? ellipse->getDrawable() : nullptr;
         },
         [](CDrawable* d) {
             auto* ellipse = static_cast<CEllipseDrawable*>(d);
             EXPECT_EQ(ellipse->m_dA, 0.5);
             EXPECT_EQ(ellipse->m_dB, 0.25);
             EXPECT_EQ(ellipse->m_dSpan, 1.0);
         }},
        {PhantomKindEllipsoid,
         [](ISelectable* s) -> CDrawable* {
             auto* ellipsoid = dynamic_cast<CEllipsoidSelectable*>(s);
             return ellipsoid ? ellipsoid->getDrawable() : nullptr;
         },
         [](CDrawable* d) {
             auto* ellipsoid = static_cast<CEllipsoidDrawable*>(d);
             EXPECT_EQ(ellipsoid->m_dA, 0.5);
             EXPECT_EQ(ellipsoid->m_dB, 0.25);
         }},
        {PhantomKindCylinder,
         [](ISelectable* s) -> CDrawable* {
             auto* cylinder = dynamic_cast<CCylinderSelectable*>(s);
             return cylinder ? cylinder->getDrawable() : nullptr;
         },
         [](CDrawable* d) {
             auto* cylinder = static_cast<CCylinderDrawable*>(d);
             // A cylinder end is described by a pair of radii. The first is 0 for a new cylinder
             // and may not be larger than the second, as the refused pair in the edit test shows.
             EXPECT_EQ(cylinder->m_R0, QPointF(0, 0.5));
             EXPECT_EQ(cylinder->m_R1, QPointF(0, 0.5));
             EXPECT_EQ(cylinder->m_dSpan, 1.0);
         }},
        {PhantomKindFan,
         [](ISelectable* s) -> CDrawable* {
             auto* fan = dynamic_cast<CFanSelectable*>(s);
             return fan ? fan->getDrawable() : nullptr;
         },
         [](CDrawable* d) {
             auto* fan = static_cast<CFanDrawable*>(d);
             EXPECT_EQ(fan->getPointList(), g_UnitSquare);
             EXPECT_EQ(fan->m_dSpan, 1.0);
         }},
    };
    // The id is raised before use, so the kinds get 11 to 15. Earlier items stay in the
    // simulation, and separate ids keep them out of the lookups.
    qint64 id = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        CPhantom* item = phantom<CPhantom>(c.kind, ++id);
        ASSERT_TRUE(item);
        // View 2 is opened after the item was shown in view 1, so its selectable comes from
        // showing the simulation and not from the first createSelectable call.
        showInSecondView();
        // Asking again in every view keeps one selectable per view.
        item->createSelectable(-1);
        for (qint64 view : {1, 2}) {
            const QVector<ISelectable*> list = selectablesOf(item, view);
            ASSERT_EQ(list.size(), 1) << "view " << view;
            auto* selectable = dynamic_cast<CSelectable*>(list.first());
            ASSERT_TRUE(selectable);
            CDrawable* drawable = c.drawable(selectable);
            ASSERT_TRUE(drawable) << "view " << view;
            EXPECT_TRUE(selectable->getIsMainSelectable());
            EXPECT_EQ(selectable->getMask(), 32);
            EXPECT_EQ(selectable->getViewId(), view);
            // Selectables built with values have the unify type -1. The constructors without
            // values give 0, which a later test checks.
            EXPECT_EQ(selectable->getUnifyType(), -1);
            EXPECT_EQ(selectable->getColumnCount(), 2);
            EXPECT_EQ(selectable->getDrawableList(false), QVector<CDrawable*>{drawable});
            // The drawable must lead back to its selectable, view and item, since a pick starts
            // from the drawable.
            EXPECT_EQ(drawable->getSelectable(), selectable);
            EXPECT_EQ(drawable->getViewId(), view);
            EXPECT_EQ(drawable->getItemId(), id);
            c.expectDefaults(drawable);
        }
        // View 2 is closed again so that the next kind also begins with view 1 alone.
        SimulationManager()->removeSimulation(m_nSimulationId, 2);
    }
}

TEST_F(CPhantomSelectables, EditsReachTheDrawablesOfEveryView)
{
    // The phantoms are shown in both views before the edits, so each change has to reach two
    // existing drawables.
    auto* cylinder = phantom<CCylinderPhantom>(PhantomKindCylinder, 1);
    auto* ellipsoid = phantom<CEllipsoidPhantom>(PhantomKindEllipsoid, 2);
    auto* ellipse = phantom<CEllipsePhantom>(PhantomKindEllipse, 3);
    auto* fan = phantom<CFanPhantom>(PhantomKindFan, 4);
    auto* region = phantom<CRegionPhantom>(PhantomKindRegion, 5);
    ASSERT_TRUE(cylinder && ellipsoid && ellipse && fan && region);
    showInSecondView();

    EXPECT_TRUE(cylinder->setR0(QPointF(0.1, 0.5), false));
    EXPECT_TRUE(cylinder->setR1(QPointF(0.2, 0.75), false));
    // Moving this end to (0,3,0) does two things: the span becomes the distance 3, and the axis
    // turns from x to y, which the model matrix at the end shows.
    cylinder->setP1(DVector3D(0, 3, 0));
    // A refused pair reaches no drawable.
    EXPECT_FALSE(cylinder->setR0(QPointF(0.6, 0.5), false));
    // The drawable holds half the length of the axis: an end point at distance 4 gives 2.0.
    ellipsoid->setA2(DVector3D(4, 0, 0));
    ellipsoid->setB(0.75);
    ellipse->setSpan(2);
    // A mirroring placement turns the extrusion over.
    DMatrix4x4 mirror;
    // Element 0 is the x scale, so -1 mirrors in x and makes the determinant negative. The span of
    // 2 set before then reaches the drawables as -2, while the value 0.5 of A stays.
    mirror.data()[0] = -1;
    ellipse->transformItem(transformOf(mirror), false);
    // A fan is flat. The added point lies 3 above the plane of the square and is brought down to
    // it, so the drawables get (0.5, 0.5, 0).
    fan->setPointList(g_UnitSquare + QVector<DVector3D>{DVector3D(0.5, 0.5, 3)});
    fan->setSpan(0.5);
    // The open y side must stay 999999 on its way to the drawables while x and z are given real
    // values.
    region->setStartPoint(DVector3D(0, 999999, -1));
    region->setEndPoint(DVector3D(2, 999999, 1));

    for (CCylinderDrawable* d : drawablesOf<CCylinderSelectable>(cylinder)) {
        EXPECT_EQ(d->m_R0, QPointF(0.1, 0.5));
        EXPECT_EQ(d->m_R1, QPointF(0.2, 0.75));
        EXPECT_EQ(d->m_dSpan, 3.0);
    }
    for (CEllipsoidDrawable* d : drawablesOf<CEllipsoidSelectable>(ellipsoid)) {
        EXPECT_EQ(d->m_dA, 2.0);
        EXPECT_EQ(d->m_dB, 0.75);
    }
    for (CEllipseDrawable* d : drawablesOf<CEllipseSelectable>(ellipse)) {
        EXPECT_EQ(d->m_dA, 0.5);
        EXPECT_EQ(d->m_dSpan, -2.0);
    }
    for (CFanDrawable* d : drawablesOf<CFanSelectable>(fan)) {
        EXPECT_EQ(d->getPointList(), g_UnitSquare + QVector<DVector3D>{DVector3D(0.5, 0.5, 0)});
        EXPECT_EQ(d->m_dSpan, 0.5);
    }
    for (CRegionDrawable* d : drawablesOf<CRegionSelectable>(region)) {
        EXPECT_EQ(d->getStartPoint(), DVector3D(0, 999999, -1));
        EXPECT_EQ(d->getEndPoint(), DVector3D(2, 999999, 1));
    }

    // The cylinder's drawable is placed by the phantom's grid transform: the local x axis
    // turned onto the face centres' axis, here along y.
    CCylinderDrawable* placed = drawablesOf<CCylinderSelectable>(cylinder).value(1);
    // The second entry belongs to view 2. If the list is shorter, value(1) gives null, which stops
    // the test here.
    ASSERT_TRUE(placed);
    const DMatrix4x4 model = placed->getModelTransform().m_Matrix;
    // Three units along the local x axis must land on the end point (0,3,0). The rotation is
    // computed in floating point, so the distance is compared with a tolerance and not for
    // equality.
    EXPECT_NEAR((model.Map(DVector3D(3, 0, 0)) - DVector3D(0, 3, 0)).length(), 0.0, 1e-12);
}

TEST_F(CPhantomSelectables, AnExistingMainSelectableTakesTheValuesAgain)
{
    auto* cylinder = phantom<CCylinderPhantom>(PhantomKindCylinder, 1);
    ASSERT_TRUE(cylinder);
    CCylinderSelectable* main = shown<CCylinderSelectable>(cylinder, 1);
    ASSERT_TRUE(main);
    // These two calls change the drawable behind the item's back; the phantom still has span 1 and
    // the radii 0 and 0.5.
    main->getDrawable()->setSpan(7);
    main->getDrawable()->setR0(QPointF(0.25, 0.3));
    // For a view that already has its main selectable this makes no new one. It writes the item's
    // values into the existing drawable, so a pointer held by other code stays good.
    cylinder->createSelectable(1);
    EXPECT_EQ(cylinder->getMainSelectable(1), main);
    EXPECT_EQ(main->getDrawable()->m_dSpan, 1.0);
    EXPECT_EQ(main->getDrawable()->m_R0, QPointF(0, 0.5));
}

TEST_F(CPhantomSelectables, ADuplicateCarriesTheDrawablesPresentValuesAndDisplay)
{
    // Each kind: a value changed on the drawable after creation, and its check on the duplicate.
    const struct
    {
        qint64 kind;
        // The change is made on the drawable and not on the phantom. The two then disagree, so the
        // checks show that a duplicate is filled from the drawable.
        std::function<void(CSelectable*)> change;
        // An ASSERT that fails in this function leaves the function only. The loop goes on with
        // the remaining checks of the same kind.
        std::function<void(ISelectable*)> expect;
    } cases[] = {
        {PhantomKindCylinder,
         [](CSelectable* s) {
             auto* d = static_cast<CCylinderSelectable*>(s)->getDrawable();
             d->setSpan(2.5);
             d->setR0(QPointF(0.1, 0.2));
             d->setR1(QPointF(0.3, 0.4));
         },
         [](ISelectable* s) {
             auto* copy = dynamic_cast<CCylinderSelectable*>(s);
             ASSERT_TRUE(copy);
             EXPECT_EQ(copy->getDrawable()->m_dSpan, 2.5);
             EXPECT_EQ(copy->getDrawable()->m_R0, QPointF(0.1, 0.2));
             EXPECT_EQ(copy->getDrawable()->m_R1, QPointF(0.3, 0.4));
         }},
        {PhantomKindEllipsoid,
         [](CSelectable* s) {
             auto* d = static_cast<CEllipsoidSelectable*>(s)->getDrawable();
             d->setA(3);
             d->setB(0.125);
         },
         [](ISelectable* s) {
             auto* copy = dynamic_cast<CEllipsoidSelectable*>(s);
             ASSERT_TRUE(copy);
             EXPECT_EQ(copy->getDrawable()->m_dA, 3.0);
             EXPECT_EQ(copy->getDrawable()->m_dB, 0.125);
         }},
        {PhantomKindEllipse,
         [](CSelectable* s) {
             auto* d = static_cast<CEllipseSelectable*>(s)->getDrawable();
             d->setA(3);
             d->setB(0.125);
             // A negative span, as a mirrored ellipse has, must be copied with its sign.
             d->setSpan(-4);
         },
         [](ISelectable* s) {
             auto* copy = dynamic_cast<CEllipseSelectable*>(s);
             ASSERT_TRUE(copy);
             EXPECT_EQ(copy->getDrawable()->m_dA, 3.0);
             EXPECT_EQ(copy->getDrawable()->m_dB, 0.125);
             EXPECT_EQ(copy->getDrawable()->m_dSpan, -4.0);
         }},
        {PhantomKindFan,
         [](CSelectable* s) {
             auto* d = static_cast<CFanSelectable*>(s)->getDrawable();
             // Three points in place of the default four, so a copy that kept the default list
             // would fail on its size too.
             d->setPointList({DVector3D(0, 0, 0), DVector3D(2, 0, 0), DVector3D(0, 2, 0)});
             d->setSpan(3);
         },
         [](ISelectable* s) {
             auto* copy = dynamic_cast<CFanSelectable*>(s);
             ASSERT_TRUE(copy);
             EXPECT_EQ(copy->getDrawable()->getPointList(),
                       (QVector<DVector3D>{DVector3D(0, 0, 0), DVector3D(2, 0, 0), DVector3D(0, 2, 0)}));
             EXPECT_EQ(copy->getDrawable()->m_dSpan, 3.0);
         }},
        {PhantomKindRegion,
         [](CSelectable* s) {
             static_cast<CRegionSelectable*>(s)->getDrawable()->setStartEndPoint(DVector3D(1, 2, 3),
                                                                                 DVector3D(4, 999999, 6));
         },
         [](ISelectable* s) {
             auto* copy = dynamic_cast<CRegionSelectable*>(s);
             ASSERT_TRUE(copy);
             EXPECT_EQ(copy->getDrawable()->getStartPoint(), DVector3D(1, 2, 3));
             EXPECT_EQ(copy->getDrawable()->getEndPoint(), DVector3D(4, 999999, 6));
         }},
    };
    qint64 id = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        CPhantom* item = phantom<CPhantom>(c.kind, ++id);
        ASSERT_TRUE(item);
        auto* original = dynamic_cast<CSelectable*>(item->getMainSelectable(1));
        ASSERT_TRUE(original);
        c.change(original);
        // Colour and display type are set along with the shape values because a duplicate has to
        // carry both.
        original->setShadeColor(QColor(0, 128, 0), false);
        original->setDisplayType(DisplayType_Shaded, false);

        // The arguments are the view and the item id of the copy. This test does not open view 2
        // with showInSecondView: the duplicate registers itself under the view it is given.
        auto* copy = dynamic_cast<CSelectable*>(original->createDuplicate(2, id));
        ASSERT_TRUE(copy);
        c.expect(copy);
        EXPECT_EQ(copy->getViewId(), 2);
        EXPECT_EQ(copy->getItemId(), id);
        EXPECT_EQ(copy->getSimulationId(), m_nSimulationId);
        EXPECT_EQ(copy->getMask(), 32);
        EXPECT_TRUE(copy->getIsMainSelectable());
        EXPECT_EQ(copy->getUnifyType(), -1);
        EXPECT_EQ(copy->getShadeColor(), QColor(0, 128, 0));
        EXPECT_EQ(copy->getDisplayType(), DisplayType_Shaded);
        EXPECT_EQ(copy->getDrawableList(false).size(), 1);
        EXPECT_EQ(copy->getDrawableList(false).first()->getViewId(), 2);
        // Registered in the other view.
        EXPECT_EQ(selectablesOf(item, 2), QVector<ISelectable*>{copy});
    }
}

TEST_F(CPhantomSelectables, ANewViewCopyingAnotherGetsDuplicates)
{
    auto* fan = phantom<CFanPhantom>(PhantomKindFan, 1);
    ASSERT_TRUE(fan);
    CFanSelectable* first = shown<CFanSelectable>(fan, 1);
    ASSERT_TRUE(first);
    // The colour is set on the selectable of view 1, so finding it in view 2 proves that the new
    // view copied the selectable.
    first->setWireframeColor(QColor(200, 0, 0), false);
    // The last argument names the view to copy from. showInSecondView passes -1 there and gets
    // selectables made afresh from the items.
    SimulationManager()->addSimulation(m_nSimulationId, 2, 1);
    CFanSelectable* second = shown<CFanSelectable>(fan, 2);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getWireframeColor(), QColor(200, 0, 0));
    EXPECT_EQ(second->getDrawable()->getPointList(), g_UnitSquare);
    // Later edits reach the copy too.
    fan->setSpan(4);
    // A selectable that came from duplication must be found by the item's edits just like one the
    // item made itself.
    EXPECT_EQ(second->getDrawable()->m_dSpan, 4.0);
}

TEST_F(CPhantomSelectables, TheDefaultFormsHaveUnifyTypeZeroAndTheDrawablesDefaults)
{
    // The unique_ptrs own these selectables. No item 5 is made in this test, so the values checked
    // can only be the drawables' own defaults.
    std::vector<std::unique_ptr<CSelectable>> made;
    made.emplace_back(new CCylinderSelectable(32, m_nSimulationId, 1, 5));
    made.emplace_back(new CEllipsoidSelectable(32, m_nSimulationId, 1, 5));
    made.emplace_back(new CEllipseSelectable(32, m_nSimulationId, 1, 5));
    made.emplace_back(new CFanSelectable(32, m_nSimulationId, 1, 5));
    made.emplace_back(new CRegionSelectable(32, m_nSimulationId, 1, 5));
    for (const auto& selectable : made) {
        EXPECT_EQ(selectable->getUnifyType(), 0);
        EXPECT_EQ(selectable->getColumnCount(), 2);
        EXPECT_EQ(selectable->getDrawableList(false).size(), 1);
    }
    // Both constructor forms register the selectable.
    EXPECT_EQ(SelectableManager()->getItemSelectableList(1, m_nSimulationId, 5, 32).size(), 5);
    // The static casts rest on the order above: the region was added last and the cylinder first.
    auto* region = static_cast<CRegionSelectable*>(made.back().get());
    EXPECT_EQ(region->getDrawable()->getStartPoint(), g_Unset);
    EXPECT_EQ(region->getDrawable()->getEndPoint(), g_Unset);
    auto* cylinder = static_cast<CCylinderSelectable*>(made.front().get());
    EXPECT_EQ(cylinder->getDrawable()->m_R0, QPointF(0, 0.5));
    EXPECT_EQ(cylinder->getDrawable()->m_dSpan, 1.0);
    // A duplicate of a default form is built with values: no unify type.
    std::unique_ptr<ISelectable> copy(region->createDuplicate(1, 6));
    // The source has the unify type 0, yet its copy has -1, so this value is not carried over by a
    // duplicate.
    EXPECT_EQ(dynamic_cast<CSelectable*>(copy.get())->getUnifyType(), -1);
    // With false the manager lets go of the selectable without deleting it. Deleting is left to
    // the unique_ptr, and a second deletion would be an error.
    SelectableManager()->removeSelectable(copy.get(), false);
    for (const auto& selectable : made)
        SelectableManager()->removeSelectable(selectable.get(), false);
}

TEST_F(CPhantomSelectables, ColumnsShowTheNameAndTheDescription)
{
    auto* cylinder = phantom<CCylinderPhantom>(PhantomKindCylinder, 1);
    ASSERT_TRUE(cylinder);
    cylinder->setName("Cyl", 0);
    CCylinderSelectable* main = shown<CCylinderSelectable>(cylinder, 1);
    ASSERT_TRUE(main);
    EXPECT_EQ(main->getColumnText(0), "Cyl");
    // The description of a new cylinder phantom is "Cylinder". The column reads it from the item
    // at each call, so clearing it below shows at once.
    EXPECT_EQ(main->getColumnText(1), "Cylinder");
    EXPECT_EQ(main->getColumnText(2), " ");
    // No module is made here: the status bar shows the full name alone.
    EXPECT_EQ(main->getStatusbarString(), "Cyl");
    cylinder->setDescription(QString());
    EXPECT_EQ(main->getColumnText(1), "");
    // A selectable whose item is gone shows blanks.
    CCylinderSelectable orphan(32, m_nSimulationId, 1, 99, QPointF(0, 1), QPointF(0, 1), 1);
    // No item 99 is made. The name column then gives a single space, while the status bar gives an
    // empty string; a cleared description also gives an empty string and not a space.
    EXPECT_EQ(orphan.getColumnText(0), " ");
    EXPECT_EQ(orphan.getStatusbarString(), "");
    SelectableManager()->removeSelectable(&orphan, false);
}

TEST_F(CPhantomSelectables, DisplayBytesRoundTripThroughThePhantom)
{
    auto* ellipse = phantom<CEllipsePhantom>(PhantomKindEllipse, 1);
    ASSERT_TRUE(ellipse);
    CEllipseSelectable* main = shown<CEllipseSelectable>(ellipse, 1);
    ASSERT_TRUE(main);
    main->setShadeColor(QColor(10, 20, 30), false);
    main->setDisplayType(DisplayType_ShadedWireframe, false);
    const QByteArray bytes = ellipse->saveDispToByteArray(1);

    // The count of the view's selectables, then each one's display bytes: its drawable count and that drawable's.
    CByteWriter inner;
    // The expected bytes are put together by hand, layer by layer, so a change of the format is
    // noticed even if saving and loading still agree with each other.
    inner << qint64(1) << main->getDrawable()->saveDispToByteArray();
    EXPECT_EQ(main->saveDispToByteArray(), inner.bytes());
    CByteWriter whole;
    whole << qint64(1) << inner.bytes();
    EXPECT_EQ(bytes, whole.bytes());

    // Both properties are changed after saving, so the failed load can be seen to leave them and
    // the good load to restore them.
    main->setShadeColor(QColor(Qt::white), false);
    main->setDisplayType(DisplayType_Wireframe, false);
    // Damaged bytes change nothing.
    EXPECT_FALSE(ellipse->loadDispFromByteArray(bytes.left(bytes.size() - 3), 1, 1.7));
    // The cut bytes lack only their last three, so much of the content could still be read. The
    // colour must be white all the same: a load that fails may not have applied a part.
    EXPECT_EQ(main->getShadeColor(), QColor(Qt::white));
    EXPECT_TRUE(ellipse->loadDispFromByteArray(bytes, 1, 1.7));
    EXPECT_EQ(main->getShadeColor(), QColor(10, 20, 30));
    EXPECT_EQ(main->getDisplayType(), DisplayType_ShadedWireframe);
    // The display state leaves the shape values alone.
    EXPECT_EQ(main->getDrawable()->m_dA, 0.5);
}

namespace
{
// Draws a drawable into a 32 x 32 framebuffer as the view does, under identity view and
// projection matrices (scene coordinates are normalised device coordinates).
void paint(CGLTestContext& gl, CDrawable& drawable)
{
    // Black is the sign for "nothing drawn here" in the pixel checks. Clearing on each call also
    // keeps an earlier drawable out of the picture.
    gl.clear(Qt::black);
    gl.gl()->glEnable(GL_DEPTH_TEST);
    // The arrays are rebuilt before drawing when the data was flagged as changed or when a visible
    // drawable still needs them. Without this step a drawing after an edit could show the old
    // shape.
    if (drawable.isDataRefresh() || (drawable.getVisible() && drawable.isPrepareArrays()))
        drawable.prepareArrays();
    CSurfaceShaderProgram* program = ShaderManager()->getSurfaceProgram(drawable.getShaderType());
    // A failed ASSERT leaves only this function. The test itself goes on, and its checks for a
    // coloured pixel then fail on the black picture.
    ASSERT_TRUE(program && program->bind());
    // Default-constructed Qt matrices are identity matrices, so x and y from -1 to 1 cover the
    // whole framebuffer.
    program->setViewMatrix(QMatrix4x4());
    program->setProjectionMatrix(QMatrix4x4());
    program->setNormalMatrix(QMatrix3x3(), true);
    drawable.Draw(false);
    // The drawing has to be complete before the pixels are read back.
    gl.gl()->glFinish();
}

// The colour of pixel (x, y) without alpha.
QColor rgb(CGLTestContext& gl, int x, int y)
{
    QColor color = gl.pixel(x, y);
    // QColor compares alpha as well, so it is set to the 255 of the colours the tests compare
    // with.
    color.setAlpha(255);
    return color;
}

// Whether a pick rectangle of half size 0.05 around (x, y) finds a point of the drawable.
bool picks(CDrawable& drawable, double x, double y)
{
    // The box is narrow in x and y but practically unbounded in z, so a point is found at any
    // depth.
    const double lo[3] = {x - 0.05, y - 0.05, -1e9};
    const double hi[3] = {x + 0.05, y + 0.05, 1e9};
    return drawable.getGLNodeTree()->IsIntersect(DMatrix4x4(), lo, hi, -1, false);
}
} // namespace

TEST_F(CPhantomSelectables, TheShapeIsDrawnAndPickedWhereThePhantomPlacesIt)
{
    CGLTestContext gl(32, 32);
    GL_TEST_REQUIRE(gl);
    // Shaders need a context, so these calls come after the CGLTestContext is made, and linking
    // comes after the shaders are set up.
    ShaderManager()->initShaders();
    ASSERT_TRUE(ShaderManager()->linkShaders());
    ShaderManager()->initGlobalData();

    // A square from pixel 8 to 23 in both directions, extruded away from the viewer.
    auto* fan = phantom<CFanPhantom>(PhantomKindFan, 1);
    ASSERT_TRUE(fan);
    fan->setPointList(
        {DVector3D(-0.5, -0.5, 0), DVector3D(0.5, -0.5, 0), DVector3D(0.5, 0.5, 0), DVector3D(-0.5, 0.5, 0)});
    // The extrusion is 0.5 deep, which stays inside the clip range of -1 to 1.
    fan->setSpan(0.5);
    CFanSelectable* main = shown<CFanSelectable>(fan, 1);
    ASSERT_TRUE(main);
    main->setShadeColor(QColor(0, 200, 0), false);
    main->setDisplayType(DisplayType_Shaded, false);
    CFanDrawable* drawable = main->getDrawable();

    paint(gl, *drawable);
    // One unit is 16 pixels and x = 0 lies at pixel 16, so the square's edges at -0.5 and 0.5 fall
    // on pixels 8 and 24. Pixel 16 is inside and pixel 28 is outside.
    EXPECT_EQ(rgb(gl, 16, 16), QColor(0, 200, 0));
    EXPECT_EQ(rgb(gl, 28, 16), QColor(Qt::black));
    // The position is a corner of the square, as the pick looks for points of the shape. The
    // second position lies 0.25 to the right of the nearest edge.
    EXPECT_TRUE(picks(*drawable, -0.5, 0.5));
    EXPECT_FALSE(picks(*drawable, 0.75, 0.5));

    // Placed half a unit (8 pixels) to the right: the
    // drawing and the picking points follow at once.
    fan->setPhantomTransform(transformOf(translation(DVector3D(0.5, 0, 0))));
    // The square now reaches from x = 0 to 1, that is pixels 16 to 31, so the colours at 28 and 10
    // tell the new place from the old.
    paint(gl, *drawable);
    EXPECT_EQ(rgb(gl, 28, 16), QColor(0, 200, 0));
    EXPECT_EQ(rgb(gl, 10, 16), QColor(Qt::black));
    // The corner (0.5, 0.5) has moved to (1.0, 0.5). The old left corner is now at (0, 0.5), so
    // nothing is left to pick at -0.5.
    EXPECT_TRUE(picks(*drawable, 1.0, 0.5));
    EXPECT_FALSE(picks(*drawable, -0.5, 0.5));
    // What is picked reports the phantom's selectable.
    EXPECT_EQ(drawable->getSelectableList(32, false), QVector<ISelectable*>{main});

    // A region is drawn in scene coordinates between its corners; an open side reaches far out.
    auto* region = phantom<CRegionPhantom>(PhantomKindRegion, 2);
    ASSERT_TRUE(region);
    // Four sixteenths from the left edge put the start at x = -0.75, which is pixel 4. Pixel 2 is
    // therefore black and pixel 6 coloured.
    region->setStartPoint(DVector3D(-1.0 + 4.0 / 16, -0.5, -0.5));
    // The open x end must cover everything up to the last pixel, 31. In y the box ends at 0.5, or
    // pixel 24, so pixel 28 stays black.
    region->setEndPoint(DVector3D(999999, 0.5, 0.5));
    CRegionSelectable* box = shown<CRegionSelectable>(region, 1);
    ASSERT_TRUE(box);
    box->setShadeColor(QColor(100, 0, 0), false);
    box->setDisplayType(DisplayType_Shaded, false);
    paint(gl, *box->getDrawable());
    EXPECT_EQ(rgb(gl, 2, 16), QColor(Qt::black));
    EXPECT_EQ(rgb(gl, 6, 16), QColor(100, 0, 0));
    EXPECT_EQ(rgb(gl, 31, 16), QColor(100, 0, 0));
    EXPECT_EQ(rgb(gl, 16, 28), QColor(Qt::black));
    // The drawings go while their context is still there.
    gl.gl()->glUseProgram(0);
    // The selectables of both phantoms are deleted while the local gl still exists; it is
    // destroyed when the test returns, before TearDown runs.
    fan->deleteSelectable(-1);
    region->deleteSelectable(-1);
    // Objects released with deleteLater wait for the event loop, which does not run here. Sending
    // the deferred deletions now makes them happen while the context is still alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
