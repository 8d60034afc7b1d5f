/*
 * Keeps an ordered list of property descriptors and gives access to their parameters by property
 * name. Typed setters all end in writeProperty, which finds the descriptor, stores the value and
 * calls propertyParameterChanged when something changed. Typed getters go through the const
 * getDataProperty, where an unknown name leads to an empty spare and so to the caller's default.
 * Saving writes the sheet's own keys and all descriptors; loading checks the whole input first and
 * then updates only descriptors the sheet already has, so the list must be built before loading.
 */
#include "core/CDataPropertyPack.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"

#include <QLoggingCategory>

namespace
{
// Used when a write names a property that the sheet does not have.
Q_LOGGING_CATEGORY(lcProperty, "tavlo.property")

// Smallest stored descriptor: a length word and an empty pack.
constexpr qint64 MinEntryBytes = 4 + 100;
}

CDataPropertyPack::CDataPropertyPack() = default;

// The base starts as an empty descriptor in text mode, and the assignment then fills in the own
// keys and the list.
CDataPropertyPack::CDataPropertyPack(const CDataPropertyPack& other) : CDataProperty()
{
    *this = other;
}

CDataPropertyPack::~CDataPropertyPack() = default;

CDataPropertyPack& CDataPropertyPack::operator=(const CDataPropertyPack& other)
{
    if (this == &other)
        return *this;
    // Calling the CDataPack operator directly loses nothing, since CDataProperty adds no data
    // members.
    CDataPack::operator=(other);
    m_PropertyList = other.m_PropertyList;
    return *this;
}

// Linear search with exact, case-sensitive comparison. No separate index is stored, so nothing
// needs updating when a descriptor is renamed.
int CDataPropertyPack::propertyIndex(const QString& name) const
{
    for (int index = 0; index < m_PropertyList.size(); ++index)
        if (m_PropertyList.at(index).getName() == name)
            return index;
    return -1;
}

// ---------------------------------------------------------------------------
// Byte form: the own keys as a byte array, a 64-bit descriptor count, then
// one byte array per descriptor.

QByteArray CDataPropertyPack::saveToByteArray() const
{
    CByteWriter writer;
    // The qualified call saves just the own keys; an unqualified one would call this method again
    // without end. The count is widened to 64 bits so that the stored form does not depend on the
    // type of size().
    writer << CDataPack::saveToByteArray() << qint64(m_PropertyList.size());
    // Hidden descriptors are written too, but the category icons are not.
    for (const CDataProperty& property : m_PropertyList)
        writer << property.saveToByteArray();
    return writer.bytes();
}

