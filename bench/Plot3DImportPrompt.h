#pragma once

// The prompt of a bench that analyses a PLOT3D case in the window.

#include "BenchWindow.h"

#include "modules/plot3d/dialogs/CPlot3DDialog.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVector>

// Answers the PLOT3D import dialog with the grid and Q files and the blocks given and OK, a
// variable dialog with R, and closing questions with Yes.
class CPlot3DImportPrompt : public CBenchPrompt
{
public:
    int dialog(QDialog* dialog) override
    {
        auto* import = qobject_cast<CPlot3DDialog*>(dialog);
        if (!import) {
            auto* tree = dialog->findChild<QTreeWidget*>("m_pVariableTree");
            auto* ok = dialog->findChild<QPushButton*>("m_pOKB");
            if (!tree || !ok)
                return QDialog::Rejected;
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                (*it)->setSelected((*it)->text(0) == "R");
            ok->click();
            return dialog->result();
        }
        import->setData(grid, blocks, q, {}, {}, false);
        import->findChild<QPushButton*>("m_pOKB")->click();
        return import->result();
    }
    QString grid;
    QString q;
    QVector<qint64> blocks;
};
