#pragma once

#include "core/DVector3D.h"
#include "modules/dravo/model/CDravoItem.h"

// A formation: a container of items written as one "-formation" block, with
// reference values and motion stages, each a time span.
class CFormation : public CDravoItem
{
public:
    // An empty container (item type 4, mask 512) without reference values or stages.
    CFormation();
    ~CFormation() override;

    // Number of stages ("Stage.%1" packs).
    qint64 getStageCount() const;
    // The stage id at an index, -1 outside the list.
    qint64 getStageId(qint64 index) const;
    // The index of a stage id, -1 when it is no stage.
    qint64 getStageIndex(qint64 stageId) const;
    // Adds a stage with the id after the last one (1 for the first); gives its id.
    qint64 createStage();
    // Removes a stage with its spans; nothing for an id that is no stage.
    void deleteStage(qint64 stageId);
    // "Stage.%1.SpanMin" and "Stage.%1.SpanMax" (999999: not set).
    double getStageSpanMin(qint64 stageId) const;
    double getStageSpanMax(qint64 stageId) const;
    void setStageSpanMin(qint64 stageId, double value);
    void setStageSpanMax(qint64 stageId, double value);
    // "1D.RefLength" and "1D.RefPoint" (999999 in the first component: not set).
    DVector3D getRefLength() const;
    void setRefLength(const DVector3D& length);
    DVector3D getRefPoint() const;
    void setRefPoint(const DVector3D& point);

    // Takes the reference values and the name of another formation; false for another item type.
    bool copyItemData(CItem* source) override;
    // The reference values and the name, as bytes.
    QByteArray getItemData() const override;
    // The "-formation" block around the children's sections, with the reference
    // vertex inside or after it; nothing (and false) for a value that is not finite.
    bool exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds) const override;
};
