#pragma once

// A solver-settings dock bound to the fixture's Dravo simulation, with the
// widgets found by their object names and the user's edits played through
// the signals the dock's handlers are bound to.

#include "modules/dravo/CDravoSimulationFixture.h"

#include "common/CScriptedPrompt.h"
#include "modules/dravo/docks/CSolverDataDock.h"
#include "ui/widgets/CTableWidget.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolBox>

#include <memory>

class CSolverDockFixture : public CDravoSimulationFixture
{
protected:
    void SetUp() override
    {
        CDravoSimulationFixture::SetUp();
        TestPrompt().clear();
        m_pDock = std::make_unique<CSolverDataDock>();
        m_pDock->setSimulationId(m_nSimulationId);
    }
    void TearDown() override
    {
        m_pDock.reset();
        TestPrompt().clear();
        CDravoSimulationFixture::TearDown();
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
    // Types a text into a line edit and ends the editing.
    void type(const QString& name, const QString& text) const
    {
        QLineEdit* line = edit(name);
        line->setText(text);
        emit line->editingFinished();
    }
    // Chooses an item of a combo box.
    void choose(const QString& name, int index) const { combo(name)->setCurrentIndex(index); }
    // Chooses the item with the text; the test fails when there is none.
    void choose(const QString& name, const QString& text) const
    {
        const int index = combo(name)->findText(text);
        EXPECT_GE(index, 0) << text.toStdString();
        combo(name)->setCurrentIndex(index);
    }
    // Clicks a button or check box as the user does.
    void click(const QString& name) const { widget<QAbstractButton>(name)->click(); }
    // The texts of a combo box's items.
    QStringList items(const QString& name) const
    {
        QStringList texts;
        QComboBox* box = combo(name);
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }
    // The texts of a table's column.
    QStringList column(const QString& name, int col) const
    {
        QStringList texts;
        CTableWidget* t = table(name);
        for (int row = 0; row < t->rowCount(); ++row)
            texts << (t->item(row, col) ? t->item(row, col)->text() : QString());
        return texts;
    }
    CSolver& solver() const { return m_pSimulation->getSolver(); }
    qint64 undoCount() const { return m_pSimulation->getUndoCount(); }
    // The bytes of the whole simulation state an undo step compares.
    QByteArray state() const { return m_pSimulation->saveStateByteArray(); }

    std::unique_ptr<CSolverDataDock> m_pDock;
};
