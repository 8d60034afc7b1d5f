/*
 * Builds the form and hands its two scale widgets to the base dock.
 */
#include "modules/corvu/docks/CCorvuUnsBlockDataDock.h"

#include "ui_CCorvuUnsBlockDataDock.h"

#include "framework/CPreferences.h"
#include "framework/ModuleType.h"

CCorvuUnsBlockDataDock::CCorvuUnsBlockDataDock(QWidget* parent)
    : CBlockScaleDock(ModuleTypeCorvu, parent), m_pUi(new Ui::CCorvuUnsBlockDataDock)
{
    m_pUi->setupUi(this);
    // These widget pointers are unset until setupUi has run.
    bindScaleFields(m_pUi->m_pScaleT, m_pUi->m_pScaleE);
    Preferences()->updateFont(this, false);
    initializeData();
}

CCorvuUnsBlockDataDock::~CCorvuUnsBlockDataDock()
{
    // Frees only the form object; Qt deletes the widgets as the dock's children.
    delete m_pUi;
}
