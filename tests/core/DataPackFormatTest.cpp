/*
 * Checks the byte form in which a CDataPack saves itself, in both directions. Saved packs are
 * compared with bytes spelled out in hex or written field by field through a pinned stream, and
 * loaded packs are saved again and compared. Damage is made by cutting a good array or by
 * replacing bytes at offsets searched for in it; a copy of a small marker pack then shows that a
 * refused load changed nothing. The strict load is also set against loadReadablePart, which keeps
 * single entries of a damaged array, and against readIntList, which takes one list straight from
 * the bytes.
 */
#include "core/CByteWriter.h"
#include "core/CDataPack.h"
#include "core/DataPackBytes.h"

#include <QDataStream>
#include <QFile>

#include <gtest/gtest.h>

#include <limits>
#include <set>

namespace
{
// Opens protected members of the pack to the tests. The setters write the flags directly, so a
// test can put a pack into a given state before it loads.
class CInspectPack : public CDataPack
{
public:
    const CDataPack& subject(int index) const { return m_SubjectList.at(index); }
    void setTextMode(bool on) { m_bTextMode = on; }
    void setChanged(bool on) { m_bChanged = on; }
};

// A pack holding one entry of every kind and two levels of nesting.
CDataPack fullPack()
{
    // Each value differs from the default passed beside it, and all fourteen tables of the top
    // pack get an entry; the count of loadable cuts in DamagedArraysFailAndLeaveThePackAlone
    // depends on both.
    CDataPack pack;
    DMatrix4x4 matrix;
    matrix(2, 3) = -4.5;
    CTransform transform;
    transform.setMatrix(matrix);
    pack.setParameter("S", QString("Ab\u00e9"), QString());
    pack.setParameter("D", 1.25, 0.0);
    pack.setParameter("I", 42LL, 0LL);
    pack.setParameter("B", true, false);
    pack.setParameter("P", QPoint(3, -4), QPoint());
    pack.setParameter("F", QPointF(0.5, 2), QPointF());
    pack.setParameter("C", QColor(1, 2, 3), QColor(Qt::black));
    pack.setParameter("Fo", QFont("Sans", 11), QFont());
    pack.setParameter("IL", QVector<long long>{1, 2, 3}, QVector<long long>());
    pack.setParameter("SL", QStringList{"x", "", "y"}, QStringList());
    pack.setParameter("IV", IVector3D(7, 8, 9), IVector3D());
    pack.setParameter("DV", DVector3D(0.1, 0.2, 0.3), DVector3D());
    pack.setParameter("M", matrix, DMatrix4x4());
    pack.setParameter("T", transform, CTransform());
    // Dots in a key lead through nested packs: "BC.3.IStart" is the entry IStart in the pack 3
    // inside the pack BC. The top pack therefore gets a single nested pack, BC.
    pack.setParameter("BC.3.IStart", 5LL, 0LL);
    pack.setParameter("BC.3.Name", QString("wall"), QString());
    pack.setParameter("BC.7.Deep.V", 2.0, 0.0);
    return pack;
}

// The byte form written field by field through a pinned data stream.
class CStreamedPack : public CDataPack
{
public:
    // Serves as the reference for saveToByteArray, so the order of the fields here is the stored
    // order. It calls itself for nested packs.
    static QByteArray bytes(const CDataPack& pack)
    {
        QByteArray out;
        QDataStream s(&out, QIODevice::WriteOnly);
        CByteWriter::pin(s);
        // C++ lets a derived class reach a protected member only through its own type. Naming the
        // member as &CStreamedPack::m_pTables gives a pointer to a CDataPack member, which can
        // then be applied to any pack.
        const auto& held = pack.*(&CStreamedPack::m_pTables);
        // A pack may have no tables, and tables may have no rare part. Empty ones stand in for
        // them, so that each field is still written as a zero count.
        const STables t = held ? *held : STables();
        const SRareTables r = t.m_pRare ? *t.m_pRare : SRareTables();
        // These ten tables write a count for the names and another for the values, which makes 20
        // counts in an empty pack.
        s << t.m_String.names << t.m_String.values << t.m_Double.names << t.m_Double.values;
        s << t.m_Int.names << t.m_Int.values << t.m_Bool.names << t.m_Bool.values;
        s << r.m_QPoint.names << r.m_QPoint.values << r.m_QPointF.names << r.m_QPointF.values;
        s << r.m_Color.names << r.m_Color.values << r.m_Font.names << r.m_Font.values;
        s << r.m_IntList.names << r.m_IntList.values << r.m_StringList.names << r.m_StringList.values;
        // From here on the values carry no count of their own, since there are as many as names.
        // The four tables of this kind add one count each, and the nested names one more: 25
        // counts in all.
        s << r.m_IVector3D.names;
        for (const IVector3D& v : r.m_IVector3D.values)
            s << v;
        s << r.m_DVector3D.names;
        for (const DVector3D& v : r.m_DVector3D.values)
            s << v;
        s << r.m_Matrix4x4.names;
        for (const DMatrix4x4& m : r.m_Matrix4x4.values)
            s << m;
        s << r.m_Transform.names;
        // Only the matrix of a transform is stored; LoadedTransformIsRebuiltFromItsMatrix checks
        // that the rest is made again from it.
        for (const CTransform& m : r.m_Transform.values)
            s << m.m_Matrix;
        s << pack.*(&CStreamedPack::m_SubjectNameList);
        // Each nested pack is written as a byte array, with its length before it. The number of
        // packs is given by the list of names alone.
        for (const CDataPack& subject : pack.*(&CStreamedPack::m_SubjectList))
            s << bytes(subject);
        return out;
    }
};

QByteArray counts(int n)
{
    // Every count takes four bytes, so n empty fields are 4 * n zero bytes.
    return QByteArray(4 * n, '\0');
}
}

