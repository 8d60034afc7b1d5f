/*
 * Shows and edits the type, wall sub-type and thirteen parameters of the selected boundary
 * conditions. updateData carries data from the blocks to the widgets, merging the selection
 * through getBCType, getBCSubType and getBCParameter, while the slots carry edits back as changes
 * to the simulation. Both directions share m_bIsUpdating: while it is set, the combo box slots
 * return at once and setBCParameter stores nothing, so the same field helpers serve a refresh and
 * an edit. The field and name lists are parallel, and a field finds its parameter by its position
 * in them.
 */
#include "modules/corvu/docks/CCorvuBCDataDock.h"

#include "ui_CCorvuBCDataDock.h"

#include "framework/CPreferences.h"
#include "framework/IPrompt.h"
#include "framework/ISimulation.h"
#include "framework/ModuleType.h"
#include "modules/common/CUnstructuredBlock.h"

#include <QLabel>
#include <QLayout>

#include <cmath>
#include <limits>

namespace
{
const double g_dNotSet = 999999.0;
// Marks a parameter whose value differs over the selection. It must stay distinct from g_dNotSet,
// because updateData shows this one as g_sMultiple and the other as an empty field.
const double g_dMultiple = std::numeric_limits<double>::lowest();
const QString g_sMultiple = QStringLiteral("-Multiple-");
} // namespace

CCorvuBCDataDock::CCorvuBCDataDock(QWidget* parent)
    : CBlockBCDock(ModuleTypeCorvu, parent), m_pUi(new Ui::CCorvuBCDataDock)
{
    m_pUi->setupUi(this);
    if (QLayout* layout = m_pUi->m_pToolBox->layout())
        layout->setSpacing(2);
    Preferences()->updateFont(this, false);
    // Needs the widgets from setupUi, but runs before m_AllFields is filled, so nothing called
    // from here may rely on the field lists.
    initializeData();
    m_pUi->m_pToolBox->setCurrentIndex(0);
    const Ui::CCorvuBCDataDock& ui = *m_pUi;
    // The order must match m_FieldNames entry by entry: position 4, for example, pairs m_pQsE with
    // "Qs". A field inserted in one list alone would make the later ones store under the wrong
    // parameter.
    m_AllFields = {ui.m_pPressureE, ui.m_pTemperatureE, ui.m_pRobin_AE, ui.m_pRobin_GE, ui.m_pQsE,
                   ui.m_pRadEqE,    ui.m_pTInfE,        ui.m_pConvE,    ui.m_pHrE,      ui.m_pLambdaE,
                   ui.m_pNodeXE,    ui.m_pNodeYE,       ui.m_pNodeZE};
    m_FieldNames = {QStringLiteral("Pressure"), QStringLiteral("Temperature"), QStringLiteral("Robin_A"),
                    QStringLiteral("Robin_G"),  QStringLiteral("Qs"),          QStringLiteral("RadEq"),
                    QStringLiteral("TInf"),     QStringLiteral("Conv"),        QStringLiteral("Hr"),
                    QStringLiteral("Lambda"),   QStringLiteral("NodeX"),       QStringLiteral("NodeY"),
                    QStringLiteral("NodeZ")};
}

CCorvuBCDataDock::~CCorvuBCDataDock()
{
    // Frees only the structure of pointers; the widgets themselves are children of the dock and go
    // with it.
    delete m_pUi;
}

// ---------------------------------------------------------------- fixed contents

