// The vertex dock in the real main window: a double-clicked vertex is renamed,
// moved by typing and placed by one point picked in the view; the window's
// Undo takes a change back, and closing the dock ends a waiting pick.

#include "modules/dravo/CDravoItemDockWindowFixture.h"

#include "modules/dravo/docks/CVertexDataDock.h"
#include "modules/dravo/model/CVertex.h"
#include "ui/docks/DockWidth.h"
#include "view/COglViewer.h"

#include <QLineEdit>
#include <QPushButton>

namespace
{
// Runs the vertex dock against a real window and simulation. SetUp creates a vertex named Probe
// and double-clicks it, which brings up the dock the tests then work on. Edits go in through
// type() or pick(), and results are read back from the vertex, the fields, the exported input file
// and the undo count. The tests count undo steps from zero, so SetUp must leave none behind.
class CVertexDataDockWindowTest : public CDravoItemDockWindowFixture
{
protected:
    void SetUp() override
    {
        CDravoItemDockWindowFixture::SetUp();
        const qint64 id = m_pSimulation->createItem(ItemTypeVertex, 0, true, -1, -1, 0);
        m_pVertex = dynamic_cast<CVertex*>(m_pSimulation->getItem(id, -1));
        ASSERT_TRUE(m_pVertex);
        m_pVertex->setName("Probe", 0);
        m_pWindow->show();
        doubleClick(m_pVertex);
        m_pDock = dock<CVertexDataDock>();
        ASSERT_TRUE(m_pDock);
    }
    // Gives null for an unknown name, and the callers use the result unchecked, so the names must
    // match the dock's object names.
    QLineEdit* field(const char* name) const { return m_pDock->findChild<QLineEdit*>(name); }
    // Types the text into a field and leaves it.
    void type(const char* name, const QString& text) const
    {
        // setText alone does not emit editingFinished, so the signal is sent by hand; the field
        // needs no focus for this.
        field(name)->setText(text);
        emit field(name)->editingFinished();
    }
    // Emits the viewer's signal directly, with no mouse event or screen position, so the tests can
    // give exact coordinates and can also send a point when no pick is waiting.
    void pick(const DVector3D& point) const
    {
        COglViewer* viewer = m_pWindow->getOglViewer(m_pWindow->getActiveViewIndex());
        ASSERT_TRUE(viewer);
        emit viewer->SignalPointSelected(point, IVector3D(1, 1, 1));
    }
    // Exports the input file afresh at each call and returns its first vertex line, or an empty
    // string if there is none.
    QString vertexLine() const
    {
        for (const QString& line : exportInputFile().split('\n'))
            if (line.startsWith("-vertex "))
                return line;
        return QString();
    }

    CVertex* m_pVertex = nullptr;
    CVertexDataDock* m_pDock = nullptr;
};
} // namespace

TEST_F(CVertexDataDockWindowTest, OnePickPlacesTheVertexOnceAndUndoTakesItBack)
{
    EXPECT_TRUE(m_pDock->isVisible());
    EXPECT_EQ(m_pDock->windowTitle(), QString("Vertex: Probe"));
    EXPECT_EQ(field("m_pXE")->text(), QString("0"));
    const QString before = vertexLine();
    // Two empty lines would compare equal after the undo, so the line must exist first.
    ASSERT_FALSE(before.isEmpty());

    m_pDock->findChild<QPushButton*>("m_pPickB")->click();
    EXPECT_EQ(m_pWindow->getMouseClickReceiver(), m_pDock);
    // Six significant digits are kept: 0.1234567 becomes 0.123457, and 1234567 becomes
    // 1.23457e+06, which is 1234570.
    pick(DVector3D(0.1234567, 1234567, -2));
    // The point is stored as the fields show it.
    EXPECT_EQ(m_pVertex->getXYZ(), DVector3D(0.123457, 1234570, -2));
    EXPECT_EQ(field("m_pXE")->text(), QString("0.123457"));
    EXPECT_EQ(field("m_pYE")->text(), QString("1.23457e+06"));
    EXPECT_EQ(m_pWindow->getMouseClickReceiver(), nullptr);
    // A second click in the view moves nothing.
    pick(DVector3D(5, 5, 5));
    EXPECT_EQ(m_pVertex->getXYZ().z, -2);
    EXPECT_NE(vertexLine(), before);
    // All three coordinates of the pick make one step, and the second click adds none.
    EXPECT_EQ(m_pSimulation->getUndoCount(), 1);

    ASSERT_TRUE(trigger("Undo"));
    EXPECT_EQ(vertexLine(), before);
    EXPECT_EQ(m_pVertex->getXYZ(), DVector3D(0, 0, 0));
}

