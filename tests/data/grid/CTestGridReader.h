#pragma once

#include "core/DVector3D.h"
#include "core/IVector3D.h"
#include "data/grid/IGrid.h"
#include "data/grid/IGridFileReader.h"

#include <QMap>
#include <QMutex>
#include <QThread>

#include <atomic>
#include <functional>
#include <vector>

// Test double of the grid file reader: "files" are generated in memory, and
// a structured load reads a block into the grid the way the real reader
// does (checks, allocateMemory, then the axis arrays). Installed while it lives.
class CTestGridReader : public IGridFileReader
{
public:
    struct SBlock
    {
        IVector3D dimension;
        std::vector<double> x, y, z;
    };
    struct SFile
    {
        Precision_e precision = Precision_Double;
        bool structured = true;
        QVector<SBlock> blocks;
        // Return this status after allocating instead of reading (0: read).
        int failAfterAllocate = 0;
        // Pause between allocating and each axis, to expose half-read data.
        int pauseMs = 0;
    };

    CTestGridReader() { setGridFileReader(this); }
    ~CTestGridReader() override { setGridFileReader(nullptr); }

    // Adds a file of one block whose point (i, j, k), counted from 1, is f(i, j, k).
    SFile& addBlockFile(const QString& name, const IVector3D& dimension,
                        const std::function<DVector3D(qint64, qint64, qint64)>& f,
                        Precision_e precision = Precision_Double)
    {
        SFile& file = m_Files[name];
        file.precision = precision;
        file.blocks.append(makeBlock(dimension, f));
        return file;
    }

    static SBlock makeBlock(const IVector3D& dimension, const std::function<DVector3D(qint64, qint64, qint64)>& f)
    {
        SBlock block;
        block.dimension = dimension;
        for (qint64 k = 1; k <= dimension.k; ++k) {
            for (qint64 j = 1; j <= dimension.j; ++j) {
                for (qint64 i = 1; i <= dimension.i; ++i) {
                    const DVector3D p = f(i, j, k);
                    block.x.push_back(p.x);
                    block.y.push_back(p.y);
                    block.z.push_back(p.z);
                }
            }
        }
        return block;
    }

    SFile& file(const QString& name) { return m_Files[name]; }
    int opens() const { return m_nOpens.load(); }

    FileType_e gridFileType(const QString& fileName, bool structured, bool unstructured) override
    {
        if (!m_Files.contains(fileName))
            return FileType_Unknown;
        const SFile& f = m_Files[fileName];
        if (f.structured && structured)
            return FileType_e(f.precision == Precision_Double ? 2 : 6);
        if (!f.structured && unstructured)
            return f.precision == Precision_Double ? FileType_UnstructuredBinary : FileType_UnstructuredASCII;
        return FileType_Unknown;
    }
    int gridFilePrecision(FileType_e type) const override { return type == 2 ? 1 : 0; }

    int loadStructuredGrid(IGrid* grid) override
    {
        ++m_nOpens;
        if (!m_Files.contains(grid->getFileName()))
            return 3;
        const SFile& f = m_Files[grid->getFileName()];
        if (grid->getFileIndex() < 0 || grid->getFileIndex() >= f.blocks.size())
            return 3;
        const SBlock& block = f.blocks[int(grid->getFileIndex())];
        if (!(block.dimension == grid->getDimension())) {
            grid->setDimension(block.dimension);
            return 3;
        }
        if (f.precision != grid->getPrecision())
            return 3;
        if (!grid->allocateMemory(qint64(block.x.size())))
            return 2;
        pause(f);
        if (f.failAfterAllocate != 0)
            return f.failAfterAllocate;
        const std::vector<double>* axes[3] = {&block.x, &block.y, &block.z};
        for (int a = 0; a < 3; ++a) {
            if (f.precision == Precision_Double) {
                double* target = grid->getDoubleVec(Axis_e(a));
                std::copy(axes[a]->begin(), axes[a]->end(), target);
            } else {
                float* target = grid->getFloatVec(Axis_e(a));
                for (size_t n = 0; n < axes[a]->size(); ++n)
                    target[n] = float((*axes[a])[n]);
            }
            pause(f);
        }
        return 0;
    }

    // Loads an unstructured grid through the hook the test set, else fails.
    int loadUnstructuredGrid(IGrid* grid) override
    {
        ++m_nOpens;
        return unstructuredLoader ? unstructuredLoader(grid) : 3;
    }
    void clearGridFileCaches() override {}

    std::function<int(IGrid*)> unstructuredLoader;

private:
    static void pause(const SFile& f)
    {
        if (f.pauseMs > 0)
            QThread::msleep(f.pauseMs);
    }

    QMap<QString, SFile> m_Files;
    std::atomic<int> m_nOpens{0};
};
