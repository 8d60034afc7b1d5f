#pragma once

#include "core/CTransform.h"
#include "data/grid/CSourceGridView.h"

#include <memory>

// A grid moved by a placement transform; with the identity it passes every
// request through to the grid below.
class CTransformGrid : public CSourceGridView
{
public:
    // A view over the source (not owned) placed by the transform's matrix.
    CTransformGrid(IGrid* source, const CTransform& transform);

    // Takes the matrix of a new placement; everything computed from the old
    // coordinates (view arrays, edge data, ranges, extreme IJK) is dropped.
    void setTransform(const CTransform& transform);
    // The placement.
    const CTransform& getTransform() const;
    // Whether the transform is the identity.
    bool isPassThrough() const { return m_bPassThrough; }
    // The transform a view holds after taking a matrix of the identity's bits.
    static const CTransform& identity();
    // Whether the matrix holds the identity's bits (a negative zero is no zero here): a view
    // taking it holds identity() and passes every request through.
    static bool isIdentityBits(const DMatrix4x4& matrix);

    // The source's answer when passing through, else this view.
    IGrid* getSourceGrid() override;
    bool isInsideRange(qint64 i, qint64 j, qint64 k) const override;
    bool isValid(qint64 i, qint64 j, qint64 k) const override;
    // The source's array when passing through, else the view's own.
    float* getFloatVec(Axis_e axis) override;
    // The source's array when passing through, else the view's own.
    double* getDoubleVec(Axis_e axis) override;
    // Releases the view's arrays, and the source's when passing through.
    void clearExtraVec() override;

protected:
    void pointByIndex(qint64 index, double* out) const override;
    void pointByIJK(qint64 i, qint64 j, qint64 k, double* out) const override;

private:
    // Takes the transform's matrix and refreshes both identity flags.
    void takeMatrix(const CTransform& transform);

    // Null while the matrix is the identity bit for bit (most views): they all share one.
    std::unique_ptr<CTransform> m_pTransform;
    bool m_bPassThrough = true;
};
