/*
 * Checks the descriptors behind a property sheet and the sheet that holds them. A CDataProperty is
 * itself a text-mode pack, so its factories are judged by the key=text entries they leave, where
 * several values at their default leave no entry. The sheet finds descriptors by name, writes into
 * them through setPropertyValue and setPropertyParameter, and reports a real change through the
 * virtual propertyParameterChanged, which a recording subclass collects. Loading a saved sheet
 * replaces matching descriptors among those already present, and a load that fails must leave the
 * sheet as it was.
 */
#include "core/CDataPropertyPack.h"

#include <gtest/gtest.h>

namespace
{
// Records every reported change.
class CRecordingSheet : public CDataPropertyPack
{
public:
    // Joins name and key as in Check/Value, so the order and number of the reports can be compared
    // as one list.
    void propertyParameterChanged(QString name, QString key) override { changes.append(name + "/" + key); }
    QStringList changes;
};

// The text entries of a descriptor as "key=text", in table order.
QStringList entries(const CDataPack& property)
{
    QStringList list;
    for (const QString& key : property.getStringParameterNameList(""))
        list.append(key + "=" + property.getParameterString(key, "?"));
    return list;
}
}

TEST(CDataProperty, FactoriesWriteTheirKeysAsText)
{
    EXPECT_EQ(entries(CDataProperty::TextProperty("Cat", "N", "Label", false, "hint", "v", 2)),
              QStringList({"Category=Cat", "Name=N", "Text=Label", "Property=0", "Value=v", "IsReadOnly=0",
                           "PlaceHolder=hint", "Validator=2"}));
    // A range of 999999 in both parts writes no Range entry, and the true at the end leaves no
    // IsReadOnly entry, where false above wrote IsReadOnly=0.
    EXPECT_EQ(entries(CDataProperty::SpinBoxProperty("C", "S", "T", QPoint(999999, 999999), "", "4", true)),
              QStringList({"Category=C", "Name=S", "Text=T", "Property=8", "Value=4"}));
    EXPECT_EQ(entries(CDataProperty::TextProperty("C", "X", "T", true, "", "", 999999)),
              QStringList({"Category=C", "Name=X", "Text=T", "Property=0"}));
    EXPECT_EQ(entries(CDataProperty::DoubleRangeProperty("C", "R", "T", QPointF(0, 10), QPointF(2, 8), true, false)),
              QStringList({"Category=C", "Name=R", "Text=T", "Property=10", "Value=2,8", "Range=0,10",
                           "IncludeSpinbox=0"}));
    // Here 999999 is passed as the value, and the entry stays, holding the word Default.
    EXPECT_EQ(entries(CDataProperty::SingleRangeProperty("C", "S", "T", QPointF(0, 1), 999999, false)),
              QStringList({"Category=C", "Name=S", "Text=T", "Property=9", "Value=Default", "Range=0,1",
                           "IsInt=0"}));
    EXPECT_EQ(entries(CDataProperty::ComboBoxProperty("C", "K", "T", {"a", "b"}, "1")),
              QStringList({"Category=C", "Name=K", "Text=T", "Property=4", "Value=1", "PossibleValues=a,b"}));
    EXPECT_EQ(entries(CDataProperty::TextButtonProperty("C", "F", "T", "ph", ":/i.png", "f", false, 0)),
              QStringList({"Category=C", "Name=F", "Text=T", "Property=5", "Value=f", "Icon=:/i.png",
                           "PlaceHolder=ph", "IsReadOnly=0", "Validator=0"}));
    EXPECT_EQ(entries(CDataProperty::LabelProperty("C", "L", "T", false)),
              QStringList({"Category=C", "Name=L", "Text=T", "Property=11", "IsBold=0"}));
    EXPECT_EQ(entries(CDataProperty::ButtonProperty("C", "B", "T", ":/b.png")),
              QStringList({"Category=C", "Name=B", "Text=T", "Property=6", "Value=:/b.png"}));
    const CDataProperty plain("C", "P", "T", PropertyNoKind, "");
    // PropertyNoKind and the empty value add no entry, and with no IsVisible entry the descriptor
    // counts as visible.
    EXPECT_EQ(entries(plain), QStringList({"Category=C", "Name=P", "Text=T"}));
    EXPECT_TRUE(plain.getIsTextMode());
    EXPECT_TRUE(plain.getIsVisible());
}

TEST(CDataPropertyPack, WritesReportOnlyChanges)
{
    CRecordingSheet sheet;
    sheet.setDataProperty(CDataProperty("C", "Check", "T", PropertyCheckBox, ""));
    sheet.setDataProperty(CDataProperty::SingleRangeProperty("C", "Slide", "T", QPointF(0, 1), 0.5, true));

    sheet.setPropertyValue("Check", false);
    sheet.setPropertyValue("Check", false);
    EXPECT_EQ(sheet.changes, QStringList{"Check/Value"});
    // Writing true removes the entry, and the removal is reported. From then on the caller's
    // fallback decides, which is why the two reads below differ.
    sheet.setPropertyValue("Check", true);
    EXPECT_EQ(sheet.getDataProperty("Check").getStringParameterNameList("").contains("Value"), false);
    EXPECT_TRUE(sheet.getPropertyValueBool("Check", true));
    EXPECT_FALSE(sheet.getPropertyValueBool("Check", false));

    sheet.setPropertyValue("Slide", 999999.0);
    EXPECT_EQ(sheet.getPropertyValueString("Slide", ""), QString("Default"));
    EXPECT_EQ(sheet.changes, QStringList({"Check/Value", "Check/Value", "Slide/Value"}));

    sheet.setPropertyVisible("Slide", false);
    EXPECT_FALSE(sheet.getDataProperty("Slide").getIsVisible());
    EXPECT_EQ(sheet.changes.last(), QString("Slide/IsVisible"));
}

