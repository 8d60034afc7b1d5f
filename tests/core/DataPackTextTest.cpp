/*
 * Checks a parameter pack that stores its values as text: which text a value gets, what the typed
 * getters make of a text, and when a write is stored, dropped or reported as a change. Values go
 * in through setParameter with a name, the value and its default, and come out through getters
 * whose last argument is the fallback for a missing key. A small subclass switches text mode on;
 * two tests set it beside a plain pack to show where the modes differ and how one nests in the
 * other.
 */
#include "core/CDataPack.h"

#include <gtest/gtest.h>

namespace
{
// A pack that holds every value as text.
class CTextPack : public CDataPack
{
public:
    CTextPack() { m_bTextMode = true; }
};
}

TEST(CDataPackText, TextsWrittenPerKind)
{
    CTextPack pack;
    DMatrix4x4 matrix;
    // Row 0, column 3 is the fourth number of the matrix text, so the expected 1,0,0,0.5 shows
    // that matrices are written row by row.
    matrix(0, 3) = 0.5;
    pack.setParameter("D", 0.1, 0.0);
    pack.setParameter("I", 42LL, 0LL);
    pack.setParameter("B", false, true);
    pack.setParameter("P", QPoint(-1, 2), QPoint());
    pack.setParameter("F", QPointF(0.25, 1e20), QPointF());
    pack.setParameter("C", QColor(255, 0, 16, 7), QColor(Qt::black));
    pack.setParameter("IL", QVector<long long>{1, -2, 3}, QVector<long long>());
    pack.setParameter("IV", IVector3D(1, 2, 3), IVector3D());
    pack.setParameter("DV", DVector3D(1.5, 0, -2), DVector3D());
    pack.setParameter("SL", QStringList{"a", "b"}, QStringList());
    pack.setParameter("M", matrix, DMatrix4x4());
    // A dotted name goes into a nested pack, so this twelfth value is absent from the eleven texts
    // listed for the top level and is read by its full path instead.
    pack.setParameter("N.Deep", 7LL, 0LL);

    const QStringList expected{"0.1", "42", "0", "-1,2", "0.25,1e+20", "#ff0010", "1,-2,3", "1,2,3", "1.5,0,-2",
                               "a,b", "1,0,0,0.5,0,1,0,0,0,0,1,0,0,0,0,1"};
    QStringList texts;
    for (const QString& name : pack.getStringParameterNameList(""))
        texts.append(pack.getParameterString(name, "?"));
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(pack.getParameterString("N.Deep", ""), QString("7"));
    EXPECT_TRUE(pack.getIntParameterNameList("").isEmpty());
}

TEST(CDataPackText, ValuesReadBack)
{
    CTextPack pack;
    DMatrix4x4 matrix;
    matrix(1, 2) = -3;
    CTransform transform;
    transform.setMatrix(matrix);
    QFont font("Serif", 9);
    pack.setParameter("D", 0.1, 0.0);
    // 1LL << 40 does not fit 32 bits, so a reader that went through a 32-bit integer would fail
    // here; the integer list and vector below use such values as well.
    pack.setParameter("Big", 1LL << 40, 0LL);
    pack.setParameter("IL", QVector<long long>{1LL << 40, -2}, QVector<long long>());
    pack.setParameter("IV", IVector3D(1LL << 33, 2, 3), IVector3D());
    pack.setParameter("B", false, true);
    pack.setParameter("P", QPoint(-1, 2), QPoint());
    pack.setParameter("Fo", font, QFont());
    pack.setParameter("M", matrix, DMatrix4x4());
    pack.setParameter("T", transform, CTransform());
    // An exact comparison: the text has to carry enough digits for 0.1 to come back as the same
    // double.
    EXPECT_EQ(pack.getParameterDouble("D", 0), 0.1);
    EXPECT_EQ(pack.getParameterInt("Big", 0), 1LL << 40);
    EXPECT_EQ(pack.getParameterIntList("IL", {}), QVector<long long>({1LL << 40, -2}));
    EXPECT_EQ(pack.getParameterIVector3D("IV", IVector3D()), IVector3D(1LL << 33, 2, 3));
    EXPECT_FALSE(pack.getParameterBool("B", true));
    EXPECT_EQ(pack.getParameterQPoint("P", QPoint()), QPoint(-1, 2));
    EXPECT_EQ(pack.getParameterFont("Fo", QFont()).family(), QString("Serif"));
    EXPECT_EQ(pack.getParameterMatrix4x4("M", DMatrix4x4()), matrix);
    const CTransform read = pack.getParameterTransform("T", CTransform());
    EXPECT_EQ(read.m_Matrix, matrix);
    EXPECT_FALSE(read.m_bIsIdentity);
}

