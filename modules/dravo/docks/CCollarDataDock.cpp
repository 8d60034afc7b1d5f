/*
 * Builds the generated collar form on a dock widget and frees it again.
 */
#include "modules/dravo/docks/CCollarDataDock.h"

#include "ui_CCollarDataDock.h"

CCollarDataDock::CCollarDataDock(QWidget* parent) : QDockWidget(parent), m_pUi(new Ui::CCollarDataDock)
{
    m_pUi->setupUi(this);
}

CCollarDataDock::~CCollarDataDock()
{
    delete m_pUi;
}
