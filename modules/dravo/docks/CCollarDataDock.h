#pragma once

#include <QDockWidget>

namespace Ui
{
class CCollarDataDock;
}

// The layout of a collar between a primary and a secondary zone: zones,
// directions, index ranges, extrapolation and a preview. Only the form; no
// code reacts to its widgets.
class CCollarDataDock : public QDockWidget
{
public:
    explicit CCollarDataDock(QWidget* parent = nullptr);
    ~CCollarDataDock() override;

private:
    Ui::CCollarDataDock* m_pUi;
};
