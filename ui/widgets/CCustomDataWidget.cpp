/*
 * Builds and runs a strip of input controls in one of two ways. As a property row,
 * initializeProperty makes a label and one editor from a property's parameters, and updateProperty
 * later writes new values into that editor. As a free strip, the add functions append controls
 * from left to right and return their index per control type. Edits leave as signals that carry
 * m_Id, and on the free strip also the index of the control. Line edits are checked first, and
 * invalid text is not reported. The per-type lists and the column count tie all this together.
 */
#include "ui/widgets/CCustomDataWidget.h"

#include "ui_CCustomDataWidget.h"

#include "core/CDataProperty.h"
#include "framework/CWidgetManager.h"
#include "framework/IPrompt.h"
#include "framework/TavloResources.h"
#include "ui/widgets/CRangeSlider.h"
#include "ui/widgets/CSingleSlider.h"
#include "ui/widgets/CTextValidator.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QSpinBox>
#include <QToolButton>

#include <cfloat>
#include <climits>
#include <cmath>

namespace
{
// Stands in for a value the property does not give, and marks the end that did not move in
// SignalMinMaxChanged.
constexpr double NotSet = 999999;
const char* const DefaultIcon = ":/Icons/preferences.png";
const QPoint DefaultRange(0, 1);

// The range a slider runs over: [0, 1] when the range read is reversed.
QPointF effectiveRange(const QPointF& range)
{
    // Equal ends are kept: (3, 3) stays, while (5, 2) becomes (0, 1).
    return range.y() < range.x() ? QPointF(0, 1) : range;
}

// A real cut to a spin box integer.
int toSpinValue(double value)
{
    // NaN has no integer value and converting it is undefined, so it becomes 0.
    if (std::isnan(value))
        return 0;
    // Clamped before the conversion, since a double outside the int range must not be cast. For
    // example, -2.7 gives -2 and 3e9 gives 2147483647.
    return int(qBound(double(INT_MIN), std::trunc(value), double(INT_MAX)));
}

// Same limits for whole numbers; going through double is not needed, so no digits are lost.
int toSpinValue(long long value)
{
    return int(qBound<long long>(INT_MIN, value, INT_MAX));
}

// Numbers outside the enum, such as the 999999 given by the text overload of addLineEdit, mean no
// validation.
Validator_e toValidator(long long validator)
{
    return validator >= Validator_None && validator <= Validator_IVector ? Validator_e(validator) : Validator_None;
}

// Index of the sender in a list of controls; -1 when it is not there.
template <class T> long long indexOfSender(const QVector<T*>& list, QObject* sender)
{
    // The cast yields null for a null sender or another control type, so a slot called directly
    // gets -1 instead of a wrong index.
    T* control = qobject_cast<T*>(sender);
    return control ? list.indexOf(control) : -1;
}

// Moves a slider's handle without a signal.
void placeHandle(CMultipleHandleSlider* slider, qint64 index, double value)
{
    // The earlier hold state is put back instead of being cleared, so a caller that already holds
    // the signals keeps them held.
    const bool held = slider->m_bHoldSignals;
    slider->m_bHoldSignals = true;
    slider->setHandleValue(index, value);
    slider->m_bHoldSignals = held;
}

// Gives for example "Arial,10". A font sized in pixels has no point size, and Qt then reports -1.
QString fontText(const QFont& font)
{
    return QString("%1,%2").arg(font.family()).arg(font.pointSize());
}
}

// The id is (-1, -1) until it is set from elsewhere. The application palette is the normal text
// look until a line edit made here supplies its own.
CCustomDataWidget::CCustomDataWidget(QWidget* parent)
    : QWidget(parent), ui(new Ui::CCustomDataWidget), m_Id(-1, -1), m_Palette(QApplication::palette())
{
    initTavloResources();
    ui->setupUi(this);
}

CCustomDataWidget::~CCustomDataWidget()
{
    delete ui;
}

// An index out of range gives null, so callers can ask for edit 0 on a row that has none.
QLineEdit* CCustomDataWidget::getLineEdit(long long index) const
{
    return index >= 0 && index < m_LineEditList.size() ? m_LineEditList.at(int(index)) : nullptr;
}

// ---------------------------------------------------------------------------
// Property rows

