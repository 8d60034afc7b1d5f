#pragma once

// A main window test with the PLOT3D module installed, empty data registries
// and a scratch folder.

#include "modules/plot3d/CPlot3DFixture.h"
#include "ui/CWindowCommandTest.h"

#include "framework/CModuleManager.h"
#include "modules/plot3d/dialogs/CPlot3DDialog.h"
#include "modules/plot3d/module/Plot3DServices.h"
#include "ui/widgets/CCustomDataWidget.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

class CPlot3DWindowFixture : public CWindowCommandTest
{
protected:
    void SetUp() override
    {
        CWindowCommandTest::SetUp();
        clearPlot3DData();
        installPlot3DServices();
        ASSERT_TRUE(m_Dir.isValid());
    }
    void TearDown() override
    {
        CWindowCommandTest::TearDown();
        clearPlot3DData();
    }
    // The PLOT3D module's action with the text (the given occurrence of it), or null.
    static QAction* moduleAction(const QString& text, int occurrence = 0)
    {
        return findAction(ModuleManager()->getModule(ModuleTypePlot3D)->getActionList().toList(), text, occurrence);
    }
    // Analyses every block of the grid file through File > Analyze... > PLOT3D.
    void analyse(const QString& gridFile, int blockCount) const
    {
        QVector<qint64> indices;
        for (int b = 0; b < blockCount; ++b)
            indices.append(b);
        TestPrompt().answerDialog([=](QDialog* dialog) {
            qobject_cast<CPlot3DDialog*>(dialog)->setData(gridFile, indices, QString(), {}, {}, false);
            dialog->findChild<QPushButton*>("m_pOKB")->click();
            return dialog->result();
        });
        action("PLOT3D")->trigger();
    }
    // Clicks a button of the row widget of a tree row of the import dialog.
    static void click(QDialog* dialog, qint64 top, qint64 child, int button)
    {
        auto* import = qobject_cast<CPlot3DDialog*>(dialog);
        auto* tree = dialog->findChild<QTreeWidget*>("m_pTreeWidget");
        auto* widget = qobject_cast<CCustomDataWidget*>(tree->itemWidget(import->getItem(top, child), 0));
        widget->findChildren<QPushButton*>().at(button)->click();
    }

    QTemporaryDir m_Dir;
};