TEST(CDataPackFormat, EmptyPackIsOneHundredZeroBytes)
{
    // 25 fields with a count of zero at 4 bytes each.
    EXPECT_EQ(CDataPack().saveToByteArray(), QByteArray(100, '\0'));
}

TEST(CDataPackFormat, SingleIntEntryLayout)
{
    CDataPack pack;
    pack.setParameter("A", 5LL, 0LL);
    // The four leading counts are the names and values of the String and Double tables. The name
    // "A" is one character but two bytes, hence the length 2. Six of the 25 counts are then used
    // up, which leaves 19: 16 + 10 + 12 + 76 = 114 bytes.
    const QByteArray expected = counts(4) + QByteArray::fromHex("00000001" "00000002" "0041") +
                                QByteArray::fromHex("00000001" "0000000000000005") + counts(19);
    EXPECT_EQ(pack.saveToByteArray().size(), 114);
    EXPECT_EQ(pack.saveToByteArray(), expected);
}

TEST(CDataPackFormat, SingleNestedPackLayout)
{
    CDataPack pack;
    pack.addSubject("X");
    // All 24 counts of the tables are zero, then comes the list with the one name "X". The length
    // 0x64 is 100, the size of the empty pack that follows: 96 + 10 + 4 + 100 = 210 bytes.
    const QByteArray expected = counts(24) + QByteArray::fromHex("00000001" "00000002" "0058") +
                                QByteArray::fromHex("00000064") + QByteArray(100, '\0');
    EXPECT_EQ(pack.saveToByteArray().size(), 210);
    EXPECT_EQ(pack.saveToByteArray(), expected);
}

TEST(CDataPackFormat, StringListComesBeforeIndexTriples)
{
    CDataPack pack;
    pack.setParameter("L", QStringList{"q"}, QStringList());
    pack.setParameter("V", IVector3D(1, 2, 3), IVector3D());
    // Eighteen zero counts for String to IntList, then the StringList table, then IVector3D.
    const QByteArray expected = counts(18) + QByteArray::fromHex("00000001" "00000002" "004C") +
                                QByteArray::fromHex("00000001" "00000001" "00000002" "0071") +
                                QByteArray::fromHex("00000001" "00000002" "0056") +
                                QByteArray::fromHex("0000000000000001" "0000000000000002" "0000000000000003") +
                                counts(4);
    // The value of "L" has two counts, one for the lists in the table and one for the texts in
    // that list. The three numbers of "V" follow its name with no count. The last four zero counts
    // are the names of the three remaining tables and of the nested packs.
    EXPECT_EQ(pack.saveToByteArray(), expected);
}