QLineEdit* CCustomDataWidget::makeRowLineEdit(const QString& text, bool readOnly, const QString& placeHolder)
{
    auto* lineEdit = new QLineEdit(text);
    lineEdit->setReadOnly(readOnly);
    lineEdit->setPlaceholderText(placeHolder);
    // checkText starts from this palette, so it is taken while the edit still has its normal
    // colours.
    m_Palette = lineEdit->palette();
    return lineEdit;
}

// Meant for one call on an empty widget: the stretch set at the end applies to columns 0 and 1,
// and updateProperty finds the editor at the front of its list. Each editor gets its value before
// its signals are connected, so filling the row reports nothing.
void CCustomDataWidget::initializeProperty(const CDataProperty& property)
{
    const long long kind = property.getParameterInt("Property", PropertyNoKind);
    auto* label = new QLabel(property.getParameterString("Text", QString()));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A row shows its name whole; its editor gives way.
    label->setMinimumWidth(label->sizeHint().width());
    addLabel(label);
    // The label must be added first: it takes column 0 and the grid for the editor then gets
    // column 1.
    QGridLayout* grid = m_GridLayoutList.at(int(addGridLayout()));

    switch (kind) {
    case PropertyText:
    case PropertyTextButton: {
        // Without the parameter, text is read-only; a property must switch editing on.
        QLineEdit* lineEdit = makeRowLineEdit(property.getParameterString("Value", QString()),
                                              property.getParameterBool("IsReadOnly", true),
                                              property.getParameterString("PlaceHolder", QString()));
        grid->addWidget(lineEdit, 0, 0);
        m_LineEditList.append(lineEdit);
        // Runs parallel to m_LineEditList: both lists grow together, because the index of an edit
        // also finds its validator.
        m_ValidatorList.append(property.getParameterInt("Validator", 0));
        // Qt sends editingFinished on Return and on loss of focus, not for each key, so half-typed
        // text is not judged.
        connect(lineEdit, &QLineEdit::editingFinished, this, &CCustomDataWidget::SlotTextChanged);
        // The button is not put in m_PushButtonList, as updateProperty has nothing to change on
        // it.
        if (kind == PropertyTextButton) {
            auto* button = new QPushButton;
            button->setFlat(true);
            button->setIcon(QIcon(property.getParameterString("Icon", DefaultIcon)));
            button->setIconSize(QSize(20, 20));
            button->setFixedSize(20, 20);
            grid->addWidget(button, 0, 1);
            connect(button, &QPushButton::clicked, this, &CCustomDataWidget::SlotButtonClicked);
        }
        break;
    }
    case PropertyColor: {
        // Kept as the starting colour of the dialog. The edit shows it as text, for example
        // #000000 for black, and the button shows it as a swatch.
        m_Color = property.getParameterColor("Value", QColor(Qt::black));
        QLineEdit* lineEdit = makeRowLineEdit(m_Color.name(), true, "Choose Color");
        auto* button = new QPushButton;
        button->setStyleSheet(QString("background-color: %1; border: 0").arg(m_Color.name()));
        button->setFixedSize(20, 20);
        grid->addWidget(lineEdit, 0, 0);
        grid->addWidget(button, 0, 1);
        m_LineEditList.append(lineEdit);
        m_ValidatorList.append(Validator_None);
        m_PushButtonList.append(button);
        connect(lineEdit, &QLineEdit::editingFinished, this, &CCustomDataWidget::SlotTextChanged);
        connect(button, &QPushButton::clicked, this, &CCustomDataWidget::SlotChooseColor);
        break;
    }
    case PropertyFont: {
        m_Font = property.getParameterFont("Value", QFont());
        auto* button = new QPushButton(fontText(m_Font));
        // A minimum of one pixel lets the editor shrink below its natural width, which leaves room
        // for the whole name in the label.
        button->setMinimumWidth(1);
        grid->addWidget(button, 0, 0);
        m_PushButtonList.append(button);
        connect(button, &QPushButton::clicked, this, &CCustomDataWidget::SlotChooseFont);
        break;
    }
    case PropertyComboBox: {
        auto* comboBox = new QComboBox;
        comboBox->addItems(property.getParameterStringList("PossibleValues", QStringList()));
        comboBox->setMinimumWidth(1);
        comboBox->setStyleSheet("border: 1px solid");
        // Set before connecting, otherwise the initial choice would be reported as an edit.
        comboBox->setCurrentIndex(int(property.getParameterInt("Value", 0)));
        grid->addWidget(comboBox, 0, 0);
        m_ComboBoxList.append(comboBox);
        connect(comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &CCustomDataWidget::SlotComboBoxChanged);
        break;
    }
    case PropertyButton: {
        auto* button = new QPushButton;
        button->setFlat(true);
        button->setIcon(QIcon(property.getParameterString("Value", DefaultIcon)));
        button->setIconSize(QSize(20, 20));
        button->setFixedSize(20, 20);
        // The expanding spacer fills the first column and pushes the button to the right edge.
        grid->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
        grid->addWidget(button, 0, 1);
        connect(button, &QPushButton::clicked, this, &CCustomDataWidget::SlotButtonClicked);
        break;
    }
    case PropertyCheckBox: {
        auto* checkBox = new QCheckBox;
        checkBox->setChecked(property.getParameterBool("Value", true));
        checkBox->setMinimumWidth(1);
        grid->addWidget(checkBox, 0, 0);
        m_CheckBoxList.append(checkBox);
        // clicked comes from the user only, unlike toggled, so setting the state in code does not
        // report a change.
        connect(checkBox, &QCheckBox::clicked, this, &CCustomDataWidget::SlotCheckboxChecked);
        break;
    }
    case PropertySpinBox: {
        const long long value = property.getParameterInt("Value", 999999);
        const QPoint range = property.getParameterQPoint("Range", DefaultRange);
        auto* spinBox = new QSpinBox;
        spinBox->setMinimumWidth(1);
        // The range goes first because setValue clamps to the current one: with Qt's default of 0
        // to 99, a value of 150 would end up as 99.
        spinBox->setRange(range.x(), range.y());
        spinBox->setValue(toSpinValue(value));
        // Qt shows this text in place of the number while the box is at its minimum; an empty text
        // turns that off.
        spinBox->setSpecialValueText(property.getParameterString("SpecialValueText", QString()));
        grid->addWidget(spinBox, 0, 0);
        m_SpinBoxList.append(spinBox);
        // Box and slider do not move each other here. Each reports through its own signal, and
        // both agree again once updateProperty brings the new value.
        if (property.getParameterBool("IncludeSlider", true)) {
            auto* slider = new CSingleSlider(nullptr);
            slider->setOrientation(Qt::Horizontal);
            slider->setIsInt(true);
            slider->setIsFlip(false);
            slider->setRange(QPointF(range));
            placeHandle(slider, 0, double(value));
            grid->addWidget(slider, 0, 1);
            // The slider takes the spare width and the box keeps to its size hint.
            grid->setColumnStretch(0, 0);
            grid->setColumnStretch(1, 1);
            m_SingleSliderList.append(slider);
            connect(slider, &CSingleSlider::Changed, this, &CCustomDataWidget::SlotSliderChanged);
        }
        // Both signals end in SignalSpinBoxChanged, so receivers must accept repeats: typing 12
        // can report 1, then 12, and 12 once more on Return.
        connect(spinBox, &QSpinBox::editingFinished, this, &CCustomDataWidget::SlotSpinBoxEditingFinished);
        connect(spinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &CCustomDataWidget::SlotSpinBoxChanged);
        break;
    }
    case PropertySlider: {
        auto* slider = new CSingleSlider(nullptr);
        slider->setOrientation(Qt::Horizontal);
        slider->setIsInt(property.getParameterInt("IsInt", 1) != 0);
        slider->setIsFlip(false);
        // A reversed range is replaced by 0 to 1 before the slider sees it.
        slider->setRange(effectiveRange(property.getParameterQPointF("Range", DefaultRange)));
        placeHandle(slider, 0, property.getParameterDouble("Value", NotSet));
        grid->addWidget(slider, 0, 0);
        m_SingleSliderList.append(slider);
        connect(slider, &CSingleSlider::Changed, this, &CCustomDataWidget::SlotSliderChanged);
        break;
    }
    case PropertyRange: {
        const QPointF value = property.getParameterQPointF("Value", QPointF(NotSet, NotSet));
        const QPointF range = effectiveRange(property.getParameterQPointF("Range", DefaultRange));
        if (property.getParameterBool("IncludeSpinbox", true)) {
            auto* minBox = new QSpinBox;
            auto* maxBox = new QSpinBox;
            minBox->setMinimumWidth(1);
            maxBox->setMinimumWidth(1);
            // Each box is limited by the other's value so that the ends cannot cross. With a range
            // of 0 to 10 and a value of (2, 5), the minimum box runs from 0 to 5 and the maximum
            // box from 2 to 10. These limits move only when updateProperty is called.
            minBox->setRange(toSpinValue(range.x()), toSpinValue(value.y()));
            minBox->setValue(toSpinValue(value.x()));
            maxBox->setRange(toSpinValue(value.x()), toSpinValue(range.y()));
            maxBox->setValue(toSpinValue(value.y()));
            grid->addWidget(minBox, 0, 0);
            grid->addWidget(maxBox, 0, 1);
            // The order matters: updateProperty takes index 0 as the minimum and index 1 as the
            // maximum.
            m_SpinBoxList << minBox << maxBox;
            connect(minBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &CCustomDataWidget::SlotMinIntChanged);
            connect(maxBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &CCustomDataWidget::SlotMaxIntChanged);
        } else {
            auto* slider = new CRangeSlider(nullptr);
            slider->setOrientation(Qt::Horizontal);
            slider->setIsInt(property.getParameterInt("IsInt", 1) != 0);
            slider->setIsFlip(false);
            slider->setRange(range);
            // Handle 0 is the lower end and handle 1 the upper end.
            placeHandle(slider, 0, value.x());
            placeHandle(slider, 1, value.y());
            grid->addWidget(slider, 0, 0);
            m_RangeSliderList.append(slider);
            connect(slider, &CRangeSlider::MinValueChanged, this, &CCustomDataWidget::SlotMinDoubleChanged);
            connect(slider, &CRangeSlider::MaxValueChanged, this, &CCustomDataWidget::SlotMaxDoubleChanged);
        }
        break;
    }
    default:
        // Label only.
        break;
    }

    // Label and editor columns share spare width equally, and either may shrink to one pixel as
    // far as its content allows.
    ui->m_pLayout->setColumnStretch(0, 1);
    ui->m_pLayout->setColumnStretch(1, 1);
    ui->m_pLayout->setColumnMinimumWidth(0, 1);
    ui->m_pLayout->setColumnMinimumWidth(1, 1);
}