void CCorvuBCDataDock::initializeData()
{
    hideDock();
    // Adding the first item to an empty combo box selects it and emits currentIndexChanged, which
    // would otherwise reach the type slot as if the user had chosen it.
    m_bIsUpdating = true;
    m_pUi->m_pTypeCB->clear();
    const QStringList& names = getCorvuBCTypeDisplayNameList();
    // Rows follow the order of the value list, not the numeric type. updateData turns a type into
    // a row with indexOf on that list, and the type slot turns a row back with at.
    for (int value : getCorvuBCTypeValueList())
        m_pUi->m_pTypeCB->addItem(names.value(value));
    clearData();
    m_bIsUpdating = false;

    // The title line sits in the title bar, so its link can be clicked.
    m_pTitleLabel = new QLabel(this);
    m_pTitleLabel->setObjectName(QStringLiteral("m_pViewSelectedT"));
    m_pTitleLabel->setTextFormat(Qt::RichText);
    m_pTitleLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                           Qt::LinksAccessibleByKeyboard);
    // With external links off, QLabel emits linkActivated instead of opening the link, and the
    // connection below relies on that signal.
    m_pTitleLabel->setOpenExternalLinks(false);
    m_pTitleLabel->setCursor(Qt::PointingHandCursor);
    m_pTitleLabel->setMinimumSize(200, 20);
    m_pTitleLabel->setContentsMargins(4, 2, 4, 2);
    setTitleBarWidget(m_pTitleLabel);
    setTitleLabel(m_pTitleLabel);
    connect(m_pTitleLabel, &QLabel::linkActivated, this, [this] { on_m_pViewSelectedT_clicked(); });
}

void CCorvuBCDataDock::clearData()
{
    m_bIsUpdating = true;
    // The fields are spelled out because the constructor gets here before m_AllFields exists. A
    // new field has to be added to this list as well.
    for (CLineEdit* field : {m_pUi->m_pPressureE, m_pUi->m_pTemperatureE, m_pUi->m_pRobin_AE, m_pUi->m_pRobin_GE,
                             m_pUi->m_pQsE, m_pUi->m_pRadEqE, m_pUi->m_pTInfE, m_pUi->m_pConvE, m_pUi->m_pHrE,
                             m_pUi->m_pLambdaE, m_pUi->m_pNodeXE, m_pUi->m_pNodeYE, m_pUi->m_pNodeZE})
        field->clear();
    update();
}

void CCorvuBCDataDock::enablePanel(bool enable)
{
    for (QWidget* widget : QList<QWidget*>{m_pUi->m_pTypeT, m_pUi->m_pTypeCB, m_pUi->m_pSubTypeT, m_pUi->m_pSubTypeCB,
                                           m_pUi->m_pFlowConditionPage})
        widget->setEnabled(enable);
}

// ---------------------------------------------------------------- merged values

CorvuBCType_e CCorvuBCDataDock::getBCType() const
{
    if (!getSimulation())
        return CorvuBCNone;
    // CorvuBCNone doubles as the start value, meaning that no type has been taken yet. Wall, Wall,
    // 2D ends at the third condition, which differs from the Wall held so far, and gives
    // CorvuBCNone.
    qint64 result = CorvuBCNone;
    for (const SBlockBCReference& reference : getSelection()) {
        const CUnstructuredBlock* block = getBlock(reference);
        if (!block)
            return CorvuBCNone;
        const qint64 type = block->getBCType(reference.bcId);
        if (result != CorvuBCNone && result != type)
            return CorvuBCNone;
        result = type;
    }
    // The stored type is a plain integer, so it is checked against the enum's range before the
    // cast. CorvuBCNone is the upper bound here, and anything outside the range becomes it.
    return result >= CorvuBCWall && result <= CorvuBCNone ? CorvuBCType_e(result) : CorvuBCNone;
}

CorvuBCSubType_e CCorvuBCDataDock::getBCSubType() const
{
    if (!getSimulation())
        return CorvuBCSubTypeNone;
    qint64 result = CorvuBCSubTypeNone;
    for (const SBlockBCReference& reference : getSelection()) {
        const CUnstructuredBlock* block = getBlock(reference);
        if (!block)
            return CorvuBCSubTypeNone;
        const qint64 subType = block->getBCSubType(reference.bcId);
        if (result != CorvuBCSubTypeNone && result != subType)
            return CorvuBCSubTypeNone;
        result = subType;
    }
    // For sub-types the none value is the lower bound, the reverse of the types, so the range runs
    // from it up to CorvuBCSubTypeRadiation.
    return result >= CorvuBCSubTypeNone && result <= CorvuBCSubTypeRadiation ? CorvuBCSubType_e(result)
                                                                             : CorvuBCSubTypeNone;
}

double CCorvuBCDataDock::getBCParameter(const QString& name) const
{
    return getMergedBCParameter(name);
}

// ---------------------------------------------------------------- refresh

