#pragma once

#include "modules/dravo/results/CStreamlineTracer.h"
#include "selection/CSelectable.h"

class CMultiLineDrawable;
class CPointCloudDrawable;

// Streamlines of a Dravo result in one view: seed points and the polylines
// traced from them through the zones' node velocities. The polylines are the
// first drawable, the seed markers the second. The selectable traces again
// when the simulation's time code changes in its view.
class CStreamlineSelectable : public CSelectable
{
    Q_OBJECT

public:
    // Mask of streamline selectables.
    static constexpr qint64 StreamlineMask = 524288;

    CStreamlineSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, bool registerNow);
    ~CStreamlineSelectable() override;

    // Adds a seed after the last one (not traced until the next integration); gives its id.
    qint64 addSeed(const DVector3D& point);
    // Removes the seed and its polylines; an unknown id does nothing.
    void removeSeedAtId(qint64 id);
    QVector<qint64> getSeedIdList() const { return m_Tracer.getSeedIdList(); }
    QVector<DVector3D> getSeedList() const { return m_Tracer.getSeedList(); }
    // Shows the current seeds (hidden while the seeds are switched off or the lines hidden).
    void updateSeedDrawable();
    // Traces every seed in the direction at the current time code; empty (with a message)
    // without the node velocities and blanking of the run.
    StreamlineList_t integrateSeedList(Intdir_e direction);
    // Shows a line list.
    void updateStreamlineDrawable(const StreamlineList_t& lines);
    // The polylines shown.
    const StreamlineList_t& getLineList() const;

    // Whether the seed markers are drawn; call updateSeedDrawable after changing it.
    bool getShowSeeds() const { return m_bShowSeeds; }
    void setShowSeeds(bool show) { m_bShowSeeds = show; }

    // Hides or shows the lines, and the seeds while they are switched on.
    void setVisible(bool visible, bool withDetached) override;
    QString getStatusbarString() const override;
    // "Streamlines", "Seed amount: n", nothing further.
    QString getColumnText(qint64 column) const override;
    // The selectable's identification wrapped in one byte array.
    QByteArray saveIdentification() const override;
    bool isMatchIdentification(const QByteArray& bytes) const override;
    // The two drawables' display bytes (the seeds' points among them), the seed switch and the integration direction.
    QByteArray saveDispToByteArray() const override;
    void writeDispTo(CByteWriter& writer) const override;
    // Takes display bytes: the stored seeds replace the current ones, without polylines; bytes
    // without the direction (older files) leave it at both directions.
    bool loadDispFromByteArray(const QByteArray& bytes, double version) override;
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;

public slots:
    void SlotSelectableDeleted(ISelectable* selectable);
    void SlotSelectableChanged(ISelectable* selectable);
    void SlotSimulationTimeChanged(qint64 viewId, qint64 simulationId);

private:
    // Announces the change and redraws the simulation's views.
    void announce();

    CStreamlineTracer m_Tracer;
    CMultiLineDrawable* m_pLines;
    CPointCloudDrawable* m_pSeeds;
    bool m_bShowSeeds = true;
};
