#pragma once

#include "modules/common/CBlockModule.h"

class CCorvuSimulation;

// The Corvu module: how the main window creates, saves, opens and analyses
// Corvu simulations and exports their input files.
class CCorvuModule : public CBlockModule
{
    Q_OBJECT

public:
    // The module of type Corvu named "Corvu"; no action exists until initializeData.
    CCorvuModule();
    ~CCorvuModule() override;

    // Reads the solver's help text, then builds the actions.
    void initializeData() override;
    bool canOpenSimulation() const override { return true; }
    // A new case (load level 2) made from a results folder in a view (-1: the active view); gives its id.
    qint64 startAnalyzeSimulation(const QString& path, qint64 viewId) const override;

    // The Corvu simulation with that id; null for another module's simulation or an unknown id.
    static CCorvuSimulation* findSimulation(qint64 simulationId);

protected:
    CBlockSimulation* makeSimulation() const override;
};