TEST_F(CVertexDataDockWindowTest, ClosingFromTheTitleBarEndsAWaitingPick)
{
    m_pDock->findChild<QPushButton*>("m_pPickB")->click();
    ASSERT_TRUE(m_pDock->getIsPicking());
    m_pDock->close();
    EXPECT_FALSE(m_pDock->isVisible());
    EXPECT_FALSE(m_pDock->getIsPicking());
    EXPECT_EQ(m_pWindow->getMouseClickReceiver(), nullptr);
    // A point arriving after the close must neither move the vertex nor add an undo step.
    pick(DVector3D(5, 5, 5));
    EXPECT_EQ(m_pVertex->getXYZ(), DVector3D(0, 0, 0));
    EXPECT_EQ(m_pSimulation->getUndoCount(), 0);
}

TEST_F(CVertexDataDockWindowTest, TypedCoordinatesStoreOnlyFiniteNumbers)
{
    // Qt's number parsing accepts "nan" and "inf", so a successful parse alone would not keep them
    // out.
    for (const char* bad : {"abc", "nan", "inf"}) {
        type("m_pXE", "1.5");
        type("m_pZE", "-3");
        type("m_pYE", bad);
        EXPECT_EQ(m_pVertex->getXYZ(), DVector3D(1.5, 0, -3)) << bad;
        EXPECT_EQ(field("m_pYE")->text(), QString(bad));
    }
    // Only the first pass changes X and Z; the later passes retype the same values, and refused
    // text adds no step.
    EXPECT_EQ(m_pSimulation->getUndoCount(), 2);
    // A typed coordinate ends a waiting pick.
    m_pDock->findChild<QPushButton*>("m_pPickB")->click();
    type("m_pYE", "2");
    EXPECT_FALSE(m_pDock->getIsPicking());
    EXPECT_EQ(m_pVertex->getXYZ(), DVector3D(1.5, 2, -3));
    // The origin is the default: no entry is left.
    for (const char* name : {"m_pXE", "m_pYE", "m_pZE"})
        type(name, "0");
    // The fallback 7 7 7 comes back only when no entry is stored; a stored origin would give 0 0
    // 0.
    EXPECT_EQ(m_pVertex->getParameterDVector3D("1D.XYZ", DVector3D(7, 7, 7)), DVector3D(7, 7, 7));
}

TEST_F(CVertexDataDockWindowTest, NamesAreStoredInOneStepAndRefusedTextIsShownBack)
{
    // An unchanged name and an empty one both leave the undo count at zero.
    type("m_pNameE", "Probe");
    type("m_pNameE", "");
    EXPECT_EQ(m_pSimulation->getUndoCount(), 0);
    EXPECT_EQ(m_pVertex->getName(0), QString("Probe"));

    type("m_pPositionE", "Tip");
    EXPECT_EQ(m_pVertex->getPositionName(), QString("Tip"));
    EXPECT_EQ(m_pDock->windowTitle(), QString("Vertex: ") + m_pVertex->getFullName());
    EXPECT_EQ(m_pSimulation->getUndoCount(), 1);

    // A line break gets the name refused, and the field returns to the stored name, whereas a
    // refused coordinate stays in its field.
    type("m_pNameE", "Bad\nName");
    EXPECT_EQ(m_pVertex->getName(0), QString("Probe"));
    EXPECT_EQ(field("m_pNameE")->text(), QString("Probe"));
    EXPECT_EQ(m_pSimulation->getUndoCount(), 1);

    type("m_pNameE", "Sensor");
    // Unlike the name, the position may be emptied; that is the third step, after Tip and Sensor.
    type("m_pPositionE", "");
    EXPECT_EQ(m_pVertex->getFullName(), QString("Sensor"));
    EXPECT_EQ(m_pDock->windowTitle(), QString("Vertex: Sensor"));
    EXPECT_EQ(m_pSimulation->getUndoCount(), 3);
}

TEST_F(CVertexDataDockWindowTest, AVertexOfAnAnalysedRunIsShownDisabled)
{
    EXPECT_TRUE(field("m_pNameE")->isEnabled());
    m_pSimulation->setOpenSimulation(OpenSimulationAnalyze);
    // The dock is refreshed explicitly so that it takes up the changed open state.
    m_pDock->SlotRefreshAll();
    // Read only: the fields are disabled, the Close is not.
    EXPECT_FALSE(field("m_pNameE")->isEnabled());
    EXPECT_TRUE(m_pDock->findChild<QPushButton*>("m_pCloseB")->isEnabled());
    EXPECT_EQ(field("m_pNameE")->text(), QString("Probe"));
}
