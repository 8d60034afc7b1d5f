#pragma once

#include "selection/CSelectable.h"

class CCoordinateSurfaceDrawable;
class CPlaneIntersector;

// The cut of chosen selectables by one plane, shown as cut lines and faces.
// The plane, the subjects and the cut belong to the plane intersector the
// selectable owns; the selectable keeps its time code and subjects in step
// with the rest of the program and answers integrals and extremes through it.
class CCoordinateSurfaceSelectable : public CSelectable
{
    Q_OBJECT

public:
    CCoordinateSurfaceSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, bool registerNow);
    ~CCoordinateSurfaceSelectable() override;

    // The base display bytes, then the subjects' selection identification.
    QByteArray saveDispToByteArray() const override;
    void writeDispTo(CByteWriter& writer) const override;
    // Loads the base bytes and then the subjects; bytes equal to the current ones change nothing.
    bool loadDispFromByteArray(const QByteArray& bytes, double version) override;
    // The base identification, then the plane's.
    QByteArray saveIdentification() const override;
    bool isMatchIdentification(const QByteArray& bytes) const override;
    // "Coordinate Surface: <column 0> <column 1>".
    QString getStatusbarString() const override;
    // "Normal: x, y, z", "Value: v", else empty.
    QString getColumnText(qint64 column) const override;
    // A registered copy with the plane (value clamped into the range) and the subjects.
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;
    // The copies in this view of the source's subjects, once the view's selectables are copied.
    void takeCopiedReferences(const ISelectable* source) override;

    SScalarIntegral integrateScalar(qint64 scalarVariableId, qint64 uVariableId, qint64 vVariableId,
                                    qint64 wVariableId, double timeCode) const override;
    QVector<SForceSegment> integrateForce(const DVector3D& direction, const QPointF& range, qint64 segmentCount,
                                          const DVector3D& pivot, qint64 pressureVariableId, qint64 uVariableId,
                                          qint64 vVariableId, qint64 wVariableId, qint64 temperatureVariableId,
                                          qint64 factorVariableId, double timeCode) const override;
    // The extreme over the cut at the view's time code, brought up to date first.
    SScalarExtreme getScalarExtreme(qint64 variableId) const override;
    // Never cut by another plane: the lists are left empty.
    void calculatePlaneIntersection(double timeCode, DVector4D plane, QVector<DVector3D>& points,
                                    QVector<IVector3D>& firstNodes, QVector<IVector3D>& secondNodes,
                                    QVector<double>& factors, QVector<IVector3D>& triangles,
                                    QVector<QVector<qint64>>& polygons, QVector<qint64>& boundaryPoints,
                                    const SPlaneCutSet& set = SPlaneCutSet()) const override;
    // The empty range (1, 0).
    QPointF calculatePlaneNormalRange(const DVector3D& normal, double timeCode) const override;

    // The pack value "XYZ".
    virtual DVector3D getXYZ() const;
    // The cut, owned.
    CPlaneIntersector* getPlaneIntersector() const { return m_pPlaneIntersector; }

public slots:
    // A deleted subject leaves the cut.
    void SlotSelectableDeleted(ISelectable* selectable);
    // Subjects removed together leave the cut at once.
    void SlotSelectablesGoing(const QVector<ISelectable*>& selectables);
    // A changed examined selectable is cut again, the plane range follows it with the value
    // inside, and the surface announces its own change.
    void SlotSelectableChanged(ISelectable* selectable);
    // A new time code of this view and simulation reaches the cut, whose range follows it.
    void SlotSimulationTimeChanged(qint64 viewId, qint64 simulationId);

private:
    CPlaneIntersector* m_pPlaneIntersector = nullptr;
    CCoordinateSurfaceDrawable* m_pCoordinateSurface = nullptr;
    // Set while the surface announces a change of what it cuts.
    bool m_bRelaying = false;
};