void CCorvuBCDataDock::updateData()
{
    const QVector<SBlockBCReference>& selection = getSelection();
    bool usable = getSimulation() && !selection.isEmpty();
    // A single reference must lead to a block. With several, a missing block does not disable the
    // panel; getBCType then gives CorvuBCNone and the type box shows no entry.
    if (usable && selection.size() == 1)
        usable = getBlock(selection.first()) != nullptr;
    if (!usable) {
        // This path returns with m_bIsUpdating still set by clearData; the next refresh with a
        // usable selection resets it.
        clearData();
        enablePanel(false);
        refreshTitle();
        return;
    }
    Ui::CCorvuBCDataDock& ui = *m_pUi;
    enablePanel(true);
    m_bIsUpdating = true;
    const CorvuBCType_e type = getBCType();
    ui.m_pTypeCB->setCurrentIndex(type == CorvuBCNone ? -1 : getCorvuBCTypeValueList().indexOf(type));
    // Passing false only refills the list. A refresh must not store the first sub-type on the
    // selection.
    refreshSubType(false);
    // refreshSubType may have reset the mark on its way out, so it is raised again before the
    // combo box and the fields are filled.
    m_bIsUpdating = true;
    const CorvuBCSubType_e subType = getBCSubType();
    // A sub-type that is not in the list for this type gives -1, which leaves the box without a
    // selection.
    ui.m_pSubTypeCB->setCurrentIndex(getCorvuBCSubTypeList(type).indexOf(subType));
    ui.m_pFlowConditionPage->setEnabled(type == CorvuBCWall || type == CorvuBC2D);

    for (int k = 0; k < m_AllFields.size(); ++k) {
        const double value = getBCParameter(m_FieldNames.at(k));
        QString text;
        // The text has six significant digits: 101325 stays "101325", while 1234567 becomes
        // "1.23457e+06".
        if (value == g_dMultiple)
            text = g_sMultiple;
        else if (value != g_dNotSet)
            text = QString::number(value, 'g', 6);
        m_AllFields.at(k)->setText(text);
    }
    // Still under the mark, so these calls empty and disable the unused widgets without clearing
    // the stored parameters. Resetting the mark earlier would turn a mere refresh into edits.
    if (type == CorvuBCWall && subType != CorvuBCSubTypeNone)
        enableFieldsInParametersTab(subType);
    else if (type == CorvuBC2D)
        enableFieldsOf2D();
    m_bIsUpdating = false;
    refreshTitle();
    update();
}

void CCorvuBCDataDock::on_m_pViewSelectedT_clicked()
{
    if (!getSimulation())
        return;
    QStringList names;
    for (const SBlockBCReference& reference : getSelection()) {
        const CUnstructuredBlock* block = getBlockItem(reference.itemId);
        if (!block)
            continue;
        // A condition its block does not have still takes an empty line in the message, whereas a
        // reference without a block is left out.
        names.append(block->hasBC(reference.bcId) ? block->getBCName(reference.bcId) : QString());
    }
    Prompt().message(nullptr, PromptInformation, tr("Selected Items"),
                     tr("Selected Boundary Conditions:\n") + names.join(QStringLiteral("\n")), PromptButton::Ok);
}

void CCorvuBCDataDock::refreshSubType(bool apply)
{
    Ui::CCorvuBCDataDock& ui = *m_pUi;
    // The offer depends on the merged type read from the blocks, so a type change must be stored
    // before this is called.
    const QVector<int> list = getCorvuBCSubTypeList(getBCType());
    const bool offered = !list.isEmpty();
    ui.m_pSubTypeT->setEnabled(offered);
    ui.m_pSubTypeCB->setEnabled(offered);
    ui.m_pSubTypeT->setVisible(offered);
    ui.m_pSubTypeCB->setVisible(offered);
    const QVector<SBlockBCReference>& selection = getSelection();
    if (!offered || selection.isEmpty() || !getBlockItem(selection.first().itemId))
        return;
    m_bIsUpdating = true;
    ui.m_pSubTypeCB->clear();
    const QStringList& names = getCorvuBCSubTypeDisplayNameList();
    for (int value : list)
        ui.m_pSubTypeCB->addItem(names.value(value));
    ui.m_pSubTypeCB->setCurrentIndex(0);
    m_bIsUpdating = false;
    // The slot is called directly because the mark held back the signals during the fill. It
    // returns without storing when the first entry already is the common sub-type.
    if (apply)
        on_m_pSubTypeCB_currentIndexChanged(0);
}

