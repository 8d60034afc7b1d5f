#pragma once

// A visible Corvu solver dock bound to a registered Corvu simulation, with the
// widgets found by their object names and the user's edits played through the
// signals the dock's handlers are bound to.

#include "common/CScriptedPrompt.h"
#include "framework/CSimulationManager.h"
#include "modules/corvu/docks/CCorvuSolverDataDock.h"
#include "modules/corvu/model/CCorvuSimulation.h"
#include "modules/corvu/solver/CCorvuSolver.h"
#include "ui/widgets/CTableWidget.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

class CCorvuSolverDockFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SimulationManager()->reset();
        TestPrompt().clear();
        m_nSimulationId = addSimulation(&m_pSimulation);
        m_pDock = std::make_unique<CCorvuSolverDataDock>();
        m_pDock->show();
        m_pDock->setSimulationId(m_nSimulationId);
    }
    void TearDown() override
    {
        m_pDock.reset();
        SimulationManager()->reset();
        TestPrompt().clear();
    }

    // Registers a new Corvu simulation; its id.
    static qint64 addSimulation(CCorvuSimulation** simulation)
    {
        *simulation = new CCorvuSimulation;
        return SimulationManager()->addSimulation(*simulation, 1);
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
    // Sets a line edit's text and ends the editing, as Return does.
    void type(const QString& name, const QString& text) const
    {
        QLineEdit* line = edit(name);
        line->setText(text);
        emit line->editingFinished();
    }
    // Changes a line edit's text as a keystroke does.
    void key(const QString& name, const QString& text) const
    {
        QLineEdit* line = edit(name);
        line->setText(text);
        emit line->textEdited(text);
    }
    void click(const QString& name) const { widget<QAbstractButton>(name)->click(); }
    // The texts of a combo box's items.
    QStringList items(const QString& name) const
    {
        QStringList texts;
        QComboBox* box = combo(name);
        for (int i = 0; box && i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }
    CCorvuSolver& solver() const { return m_pSimulation->getSolver(); }
    // Whether a text, real, integer or bool is stored under the key.
    static bool stored(const CCorvuSolver& pack, const QString& key)
    {
        const int dot = key.lastIndexOf('.');
        const QString path = key.left(dot);
        const QString name = key.mid(dot + 1);
        return pack.getStringParameterNameList(path).contains(name) ||
               pack.getDoubleParameterNameList(path).contains(name) ||
               pack.getIntParameterNameList(path).contains(name) || pack.getBoolParameterNameList(path).contains(name);
    }
    bool stored(const QString& key) const { return stored(solver(), key); }
    qint64 undoCount() const { return m_pSimulation->getUndoCount(); }

    std::unique_ptr<CCorvuSolverDataDock> m_pDock;
    CCorvuSimulation* m_pSimulation = nullptr;
    qint64 m_nSimulationId = -1;
};