TEST(CDataPackText, DefaultsAndChanges)
{
    CTextPack pack;
    pack.setParameter("D", 2.0, 2.0);
    // A double equal to its default stays in the table as the word Default. That word is not a
    // number, so the getter below answers its own fallback, 3.5, and not 2.0.
    EXPECT_EQ(pack.getParameterString("D", ""), QString("Default"));
    EXPECT_TRUE(pack.getIsChanged());
    EXPECT_EQ(pack.getParameterDouble("D", 3.5), 3.5);
    pack.setParameter("D", 2.0, 2.0);
    EXPECT_FALSE(pack.getIsChanged());

    pack.setParameter("I", 5LL, 0LL);
    // An integer written back to its default loses its entry, unlike the double above, and the
    // removal counts as a change.
    pack.setParameter("I", 0LL, 0LL);
    EXPECT_TRUE(pack.getIsChanged());
    EXPECT_EQ(pack.getStringParameterNameList(""), QStringList{"D"});

    // Lists compare by their joined texts.
    pack.setParameter("SL", QStringList{"a,b"}, QStringList({"a", "b"}));
    EXPECT_EQ(pack.getStringParameterNameList(""), QStringList{"D"});
    // An empty list differs from the default a,b and is stored as an empty text, but reading that
    // text as a list gives the fallback.
    pack.setParameter("SL", QStringList(), QStringList({"a", "b"}));
    EXPECT_EQ(pack.getParameterString("SL", "?"), QString(""));
    EXPECT_EQ(pack.getParameterStringList("SL", {"a", "b"}), QStringList({"a", "b"}));
    // Joined, this is x,,y,z. Splitting drops the empty piece and cuts y,z in two, so the three
    // entries read are not the three written.
    pack.setParameter("SL2", QStringList{"x", "", "y,z"}, QStringList());
    EXPECT_EQ(pack.getParameterStringList("SL2", {}), QStringList({"x", "y", "z"}));
}