// ---------------------------------------------------------------- fields

QList<CLineEdit*> CCorvuBCDataDock::subTypeFields(CorvuBCSubType_e subType) const
{
    const Ui::CCorvuBCDataDock& ui = *m_pUi;
    // The three node fields belong to each sub-type handled below, and they are also the ones
    // enableFieldsOf2D keeps.
    const QList<CLineEdit*> nodes = {ui.m_pNodeXE, ui.m_pNodeYE, ui.m_pNodeZE};
    switch (subType) {
    case CorvuBCSubTypeTemperature:
        return QList<CLineEdit*>{ui.m_pPressureE, ui.m_pTemperatureE} + nodes;
    case CorvuBCSubTypeHeatFlux:
        return QList<CLineEdit*>{ui.m_pPressureE, ui.m_pQsE} + nodes;
    case CorvuBCSubTypeConvection:
        return QList<CLineEdit*>{ui.m_pPressureE, ui.m_pRadEqE, ui.m_pTInfE, ui.m_pConvE, ui.m_pHrE, ui.m_pLambdaE} +
               nodes;
    case CorvuBCSubTypeRobin:
        return QList<CLineEdit*>{ui.m_pRobin_AE, ui.m_pRobin_GE} + nodes;
    case CorvuBCSubTypeRadiation:
        return QList<CLineEdit*>{ui.m_pPressureE, ui.m_pRadEqE, ui.m_pTInfE} + nodes;
    // An empty list makes changeVisibilityOfFields clear and disable every field, which is why
    // updateData does not ask for the fields of CorvuBCSubTypeNone.
    default:
        return {};
    }
}

// Outside a refresh this erases data as well as changing widgets. For CorvuBCSubTypeHeatFlux it
// keeps Pressure, Qs and the three node fields, and clears the other eight parameters on the
// selection, so switching back does not bring them back.
void CCorvuBCDataDock::changeVisibilityOfFields(QList<CLineEdit*>& fieldsToEnable, QList<CLineEdit*>& allFields,
                                                QList<QString>& allFieldsNames)
{
    for (int k = 0; k < allFields.size(); ++k) {
        CLineEdit* field = allFields.at(k);
        if (fieldsToEnable.contains(field)) {
            field->setEnabled(true);
            continue;
        }
        field->clear();
        setBCParameter(allFieldsNames.value(k), QString());
        field->setEnabled(false);
    }
}

void CCorvuBCDataDock::enableFieldsInParametersTab(CorvuBCSubType_e subType)
{
    QList<CLineEdit*> fields = subTypeFields(subType);
    changeVisibilityOfFields(fields, m_AllFields, m_FieldNames);
}

void CCorvuBCDataDock::enableFieldsOf2D()
{
    QList<CLineEdit*> fields = {m_pUi->m_pNodeXE, m_pUi->m_pNodeYE, m_pUi->m_pNodeZE};
    changeVisibilityOfFields(fields, m_AllFields, m_FieldNames);
}

void CCorvuBCDataDock::disableAll()
{
    // Used for types that are neither wall nor 2D, which keep no parameters. Outside a refresh the
    // stored values are cleared too.
    for (int k = 0; k < m_AllFields.size(); ++k) {
        m_AllFields.at(k)->clear();
        setBCParameter(m_FieldNames.at(k), QString());
        m_AllFields.at(k)->setEnabled(false);
    }
}

// ---------------------------------------------------------------- edits

void CCorvuBCDataDock::setBCParameter(const QString& name, const QString& text)
{
    // Typed values and the clears made by the field helpers both pass through this check, which
    // makes it the one place that separates showing from storing.
    if (!m_bIsUpdating)
        storeBCParameter(name, text);
}