TEST(CDataPackFormat, BytesAreThoseOfThePinnedStream)
{
    CDataPack many = fullPack();
    DMatrix4x4 other;
    // The NaN makes this pack unequal to itself, so the checks below compare bytes and never
    // packs.
    other(0, 1) = std::numeric_limits<double>::quiet_NaN();
    CTransform moved;
    moved.setMatrix(other);
    // Empty but not null, which the stream writes as length 0 where a null text has FFFFFFFF.
    many.setParameter("S2", QString(""), QString("x"));
    many.setParameter("D2", -std::numeric_limits<double>::infinity(), 0.0);
    many.setParameter("D3", std::numeric_limits<double>::quiet_NaN(), 0.0);
    many.setParameter("I2", std::numeric_limits<long long>::min(), 0LL);
    many.setParameter("B2", false, true);
    many.setParameter("P2", QPoint(-7, 1 << 30), QPoint());
    many.setParameter("F2", QPointF(-1e300, 1e-300), QPointF());
    many.setParameter("C2", QColor(1, 2, 3), QColor(Qt::black));
    many.setParameter("C3", QColor(), QColor(Qt::black));
    many.setParameter("C4", QColor::fromHsv(10, 20, 30, 40), QColor(Qt::black));
    many.setParameter("Fo2", QFont("Sans", 11), QFont());
    many.setParameter("IL2", QVector<long long>(), QVector<long long>{1});
    // A null text inside a list has to stay null, and the second text has characters beyond
    // Latin-1.
    many.setParameter("SL2", QStringList{QString(), QString("\u00e9\u4e2d")}, QStringList());
    many.setParameter("IV2", IVector3D(-1, 0, std::numeric_limits<qint64>::max()), IVector3D());
    many.setParameter("M2", other, DMatrix4x4());
    many.setParameter("T2", moved, CTransform());
    many.setParameter("BC.3.Inner.Deeper.S", QString("z"), QString());
    many.addSubject("Empty");
    for (const CDataPack& pack : {CDataPack(), fullPack(), many}) {
        const QByteArray bytes = pack.saveToByteArray();
        // Two checks in one round: the saved bytes agree with the reference stream, and loading
        // them loses nothing that a second save would show.
        EXPECT_EQ(bytes, CStreamedPack::bytes(pack));
        CDataPack loaded;
        ASSERT_TRUE(loaded.loadFromByteArray(bytes, 1.7));
        EXPECT_EQ(loaded.saveToByteArray(), bytes);
    }
}

TEST(CDataPackFormat, SaveLoadSaveIsByteIdentical)
{
    const CDataPack pack = fullPack();
    const QByteArray bytes = pack.saveToByteArray();
    CDataPack loaded;
    ASSERT_TRUE(loaded.loadFromByteArray(bytes, 1.7));
    EXPECT_EQ(loaded.saveToByteArray(), bytes);
    // Equality can be used here because fullPack holds no NaN.
    EXPECT_TRUE(loaded == pack);
    EXPECT_EQ(loaded.getParameterString("BC.3.Name", ""), QString("wall"));
    EXPECT_EQ(loaded.getParameterDouble("BC.7.Deep.V", 0), 2.0);
    EXPECT_EQ(loaded.getParameterFont("Fo", QFont()), QFont("Sans", 11));
}

TEST(CDataPackFormat, LoadedTransformIsRebuiltFromItsMatrix)
{
    DMatrix4x4 matrix;
    matrix(0, 3) = 2;
    CDataPack pack;
    CTransform t;
    t.setMatrix(matrix);
    pack.setParameter("T", t, CTransform());
    CDataPack loaded;
    ASSERT_TRUE(loaded.loadFromByteArray(pack.saveToByteArray(), 1.0));
    const CTransform read = loaded.getParameterTransform("T", CTransform());
    EXPECT_FALSE(read.m_bIsIdentity);
    // m_GLMatrix goes column by column, so row 0, column 3 is found at 3 * 4 + 0 = 12. The value
    // arrives in the float matrix as well, though only the double matrix was stored.
    EXPECT_EQ(read.m_GLMatrix[12], 2.0);
    EXPECT_EQ(read.m_ShaderMatrix(0, 3), 2.0f);
}

