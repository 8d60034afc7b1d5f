#pragma once

#include "data/grid/GridEnums.h"
#include "view/CSurface.h"

#include <memory>

// A plane of constant I, J or K of a structured block (a face or an inner
// plane), cut to an IJK sub-range (1-based, inclusive). With constant
// direction d, a runs along d + 1 and b along d + 2 (modulo 3). The setters
// keep 1 <= minimum <= maximum <= block dimension and mark everything
// outdated when the plane moves; a rejected value changes nothing. The
// constructors and changeData store what they are given; at preparation the
// range evaluated is clamped to the grid's dimension (the stored values stay).
class CSurfaceDrawable : public CSurface
{
public:
    // Constant direction K at value 0, the whole block of the item (none: an empty range).
    CSurfaceDrawable(long long simulationId, long long viewId, long long itemId);
    // The plane and range given.
    CSurfaceDrawable(long long simulationId, long long viewId, long long itemId, Direction_e direction,
                     IVector3D constantValue, IVector3D ijkMin, IVector3D ijkMax);
    ~CSurfaceDrawable() override;

    // Another constant direction.
    virtual void setConstantDirection(Direction_e direction);
    // The plane's index along a direction (it moves the plane only along the constant direction).
    virtual void setConstantValue(Direction_e direction, long long value);
    virtual void setConstantValue(IVector3D value);
    // The minimum along a direction, when 1 <= value <= the maximum.
    void setIJKMin(Direction_e direction, long long value);
    void setIJKMin(IVector3D value);
    // The maximum along a direction, when the minimum <= value <= the block dimension.
    void setIJKMax(Direction_e direction, long long value);
    void setIJKMax(IVector3D value);
    // Minimum and maximum together when 1 <= minimum <= maximum <= the block
    // dimension in every direction, with one refresh; false (nothing changed) otherwise.
    bool setIJKRange(const IVector3D& ijkMin, const IVector3D& ijkMax);
    // Another item, plane value and range, stored unchecked; the direction stays.
    void changeData(long long itemId, IVector3D constantValue, IVector3D ijkMin, IVector3D ijkMax);

    Direction_e getConstantDirection() const { return m_nConstantDirection; }
    IVector3D getConstantValue() const { return m_IJK.vector(IJK_Constant); }
    IVector3D getIJKMin() const { return m_IJK.vector(IJK_Minimum); }
    IVector3D getIJKMax() const { return m_IJK.vector(IJK_Maximum); }

    qint64 getDim() const override;
    long long getImax() const override;
    long long getJmax() const override;
    void getPoint(double* out, long long a, long long b, bool& valid, IGrid* grid, double tolerance) const override;
    DVector3D getPoint(long long a, long long b, bool& valid, IGrid* grid, double tolerance) const override;
    void getIJK(long long* ijk, long long a, long long b) const override;
    IVector3D getIJK(long long a, long long b) const override;
    double getScalar(long long a, long long b, IStructredSolution* solution) const override;
    DVector3D getVec(long long a, long long b, IStructredSolution* solution) const override;
    // The placement of the item's grid at the arrays' time code.
    CTransform getModelTransform() const override;

protected:
    // Takes the grid's dimension that the range evaluated is clamped to, and the placement the
    // preparation's steps share.
    void beginPrepare() override;
    void endPrepare() override;

private:
    // The item's block dimension; (0, 0, 0) without simulation or item.
    IVector3D getBlockDimension() const;
    // The evaluated bounds along a direction (the stored ones, clamped once a dimension is known).
    long long lowerBound(int direction) const;
    long long upperBound(int direction) const;
    // The nodes along a direction of the plane.
    long long countAlong(int direction) const;

    // The plane's value, the range and the grid dimension taken at the last preparation: twelve
    // numbers kept in 32 bits while each fits (block indices do), else all in 64 bits from the
    // first that does not; they read back as stored.
    enum IJK_e
    {
        IJK_Constant,
        IJK_Minimum,
        IJK_Maximum,
        IJK_Evaluated
    };
    class CIJKStore
    {
    public:
        qint64 value(IJK_e which, int d) const { return m_pWide ? m_pWide[which * 3 + d] : m_nNarrow[which * 3 + d]; }
        IVector3D vector(IJK_e which) const { return IVector3D(value(which, 0), value(which, 1), value(which, 2)); }
        void set(IJK_e which, int d, qint64 value);
        void set(IJK_e which, const IVector3D& vector)
        {
            for (int d = 0; d < 3; ++d)
                set(which, d, vector[d]);
        }

    private:
        qint32 m_nNarrow[12] = {};
        std::unique_ptr<qint64[]> m_pWide;
    };
    // Whether a grid dimension was taken at the last preparation (first: it may take the room
    // the surface leaves after its members).
    bool m_bDimensionKnown = false;
    Direction_e m_nConstantDirection = Direction_K;
    CIJKStore m_IJK;
    // The placement while a preparation runs (null between preparations: most drawables are
    // prepared once, and a transform would be kept for nothing).
    std::unique_ptr<CTransform> m_pPreparedTransform;
};
