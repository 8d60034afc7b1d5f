#include "view/ILegendEditor.h"

#include "core/CServiceHook.h"

namespace
{
// Answers for a program without the colormap dialog: nothing opens.
class CNoLegendEditor : public ILegendEditor
{
public:
    bool editLegend(qint64, qint64) override { return false; }
};

CServiceHook<ILegendEditor, CNoLegendEditor> g_Hook;
} // namespace

ILegendEditor& LegendEditor()
{
    return g_Hook.get();
}

void setLegendEditor(ILegendEditor* editor)
{
    g_Hook.install(editor);
}