// The property must have the kind and the include flags the row was built with, since they choose
// which lists are looked at; an editor that is not there is skipped. Only values, ranges, choices
// and the special text are refreshed. Validators, icons and placeholders stay as built, and a
// plain button row has nothing to update.
void CCustomDataWidget::updateProperty(const CDataProperty& property)
{
    // A refresh from the model reports nothing back to it.
    const long long kind = property.getParameterInt("Property", PropertyNoKind);
    switch (kind) {
    case PropertyText:
    case PropertyTextButton:
        if (QLineEdit* lineEdit = getLineEdit(0)) {
            const QSignalBlocker blocker(lineEdit);
            lineEdit->setText(property.getParameterString("Value", QString()));
        }
        break;
    case PropertyColor:
        // Stored even without controls, because SlotChooseColor opens the dialog with it.
        m_Color = property.getParameterColor("Value", QColor(Qt::black));
        if (QLineEdit* lineEdit = getLineEdit(0)) {
            const QSignalBlocker blocker(lineEdit);
            lineEdit->setText(m_Color.name());
        }
        if (!m_PushButtonList.isEmpty())
            m_PushButtonList.first()->setStyleSheet(QString("background-color: %1").arg(m_Color.name()));
        break;
    case PropertyFont:
        m_Font = property.getParameterFont("Value", QFont());
        if (!m_PushButtonList.isEmpty())
            m_PushButtonList.first()->setText(fontText(m_Font));
        break;
    case PropertyComboBox:
        if (!m_ComboBoxList.isEmpty()) {
            QComboBox* comboBox = m_ComboBoxList.first();
            const QSignalBlocker blocker(comboBox);
            const QStringList values = property.getParameterStringList("PossibleValues", QStringList());
            // With an equal count the items are renamed in place, which keeps the list and its
            // selection intact. Otherwise it is refilled, and clear and addItems move the current
            // index on the way.
            if (comboBox->count() == values.size()) {
                for (int i = 0; i < values.size(); ++i)
                    comboBox->setItemText(i, values.at(i));
            } else {
                // A second guard beside the signal blocker: SlotComboBoxChanged returns at once
                // while this is set.
                m_bIsUpdating = true;
                comboBox->clear();
                comboBox->addItems(values);
                m_bIsUpdating = false;
            }
            // Still under the blocker, so choosing the model's index is not sent back as an edit.
            comboBox->setCurrentIndex(int(property.getParameterInt("Value", 0)));
        }
        break;
    case PropertyCheckBox:
        if (!m_CheckBoxList.isEmpty()) {
            const QSignalBlocker blocker(m_CheckBoxList.first());
            m_CheckBoxList.first()->setChecked(property.getParameterBool("Value", true));
        }
        break;
    case PropertySpinBox: {
        const long long value = property.getParameterInt("Value", 999999);
        const QPoint range = property.getParameterQPoint("Range", DefaultRange);
        if (!m_SpinBoxList.isEmpty()) {
            QSpinBox* spinBox = m_SpinBoxList.first();
            // The blocker must come before setRange, which can change the value itself: a box at 8
            // that gets the range 0 to 5 jumps to 5 and would report it.
            const QSignalBlocker blocker(spinBox);
            spinBox->setRange(range.x(), range.y());
            spinBox->setValue(toSpinValue(value));
            spinBox->setSpecialValueText(property.getParameterString("SpecialValueText", QString()));
        }
        if (property.getParameterBool("IncludeSlider", true) && !m_SingleSliderList.isEmpty()) {
            CSingleSlider* slider = m_SingleSliderList.first();
            const QSignalBlocker blocker(slider);
            slider->setRange(QPointF(range));
            placeHandle(slider, 0, double(value));
        }
        break;
    }
    case PropertySlider:
        if (!m_SingleSliderList.isEmpty()) {
            CSingleSlider* slider = m_SingleSliderList.first();
            const QSignalBlocker blocker(slider);
            slider->setRange(property.getParameterQPointF("Range", DefaultRange));
            placeHandle(slider, 0, property.getParameterDouble("Value", NotSet));
        }
        break;
    case PropertyRange: {
        const QPointF value = property.getParameterQPointF("Value", QPointF(NotSet, NotSet));
        const QPointF range = property.getParameterQPointF("Range", DefaultRange);
        if (property.getParameterBool("IncludeSpinbox", true)) {
            // Both boxes are needed, as each one's limit comes from the other's value.
            if (m_SpinBoxList.size() < 2)
                break;
            QSpinBox* minBox = m_SpinBoxList.at(0);
            QSpinBox* maxBox = m_SpinBoxList.at(1);
            const QSignalBlocker minBlocker(minBox);
            const QSignalBlocker maxBlocker(maxBox);
            // As in initializeProperty, the limits follow the new value pair and are set before
            // the values, so an old limit cannot clamp a new value.
            minBox->setRange(toSpinValue(range.x()), toSpinValue(value.y()));
            minBox->setValue(toSpinValue(value.x()));
            maxBox->setRange(toSpinValue(value.x()), toSpinValue(range.y()));
            maxBox->setValue(toSpinValue(value.y()));
        } else if (!m_RangeSliderList.isEmpty()) {
            CRangeSlider* slider = m_RangeSliderList.first();
            const QSignalBlocker blocker(slider);
            slider->setRange(range);
            placeHandle(slider, 0, value.x());
            placeHandle(slider, 1, value.y());
        }
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Strip operations

int CCustomDataWidget::nextColumn() const
{
    // Every control, separator and grid takes one column, so their sum is the next free one. After
    // a label and a grid it is 2. The per-type lists are left out because their controls are
    // already in m_WidgetList.
    return int(m_WidgetList.size() + m_nSeparatorCount + m_GridLayoutList.size());
}

void CCustomDataWidget::placeControl(QWidget* control)
{
    // The column is read before the control is appended; the other way round would leave a gap of
    // one column.
    ui->m_pLayout->addWidget(control, 0, nextColumn());
    m_WidgetList.append(control);
}

// The add functions return the position in the list of that control type, not the column. The
// signals of the free strip use the same numbering.
long long CCustomDataWidget::addLabel(QLabel* label)
{
    label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    placeControl(label);
    m_LabelList.append(label);
    return m_LabelList.size() - 1;
}

// Reports both each text change and the end of editing, unlike a property row. The validator is
// appended in step with the edit so that checkSenderText finds it under the same index.
long long CCustomDataWidget::addLineEdit(QLineEdit* lineEdit, const QString& placeHolder, long long validator)
{
    lineEdit->setPlaceholderText(placeHolder);
    lineEdit->setClearButtonEnabled(true);
    placeControl(lineEdit);
    m_LineEditList.append(lineEdit);
    m_ValidatorList.append(validator);
    connect(lineEdit, &QLineEdit::editingFinished, this, &CCustomDataWidget::SlotLineEdit_editingFinished);
    connect(lineEdit, &QLineEdit::textChanged, this, &CCustomDataWidget::SlotLineEdit_textChanged);
    return m_LineEditList.size() - 1;
}

long long CCustomDataWidget::addLineEdit(const QString& text, const QString& placeHolder)
{
    auto* lineEdit = new QLineEdit(text);
    m_Palette = lineEdit->palette();
    // The number lies outside Validator_e, so toValidator turns it into no validation.
    return addLineEdit(lineEdit, placeHolder, 999999);
}

long long CCustomDataWidget::addSpinBox(QSpinBox* spinBox)
{
    placeControl(spinBox);
    m_SpinBoxList.append(spinBox);
    connect(spinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &CCustomDataWidget::SlotSpinBox_valueChanged);
    return m_SpinBoxList.size() - 1;
}

long long CCustomDataWidget::addSpinBox(long long min, long long max)
{
    auto* spinBox = new QSpinBox;
    // Set before the box is connected, so a value moved by the new range is not reported.
    spinBox->setRange(toSpinValue(min), toSpinValue(max));
    return addSpinBox(spinBox);
}

// Sliders are only placed and listed; no signal is connected here, so whoever passes the slider in
// connects to it directly.
long long CCustomDataWidget::addSingleSlider(CSingleSlider* slider)
{
    placeControl(slider);
    m_SingleSliderList.append(slider);
    return m_SingleSliderList.size() - 1;
}

long long CCustomDataWidget::addRangeSlider(CRangeSlider* slider)
{
    placeControl(slider);
    m_RangeSliderList.append(slider);
    return m_RangeSliderList.size() - 1;
}

long long CCustomDataWidget::addPushButton(QPushButton* button)
{
    // The fixed size overrides whatever the caller set on the button.
    button->setFlat(true);
    button->setFixedSize(28, 28);
    placeControl(button);
    m_PushButtonList.append(button);
    connect(button, &QPushButton::clicked, this, &CCustomDataWidget::SlotPushButton_clicked);
    return m_PushButtonList.size() - 1;
}

void CCustomDataWidget::addPushButton(const QString& text, const QIcon& icon)
{
    addPushButton(icon.isNull() ? new QPushButton(text) : new QPushButton(icon, text));
}

long long CCustomDataWidget::addComboBox(QComboBox* comboBox)
{
    placeControl(comboBox);
    m_ComboBoxList.append(comboBox);
    // Items added before this point select the first entry silently; changes after it are
    // reported.
    connect(comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CCustomDataWidget::SlotComboBox_currentIndexChanged);
    comboBox->setStyleSheet("border: none");
    return m_ComboBoxList.size() - 1;
}

long long CCustomDataWidget::addComboBox(const QStringList& items)
{
    auto* comboBox = new QComboBox;
    comboBox->addItems(items);
    const QFontMetrics metrics(comboBox->font());
    int widest = 0;
    // Makes the closed box wide enough for its longest item plus 35 pixels: a widest text of 60
    // gives 95, and an empty list gives 35.
    for (const QString& item : items)
        widest = qMax(widest, metrics.horizontalAdvance(item));
    comboBox->setMinimumWidth(widest + 35);
    return addComboBox(comboBox);
}

long long CCustomDataWidget::addToolButton(QToolButton* button)
{
    const QList<QAction*> actions = button->actions();
    // The button starts with the look of its first action; without actions it keeps its own text
    // and icon.
    if (!actions.isEmpty()) {
        button->setText(actions.first()->text());
        button->setIcon(actions.first()->icon());
    }
    placeControl(button);
    m_ToolButtonList.append(button);
    return m_ToolButtonList.size() - 1;
}

long long CCustomDataWidget::addToolButton(const QStringList& texts)
{
    auto* button = new QToolButton;
    for (const QString& text : texts) {
        // The button is the action's parent, so the actions are deleted along with it.
        auto* action = new QAction(text, button);
        connect(action, &QAction::triggered, this, &CCustomDataWidget::SlotToolButtonAction_triggered);
        button->addAction(action);
    }
    return addToolButton(button);
}

void CCustomDataWidget::addSeperator(long long width, QSizePolicy::Policy policy)
{
    ui->m_pLayout->addItem(new QSpacerItem(int(width), 1, policy, policy), 1, nextColumn());
    // A spacer is not in m_WidgetList, so it is counted separately; otherwise the next control
    // would land in the same column.
    ++m_nSeparatorCount;
}

// The grid is empty and counts as one column, however many controls are later put inside it.
long long CCustomDataWidget::addGridLayout()
{
    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    ui->m_pLayout->addLayout(grid, 0, nextColumn());
    m_GridLayoutList.append(grid);
    return m_GridLayoutList.size() - 1;
}

void CCustomDataWidget::initializeTextButton(const QString& text, const QString& placeHolder, bool isReadOnly,
                                             const QIcon& icon, const QString& toolTip)
{
    // The edit goes in first so that the button stands to its right. Each is reported under the
    // index in its own list.
    const long long index = addLineEdit(text, placeHolder);
    if (isReadOnly)
        m_LineEditList.at(int(index))->setReadOnly(true);
    auto* button = icon.isNull() ? new QPushButton : new QPushButton(icon, QString());
    addPushButton(button);
    button->setToolTip(toolTip);
}

// ---------------------------------------------------------------------------
// Reporting edits

bool CCustomDataWidget::checkText(QLineEdit* lineEdit, long long validator)
{
    // The bounds span all finite doubles, so the validator's format decides and not the size of a
    // number.
    const bool valid = CTextValidator::isValid(lineEdit->text(), toValidator(validator), -DBL_MAX, DBL_MAX);
    // Starting from the saved palette and not the edit's current one brings back the normal colour
    // as soon as the text is valid again.
    QPalette palette = m_Palette;
    if (!valid)
        palette.setBrush(QPalette::Text, QBrush(Qt::red));
    lineEdit->setPalette(palette);
    return valid;
}

// Writes the index even when the text is invalid. A sender that is no line edit counts as valid
// with index -1, so the signal still goes out. The finished flag picks the check that shows a
// message; without it the text is only coloured.
bool CCustomDataWidget::checkSenderText(long long* index, bool finished)
{
    *index = indexOfSender(m_LineEditList, sender());
    QLineEdit* lineEdit = qobject_cast<QLineEdit*>(sender());
    const long long validator = m_ValidatorList.value(int(*index), Validator_None);
    return !lineEdit || (finished ? checkFinishedText(lineEdit, validator) : checkText(lineEdit, validator));
}

// Invalid text stays in the edit, in red, for the user to correct; the false result keeps the
// caller from reporting it.
bool CCustomDataWidget::checkFinishedText(QLineEdit* lineEdit, long long validator)
{
    if (checkText(lineEdit, validator))
        return true;
    // The message box takes the focus: the edit must not finish again meanwhile.
    const QSignalBlocker blocker(lineEdit);
    Prompt().message(WidgetManager()->getWidget(WidgetMainWindow), PromptWarning, "Invalid Value",
                     CTextValidator::invalidReason(lineEdit->text(), toValidator(validator), -DBL_MAX, DBL_MAX));
    return false;
}

void CCustomDataWidget::SlotLineEdit_editingFinished()
{
    long long index = -1;
    // The updating flag is tested first, so a change made by code neither colours the text nor
    // opens a message.
    if (!m_bIsUpdating && checkSenderText(&index, true))
        emit SignalLineEdit_editingFinished(m_Id, index);
}

void CCustomDataWidget::SlotLineEdit_textChanged(const QString& sText)
{
    long long index = -1;
    // Runs on each change, so it uses the quiet check: a message box at every key would make
    // typing impossible.
    if (!m_bIsUpdating && checkSenderText(&index, false))
        emit SignalLineEdit_textChanged(m_Id, index, sText);
}

void CCustomDataWidget::SlotSpinBox_valueChanged(int nValue)
{
    if (m_bIsUpdating)
        return;
    // The index tells the boxes of one strip apart, while m_Id identifies the strip.
    emit SignalSpinBox_valueChanged(m_Id, indexOfSender(m_SpinBoxList, sender()), nValue);
}

void CCustomDataWidget::SlotPushButton_clicked()
{
    if (m_bIsUpdating)
        return;
    emit SignalPushButton_clicked(m_Id, indexOfSender(m_PushButtonList, sender()));
}

void CCustomDataWidget::SlotComboBox_currentIndexChanged(int nValue)
{
    if (m_bIsUpdating)
        return;
    emit SignalComboBox_currentIndexChanged(m_Id, indexOfSender(m_ComboBoxList, sender()), nValue);
}

// Makes a tool button act like a choice list: the button takes on the text and icon of the
// triggered action, then its index and the action's index are reported. If two buttons share an
// action, the first one in the list answers for it.
void CCustomDataWidget::SlotToolButtonAction_triggered()
{
    if (m_bIsUpdating)
        return;
    auto* action = qobject_cast<QAction*>(sender());
    for (int i = 0; i < m_ToolButtonList.size(); ++i) {
        QToolButton* button = m_ToolButtonList.at(i);
        const int j = action ? button->actions().indexOf(action) : -1;
        if (j < 0)
            continue;
        button->setText(action->text());
        button->setIcon(action->icon());
        emit SignalToolButton_actionTriggered(m_Id, i, j);
        return;
    }
    // Reached when no listed button holds the action, or the slot was not started by one.
    emit SignalToolButton_actionTriggered(m_Id, -1, -1);
}

// The chosen font is only reported, not stored: m_Font and the button text change when
// updateProperty brings the value back. A dialog that returns false reports nothing.
void CCustomDataWidget::SlotChooseFont()
{
    QFont chosen;
    if (Prompt().font(WidgetManager()->getWidget(WidgetMainWindow), m_Font, "Select Font", &chosen))
        emit SignalFontChanged(m_Id, chosen);
}

// Works like SlotChooseFont: m_Color and the swatch wait for updateProperty.
void CCustomDataWidget::SlotChooseColor()
{
    QColor chosen;
    if (Prompt().color(WidgetManager()->getWidget(WidgetMainWindow), m_Color, "Select Color", false, &chosen))
        emit SignalColorChanged(m_Id, chosen);
}

void CCustomDataWidget::SlotTextChanged()
{
    QLineEdit* lineEdit = qobject_cast<QLineEdit*>(sender());
    // When called directly there is no sender, so the row's first edit is used.
    if (!lineEdit)
        lineEdit = getLineEdit(0);
    // A property row has a single edit, so its validator is at position 0; an empty list means no
    // validation.
    if (lineEdit && checkFinishedText(lineEdit, m_ValidatorList.value(0, Validator_None)))
        emit SignalTextChanged(m_Id, lineEdit->text());
}

void CCustomDataWidget::SlotComboBoxChanged(int nValue)
{
    if (m_bIsUpdating)
        return;
    emit SignalComboBoxChanged(m_Id, nValue);
}

// Has no updating check: updateProperty keeps the box quiet with a signal blocker instead.
void CCustomDataWidget::SlotSpinBoxChanged(int nValue)
{
    emit SignalSpinBoxChanged(m_Id, nValue);
}

void CCustomDataWidget::SlotSpinBoxEditingFinished()
{
    // Reports the final value even if it did not change during editing.
    if (auto* spinBox = qobject_cast<QSpinBox*>(sender()))
        emit SignalSpinBoxChanged(m_Id, spinBox->value());
}

void CCustomDataWidget::SlotSliderChanged(double dValue)
{
    emit SignalSliderChanged(m_Id, dValue);
}

void CCustomDataWidget::SlotMinIntChanged(int nValue)
{
    // Reports one end only: a minimum moved to 3 goes out as (3, 999999), and the receiver must
    // leave the maximum alone.
    emit SignalMinMaxChanged(m_Id, QPointF(nValue, NotSet));
}

void CCustomDataWidget::SlotMaxIntChanged(int nValue)
{
    // The mirror case: a maximum moved to 8 goes out as (999999, 8).
    emit SignalMinMaxChanged(m_Id, QPointF(NotSet, nValue));
}

void CCustomDataWidget::SlotMinDoubleChanged(double dValue)
{
    // The slider version sends the same pair form, but keeps fractions.
    emit SignalMinMaxChanged(m_Id, QPointF(dValue, NotSet));
}

void CCustomDataWidget::SlotMaxDoubleChanged(double dValue)
{
    emit SignalMinMaxChanged(m_Id, QPointF(NotSet, dValue));
}

void CCustomDataWidget::SlotCheckboxChecked()
{
    QCheckBox* checkBox = qobject_cast<QCheckBox*>(sender());
    // Without a sending check box, the first one in the row supplies the state.
    if (!checkBox && !m_CheckBoxList.isEmpty())
        checkBox = m_CheckBoxList.first();
    if (checkBox)
        emit SignalCheckboxChanged(m_Id, checkBox->isChecked());
}

// Serves both the plain button and the one beside a text; only the id is sent, since a row has one
// such button.
void CCustomDataWidget::SlotButtonClicked()
{
    emit SignalButtonPressed(m_Id);
}
