#pragma once

#include "core/CDataPack.h"

// Editor kind of a property, stored under "Property".
enum Property_e
{
    PropertyText = 0,        // line edit
    PropertyNone = 1,        // label only
    PropertyColor = 2,       // colour name and colour button
    PropertyFont = 3,        // font button
    PropertyComboBox = 4,    // combo box; the value is the index
    PropertyTextButton = 5,  // line edit with an icon button
    PropertyButton = 6,      // icon push button
    PropertyCheckBox = 7,    // check box
    PropertySpinBox = 8,     // integer spin box, optionally with a slider
    PropertySlider = 9,      // single-handle slider over a real range
    PropertyRange = 10,      // minimum and maximum
    PropertyLabel = 11,      // label only
    PropertyNoKind = 12      // write default of "Property"; names no kind
};

// One editable property of a property sheet: category, name, label text,
// editor kind, value and editor settings, all held as text.
class CDataProperty : public CDataPack
{
public:
    // An empty descriptor in text mode.
    CDataProperty();
    // A descriptor with its category, name, label text, kind and value text.
    CDataProperty(const QString& category, const QString& name, const QString& text, Property_e property,
                  const QString& value);
    ~CDataProperty() override;

    // A label row (kind 11).
    static CDataProperty LabelProperty(const QString& category, const QString& name, const QString& text,
                                       bool isBold);
    // A combo box row (kind 4); the value is the index as decimal text.
    static CDataProperty ComboBoxProperty(const QString& category, const QString& name, const QString& text,
                                          const QStringList& possibleValues, const QString& value);
    // An integer spin box row (kind 8); the value is decimal text.
    static CDataProperty SpinBoxProperty(const QString& category, const QString& name, const QString& text,
                                         const QPoint& range, const QString& specialValueText,
                                         const QString& value, bool includeSlider);
    // An icon push button row (kind 6); the value is the icon's resource path.
    static CDataProperty ButtonProperty(const QString& category, const QString& name, const QString& text,
                                        const QString& value);
    // A line edit row (kind 0) with a Validator_e check.
    static CDataProperty TextProperty(const QString& category, const QString& name, const QString& text,
                                      bool isReadOnly, const QString& placeHolder, const QString& value,
                                      long long validator);
    // A line edit row with an icon button (kind 5).
    static CDataProperty TextButtonProperty(const QString& category, const QString& name, const QString& text,
                                            const QString& placeHolder, const QString& icon, const QString& value,
                                            bool isReadOnly, long long validator);
    // A range row (kind 10) edited with two spin boxes or a two-handle slider.
    static CDataProperty DoubleRangeProperty(const QString& category, const QString& name, const QString& text,
                                             const QPointF& range, const QPointF& value, bool isInt,
                                             bool includeSpinbox);
    // A single-handle slider row (kind 9).
    static CDataProperty SingleRangeProperty(const QString& category, const QString& name, const QString& text,
                                             const QPointF& range, double value, bool isInt);
    // A range row (kind 10) with the default editor.
    static CDataProperty MinMaxRangeProperty(const QString& category, const QString& name, const QString& text,
                                             const QPointF& range, const QPointF& value, bool isInt);

    // The property's identifier within its sheet ("Name").
    QString getName() const;
    void setName(const QString& name);
    // The group the property is listed under ("Category").
    QString getCategory() const;
    void setCategory(const QString& category);
    // The label shown before the editor ("Text").
    QString getText() const;
    void setText(const QString& text);
    // Whether the property's row is shown ("IsVisible", default true).
    bool getIsVisible() const;
};
