#pragma once

#include "core/Axis.h"
#include "core/DVector3D.h"
#include "data/memory/CMemoryItem.h"
#include "data/grid/GridEnums.h"
#include "framework/IDisposable.h"

#include <QPair>
#include <QString>

// The values of one flow variable at one time over one structured block or
// one unstructured grid, behind virtual access so that views over solutions
// are objects, not copies. Every solution is also a memory item; reading a
// value never fails: a value that cannot be had (its file could not be read)
// reads as no number, NaN. Whether a solution gave values at all is asked
// through solutionLacksValues (SolutionValues.h).
class ISolution : public IDisposable, public CMemoryItem
{
public:
    ~ISolution() override = default;

    // Makes whatever the solution needs before use (the lazy proxy creates its storage).
    virtual void Initialize() = 0;
    // Whether Initialize has nothing (more) to do.
    virtual bool isInitialized() const = 0;
    // The object that holds the values (this one for all but the lazy proxy).
    virtual ISolution* getSourceSolution() = 0;
    // Solution file that holds the values.
    virtual QString getFileName() const = 0;
    // Index of the block (zone) in the file.
    virtual qint64 getFileIndex() const = 0;
    // Index of the variable in the file.
    virtual qint64 getVariableIndex() const = 0;
    // Id under which the solution manager keeps the solution; -1 for none.
    virtual qint64 getSolutionId() const = 0;
    // Stores the solution id.
    virtual void setSolutionId(qint64 id) = 0;
    // Precision of the values.
    virtual Precision_e getPrecision() const = 0;
    // The value at a linear index in all three components (vector views: the components).
    virtual void getVec(const qint64& index, double* out) const = 0;
    // The vector at a linear index.
    virtual DVector3D getVec(const qint64& index) const = 0;
    // The value at a linear index.
    virtual double getScalar(const qint64& index) const = 0;
    // Converts count integers into the value storage from its start.
    virtual void copyData(const int* values, qint64 count) = 0;
    // The values in single precision (a copy for double storage); null without values.
    virtual float* getFloatData() = 0;
    // The values in double precision (a copy for single storage); null without values.
    virtual double* getDoubleData() = 0;
    // Drops the copy in the other precision.
    virtual void clearExtraData() = 0;
    // (minimum, maximum) of a component; with calculate, computed first while unset.
    virtual QPair<double, double> getRange(Axis_e component, bool calculate) = 0;
    // Stores the range of a component.
    virtual void setRange(Axis_e component, double minimum, double maximum) = 0;
    // Drops the values, then makes room for count values; false when memory runs out.
    virtual bool allocateMemory(qint64 count) = 0;
};
