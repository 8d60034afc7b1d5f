#pragma once

#include "selection/CSelectable.h"

class CPointDrawable;

// Which extreme an extreme point marks.
enum Extreme_e : int
{
    Extreme_Minimum = 0,
    Extreme_Maximum = 1
};

// A marker at the point where a variable is smallest (or largest) over a set
// of other selectables, its subjects. It keeps one extreme record per subject,
// follows deleted and changed subjects through the selectable manager and the
// time code through the simulation manager, and shows the operator, the
// variable and the value in its columns.
class CExtremePointSelectable : public CSelectable
{
    Q_OBJECT

public:
    CExtremePointSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, bool registerNow);
    // Stops listening before the base announces the deletion (the slots need the whole object).
    ~CExtremePointSelectable() override;

    // The kind of extreme object: always 2.
    virtual qint64 getExtremeKind() const { return 2; }
    // A different variable has every subject searched again.
    virtual void setExtremeVariable(qint64 variableId);
    virtual qint64 getExtremeVariable() const { return m_nVariableId; }
    // A different operator moves the marker without a new search.
    virtual void setExtremeOperator(Extreme_e op);
    virtual Extreme_e getExtremeOperator() const { return m_nOperator; }

    // The base display bytes, the subjects' selection identification, the variable's identification, the operator.
    QByteArray saveDispToByteArray() const override;
    void writeDispTo(CByteWriter& writer) const override;
    // Reads every field before anything changes; false for damaged bytes or refused base bytes.
    bool loadDispFromByteArray(const QByteArray& bytes, double version) override;
    // "<column 0> <column 1>".
    QString getStatusbarString() const override;
    // "MIN(<variable>)" or "MAX(...)", and the value ("-" for none).
    QString getColumnText(qint64 column) const override;
    // A registered copy with item id -1.
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;
    // The copies in this view of the source's subjects, once the view's selectables are copied.
    void takeCopiedReferences(const ISelectable* source) override;
    // Its variable removed, the point is set to none: no name, no value, no marker.
    void variableIdDeleted(qint64 variableId) override;

    // Adds a subject once and searches it.
    void addSubjectId(qint64 id);
    // New subjects in that order; records of kept positions stay.
    void setSubjectIdList(const QVector<qint64>& ids);
    void removeSubjectId(qint64 id);
    void removeSubjectIdList(const QVector<qint64>& ids);
    const QVector<qint64>& getSubjectIdList() const { return m_nSubjectIdList; }

    // The position of the winning subject, or -1.
    qint64 getExtremeIndex() const;
    // Where the winner's extreme lies and its value (of an empty record for none).
    DVector3D getExtremeXYZ() const;
    double getExtremeValue() const;
    // The winner's grid index of its extreme (of an empty record for none).
    IVector3D getExtremeIJK() const;
    // The selectable that holds the winner's extreme, -1 for none.
    qint64 getExtremeSelectableId() const;
    // The marker.
    CPointDrawable* getMarker() const { return m_pPointDrawable; }

public slots:
    // A deleted subject drops out.
    void SlotSelectableDeleted(ISelectable* selectable);
    // A changed subject is searched again.
    void SlotSelectableChanged(ISelectable* selectable);
    // A new time code of this view and simulation has every subject searched again.
    void SlotSimulationTimeChanged(qint64 viewId, qint64 simulationId);

private:
    // Removes a subject with its flag and record; false when it is none.
    bool dropSubject(qint64 id);
    // Searches one subject for the current variable.
    void updateExtremeData(qint64 id);
    // Searches every subject whose record is not current.
    void updateAllExtremeData();
    // Moves or hides the marker and announces the selectable.
    void updateCoordinate();
    // The winner's record, or an empty one.
    SScalarExtreme winner() const;
    // The winner's entry of the operator: its minimum or its maximum one.
    template <class T> T winnerEntry(T SScalarExtreme::*minimum, T SScalarExtreme::*maximum) const;

    CPointDrawable* m_pPointDrawable = nullptr;
    QVector<qint64> m_nSubjectIdList;
    qint64 m_nVariableId = -1;
    // The variable's identification as loaded bytes held it while no such variable was there:
    // written back as read until a variable is set.
    QByteArray m_KeptVariable;
    Extreme_e m_nOperator = Extreme_Minimum;
    QVector<bool> m_bCurrentList;
    QVector<SScalarExtreme> m_ExtremeList;
};
