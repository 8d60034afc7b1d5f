#pragma once

#include "core/Axis.h"
#include "core/CTransform.h"
#include "core/DVector3D.h"
#include "framework/ISelectable.h"
#include "modules/dravo/model/CDravoItem.h"

#include <initializer_list>

// Kinds of phantom shapes; a kind indexes PhantomTypeNameList.
enum PhantomKind_e : int
{
    PhantomKindRegion = 0,
    PhantomKindEllipse = 1,
    PhantomKindEllipsoid = 2,
    PhantomKindCylinder = 3,
    PhantomKindFan = 4
};

// A subject list of a phantom: the items whose cells it kills or revives.
enum PhantomAction_e : int
{
    PhantomActionKill = 0,
    PhantomActionRevive = 1
};

// The kind of a shape line; its word begins the shape's identifier in the file.
enum PhantomHeader_e : int
{
    PhantomHeaderKill = 0,
    PhantomHeaderRevive = 1,
    PhantomHeaderShape = 2
};

// A phantom shape: a simple solid that tells the solver what to do with the
// grid cells inside (or outside) it: kill them, revive them, or start the
// flow there from given values, each restricted to the zones it names. The
// base keeps what every kind shares: three placement transforms (effective,
// shape, phantom), the kill and revive subject lists, the initial values and
// the pattern of the phantom's section of the input file. A kind supplies
// its geometry: the shape line, the vertex lines and the shape transform.
class CPhantom : public CDravoItem
{
public:
    using CDataPack::setParameter;

    // A phantom of a kind (item type 3, mask 32) described by its kind's name, with identity transforms.
    explicit CPhantom(qint64 kind);
    ~CPhantom() override;
    // A new phantom of a kind, or null (logged) for a kind outside region to fan.
    static CPhantom* createPhantom(qint64 kind);

    // Writes the shape line of a block; a header kind outside kill, revive and shape writes nothing (false).
    virtual bool exportHeader(QTextStream& stream, PhantomHeader_e header) const = 0;
    // Writes the vertex lines the shape line refers to.
    virtual bool writeVertices(QTextStream& stream) const = 0;
    // The phantom kind (a PhantomKind_e value).
    virtual qint64 getPhantomKind() const;
    // The transform that places the kind's local geometry in space.
    virtual CTransform getShapeTransform() const;
    // The placement of the phantom as a whole; the effective transform follows.
    virtual void setPhantomTransform(const CTransform& transform);
    virtual CTransform getPhantomTransform() const;
    // Hands the current shape values to the drawings of the item's selectables.
    virtual void updateSelectable() = 0;
    // Rebuilds the shape transform from the kind's points (nothing for kinds without one).
    virtual void updateData();

    // The item bytes, then the effective, shape and phantom matrices.
    QByteArray saveToByteArray() const override;
    // Reads the form saveToByteArray writes; false, with nothing changed, when the bytes are damaged.
    bool loadFromByteArray(QByteArray bytes, double version) override;
    // The count of the phantom's selectables (mask 32) in the view, then each one's display bytes; empty for view -1.
    QByteArray saveDispToByteArray(qint64 viewId) const override;
    void writeDispTo(CByteWriter& writer, qint64 viewId) const override;
    // Hands each selectable its bytes; false for another count, damaged bytes or a refused load.
    bool loadDispFromByteArray(const QByteArray& bytes, qint64 viewId, double version) override;
    // The matrix of the effective transform.
    DMatrix4x4 getGridTransform() const override;
    // Sets the effective transform only.
    void setGridTransform(const DMatrix4x4& transform) override;
    // Applies a placement to the phantom transform (after it when appending), then to the children.
    void transformItem(const CTransform& transform, bool append) override;
    // Forgets a deleted item in both subject lists, as child, parent and dependant.
    void itemIdDeleted(qint64 id) override;
    void itemIdsDeleted(const QVector<qint64>& ids, const QSet<qint64>& idSet) override;
    bool getIsNamingAnyOf(const QSet<qint64>& idSet) const override;
    // Shifts the ids of both subject lists and of the item.
    void applyIdOffset(qint64 offset) override;
    // The comment line, the vertices once, then a block per subject list and one for the initial values.
    bool exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds) const override;

    // "-chimera do.not.cut.holes.in all", then one "cut.holes.in" line per subject
    // (per crop piece of a cut zone). A list other than kill or revive writes nothing (false).
    bool exportSubjectList(QTextStream& stream, PhantomAction_e list, const QVector<qint64>& excludedIds) const;
    // False when the phantom transform mirrors space.
    bool getIsRightHand() const;
    // "Parameter.<quantity>": the initial value of a flow quantity (999999: not set).
    double getParameter(const QString& quantity) const;
    // Stores an initial value (999999 removes it); a value that is not finite is refused.
    void setParameter(const QString& quantity, double value);
    // The item ids of a subject list (0 kill, 1 revive), in the order they were added.
    QVector<qint64> getSubjectItemIdList(qint64 list) const;
    // Puts an item in a subject list and takes it out of the other one.
    void addSubjectData(qint64 itemId, qint64 list);
    // Takes an item out of a subject list.
    void clearSubjectData(qint64 itemId, qint64 list);