bool CDataPropertyPack::loadFromByteArray(QByteArray array, double version)
{
    CByteReader in(array);
    QByteArray own;
    qint64 count = 0;
    // The count has to pass readCount, given the 104-byte minimum of an entry, before it is used
    // to reserve memory.
    if (!in.read(own) || !in.readCount(count, MinEntryBytes))
        return false;
    // A plain CDataPack copy takes the load, so a failure leaves this sheet's own keys as they
    // were and the call runs the base version, not this override.
    CDataPack ownPart(*this);
    if (!ownPart.loadFromByteArray(own, version))
        return false;
    // All descriptors are read into a separate list first; a bad last entry must not leave the
    // earlier ones already applied.
    QVector<CDataProperty> stored;
    stored.reserve(int(count));
    for (qint64 n = 0; n < count; ++n) {
        QByteArray bytes;
        CDataProperty property;
        if (!in.read(bytes) || !property.loadFromByteArray(bytes, version))
            return false;
        stored.append(property);
    }

    // Nothing below can return false, so the sheet changes only from here on.
    CDataPack::operator=(ownPart);
    for (const CDataProperty& property : stored) {
        // With A and B in the sheet and B and C in the bytes, B is replaced, A stays and C is
        // dropped. The whole descriptor is taken, editor settings included, and
        // propertyParameterChanged is not called.
        const int index = propertyIndex(property.getName());
        if (index >= 0)
            m_PropertyList[index] = property;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Descriptors

void CDataPropertyPack::setDataProperty(const CDataProperty& property)
{
    // A replacement keeps its place in the list, so the order of rows does not move. Unnamed
    // descriptors all match the empty name, so a second one replaces the first. No change is
    // reported.
    const int index = propertyIndex(property.getName());
    if (index >= 0)
        m_PropertyList[index] = property;
    else
        m_PropertyList.append(property);
}

void CDataPropertyPack::modifyProperty(QString)
{
}

// Empty by default. writeProperty calls it once the new value is stored, so an override can read
// it back; an override that changes parameters through the setters is called again for those
// changes.
void CDataPropertyPack::propertyParameterChanged(QString, QString)
{
}

// The reference points into the list and must not be kept across an append or a load. Writes
// through it bypass propertyParameterChanged. Check that the name exists before writing, because
// all unknown names share the one spare.
CDataProperty& CDataPropertyPack::getDataProperty(const QString& name)
{
    const int index = propertyIndex(name);
    return index >= 0 ? m_PropertyList[index] : m_EmptyProperty;
}

const CDataProperty& CDataPropertyPack::getDataProperty(const QString& name) const
{
    const int index = propertyIndex(name);
    // Both branches are lvalues, so this returns a reference to a stored object and not to a
    // temporary.
    return index >= 0 ? m_PropertyList.at(index) : m_EmptyProperty;
}

CDataProperty CDataPropertyPack::getDataPropertyCopy(const QString& name) const
{
    const int index = propertyIndex(name);
    return index >= 0 ? m_PropertyList.at(index) : CDataProperty();
}

QStringList CDataPropertyPack::getCategoryList() const
{
    QStringList categories;
    for (const CDataProperty& property : m_PropertyList) {
        // A category whose descriptors are all hidden does not appear. "IsVisible" plays no part
        // here, so a row that is merely not shown still counts.
        if (property.getParameterBool("IsHiddenData", false))
            continue;
        const QString category = property.getCategory();
        if (!categories.contains(category))
            categories.append(category);
    }
    return categories;
}

// Changes to the returned copies reach the sheet only when they are handed back through
// setDataProperty.
QVector<CDataProperty> CDataPropertyPack::getDataPropertyList(const QString& category) const
{
    QVector<CDataProperty> properties;
    for (const CDataProperty& property : m_PropertyList)
        if (!property.getParameterBool("IsHiddenData", false) && property.getCategory() == category)
            properties.append(property);
    return properties;
}

void CDataPropertyPack::setCategoryIcon(const QString& category, const QString& icon)
{
    // The two lists run in parallel: the icon at an index belongs to the category at the same
    // index. They must grow together, as the two appends below do.
    const int index = m_CategoryList.indexOf(category);
    if (index >= 0) {
        m_CategoryIconList[index] = icon;
        return;
    }
    m_CategoryList.append(category);
    m_CategoryIconList.append(icon);
}

// ---------------------------------------------------------------------------
// Parameters

template <class T>
void CDataPropertyPack::writeProperty(const QString& name, const QString& key, const T& value, const T& def)
{
    const int index = propertyIndex(name);
    // Stops before the list is indexed with -1; a write never creates a descriptor.
    if (index < 0) {
        qCWarning(lcProperty) << "No property" << name << "to write" << key << "into";
        return;
    }
    m_PropertyList[index].setParameter(key, value, def);
    // The hook is the last step and index is not used after it, so an override may add
    // descriptors.
    if (m_PropertyList.at(index).getIsChanged())
        propertyParameterChanged(name, key);
}

void CDataPropertyPack::setPropertyParameter(const QString& name, const QString& key, const QString& value)
{
    writeProperty(name, key, value, QString());
}

// Without this overload a string literal would pick the bool one, since pointer to bool is a
// built-in conversion and is preferred to building a QString. The bytes are taken as UTF-8.
void CDataPropertyPack::setPropertyParameter(const QString& name, const QString& key, const char* value)
{
    writeProperty(name, key, QString::fromUtf8(value), QString());
}

// Other integer types arrive here through the header's template; without it an int would be
// ambiguous between long long, double and bool.
void CDataPropertyPack::setPropertyParameter(const QString& name, const QString& key, long long value)
{
    writeProperty(name, key, value, NotSetNumber);
}

void CDataPropertyPack::setPropertyParameter(const QString& name, const QString& key, double value)
{
    // The cast is required: an uncast NotSetNumber would make T both double and long long.
    writeProperty(name, key, value, double(NotSetNumber));
}

void CDataPropertyPack::setPropertyParameter(const QString& name, const QString& key, bool value)
{
    writeProperty(name, key, value, true);
}

void CDataPropertyPack::setPropertyParameter(const QString& name, const QString& key, const QPoint& value)
{
    writeProperty(name, key, value, QPoint(NotSetNumber, NotSetNumber));
}

void CDataPropertyPack::setPropertyParameter(const QString& name, const QString& key, const QPointF& value)
{
    writeProperty(name, key, value, QPointF(NotSetNumber, NotSetNumber));
}

void CDataPropertyPack::setPropertyParameter(const QString& name, const QString& key, const DVector3D& value)
{
    writeProperty(name, key, value, DVector3D(NotSetNumber, NotSetNumber, NotSetNumber));
}

// The text form has no alpha, so a half-transparent red is kept as "#ff0000".
void CDataPropertyPack::setPropertyParameter(const QString& name, const QString& key, const QColor& value)
{
    writeProperty(name, key, value, QColor(Qt::black));
}

void CDataPropertyPack::setPropertyParameter(const QString& name, const QString& key, const QFont& value)
{
    // QFont() is the application's default font, so this write default depends on the running
    // application.
    writeProperty(name, key, value, QFont());
}

void CDataPropertyPack::setPropertyValue(const QString& name, const QString& value)
{
    setPropertyParameter(name, "Value", value);
}

// Passes the pointer on unchanged so that the matching overload above turns it into text.
void CDataPropertyPack::setPropertyValue(const QString& name, const char* value)
{
    setPropertyParameter(name, "Value", value);
}

// For a combo box this is the index; 2 gives "2", the same form ComboBoxProperty takes.
void CDataPropertyPack::setPropertyValue(const QString& name, long long value)
{
    setPropertyParameter(name, "Value", value);
}

// The text keeps ten significant digits, so 2.0 / 3 is stored as "0.6666666667" and reads back
// slightly different.
void CDataPropertyPack::setPropertyValue(const QString& name, double value)
{
    setPropertyParameter(name, "Value", value);
}

void CDataPropertyPack::setPropertyValue(const QString& name, bool value)
{
    setPropertyParameter(name, "Value", value);
}

// A QPoint argument also lands here, through Qt's implicit conversion to QPointF.
void CDataPropertyPack::setPropertyValue(const QString& name, const QPointF& value)
{
    setPropertyParameter(name, "Value", value);
}

void CDataPropertyPack::setPropertyValue(const QString& name, const DVector3D& value)
{
    setPropertyParameter(name, "Value", value);
}

void CDataPropertyPack::setPropertyValue(const QString& name, const QColor& value)
{
    setPropertyParameter(name, "Value", value);
}

void CDataPropertyPack::setPropertyValue(const QString& name, const QFont& value)
{
    setPropertyParameter(name, "Value", value);
}

// Goes through the normal write path, so an override of propertyParameterChanged sees the key
// "IsVisible".
void CDataPropertyPack::setPropertyVisible(const QString& name, bool visible)
{
    setPropertyParameter(name, "IsVisible", visible);
}

// Only "1" and "0" count as values; a text such as "true" gives def.
bool CDataPropertyPack::getPropertyParameterBool(const QString& name, const QString& key, bool def) const
{
    return getDataProperty(name).getParameterBool(key, def);
}

long long CDataPropertyPack::getPropertyParameterInt(const QString& name, const QString& key, long long def) const
{
    return getDataProperty(name).getParameterInt(key, def);
}

double CDataPropertyPack::getPropertyParameterDouble(const QString& name, const QString& key, double def) const
{
    return getDataProperty(name).getParameterDouble(key, def);
}

QPointF CDataPropertyPack::getPropertyParameterQPointF(const QString& name, const QString& key,
                                                       const QPointF& def) const
{
    return getDataProperty(name).getParameterQPointF(key, def);
}

// The text may separate its three numbers by commas or blanks, so "1 2 3" and "1,2,3" read the
// same.
DVector3D CDataPropertyPack::getPropertyParameterDVector3D(const QString& name, const QString& key,
                                                           const DVector3D& def) const
{
    return getDataProperty(name).getParameterDVector3D(key, def);
}

// The default covers an empty text only. A text that names no colour gives an invalid QColor, so
// callers should test isValid().
QColor CDataPropertyPack::getPropertyParameterColor(const QString& name, const QString& key, const QColor& def) const
{
    return getDataProperty(name).getParameterColor(key, def);
}

QFont CDataPropertyPack::getPropertyParameterFont(const QString& name, const QString& key, const QFont& def) const
{
    return getDataProperty(name).getParameterFont(key, def);
}

QString CDataPropertyPack::getPropertyParameterString(const QString& name, const QString& key,
                                                      const QString& def) const
{
    return getDataProperty(name).getParameterString(key, def);
}

// The value getters differ from the parameter getters only in the fixed key, so the same fallback
// to def applies.
bool CDataPropertyPack::getPropertyValueBool(const QString& name, bool def) const
{
    return getPropertyParameterBool(name, "Value", def);
}

long long CDataPropertyPack::getPropertyValueInt(const QString& name, long long def) const
{
    return getPropertyParameterInt(name, "Value", def);
}

double CDataPropertyPack::getPropertyValueDouble(const QString& name, double def) const
{
    return getPropertyParameterDouble(name, "Value", def);
}

QPointF CDataPropertyPack::getPropertyValueQPointF(const QString& name, const QPointF& def) const
{
    return getPropertyParameterQPointF(name, "Value", def);
}

DVector3D CDataPropertyPack::getPropertyValueDVector3D(const QString& name, const DVector3D& def) const
{
    return getPropertyParameterDVector3D(name, "Value", def);
}

QColor CDataPropertyPack::getPropertyValueColor(const QString& name, const QColor& def) const
{
    return getPropertyParameterColor(name, "Value", def);
}

QFont CDataPropertyPack::getPropertyValueFont(const QString& name, const QFont& def) const
{
    return getPropertyParameterFont(name, "Value", def);
}

QString CDataPropertyPack::getPropertyValueString(const QString& name, const QString& def) const
{
    return getPropertyParameterString(name, "Value", def);
}