TEST(CDataPackFormat, LoadReplacesTablesAndKeepsOwnFlags)
{
    CInspectPack target;
    CDataPack owner;
    target.setParent(&owner);
    target.setTextMode(true);
    target.setParameter("Old", QString("gone"), QString());
    // Cleared after setParameter, so that the check further down speaks for the load alone.
    target.setChanged(false);

    CDataPack source;
    // One key makes two levels, N in the target and M in N, as the text mode is expected on the
    // first and not on the second.
    source.setParameter("N.M.V", QString("x"), QString());
    ASSERT_TRUE(target.loadFromByteArray(source.saveToByteArray(), 1.0));
    // A null and an empty QString compare equal, so this holds whichever of the two the getter
    // returns.
    EXPECT_EQ(target.getParameterString("Old", ""), QString());
    EXPECT_EQ(target.getParent(), &owner);
    EXPECT_TRUE(target.getIsTextMode());
    EXPECT_FALSE(target.getIsChanged());
    const CDataPack& nested = target.subject(0);
    EXPECT_EQ(nested.getParent(), &target);
    EXPECT_TRUE(nested.getIsTextMode());
    // The text mode reaches the first level only.
    EXPECT_FALSE(nested.getDataPack("M").getIsTextMode());
}

TEST(CDataPackFormat, DamagedArraysFailAndLeaveThePackAlone)
{
    const QByteArray full = fullPack().saveToByteArray();
    CDataPack marker;
    marker.setParameter("Keep", 1LL, 0LL);
    const QByteArray before = marker.saveToByteArray();

    // The hex cases are an impossible count of names, a huge one, and a table whose first name
    // claims 0x7FFFFFFF bytes; a load has to refuse these without trying to make room for what
    // they announce.
    QVector<QByteArray> damaged{
        QByteArray(),
        QByteArray::fromHex("FFFFFFFF" "00000000"),
        QByteArray::fromHex("7FFFFFFF" "00000000"),
        QByteArray::fromHex("00000000" "00000000" "00000001" "7FFFFFFF" "00000000"),
        // Names and values of different lengths.
        counts(2) + QByteArray::fromHex("00000001" "00000002" "0041" "00000000") + counts(20),
        // A text of odd byte length.
        QByteArray::fromHex("00000001" "00000003" "004100") + counts(24),
    };
    // A huge count of IVector3D names, which carry no value count of their own.
    damaged.append(counts(20) + QByteArray::fromHex("00100000") + counts(4));
    // A nested pack whose array is null.
    damaged.append(counts(24) + QByteArray::fromHex("00000001" "00000002" "0058" "FFFFFFFF"));
    for (const QByteArray& bytes : damaged) {
        // A new copy for each array, so that one case cannot hide what another did to the pack.
        CDataPack pack = marker;
        EXPECT_FALSE(pack.loadFromByteArray(bytes, 1.0)) << bytes.toHex().constData();
        EXPECT_EQ(pack.saveToByteArray(), before);
    }

    // Every cut inside a field fails and leaves the pack as it was; only the
    // fourteen cuts right after a table's values load.
    int loaded = 0;
    // Starts at 1 because the empty array is refused above, and stops before the full size, which
    // loads whole.
    for (int length = 1; length < full.size(); ++length) {
        CDataPack pack = marker;
        if (pack.loadFromByteArray(full.left(length), 1.0)) {
            ++loaded;
            EXPECT_EQ(pack.getParameterString("S", ""), QString("Ab\u00e9"));
        } else {
            EXPECT_EQ(pack.saveToByteArray(), before) << length;
        }
    }
    // One for each table. A cut after the names of a filled table leaves names without values and
    // fails, and a cut after the name "BC" leaves a nested pack without bytes. A cut after the
    // fourteenth table loads, just without nested packs.
    EXPECT_EQ(loaded, 14);
}

TEST(CDataPackFormat, ArrayEndingAtAFieldBoundaryLoads)
{
    CDataPack pack;
    pack.setParameter("A", 5LL, 0LL);
    const QByteArray full = pack.saveToByteArray();
    // Boundaries after fields 1 to 4, after the Int values, and after every later zero count.
    std::set<int> boundaries{4, 8, 12, 16};
    // The Int table ends at 16 + 10 + 12 = 38, and each zero count after it adds 4, up to 110.
    // Byte 26, between the name "A" and its value, is left out on purpose: the name would have no
    // value.
    for (int end = 38; end < 114; end += 4)
        boundaries.insert(end);
    for (int length = 1; length < full.size(); ++length) {
        CDataPack target;
        const bool ok = target.loadFromByteArray(full.left(length), 1.0);
        EXPECT_EQ(ok, boundaries.count(length) == 1) << length;
        // Shorter cuts that load end before the Int table, so they have no "A" to compare.
        if (ok && length >= 38) {
            EXPECT_EQ(target.getParameterInt("A", 0), 5);
        }
    }
}

