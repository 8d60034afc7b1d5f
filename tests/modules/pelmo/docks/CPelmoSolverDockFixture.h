#pragma once

// A Pelmo solver dock, shown and bound to the fixture's Pelmo simulation, with
// its widgets found by object name.

#include "modules/pelmo/CPelmoSimulationFixture.h"

#include "modules/pelmo/docks/CPelmoSolverDataDock.h"
#include "ui/widgets/CTableWidget.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolBox>

#include <memory>

class CPelmoSolverDockFixture : public CPelmoSimulationFixture
{
protected:
    void SetUp() override
    {
        CPelmoSimulationFixture::SetUp();
        m_pDock = std::make_unique<CPelmoSolverDataDock>();
        m_pDock->show();
        m_pDock->setSimulationId(m_nSimulationId);
    }
    void TearDown() override
    {
        m_pDock.reset();
        CPelmoSimulationFixture::TearDown();
    }

    // The dock's widget with the object name; the test fails when there is none.
    template <class T = QWidget> T* widget(const QString& name) const
    {
        T* found = m_pDock->findChild<T*>(name);
        EXPECT_TRUE(found) << name.toStdString();
        return found;
    }
    QComboBox* combo(const QString& name) const { return widget<QComboBox>(name); }
    QLineEdit* edit(const QString& name) const { return widget<QLineEdit>(name); }
    CTableWidget* table(const QString& name) const { return widget<CTableWidget>(name); }
    // The texts of a combo box's items.
    QStringList items(const QString& name) const
    {
        QStringList texts;
        for (int i = 0; i < combo(name)->count(); ++i)
            texts << combo(name)->itemText(i);
        return texts;
    }
    // The texts of a table's column (empty text for a cell without item).
    QStringList column(const QString& name, int col) const
    {
        QStringList texts;
        CTableWidget* list = table(name);
        for (int row = 0; row < list->rowCount(); ++row)
            texts << (list->item(row, col) ? list->item(row, col)->text() : QString());
        return texts;
    }
    // Shows the pack again in a fresh binding.
    void rebind()
    {
        m_pDock = std::make_unique<CPelmoSolverDataDock>();
        m_pDock->show();
        m_pDock->setSimulationId(m_nSimulationId);
    }

    std::unique_ptr<CPelmoSolverDataDock> m_pDock;
};
