#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QPoint>
#include <QPointF>
#include <QSizePolicy>
#include <QVector>
#include <QWidget>

class CDataProperty;
class CRangeSlider;
class CSingleSlider;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace Ui
{
class CCustomDataWidget;
}

// One horizontal row of controls inside a tree or table cell: either a label
// with the editor of a property descriptor, or a strip of controls added left
// to right. Every user action is reported through a signal carrying the
// identity the owner gave the row; the row never writes a descriptor.
class CCustomDataWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CCustomDataWidget(QWidget* parent);
    ~CCustomDataWidget() override;

    // The identity carried by every signal; (-1, -1) until set.
    void setId(const QPoint& id) { m_Id = id; }
    QPoint getId() const { return m_Id; }
    // The line edit at the index, or null.
    QLineEdit* getLineEdit(long long index) const;

    // Builds the label and the editor of a descriptor.
    void initializeProperty(const CDataProperty& property);
    // Sets the editors of a row from the descriptor it was built from; sends no signal.
    void updateProperty(const CDataProperty& property);

    // Strip operations: each places its control in the next column and gives its index in its kind's list.
    long long addLabel(QLabel* label);
    long long addLineEdit(QLineEdit* lineEdit, const QString& placeHolder, long long validator);
    long long addLineEdit(const QString& text, const QString& placeHolder);
    long long addSpinBox(QSpinBox* spinBox);
    long long addSpinBox(long long min, long long max);
    long long addSingleSlider(CSingleSlider* slider);
    long long addRangeSlider(CRangeSlider* slider);
    long long addPushButton(QPushButton* button);
    void addPushButton(const QString& text, const QIcon& icon);
    long long addComboBox(QComboBox* comboBox);
    long long addComboBox(const QStringList& items);
    long long addToolButton(QToolButton* button);
    long long addToolButton(const QStringList& texts);
    // A spacer of the width in the next column (not a control).
    void addSeperator(long long width, QSizePolicy::Policy policy);
    // An empty grid with spacing 0 in the next column; gives its index.
    long long addGridLayout();
    // A line edit (read-only when asked) with an icon button beside it.
    void initializeTextButton(const QString& text, const QString& placeHolder, bool isReadOnly, const QIcon& icon,
                              const QString& toolTip);

signals:
    void SignalLineEdit_editingFinished(QPoint nId, qint64 nIndex);
    void SignalLineEdit_textChanged(QPoint nId, qint64 nIndex, QString sText);
    void SignalSpinBox_valueChanged(QPoint nId, qint64 nIndex, qint64 nValue);
    void SignalPushButton_clicked(QPoint nId, qint64 nIndex);
    void SignalComboBox_currentIndexChanged(QPoint nId, qint64 nIndex, qint64 nValue);
    void SignalToolButton_actionTriggered(QPoint nId, qint64 nIndex, qint64 nActionIndex);
    void SignalFontChanged(QPoint nId, QFont qFont);
    void SignalColorChanged(QPoint nId, QColor qColor);
    void SignalTextChanged(QPoint nId, QString sText);
    void SignalComboBoxChanged(QPoint nId, qint64 nIndex);
    void SignalSpinBoxChanged(QPoint nId, qint64 nValue);
    void SignalSliderChanged(QPoint nId, double dValue);
    // The changed bound; 999999 stands for the bound that did not change.
    void SignalMinMaxChanged(QPoint nId, QPointF dValue);
    void SignalCheckboxChanged(QPoint nId, bool bChecked);
    void SignalButtonPressed(QPoint nId);

private slots:
    void SlotLineEdit_editingFinished();
    void SlotLineEdit_textChanged(const QString& sText);
    void SlotSpinBox_valueChanged(int nValue);
    void SlotPushButton_clicked();
    void SlotComboBox_currentIndexChanged(int nValue);
    void SlotToolButtonAction_triggered();
    void SlotChooseFont();
    void SlotChooseColor();
    void SlotTextChanged();
    void SlotComboBoxChanged(int nValue);
    void SlotSpinBoxChanged(int nValue);
    void SlotSpinBoxEditingFinished();
    void SlotSliderChanged(double dValue);
    void SlotMinIntChanged(int nValue);
    void SlotMaxIntChanged(int nValue);
    void SlotMinDoubleChanged(double dValue);
    void SlotMaxDoubleChanged(double dValue);
    void SlotCheckboxChecked();
    void SlotButtonClicked();

private:
    // The column the next strip control takes.
    int nextColumn() const;
    // Places a strip control and lists it.
    void placeControl(QWidget* control);
    // Tests a line edit's text with its check, colours it and tells whether it passed.
    bool checkText(QLineEdit* lineEdit, long long validator);
    // Checks the text of the strip line edit that sent the signal (a finished edit as
    // checkFinishedText does); gives its index.
    bool checkSenderText(long long* index, bool finished);
    // The check of a finished edit: a text that fails it is shown in red and the user is told why.
    bool checkFinishedText(QLineEdit* lineEdit, long long validator);
    // A line edit of a property row, its palette taken as the normal one.
    QLineEdit* makeRowLineEdit(const QString& text, bool readOnly, const QString& placeHolder);

    Ui::CCustomDataWidget* ui;
    bool m_bIsUpdating = false;
    QPoint m_Id;
    QVector<QWidget*> m_WidgetList;
    long long m_nSeparatorCount = 0;
    QVector<QLabel*> m_LabelList;
    QPalette m_Palette;
    QVector<QLineEdit*> m_LineEditList;
    QVector<long long> m_ValidatorList;
    QVector<QSpinBox*> m_SpinBoxList;
    QVector<QPushButton*> m_PushButtonList;
    QVector<QComboBox*> m_ComboBoxList;
    QVector<QToolButton*> m_ToolButtonList;
    QVector<QGridLayout*> m_GridLayoutList;
    QVector<QCheckBox*> m_CheckBoxList;
    QVector<CSingleSlider*> m_SingleSliderList;
    QVector<CRangeSlider*> m_RangeSliderList;
    QFont m_Font;
    QColor m_Color;
};
