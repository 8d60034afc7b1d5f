#pragma once

#include "core/CDataProperty.h"

#include <QVector>

// A property sheet: a descriptor in text mode whose own keys hold its
// owner's data, with an ordered list of descriptors found by name. Derived
// classes learn of edits through modifyProperty and propertyParameterChanged.
class CDataPropertyPack : public CDataProperty
{
    template <class V>
    using EnableIfInteger =
        typename std::enable_if<std::is_integral<V>::value && !std::is_same<V, bool>::value, int>::type;

public:
    // An empty sheet in text mode.
    CDataPropertyPack();
    // Copies the own keys and the descriptors; the category table starts empty.
    CDataPropertyPack(const CDataPropertyPack& other);
    ~CDataPropertyPack() override;
    // Takes the own keys and the descriptors; keeps this sheet's category table.
    CDataPropertyPack& operator=(const CDataPropertyPack& other);

    // The sheet's own keys followed by its descriptors.
    QByteArray saveToByteArray() const override;
    // Loads the own keys and replaces the listed descriptors that the bytes
    // hold; adds or removes none. False, sheet unchanged, for damaged bytes.
    bool loadFromByteArray(QByteArray array, double version) override;

    // Replaces the first descriptor of the same name, or appends the descriptor.
    virtual void setDataProperty(const CDataProperty& property);
    // Called when the user presses the button of the named property.
    virtual void modifyProperty(QString name);
    // Called after a write that changed a parameter of the named property.
    virtual void propertyParameterChanged(QString name, QString key);

    // The first descriptor of that name; an empty spare when there is none.
    CDataProperty& getDataProperty(const QString& name);
    const CDataProperty& getDataProperty(const QString& name) const;
    // A copy of the first descriptor of that name, or an empty descriptor.
    CDataProperty getDataPropertyCopy(const QString& name) const;
    // Categories of the listed (not hidden) descriptors, each once, in order.
    QStringList getCategoryList() const;
    // Copies of the listed (not hidden) descriptors of a category, in order.
    QVector<CDataProperty> getDataPropertyList(const QString& category) const;
    // Sets the icon of a category, adding the category when it is new.
    void setCategoryIcon(const QString& category, const QString& icon);

    // Writes a parameter of the named descriptor and reports a change through
    // propertyParameterChanged; a name no descriptor has is ignored.
    void setPropertyParameter(const QString& name, const QString& key, const QString& value);
    void setPropertyParameter(const QString& name, const QString& key, const char* value);
    void setPropertyParameter(const QString& name, const QString& key, long long value);
    void setPropertyParameter(const QString& name, const QString& key, double value);
    void setPropertyParameter(const QString& name, const QString& key, bool value);
    void setPropertyParameter(const QString& name, const QString& key, const QPoint& value);
    void setPropertyParameter(const QString& name, const QString& key, const QPointF& value);
    void setPropertyParameter(const QString& name, const QString& key, const DVector3D& value);
    void setPropertyParameter(const QString& name, const QString& key, const QColor& value);
    void setPropertyParameter(const QString& name, const QString& key, const QFont& value);
    template <class V, EnableIfInteger<V> = 0>
    void setPropertyParameter(const QString& name, const QString& key, V value)
    {
        setPropertyParameter(name, key, static_cast<long long>(value));
    }

    // Writes the "Value" of the named descriptor.
    void setPropertyValue(const QString& name, const QString& value);
    void setPropertyValue(const QString& name, const char* value);
    void setPropertyValue(const QString& name, long long value);
    void setPropertyValue(const QString& name, double value);
    void setPropertyValue(const QString& name, bool value);
    void setPropertyValue(const QString& name, const QPointF& value);
    void setPropertyValue(const QString& name, const DVector3D& value);
    void setPropertyValue(const QString& name, const QColor& value);
    void setPropertyValue(const QString& name, const QFont& value);
    template <class V, EnableIfInteger<V> = 0> void setPropertyValue(const QString& name, V value)
    {
        setPropertyValue(name, static_cast<long long>(value));
    }
    // Shows or hides the named property's row ("IsVisible").
    void setPropertyVisible(const QString& name, bool visible);

    // A parameter of the named descriptor, or the default.
    bool getPropertyParameterBool(const QString& name, const QString& key, bool def) const;
    long long getPropertyParameterInt(const QString& name, const QString& key, long long def) const;
    double getPropertyParameterDouble(const QString& name, const QString& key, double def) const;
    QPointF getPropertyParameterQPointF(const QString& name, const QString& key, const QPointF& def) const;
    DVector3D getPropertyParameterDVector3D(const QString& name, const QString& key, const DVector3D& def) const;
    QColor getPropertyParameterColor(const QString& name, const QString& key, const QColor& def) const;
    QFont getPropertyParameterFont(const QString& name, const QString& key, const QFont& def) const;
    QString getPropertyParameterString(const QString& name, const QString& key, const QString& def) const;

    // The "Value" of the named descriptor, or the default.
    bool getPropertyValueBool(const QString& name, bool def) const;
    long long getPropertyValueInt(const QString& name, long long def) const;
    double getPropertyValueDouble(const QString& name, double def) const;
    QPointF getPropertyValueQPointF(const QString& name, const QPointF& def) const;
    DVector3D getPropertyValueDVector3D(const QString& name, const DVector3D& def) const;
    QColor getPropertyValueColor(const QString& name, const QColor& def) const;
    QFont getPropertyValueFont(const QString& name, const QFont& def) const;
    QString getPropertyValueString(const QString& name, const QString& def) const;

private:
    // Index of the first descriptor of that name, or -1.
    int propertyIndex(const QString& name) const;
    // Writes one parameter and reports the change.
    template <class T> void writeProperty(const QString& name, const QString& key, const T& value, const T& def);

    CDataProperty m_EmptyProperty;
    QVector<CDataProperty> m_PropertyList;
    QStringList m_CategoryList;
    QStringList m_CategoryIconList;
};
