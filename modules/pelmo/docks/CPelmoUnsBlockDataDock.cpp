/*
 * Builds the Qt form for scaling a block's grid and hands its two scale fields to the shared base
 * dock.
 */
#include "modules/pelmo/docks/CPelmoUnsBlockDataDock.h"

#include "ui_CPelmoUnsBlockDataDock.h"

#include "framework/CPreferences.h"
#include "framework/ModuleType.h"

CPelmoUnsBlockDataDock::CPelmoUnsBlockDataDock(QWidget* parent)
    : CBlockScaleDock(ModuleTypePelmo, parent), m_pUi(new Ui::CPelmoUnsBlockDataDock)
{
    m_pUi->setupUi(this);
    // The two fields exist only once setupUi has run.
    bindScaleFields(m_pUi->m_pScaleT, m_pUi->m_pScaleE);
    Preferences()->updateFont(this, false);
    initializeData();
}

CPelmoUnsBlockDataDock::~CPelmoUnsBlockDataDock()
{
    delete m_pUi;
}
