#pragma once

#include "ui/docks/CDockWidget.h"

#include <QVector>

class CTransform;
class DVector3D;
class ISimulation;

// The frame of the mirror, rotate, scale and translate docks: it opens on the
// selection of a view, previews the dock's transform on those selectables'
// drawables, applies it to their items as one undoable step on OK and keeps
// the dock's inputs in the state saver between openings: every opening in a
// run, on whatever selection and after a simulation was closed and opened
// again, shows the inputs of the dock's last closing with their preview. The
// selection is kept as ids and looked up at each use, so a selectable deleted
// meanwhile is simply left out. The docks have no close button: every closing goes through
// hideDock, which withdraws the preview.
class CTransformDataDock : public CDockWidget
{
    Q_OBJECT

public:
    explicit CTransformDataDock(QWidget* parent = nullptr);

    // Opens the dock on the selectables: closes the other docks and restores the stored inputs.
    void setSelectableList(const QVector<ISelectable*>& selectables) override;
    // Withdraws the preview, forgets the selection, stores the inputs and hides.
    void hideDock() override;
    // The transform docks hear nothing about selectables from the window.
    bool getIsSelectableReceiver() const override { return false; }
    // Any change of the active view or simulation closes the dock.
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;

    // Shows (true) or withdraws (false) the dock's transform on the selectables; the views
    // are drawn again only when that changes what they show.
    void showTransform(bool show);
    // Inputs and form back to their defaults, then the stored inputs.
    virtual void initializeData() = 0;
    // Writes the inputs to the state saver.
    virtual void saveState() const = 0;
    // Reads the stored inputs back, when there are any for this opening, and shows their preview.
    virtual void loadState() = 0;

    // The selectables of the opening that still exist, in order.
    QVector<ISelectable*> selectableList() const;
    // The simulation of the first selectable of the opening, or null.
    ISimulation* selectionSimulation() const;

    // Reads a vector field's text as the field checks it: three finite numbers separated by
    // blanks or commas, or (0, 0, 0) for an empty text; false for anything else.
    static bool readVectorText(const QString& text, DVector3D* vector);
    // Reads a number field's text as the field checks it: one finite number, or the given
    // value for an empty text; false for anything else (blanks alone included).
    static bool readNumberText(const QString& text, double empty, double* value);

public slots:
    // Forgets the selectable.
    void SlotSelectableDeleted(ISelectable* selectable) override;

protected:
    // The dock's transform from its inputs.
    virtual CTransform buildTransform() const = 0;
    // Whether the inputs give a transform to show and apply.
    virtual bool hasTransform() const { return true; }
    // The typed fields as OK takes them: false, after saying why, when a field shows a text it
    // cannot read (that field gets the focus); otherwise a field the user changed and did not
    // leave writes now, as leaving it would.
    bool takeTypedFields();
    // Withdraws the preview and, with a simulation and a transform, hides the dock and applies
    // the transform as one undoable step (the caller's hideDock ends the closing); false when
    // there was no simulation.
    bool applyTransform();
    // Whether the dock takes points picked in the view (and releases them on closing).
    virtual bool getIsPointReceiver() const { return true; }
    // The inputs stored under the key in the state saver at the dock's last closing in the run;
    // false when none are stored (then the dock keeps its defaults).
    static bool storedInputs(qint64 key, QByteArray* bytes);

    // Sets the preview on the selectables without drawing; true when it changed what they show.
    bool setPreview(bool show);
    // Draws the views of the selection again.
    void redrawSelection() const;

    // The guard: the form's handlers do nothing while it is set.
    bool m_bIsUpdating = false;

private:
    struct SEntry
    {
        qint64 viewId;
        qint64 simulationId;
        qint64 selectableId;
    };
    QVector<SEntry> m_Entries;
};
