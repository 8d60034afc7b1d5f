#pragma once

#include "view/CDrawable.h"

#include <QPair>

// One point of a streamline: its position and (zone item id, linear cell
// index over the item's grid dimensions).
using StreamlinePoint = QPair<DVector3D, QPair<qint64, qint64>>;
// A polyline of streamline points.
using StreamlineLine = QVector<StreamlinePoint>;

// A set of polylines whose points know their zone and cell, drawn with
// display lists and coloured by the scalar variable interpolated at every
// point.
class CMultiLineDrawable : public CDrawable
{
public:
    CMultiLineDrawable(qint64 simulationId, qint64 viewId, qint64 itemId);

    bool isPrepareArrays() const override;
    void prepareArrays() override;
    void Draw(bool onTop) override;
    void getDrawLimits(double* minimum, double* maximum, const QMatrix4x4& matrix) const override;
    // Sends the uniforms of the lines.
    virtual void setUniformData();
    void getGLIdPoint(CGLPoint* item, DVector3D& position, IVector3D& ijk, QString& name, double& value,
                      QString& text) override;
    // Takes the lines and marks everything outdated.
    virtual void setLineList(const QVector<StreamlineLine>& lines);
    virtual const QVector<StreamlineLine>& getLineList() const { return m_LineList; }
    // Removes the line at the index; values, bounds and picking are rebuilt for the remaining lines.
    virtual void removeLine(int index);

    // Bounds and picking segments.
    void prepareRawModelGeometry();
    // The interpolated values and their range.
    void prepareStreamlineSolution();
    // Compile the point and the wireframe display lists.
    void updatePointDisplayList();
    void updateWireframeDisplayList();
    // The number of points of all lines.
    qint64 getPointAmount() const;

    // The interpolated value of every point, all lines in order.
    const QVector<float>& getValueList() const { return m_ValueList; }
    // The IJK of a linear cell index over grid dimensions (ni, nj, nk).
    static IVector3D cellIJK(qint64 cell, const IVector3D& dimension);

protected:
    // Compiles one primitive of the mode per line (line strips with the line thickness).
    int compileLines(unsigned mode);

    QVector<StreamlineLine> m_LineList;
    QVector<float> m_ValueList;
};
