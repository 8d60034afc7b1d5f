#pragma once

// The real main window with the Dravo module, driven through its File menu:
// new cases, Save As, Open and restarts.

#include "modules/dravo/CAnalysedRunWindowFixture.h"

#include "modules/dravo/model/CDravoSimulation.h"

class CDravoCaseWindowFixture : public CAnalysedRunWindowFixture
{
protected:
    QAction* fileAction(const QString& text) const { return menuAction(topMenu(m_pWindow.get(), "File"), text); }
    // A new Dravo case made through File > New Simulation..., now active.
    CDravoSimulation* newCase()
    {
        findAction(m_pWindow->getActionList(), "Dravo")->trigger();
        return dynamic_cast<CDravoSimulation*>(m_pWindow->getActiveSimulation(-1));
    }
    // File > Save As... of the active simulation; the file's path.
    QString saveAs(const QString& name)
    {
        TestPrompt().answer(m_Folder.filePath(name));
        fileAction("Save As...")->trigger();
        return m_Folder.filePath(name + ".tavlo");
    }
    // File > Open... of the file; the simulation it opened.
    CDravoSimulation* open(const QString& path)
    {
        TestPrompt().answer(path);
        fileAction("Open...")->trigger();
        return dynamic_cast<CDravoSimulation*>(m_pWindow->getActiveSimulation(-1));
    }
};
