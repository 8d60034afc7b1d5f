#pragma once

#include "modules/common/CBlockScaleDock.h"

namespace Ui
{
class CCorvuUnsBlockDataDock;
}

// The grid scaling of one block of a Corvu simulation, opened by a
// double-click on the block.
class CCorvuUnsBlockDataDock : public CBlockScaleDock
{
    Q_OBJECT

public:
    explicit CCorvuUnsBlockDataDock(QWidget* parent = nullptr);
    ~CCorvuUnsBlockDataDock() override;

private:
    Ui::CCorvuUnsBlockDataDock* m_pUi;
};