TEST(CDataPackFormat, NestingDeeperThanAnyStoredPackIsRefused)
{
    QByteArray bytes = CDataPack().saveToByteArray();
    // Builds by hand a pack whose only content is a nested pack named "n": 24 zero counts as raw
    // bytes, the list of one name, then the inner pack with its length. Each call adds 96 + 10 + 4
    // = 110 bytes.
    auto wrap = [](const QByteArray& inner) {
        CByteWriter out;
        out.stream().writeRawData(counts(24).constData(), 96);
        out << QStringList{"n"} << inner;
        return out.bytes();
    };
    for (int depth = 0; depth < 20; ++depth)
        bytes = wrap(bytes);
    CDataPack pack;
    EXPECT_TRUE(pack.loadFromByteArray(bytes, 1.0));
    // Goes on from the 20 levels already made, up to 200. The test fixes only that 20 levels load
    // and 200 do not; the limit may lie anywhere between.
    for (int depth = 20; depth < 200; ++depth)
        bytes = wrap(bytes);
    EXPECT_FALSE(pack.loadFromByteArray(bytes, 1.0));
}

namespace
{
QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(TAVLO_TEST_DATA_DIR "/faults/datapack/") + QLatin1String(name));
    // A macro of the ASSERT kind cannot be used in a function that returns a value, so the test
    // runs on with an empty array. A load refuses that too, which leaves this check as the one
    // that tells of a missing file.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// A pack of one font entry (or one colour entry), as the writer lays it out, with bytes of the
// value's stream replaced.
QByteArray packWith(const char* key, const QFont* font, const QColor* colour)
{
    // The defaults are a made-up font family and black, which differ from the fonts and colours
    // the tests pass in. A null pointer leaves its entry out.
    CDataPack pack;
    if (font)
        pack.setParameter(key, *font, QFont(QStringLiteral("NoSuchFamily"), 3));
    if (colour)
        pack.setParameter(key, *colour, QColor(Qt::black));
    return pack.saveToByteArray();
}
}

TEST(CDataPackFormat, EveryFontFieldAndColourSpecReadsBack)
{
    // Sets fields that the format stores one by one, each to something other than the usual
    // default, so that a dropped or swapped field changes the font read back.
    QFont font(QStringLiteral("Sans"), 13, QFont::DemiBold, true);
    font.setStyleName(QStringLiteral("Oblique"));
    font.setFamilies({QStringLiteral("Sans"), QStringLiteral("Serif")});
    font.setUnderline(true);
    font.setStretch(QFont::Condensed);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    font.setWordSpacing(2.0);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setCapitalization(QFont::Capitalize);
    font.setStyleHint(QFont::Fantasy, QFont::PreferOutline);
    QFont pixelFont(QStringLiteral("Mono"));
    // A font has either a pixel size or a point size, and setting one unsets the other, hence a
    // second font for this case.
    pixelFont.setPixelSize(17);
    CDataPack pack;
    pack.setParameter("Font", font, QFont());
    pack.setParameter("Pixel", pixelFont, QFont());
    // Invalid, RGB with alpha, HSV, CMYK, HSL, and a colour with parts outside 0 to 1, which Qt
    // keeps as extended RGB.
    const QVector<QColor> colours{QColor(), QColor(1, 2, 3, 4), QColor::fromHsv(200, 100, 50), QColor::fromCmyk(1, 2, 3, 4),
                                  QColor::fromHsl(300, 20, 10), QColor::fromRgbF(1.5, -0.25, 0.5)};
    for (int c = 0; c < colours.size(); ++c)
        pack.setParameter(QString("Colour%1").arg(c), colours.at(c), QColor(9, 9, 9));

    CDataPack loaded;
    ASSERT_TRUE(loaded.loadFromByteArray(pack.saveToByteArray(), 1.0));
    EXPECT_EQ(loaded.getParameterFont("Font", QFont()), font);
    EXPECT_EQ(loaded.getParameterFont("Font", QFont()).families(), font.families());
    EXPECT_EQ(loaded.getParameterFont("Pixel", QFont()).pixelSize(), 17);
    for (int c = 0; c < colours.size(); ++c) {
        const QColor read = loaded.getParameterColor(QString("Colour%1").arg(c), QColor(9, 9, 9));
        // Equality compares the colour model as well as the values.
        EXPECT_EQ(read, colours.at(c)) << c;
    }
    EXPECT_EQ(loaded.saveToByteArray(), pack.saveToByteArray());
}

