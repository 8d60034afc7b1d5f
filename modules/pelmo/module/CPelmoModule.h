#pragma once

#include "modules/common/CBlockModule.h"

class CPelmoSimulation;

// The Pelmo module: how the main window creates Pelmo simulations and exports
// their input files.
class CPelmoModule : public CBlockModule
{
    Q_OBJECT

public:
    // The module of type Pelmo named "Pelmo"; no action exists until initializeData.
    CPelmoModule();
    ~CPelmoModule() override;

    // Reads the solver's help text, then builds the actions.
    void initializeData() override;
    bool canOpenSimulation() const override { return true; }

    // The Pelmo simulation with that id; null for another module's simulation or an unknown id.
    static CPelmoSimulation* findSimulation(qint64 simulationId);

protected:
    CBlockSimulation* makeSimulation() const override;
};
