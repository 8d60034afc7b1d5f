/*
 * Builds the descriptors of a property sheet, each a set of named parameters held as text, with no
 * data members of its own. A factory first runs the five-argument constructor, which writes the
 * keys shared by all kinds, then adds the keys that its editor kind needs. The accessors at the
 * end work on the same keys, so a key's spelling is the only link between the code that writes it
 * and the code that reads it.
 */
#include "core/CDataProperty.h"

namespace
{
// Write defaults for "Range" and for point-shaped values. CDataPropertyPack passes the same points
// when it writes these types later, so a change here has to be made there too, or one key would be
// written with two different defaults.
const QPoint NotSetPoint(CDataPack::NotSetNumber, CDataPack::NotSetNumber);
const QPointF NotSetPointF(CDataPack::NotSetNumber, CDataPack::NotSetNumber);
}

CDataProperty::CDataProperty()
{
    m_bTextMode = true;
}

CDataProperty::CDataProperty(const QString& category, const QString& name, const QString& text,
                             Property_e property, const QString& value)
{
    // Comes before the writes below so that text mode already holds for the first key.
    m_bTextMode = true;
    setParameter("Category", category, QString());
    setParameter("Name", name, QString());
    setParameter("Text", text, QString());
    // The write default is PropertyNoKind and not 0, because 0 is a real kind, PropertyText. A
    // spin box row stores 8 here.
    setParameter("Property", static_cast<long long>(property), static_cast<long long>(PropertyNoKind));
    // Takes text whatever the kind; factories with a typed value pass an empty string and write
    // "Value" again themselves.
    setParameter("Value", value, QString());
}

CDataProperty::~CDataProperty() = default;

CDataProperty CDataProperty::LabelProperty(const QString& category, const QString& name, const QString& text,
                                           bool isBold)
{
    CDataProperty property(category, name, text, PropertyLabel, QString());
    property.setParameter("IsBold", isBold, true);
    return property;
}

CDataProperty CDataProperty::ComboBoxProperty(const QString& category, const QString& name, const QString& text,
                                              const QStringList& possibleValues, const QString& value)
{
    CDataProperty property(category, name, text, PropertyComboBox, value);
    // The text form joins the items with commas and drops empty parts on reading, so an item must
    // be non-empty and free of commas. An item "a,b" would come back as two and shift the index of
    // those after it.
    property.setParameter("PossibleValues", possibleValues, QStringList());
    return property;
}

CDataProperty CDataProperty::SpinBoxProperty(const QString& category, const QString& name, const QString& text,
                                             const QPoint& range, const QString& specialValueText,
                                             const QString& value, bool includeSlider)
{
    CDataProperty property(category, name, text, PropertySpinBox, value);
    // The limits are whole numbers here, unlike the real limits of the slider and range rows:
    // QPoint(1, 10) becomes "1,10", and its reader accepts exactly two 32-bit integers.
    property.setParameter("Range", range, NotSetPoint);
    property.setParameter("SpecialValueText", specialValueText, QString());
    property.setParameter("IncludeSlider", includeSlider, true);
    return property;
}

CDataProperty CDataProperty::ButtonProperty(const QString& category, const QString& name, const QString& text,
                                            const QString& value)
{
    CDataProperty property(category, name, text, PropertyButton, QString());
    property.setParameter("Value", value, QString());
    return property;
}

CDataProperty CDataProperty::TextProperty(const QString& category, const QString& name, const QString& text,
                                          bool isReadOnly, const QString& placeHolder, const QString& value,
                                          long long validator)
{
    CDataProperty property(category, name, text, PropertyText, value);
    property.setParameter("IsReadOnly", isReadOnly, true);
    property.setParameter("PlaceHolder", placeHolder, QString());
    // Held as a plain integer, with NotSetNumber as the write default, as for other integer
    // parameters.
    property.setParameter("Validator", validator, NotSetNumber);
    return property;
}

// Placeholder, icon and value are neighbouring strings, so swapped arguments still compile;
// TextProperty also takes its read-only flag earlier than this factory does.
CDataProperty CDataProperty::TextButtonProperty(const QString& category, const QString& name, const QString& text,
                                                const QString& placeHolder, const QString& icon,
                                                const QString& value, bool isReadOnly, long long validator)
{
    CDataProperty property(category, name, text, PropertyTextButton, value);
    property.setParameter("Icon", icon, QString());
    property.setParameter("PlaceHolder", placeHolder, QString());
    property.setParameter("IsReadOnly", isReadOnly, true);
    property.setParameter("Validator", validator, NotSetNumber);
    return property;
}

CDataProperty CDataProperty::DoubleRangeProperty(const QString& category, const QString& name, const QString& text,
                                                 const QPointF& range, const QPointF& value, bool isInt,
                                                 bool includeSpinbox)
{
    CDataProperty property(category, name, text, PropertyRange, QString());
    // Replaces the empty text left by the constructor with both ends in one value, for example
    // QPointF(0.5, 2) as "0.5,2".
    property.setParameter("Value", value, NotSetPointF);
    property.setParameter("Range", range, NotSetPointF);
    property.setParameter("IsInt", isInt, true);
    // This key is what sets the row apart from one made by MinMaxRangeProperty, which has the same
    // kind.
    property.setParameter("IncludeSpinbox", includeSpinbox, true);
    return property;
}

CDataProperty CDataProperty::SingleRangeProperty(const QString& category, const QString& name, const QString& text,
                                                 const QPointF& range, double value, bool isInt)
{
    CDataProperty property(category, name, text, PropertySlider, QString());
    // The cast gives the default the same type as the value, since NotSetNumber itself is an
    // integer.
    property.setParameter("Value", value, double(NotSetNumber));
    property.setParameter("Range", range, NotSetPointF);
    property.setParameter("IsInt", isInt, true);
    return property;
}

// Leaves "IncludeSpinbox" unwritten, so whoever reads that key gets the default they pass in.
CDataProperty CDataProperty::MinMaxRangeProperty(const QString& category, const QString& name, const QString& text,
                                                 const QPointF& range, const QPointF& value, bool isInt)
{
    CDataProperty property(category, name, text, PropertyRange, QString());
    property.setParameter("Value", value, NotSetPointF);
    property.setParameter("Range", range, NotSetPointF);
    property.setParameter("IsInt", isInt, true);
    return property;
}

QString CDataProperty::getName() const
{
    return getParameterString("Name", QString());
}

// A sheet compares names afresh on each lookup, so renaming a descriptor it holds takes effect at
// once. Giving it the name of an earlier descriptor makes it unreachable by name, as the first
// match wins.
void CDataProperty::setName(const QString& name)
{
    setParameter("Name", name, QString());
}

QString CDataProperty::getCategory() const
{
    return getParameterString("Category", QString());
}

// The sheet derives its category list from these strings by exact comparison, so a new spelling
// creates a new category.
void CDataProperty::setCategory(const QString& category)
{
    setParameter("Category", category, QString());
}

QString CDataProperty::getText() const
{
    return getParameterString("Text", QString());
}

void CDataProperty::setText(const QString& text)
{
    setParameter("Text", text, QString());
}

// The factories leave this key unwritten, so their rows count as shown until it is set to false.
// It is separate from "IsHiddenData", which takes a descriptor out of the sheet's listings.
bool CDataProperty::getIsVisible() const
{
    return getParameterBool("IsVisible", true);
}