TEST(CDataPackFormat, DamagedFontsAndColoursFailTheLoad)
{
    const QFont font(QStringLiteral("Sans"), 11);
    const QColor colour(1, 2, 3);
    const QByteArray fontBytes = packWith("F", &font, nullptr);
    const QByteArray colourBytes = packWith("C", nullptr, &colour);
    // Fields of the font's stream are found counting back from its end: the family list's count
    // (4 bytes), the capitalisation, the hinting preference, ..., the style hint 23 bytes back.
    CByteWriter stream;
    stream << font;
    // The offset just past the font's stream inside the pack. If the stream were not found,
    // indexOf would give -1 and fontEnd would be one less than the stream's size, which the
    // assertion below catches.
    const int fontEnd = fontBytes.indexOf(stream.bytes()) + stream.bytes().size();
    ASSERT_GT(fontEnd, stream.bytes().size());
    // Works on its own copy and replaces as many bytes as it is given, so the size and all other
    // offsets stay the same.
    auto patched = [](QByteArray bytes, int at, const QByteArray& with) { return bytes.replace(at, with.size(), with); };
    // The colour's stream: colour-model byte, alpha, red, green, blue.
    const int model = colourBytes.indexOf(QByteArray::fromHex("01" "FFFF" "0101" "0202" "0303"));
    // QColor widens 8-bit parts to 16 bits by multiplying by 0x101, so 1, 2, 3 appear as 0101,
    // 0202, 0303 and the full alpha as FFFF. A pattern not found gives -1 and ends the test here.
    ASSERT_GT(model, 0);
    ASSERT_EQ(colourBytes.at(model), char(QColor::Rgb));

    // The patched values lie just past the last one Qt defines: Capitalize is 4, PreferFullHinting
    // 3, Fantasy 8 and ExtendedRgb 5. The byte FF is -1 when read as a signed byte. The count
    // 00100000 promises over a million names where no bytes for them follow.
    struct SCase
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"shared: a family list of 0x7FFFFFFF names", fixture("qfont-family-count-7fffffff")},
        {"shared: colour-model byte 0x2D", fixture("qcolor-model-byte-2d")},
        {"family list longer than the bytes left", patched(fontBytes, fontEnd - 4, QByteArray::fromHex("00100000"))},
        {"capitalisation 5", patched(fontBytes, fontEnd - 5, QByteArray::fromHex("05"))},
        {"hinting preference 4", patched(fontBytes, fontEnd - 6, QByteArray::fromHex("04"))},
        {"style hint 9", patched(fontBytes, fontEnd - 23, QByteArray::fromHex("09"))},
        {"font cut inside its fields", fontBytes.left(fontEnd - 8)},
        {"colour model 6", patched(colourBytes, model, QByteArray::fromHex("06"))},
        {"colour model -1", patched(colourBytes, model, QByteArray::fromHex("FF"))},
    };
    CDataPack marker;
    marker.setParameter("Keep", 1LL, 0LL);
    const QByteArray before = marker.saveToByteArray();
    for (const SCase& c : cases) {
        CDataPack pack = marker;
        EXPECT_FALSE(pack.loadFromByteArray(c.bytes, 1.0)) << c.what;
        EXPECT_EQ(pack.saveToByteArray(), before) << c.what;
    }
    // The unpatched packs load.
    CDataPack pack;
    // Shows that the refusals above come from the patches and not from the arrays they were made
    // from. The second load replaces what the first one put into the pack.
    EXPECT_TRUE(pack.loadFromByteArray(fontBytes, 1.0));
    EXPECT_EQ(pack.getParameterFont("F", QFont()), font);
    EXPECT_TRUE(pack.loadFromByteArray(colourBytes, 1.0));
    EXPECT_EQ(pack.getParameterColor("C", QColor()), colour);
}

