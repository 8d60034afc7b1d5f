/*
 * Holds one process-wide panel factory, which installation replaces and panel creation calls.
 */
#include "framework/IItemPanel.h"

namespace
{
std::function<IItemPanel*()>& factory()
{
    static std::function<IItemPanel*()> instance;
    return instance;
}
}

IItemPanel::IItemPanel(QWidget* parent) : QWidget(parent)
{
}

IItemPanel::~IItemPanel()
{
    // The derived part is already destroyed here, so receivers must not call its overrides.
    emit SignalDeleted(m_nViewId, m_nSimulationId);
}

IItemPanel* createItemPanel()
{
    return factory() ? factory()() : nullptr;
}

void setItemPanelFactory(std::function<IItemPanel*()> newFactory)
{
    factory() = std::move(newFactory);
}
