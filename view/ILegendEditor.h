#pragma once

#include <QtGlobal>

// The colormap dialog as a colour legend opens it: the widget library
// installs it. Without one nothing opens and the answer is false.
class ILegendEditor
{
public:
    virtual ~ILegendEditor() = default;

    // Runs the dialog modally on the legend page for the selection of a view
    // and simulation; true when it was accepted.
    virtual bool editLegend(qint64 viewId, qint64 simulationId) = 0;
};

// The installed legend editor, or a neutral one when none is installed.
ILegendEditor& LegendEditor();
// Installs the legend editor (not owned); null goes back to the neutral one.
void setLegendEditor(ILegendEditor* editor);