namespace
{
// The UTF-16 bytes of a text as a stored pack holds it, without its length.
QByteArray utf16(const QString& text)
{
    QByteArray bytes;
    // The high byte goes first, as in the stored form. The comma joins both appends into the
    // single statement that the loop repeats.
    for (QChar c : text)
        bytes += char(c.unicode() >> 8), bytes += char(c.unicode() & 0xff);
    return bytes;
}
} // namespace

// A cut or damaged byte form keeps, key by key, what it still holds; what it names but does not
// hold, and what follows a damage, keeps its present value and is told.
TEST(CDataPackFormat, ADamagedArrayKeepsWhatItHoldsKeyByKey)
{
    // Seven entries in all, which is the count the undamaged case below must keep.
    CDataPack stored;
    stored.setParameter("Name", QString("tavlo"), QString());
    stored.setParameter("Basic.KeyPreset", 3LL, 0LL);
    stored.setParameter("Basic.MouseSensitivity", 0.2, 0.05);
    stored.setParameter("Remote.1.Host", QString("a.example"), QString());
    stored.setParameter("Remote.1.Port", 22LL, 0LL);
    stored.setParameter("Remote.2.Host", QString("b.example"), QString());
    stored.setParameter("Data.MemoryLimitByte", 4096LL, 0LL);
    const QByteArray full = stored.saveToByteArray();
    // The offset of the first byte of this text, so cutting at second + 2 leaves its length and
    // the "b" but not the rest.
    const int second = full.indexOf(utf16("b.example"));
    QByteArray garbled = full;
    // The length of the name "MouseSensitivity" claims more than the bytes hold.
    const int name = full.indexOf(utf16("MouseSensitivity"));
    // The four bytes before a text are its length. Only they are replaced, so the lengths of the
    // packs around it remain true.
    garbled.replace(name - 4, 4, QByteArray::fromHex("7FFFFFFF"));
    ASSERT_GT(second, 0);
    ASSERT_GT(name, 0);

    // Holds other values for two of the stored keys, so it shows whether a salvage wrote the
    // stored value or left the present one.
    CDataPack present;
    present.setParameter("Remote.2.Host", QString("old.example"), QString());
    present.setParameter("Data.MemoryLimitByte", 1LL, 0LL);
    // In lost, an entry is given by its full key, and a nested pack of which nothing is left by
    // its name alone, as "Data" is. In the garbled case the damage hits the Double names of Basic,
    // so its later Int table with KeyPreset goes as well and 7 - 2 = 5 are kept. Nothing is listed
    // as lost because the names cannot be read. Remote and Data still load, since Basic's own
    // length tells where it ends.
    const struct
    {
        const char* name;
        QByteArray bytes;
        int kept;
        QStringList lost;
        bool restUnread;
        QStringList keptKeys; // read back as stored
        QString secondHost;
        long long memoryLimit;
    } cases[] = {
        {"whole", full, 7, {}, false, {"Name", "Basic.KeyPreset", "Remote.1.Host", "Data.MemoryLimitByte"},
         "b.example", 4096},
        {"cut in the second server", full.left(second + 2), 5, {"Remote.2.Host", "Data"}, true,
         {"Name", "Basic.KeyPreset", "Basic.MouseSensitivity", "Remote.1.Host", "Remote.1.Port"}, "old.example", 1},
        {"damaged inside a nested pack", garbled, 5, {}, true, {"Name", "Remote.1.Host", "Data.MemoryLimitByte"},
         "b.example", 4096},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDataPack pack = present;
        const SDataPackSalvage salvage = pack.loadReadablePart(c.bytes, 1.0);
        EXPECT_EQ(salvage.kept, c.kept);
        EXPECT_EQ(salvage.lost, c.lost);
        EXPECT_EQ(salvage.restUnread, c.restUnread);
        // Each key is asked for as text, integer and double, and compared with what the stored
        // pack answers to the same question, so the table need not say which type a key has.
        for (const QString& key : c.keptKeys) {
            EXPECT_EQ(pack.getParameterString(key, "?"), stored.getParameterString(key, "?")) << key.toStdString();
            EXPECT_EQ(pack.getParameterInt(key, -7), stored.getParameterInt(key, -7)) << key.toStdString();
            EXPECT_EQ(pack.getParameterDouble(key, -7), stored.getParameterDouble(key, -7)) << key.toStdString();
        }
        EXPECT_EQ(pack.getParameterString("Remote.2.Host", ""), c.secondHost);
        EXPECT_EQ(pack.getParameterInt("Data.MemoryLimitByte", 0), c.memoryLimit);
    }

    // Every cut of a pack of every kind keeps no more than a longer cut, and only values it held.
    const CDataPack every = fullPack();
    const QByteArray bytes = every.saveToByteArray();
    int previous = 0;
    for (int length = 0; length <= bytes.size(); ++length) {
        CDataPack pack;
        const SDataPackSalvage salvage = pack.loadReadablePart(bytes.left(length), 1.0);
        EXPECT_GE(salvage.kept, previous) << length;
        // The pack starts out empty, so the number reported must be exactly the number of entries
        // it now holds.
        EXPECT_EQ(salvage.kept, pack.entryCount()) << length;
        previous = salvage.kept;
        // Its texts come before its integers.
        if (pack.getParameterInt("BC.3.IStart", 0) != 0) {
            // In the nested pack 3 the String table is stored ahead of the Int table, so a cut
            // that still gives IStart must give Name too.
            EXPECT_EQ(pack.getParameterString("BC.3.Name", ""), "wall") << length;
        }
    }
    // The last round is the uncut array, which has to keep everything.
    EXPECT_EQ(previous, every.entryCount());
    CDataPack whole;
    whole.loadReadablePart(bytes, 1.0);
    EXPECT_EQ(whole, every);
}

