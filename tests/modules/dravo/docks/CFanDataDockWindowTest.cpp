// The fan dock along its main flow in the shown main window: a Dravo
// simulation made through the window, a fan made by the module's action, a
// point added and one typed in the dock, a points file imported, then the
// exported input file.

#include "modules/dravo/CDravoDockWindowFixture.h"

#include "modules/dravo/docks/CFanDataDock.h"
#include "modules/dravo/docks/CRegionDataDock.h"
#include "modules/dravo/model/CFanPhantom.h"
#include "modules/dravo/model/CRegionPhantom.h"
#include "view/CPointDrawable.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace
{
// Drives the fan and region docks through the shown main window, from the module's action to the
// text of the exported files. Each test makes a simulation, triggers an action that creates a
// phantom, and takes the matching dock and the phantom it shows. Edits go in through the dock's
// child widgets, found by object name, and are checked in the phantom and in the export. Later
// steps build on the phantom and the undo history left by earlier ones.
class CFanDataDockWindowTest : public CDravoDockWindowFixture
{
};
} // namespace

TEST_F(CFanDataDockWindowTest, AFanMadeByTheModuleIsEditedImportedAndExported)
{
    if (!showWindow())
        GTEST_SKIP() << "no display";
    CDravoSimulation* simulation = newSimulation();
    ASSERT_TRUE(simulation);
    ASSERT_TRUE(trigger("Fan"));
    auto* dock = findDock<CFanDataDock>();
    ASSERT_TRUE(dock);
    EXPECT_TRUE(dock->isVisible());
    auto* fan = dynamic_cast<CFanPhantom*>(dock->getPhantom());
    ASSERT_TRUE(fan);
    EXPECT_EQ(dock->windowTitle(), QString("Phantom: ") + fan->getFullName());
    EXPECT_TRUE(dock->getMarker()->getVisible());
    // Read after the fan exists, so the checks below count only the dock's own steps: one for the
    // added point, one for the typed one, one for the import.
    const qint64 undo = undoCount(simulation);

    auto* add = dock->findChild<QPushButton*>("m_pPointAddB");
    auto* edit = dock->findChild<QLineEdit*>("m_pXYZE");
    ASSERT_TRUE(add && edit);
    add->click();
    EXPECT_EQ(fan->getPointList().size(), 5);
    // The spin box counts points from 1, so the point shown as 5 is getPoint(4) below.
    EXPECT_EQ(dock->findChild<QSpinBox*>("m_pPointSB")->value(), 5);
    EXPECT_EQ(undoCount(simulation), undo + 1);
    edit->setText("1 2 0");
    // QLineEdit::setText does not emit editingFinished, so the test emits it to make the dock take
    // the text over.
    emit edit->editingFinished();
    EXPECT_EQ(fan->getPoint(4), DVector3D(1, 2, 0));
    EXPECT_EQ(undoCount(simulation), undo + 2);

    const QString points = m_Folder.filePath("fan.dat");
    QFile file(points);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first line is the number of points. The 4 here are fewer than the fan's 5, so the import
    // must replace the list and not just overwrite its start.
    file.write("4\n0 0 0\n3 0 0\n3 2 0\n0 2 0\n");
    file.close();
    TestPrompt().answer(points);
    dock->findChild<QPushButton*>("m_pImportB")->click();
    EXPECT_EQ(fan->getPointList(),
              QVector<DVector3D>({DVector3D(0, 0, 0), DVector3D(3, 0, 0), DVector3D(3, 2, 0), DVector3D(0, 2, 0)}));
    EXPECT_EQ(undoCount(simulation), undo + 3);

    const QString path = exportInputFile("fan");
    const QString text = readFile(path) + readFile(path + "_solver") + readFile(path + "_geometry");
    const QString name = fan->getName(0);
    EXPECT_TRUE(text.contains(QString("-vertex %1.p2 3 0 0\n").arg(name))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QString("-vertex %1.p3 3 2 0\n").arg(name))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QString("-vertex %1.p4 0 2 0\n").arg(name))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QString("%1.p5").arg(name))) << qPrintable(text);
}

TEST_F(CFanDataDockWindowTest, ARegionClosedOnOneSideIsExportedAndUndone)
{
    if (!showWindow())
        GTEST_SKIP() << "no display";
    CDravoSimulation* simulation = newSimulation();
    ASSERT_TRUE(simulation);
    ASSERT_TRUE(trigger("Region"));
    auto* dock = findDock<CRegionDataDock>();
    ASSERT_TRUE(dock);
    EXPECT_TRUE(dock->isVisible());
    EXPECT_FALSE(findDock<CFanDataDock>()->isVisible());
    auto* region = dynamic_cast<CRegionPhantom*>(dock->getPhantom());
    ASSERT_TRUE(region);

    auto* xmax = dock->findChild<QLineEdit*>("m_pXmaxE");
    ASSERT_TRUE(xmax);
    xmax->setText("5");
    emit xmax->editingFinished();
    // 999999 is the value of an open side: only x is closed here, and after the undo it is 999999
    // again with an empty field.
    EXPECT_EQ(region->getEndPoint(), DVector3D(5, 999999, 999999));
    const QString path = exportInputFile("region");
    const QString text = readFile(path) + readFile(path + "_solver") + readFile(path + "_geometry");
    EXPECT_TRUE(text.contains(" region x < 5 ")) << qPrintable(text);

    ASSERT_TRUE(trigger("Undo"));
    EXPECT_EQ(region->getEndPoint(), DVector3D(999999, 999999, 999999));
    EXPECT_TRUE(xmax->text().isEmpty());
}
