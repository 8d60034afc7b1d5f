#pragma once

#include "modules/common/CBlockScaleDock.h"

namespace Ui
{
class CPelmoUnsBlockDataDock;
}

// The grid scaling of one block of a Pelmo simulation, opened by a
// double-click on the block.
class CPelmoUnsBlockDataDock : public CBlockScaleDock
{
    Q_OBJECT

public:
    explicit CPelmoUnsBlockDataDock(QWidget* parent = nullptr);
    ~CPelmoUnsBlockDataDock() override;

private:
    Ui::CPelmoUnsBlockDataDock* m_pUi;
};