TEST(CDataPackFormat, AnIntListReadFromTheBytesIsWhatTheLoadedPackHolds)
{
    CDataPack withLists = fullPack();
    withLists.setParameter("Before", QVector<long long>{9}, QVector<long long>());
    // The third number is beyond 32 bits, so a list read with narrower numbers would differ.
    withLists.setParameter("#Key", QVector<long long>{-3, 0, 1LL << 40}, QVector<long long>());
    withLists.setParameter("After", QVector<long long>{4, 5}, QVector<long long>());
    // The key exists only inside Sub. The read looks at the top pack alone, so it has to succeed
    // with an empty list, as the loaded pack gives.
    CDataPack nestedOnly;
    nestedOnly.setParameter("Sub.#Key", QVector<long long>{1}, QVector<long long>());
    nestedOnly.setParameter("Name", QString("zone"), QString());
    CDataPack first;
    first.setParameter("#Key", QVector<long long>{7}, QVector<long long>());
    first.setParameter("Other", QVector<long long>{8}, QVector<long long>());
    first.setParameter("Fo", QFont("Serif", 9), QFont());
    const QVector<CDataPack> packs{CDataPack(), fullPack(), withLists, nestedOnly, first};
    for (const CDataPack& pack : packs) {
        const QByteArray full = pack.saveToByteArray();
        const QVector<long long> held = pack.getParameterIntList("#Key", {});
        // Every cut: what the pack loads, the read gives; what it refuses, the read refuses or,
        // cut past the lists, gives what the whole bytes hold.
        for (int length = 0; length <= full.size(); ++length) {
            const QByteArray bytes = full.left(length);
            CDataPack loaded;
            const bool loads = loaded.loadFromByteArray(bytes, 1.0);
            // Starts with a number that none of the packs hold, so a read that succeeds without
            // finding the key must have emptied the list.
            QVector<long long> read{99};
            const bool reads = DataPackBytes::readIntList(bytes, "#Key", &read);
            if (loads) {
                EXPECT_TRUE(reads) << length;
                EXPECT_EQ(read, loaded.getParameterIntList("#Key", {})) << length;
            } else if (reads) {
                // The read can stop once it has passed the integer lists, so it may succeed where
                // a cut in a later table makes the load fail. It must then give the full list and
                // never a shortened one.
                EXPECT_EQ(read, held) << length;
            }
        }
    }
    // Damage before the lists is refused as the load refuses it.
    const QVector<QByteArray> damaged{
        QByteArray(),
        QByteArray::fromHex("7FFFFFFF" "00000000"),
        // A text of odd byte length.
        QByteArray::fromHex("00000001" "00000003" "004100") + counts(24),
        // Names and values of different lengths.
        counts(2) + QByteArray::fromHex("00000001" "00000002" "0041" "00000000") + counts(20),
    };
    for (const QByteArray& bytes : damaged) {
        QVector<long long> read;
        EXPECT_FALSE(DataPackBytes::readIntList(bytes, "#Key", &read)) << bytes.toHex().constData();
    }
}