void CCorvuBCDataDock::on_m_pTypeCB_currentIndexChanged(int index)
{
    if (m_bIsUpdating)
        return;
    const QVector<int> values = getCorvuBCTypeValueList();
    const int type = index >= 0 && index < values.size() ? values.at(index) : CorvuBCNone;
    ISimulation* simulation = getSimulation();
    if (!simulation || type == getBCType())
        return;
    // Everything up to endAction belongs to one undo step: the type, the first sub-type stored by
    // refreshSubType and the parameters cleared for the new type.
    simulation->startAction();
    forEachSelectedBlock(
        [type](CUnstructuredBlock* block, const QVector<qint64>& ids) { block->setBCTypeList(ids, type); });
    refreshSubType(true);
    simulation->refreshViews();
    m_pUi->m_pFlowConditionPage->setEnabled(type == CorvuBCWall || type == CorvuBC2D);
    // A new wall starts with the fields of the temperature sub-type; the rest are cleared and
    // disabled.
    if (type == CorvuBCWall)
        enableFieldsInParametersTab(CorvuBCSubTypeTemperature);
    else if (type == CorvuBC2D)
        enableFieldsOf2D();
    else
        disableAll();
    simulation->endAction(false);
}

void CCorvuBCDataDock::on_m_pSubTypeCB_currentIndexChanged(int index)
{
    if (m_bIsUpdating)
        return;
    const CorvuBCType_e type = getBCType();
    const QVector<int> list = getCorvuBCSubTypeList(type);
    // An index outside the list, such as -1 for no selection, falls back to the temperature
    // sub-type.
    const int subType = index >= 0 && index < list.size() ? list.at(index) : CorvuBCSubTypeTemperature;
    ISimulation* simulation = getSimulation();
    // Choosing the common sub-type again leaves here, before any parameter is cleared.
    if (!simulation || subType == getBCSubType())
        return;
    // Outside a type change each cleared parameter is a step of its own, before the sub-type's.
    if (type == CorvuBCWall)
        enableFieldsInParametersTab(CorvuBCSubType_e(subType));
    simulation->startAction();
    forEachSelectedBC([subType](CUnstructuredBlock* block, qint64 bcId) { block->setBCSubType(bcId, subType); });
    simulation->endAction(false);
}

// The field slots below all end here, so they name only their widget and the parameter comes from
// the lists. A field missing from m_AllFields has position -1 and stores nothing.
void CCorvuBCDataDock::editField(CLineEdit* field)
{
    const int position = m_AllFields.indexOf(field);
    if (position >= 0)
        setBCParameter(m_FieldNames.at(position), field->text());
}

// Nothing here connects these slots by hand; Qt matches them to widget and signal by name during
// setupUi, so a widget and its slot must be renamed together.
void CCorvuBCDataDock::on_m_pPressureE_editingFinished()
{
    editField(m_pUi->m_pPressureE);
}

void CCorvuBCDataDock::on_m_pTemperatureE_editingFinished()
{
    editField(m_pUi->m_pTemperatureE);
}

void CCorvuBCDataDock::on_m_pRobin_AE_editingFinished()
{
    editField(m_pUi->m_pRobin_AE);
}

void CCorvuBCDataDock::on_m_pRobin_GE_editingFinished()
{
    editField(m_pUi->m_pRobin_GE);
}

void CCorvuBCDataDock::on_m_pQsE_editingFinished()
{
    editField(m_pUi->m_pQsE);
}

void CCorvuBCDataDock::on_m_pRadEqE_editingFinished()
{
    editField(m_pUi->m_pRadEqE);
}

void CCorvuBCDataDock::on_m_pTInfE_editingFinished()
{
    editField(m_pUi->m_pTInfE);
}

void CCorvuBCDataDock::on_m_pConvE_editingFinished()
{
    editField(m_pUi->m_pConvE);
}

void CCorvuBCDataDock::on_m_pHrE_editingFinished()
{
    editField(m_pUi->m_pHrE);
}

void CCorvuBCDataDock::on_m_pLambdaE_editingFinished()
{
    editField(m_pUi->m_pLambdaE);
}

void CCorvuBCDataDock::on_m_pNodeXE_editingFinished()
{
    editField(m_pUi->m_pNodeXE);
}

void CCorvuBCDataDock::on_m_pNodeYE_editingFinished()
{
    editField(m_pUi->m_pNodeYE);
}

void CCorvuBCDataDock::on_m_pNodeZE_editingFinished()
{
    editField(m_pUi->m_pNodeZE);
}

// Closing only hides the dock. There is nothing to confirm or discard, since each edit was stored
// when it was made.
void CCorvuBCDataDock::on_m_pCloseB_clicked()
{
    hideDock();
}