protected:
    // The point mapped by the phantom transform.
    DVector3D mapByPhantom(const DVector3D& point) const;
    // A point as written into the file: mapped by the phantom transform, then by the item transform.
    DVector3D vertexOf(const DVector3D& point) const;
    // A point shown through the phantom transform, taken back to the stored frame;
    // false (logged) when the phantom transform cannot be inverted.
    bool toStored(const DVector3D& shown, DVector3D* stored) const;
    // A point taken back through a transform; false (logged, naming the transform) when it cannot be inverted.
    bool mapBack(const CTransform& transform, const DVector3D& point, DVector3D* result, const char* what) const;
    // A shown point with the item transform applied (when it is not the identity).
    DVector3D toItemFrame(const DVector3D& shown) const;
    // A point of the item frame taken back through the item transform; false (logged) when it cannot be inverted.
    bool fromItemFrame(const DVector3D& point, DVector3D* shown) const;
    // One coordinate of a shown point replaced as seen in the item frame; false
    // when it already has that value or the item transform cannot be inverted.
    bool replaceCoordinate(const DVector3D& shown, Axis_e axis, double value, DVector3D* result) const;
    // "-vertex <name> <x> <y> <z>" with 15 significant digits, after the indent.
    static QString vertexLine(const QString& name, const DVector3D& point, const QString& indent = QString());
    // A real of a shape line: 6 significant digits.
    static QString number(double value);
    // Writes "<command> <word>_<name><suffix> <text>", then "-revive" after a revive
    // line: the command is "-shape" for the shape header, else "-phantom". A header
    // kind outside kill, revive and shape writes nothing (false, logged).
    bool writeShapeLine(QTextStream& stream, PhantomHeader_e header, const QString& text,
                        const QString& suffix = QString()) const;
    // "outside" when the phantom acts outside its shape, else "inside".
    QString sideWord() const;
    // Sets the shape transform so that the local origin lies at the first point and
    // the local x axis runs towards the second, turned about x by an angle in radians.
    void setShapeAlong(const DVector3D& first, const DVector3D& second, double angleX);
    // Stores under a key a point given as shown (through the phantom transform);
    // false, with nothing stored, when it is not finite or cannot be taken back.
    bool storeShownPoint(const QString& key, const DVector3D& shown, const DVector3D& defaultValue);

    // The axis of the ellipse kinds: "A1" and "A2" as stored, and "B", the second semi-axis.
    DVector3D getStoredA1() const;
    DVector3D getStoredA2() const;
    // Half the distance between the axis ends as shown.
    double getHalfAxis() const;
    // Moves the axis ends about their midpoint (as seen through the item transform)
    // to a half length apart; a negative value is refused with the text.
    void setHalfAxis(double value, const QString& refusal);
    // Stores "Span" (a value that is not finite is refused) and refreshes the drawings.
    void setSpanValue(double span);
    double getSemiAxis() const;
    // Stores "B"; a negative value is refused with the text.
    void setSemiAxis(double value, const QString& refusal);
    // Whether a semi-axis value differs from the current one and may be stored;
    // a negative value shows the refusal, one that is not finite is logged.
    bool isNewSemiAxis(double value, double current, const QString& refusal) const;
    // The vertex lines of the axis ends, "<name>.a1" and "<name>.a2".
    QString axisVertexLines() const;

    // Shows the "Input Error" box with the text.
    static void showInputError(const QString& text);
    // True when all values are finite; otherwise logs what was refused.
    bool acceptsNumbers(std::initializer_list<double> values, const char* what) const;
    // True when all values are finite.
    static bool allFinite(std::initializer_list<double> values);
    // Whether every number the section would write is finite.
    virtual bool hasFiniteValues() const;
    // Whether the transform's matrix holds only finite numbers.
    static bool isFiniteTransform(const CTransform& transform);
    // Writes the section's comment line with the simulation's next phantom number;
    // false, with nothing written, without a simulation or when a value is not finite.
    bool beginSection(QTextStream& stream) const;
    // The "-init" line of the initial values, or empty when none is written.
    QString initialValueText() const;
    // Whether a subject list holds an item that is not excluded.
    bool hasWrittenSubjects(qint64 list, const QVector<qint64>& excludedIds) const;

    // The selectables of the item in every view.
    QVector<ISelectable*> getAllSelectables() const;
    // Logs a selectable of the item that is not of the kind's class.
    void reportForeignSelectable(const char* className) const;
    // Hands the kind's drawing values (update, given the drawable) to the drawable of every
    // selectable of the item in every view and has each redrawn under the present placement.
    template <class Selectable, class Update> void updateKindSelectables(const char* className, Update update) const
    {
        for (ISelectable* selectable : getAllSelectables()) {
            if (auto* shown = dynamic_cast<Selectable*>(selectable)) {
                update(shown->getDrawable());
                shown->refresh();
            } else {
                reportForeignSelectable(className);
            }
        }
    }
    // The selectables of a kind in a view (-1: every view of the simulation): an existing main
    // selectable takes the drawing values, otherwise create makes the main selectable (given the view).
    template <class Selectable, class Update, class Create>
    void createKindSelectable(qint64 viewId, Update update, Create create) const
    {
        if (viewId == -1) {
            for (qint64 view : getShownViewIdList())
                createSelectable(view);
            return;
        }
        if (ISelectable* main = getMainSelectable(viewId)) {
            if (auto* shown = dynamic_cast<Selectable*>(main)) {
                update(shown->getDrawable());
                shown->refresh();
            }
            updateSelectableInItemPanel(-1);
        } else {
            Selectable* created = create(viewId);
            created->setIsMainSelectable(true);
        }
        connectParentChildSelectable(viewId);
    }
    // The views that show the simulation (view -1 left out).
    QVector<qint64> getShownViewIdList() const;

    CTransform m_EffectiveTransform;
    CTransform m_ShapeTransform;
    CTransform m_PhantomTransform;

private:
    // Effective transform := phantom transform x shape transform.
    void updateEffectiveTransform();
};
