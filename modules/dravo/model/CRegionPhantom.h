#pragma once

#include "modules/dravo/model/CPhantom.h"

class CRegionDrawable;

// A phantom bounded by an axis-aligned box between two corners; a coordinate
// of 999999 leaves the box open on that side. It writes no vertices: its shape
// line gives the box by coordinate bounds.
class CRegionPhantom : public CPhantom
{
public:
    // Both corners unset.
    CRegionPhantom();
    ~CRegionPhantom() override;

    // "Start" and "End": the corners as stored (no transform applied).
    DVector3D getStartPoint() const;
    DVector3D getEndPoint() const;
    // Store a corner and refresh the drawings.
    void setStartPoint(const DVector3D& point);
    void setEndPoint(const DVector3D& point);

    // The main selectable of a view (-1: every view) with the present drawing values.
    void createSelectable(qint64 viewId) const override;
    // Refreshes the drawings.
    void updateSelectable() override;
    // "<command> <identifier> region[ x > lo][ x < hi]... <side>", each pair ordered.
    bool exportHeader(QTextStream& stream, PhantomHeader_e header) const override;
    // Writes nothing.
    bool writeVertices(QTextStream& stream) const override;

protected:
    bool hasFiniteValues() const override;

private:
    // Hands the drawing values to a drawable of the kind.
    void showDrawingValues(CRegionDrawable* drawable) const;
};