TEST(CDataPackText, ReadRules)
{
    struct SCase
    {
        const char* text;
        const char* kind;
        QVariant expected;
    };
    // A text that does not fit as a whole yields the fallback: 1.5 is no integer, 1,2 is too short
    // for a vector and 1,2,3 too long for a point. Commas and spaces both separate the numbers of
    // a vector, and repeated ones count once. Of the boolean texts here just 1 is true.
    const SCase cases[] = {
        {"2", "bool", false},          {"1", "bool", true},          {"yes", "bool", false},
        {"", "int", -7},               {"1.5", "int", -7},           {"12", "int", 12},
        {"nonsense", "double", -7.0},  {"Default", "double", -7.0},  {"1e3", "double", 1000.0},
        {"1,2,3", "dvector", "1 2 3"}, {"1 2  3", "dvector", "1 2 3"}, {"1,2", "dvector", "0 0 9"},
        {"1,,2,3", "dvector", "1 2 3"}, {"1,2", "point", QPoint(1, 2)}, {"1,2,3", "point", QPoint(5, 5)},
        {"1,x", "point", QPoint(5, 5)}, {"1,x", "intlist", "9"},        {"", "intlist", "9"},
    };
    for (const SCase& c : cases) {
        CTextPack pack;
        pack.setParameter("K", QString(c.text), QString());
        const QString kind(c.kind);
        if (kind == "bool") {
            EXPECT_EQ(pack.getParameterBool("K", false), c.expected.toBool()) << c.text;
        } else if (kind == "int") {
            EXPECT_EQ(pack.getParameterInt("K", -7), c.expected.toLongLong()) << c.text;
        } else if (kind == "double") {
            EXPECT_EQ(pack.getParameterDouble("K", -7.0), c.expected.toDouble()) << c.text;
        } else if (kind == "dvector") {
            EXPECT_EQ(pack.getParameterDVector3D("K", DVector3D(0, 0, 9)).toString(" "), c.expected.toString())
                << c.text;
        } else if (kind == "point") {
            EXPECT_EQ(pack.getParameterQPoint("K", QPoint(5, 5)), c.expected.toPoint()) << c.text;
        } else {
            EXPECT_EQ(pack.getParameterIntList("K", {9}), QVector<long long>{9}) << c.text;
        }
    }
    CTextPack colors;
    colors.setParameter("C", QString("nocolour"), QString());
    // An unreadable colour text gives an invalid colour and not the fallback; red comes back when
    // the key is missing.
    EXPECT_FALSE(colors.getParameterColor("C", Qt::red).isValid());
    EXPECT_EQ(colors.getParameterColor("Missing", Qt::red), QColor(Qt::red));
}

TEST(CDataPackText, MatrixReaderTakesSixteenOrNineNumbers)
{
    CTextPack pack;
    pack.setParameter("Nine", QString("2,0,0,0,3,0,0,0,4"), QString());
    pack.setParameter("Bad", QString("1,2,3"), QString());
    const DMatrix4x4 nine = pack.getParameterMatrix4x4("Nine", DMatrix4x4());
    // Nine numbers fill the upper left 3 x 3 block; the fourth row and column are those of the
    // identity.
    EXPECT_EQ(nine, DMatrix4x4(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1));
    DMatrix4x4 def;
    def(3, 3) = 5;
    EXPECT_EQ(pack.getParameterMatrix4x4("Bad", def), def);
}

TEST(CDataPackText, RealListsOnlyInTextMode)
{
    CTextPack text;
    text.setParameter("L", QString("1.5,,2"), QString());
    text.setParameter("Bad", QString("1,x"), QString());
    const QVector<double> def{9};
    EXPECT_EQ(text.getParameterDoubleList("L", def), QVector<double>({1.5, 2}));
    EXPECT_EQ(text.getParameterDoubleList("Bad", def), def);
    EXPECT_EQ(text.getParameterDoubleList("Missing", def), def);

    CDataPack plain;
    plain.setParameter("L", QString("1,2"), QString());
    EXPECT_EQ(plain.getParameterDoubleList("L", def), def);
}

TEST(CDataPackText, ATextPackNestedInABinaryOneReadsItsTexts)
{
    CTextPack text;
    text.setParameter("N.Deep", 7LL, 0LL);
    text.setParameter("N.At", IVector3D(1, 2, 3), IVector3D());
    CDataPack pack;
    // The outer pack has an N.Deep of its own, 5, so a lookup that lost the Outer.T prefix would
    // answer 5 instead of 7.
    pack.setParameter("N.Deep", 5LL, 0LL);
    pack.setDataPack("Outer.T", text);
    EXPECT_EQ(pack.getParameterInt("Outer.T.N.Deep", 0), 7);
    EXPECT_EQ(pack.getParameterString("Outer.T.N.Deep", ""), QString("7"));
    EXPECT_EQ(pack.getParameterIVector3D("Outer.T.N.At", IVector3D()), IVector3D(1, 2, 3));
    EXPECT_EQ(pack.getParameterInt("Outer.T.N.Missing", -1), -1);
    EXPECT_EQ(pack.getParameterInt("N.Deep", 0), 5);
}