TEST(CDataPropertyPack, UnknownNamesAreIgnored)
{
    CRecordingSheet sheet;
    sheet.setDataProperty(CDataProperty("C", "A", "T", PropertyText, "a"));
    sheet.setPropertyValue("Missing", "text");
    // Neither write creates a descriptor or an entry, and the reads below answer the fallback or
    // an empty descriptor.
    sheet.setPropertyParameter("Missing", "Range", QPointF(1, 2));
    EXPECT_TRUE(sheet.changes.isEmpty());
    EXPECT_EQ(sheet.getPropertyValueString("Missing", "def"), QString("def"));
    EXPECT_TRUE(sheet.getDataProperty("Other").isEmpty());
    EXPECT_TRUE(sheet.getDataPropertyCopy("Missing").isEmpty());
}

TEST(CDataPropertyPack, SetDataPropertyReplacesTheFirstOfAName)
{
    CDataPropertyPack sheet;
    sheet.setDataProperty(CDataProperty("C", "A", "first", PropertyText, ""));
    sheet.setDataProperty(CDataProperty("D", "B", "", PropertyText, ""));
    // Has the name of the first descriptor and takes its place, so category C still has one member
    // further down.
    sheet.setDataProperty(CDataProperty("C", "A", "replaced", PropertyText, ""));
    EXPECT_EQ(sheet.getDataProperty("A").getText(), QString("replaced"));
    EXPECT_EQ(sheet.getCategoryList(), QStringList({"C", "D"}));

    sheet.setPropertyParameter("B", "IsHiddenData", true);
    EXPECT_EQ(sheet.getCategoryList(), QStringList({"C", "D"}));
    CDataProperty hidden = sheet.getDataPropertyCopy("B");
    // With false as the default, true differs from it and is stored. Put back with
    // setDataProperty, the flag takes B out of its category, and D, left without members, goes
    // from the list.
    hidden.setParameter("IsHiddenData", true, false);
    sheet.setDataProperty(hidden);
    EXPECT_EQ(sheet.getCategoryList(), QStringList{"C"});
    EXPECT_EQ(sheet.getDataPropertyList("C").size(), 1);
    EXPECT_TRUE(sheet.getDataPropertyList("D").isEmpty());
}

TEST(CDataPropertyPack, LoadingReplacesOnlyListedDescriptors)
{
    CDataPropertyPack saved;
    saved.setParameter("Own", QString("key"), QString());
    for (const char* name : {"A", "B", "C"})
        saved.setDataProperty(CDataProperty("Cat", name, QString("stored %1").arg(name), PropertyText, "s"));
    const QByteArray bytes = saved.saveToByteArray();

    CDataPropertyPack target;
    // B and C exist on both sides, A just in the saved bytes and D just in the target. After
    // loading, B and C are the stored ones, D stays as built, and A is not added.
    for (const char* name : {"B", "C", "D"})
        target.setDataProperty(CDataProperty("Cat", name, QString("built %1").arg(name), PropertyText, "b"));
    ASSERT_TRUE(target.loadFromByteArray(bytes, 1.0));
    EXPECT_EQ(target.getParameterString("Own", ""), QString("key"));
    EXPECT_EQ(target.getDataProperty("B").getText(), QString("stored B"));
    EXPECT_EQ(target.getDataProperty("C").getText(), QString("stored C"));
    EXPECT_EQ(target.getDataProperty("D").getText(), QString("built D"));
    EXPECT_TRUE(target.getDataProperty("A").isEmpty());
    EXPECT_EQ(target.getDataPropertyList("Cat").size(), 3);

    // A copy holds the same keys and descriptors.
    const CDataPropertyPack copy(target);
    EXPECT_EQ(copy.saveToByteArray(), target.saveToByteArray());

    // Damaged bytes change nothing.
    const QByteArray before = target.saveToByteArray();
    // The lengths go from nothing to one byte short, so the read breaks off at different places.
    for (int length : {0, 3, 150, bytes.size() - 1}) {
        EXPECT_FALSE(target.loadFromByteArray(bytes.left(length), 1.0)) << length;
        EXPECT_EQ(target.saveToByteArray(), before);
    }
    QByteArray hugeCount = bytes;
    // The qualified call saves the base pack alone, without the descriptors. Its length plus 4 is
    // where the eight bytes to overwrite begin; they become the largest signed 64-bit number,
    // which the load must refuse.
    const int countAt = 4 + int(saved.CDataPack::saveToByteArray().size());
    hugeCount.replace(countAt, 8, QByteArray::fromHex("7FFFFFFFFFFFFFFF"));
    EXPECT_FALSE(target.loadFromByteArray(hugeCount, 1.0));
    EXPECT_EQ(target.saveToByteArray(), before);
}
