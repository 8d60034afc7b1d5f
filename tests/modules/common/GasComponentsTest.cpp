/*
 * Feeds species and reaction texts to the gas component readers through in-memory buffers, and
 * checks the embedded species file by its landmarks. A successful extraction rebuilds component
 * lists shared by the whole program, the eleven fixed names first and the file's names from index
 * 11 on. The getters and the reaction reader work on those lists, so an extraction has to come
 * before them.
 */
#include "common/CScriptedPrompt.h"
#include "modules/common/GasComponents.h"

#include <QBuffer>
#include <QFile>

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace
{
// The order counts: positions 0 to 4 form the five-species set and 0 to 10 the eleven-species set.
const QStringList ReservedNames{"N2", "O2", "NO", "N", "O", "N2+", "O2+", "NO+", "N+", "O+", "e"};

// QBuffer needs a byte array it may change, hence the copy.
void extractFrom(const QByteArray& text)
{
    QByteArray bytes = text;
    QBuffer buffer(&bytes);
    ExtractYuVOComponents(buffer);
}
}

TEST(GasComponents, SpeciesRecordsFollowTheElevenFixedNames)
{
    extractFrom("\r\n"
                "    200.000  1000.000  6000.000 20000.000   9/09/04\r\n"
                "e                 Ref-Species. Chase,1998 3/82.\r\n"
                " 3 g12/98 E   1.00    0.00    0.00    0.00    0.00 0    0.0005485799    0.000\r\n"
                "Ag                Hf:Cox,1989. Moore,1971. Gordon,1999.\r\n"
                "-2.500000000D+00 0.000000000D+00 0.000000000D+00\r\n"
                "N2                Ref-Elm. Gurvich,1978 pt1 p280 pt2 p207.\r\n"
                "Fe(a)             Coef from Gurvich.\r\n"
                "Fe(a)             Coef from Gurvich.\r\n"
                "C2H2,acetylene    Acetylene. Gurvich,1991.\r\n"
                "C2H2              plain record\r\n"
                "\tTAB  a record line after all\r\n"
                "END PRODUCTS\r\n"
                "Air               Mole%:N2 78.084,O2 20.9476.\r\n"
                "END REACTANTS\r\n"
                "\r\n");
    // A name runs to the first blank. "e" and "N2" are fixed names already, "C2H2,acetylene" is
    // left out for its comma, and lines starting with a blank or a minus are data. "Fe(a)" stays
    // twice, a leading tab does not hide a line, and reading goes on past END PRODUCTS to "Air".
    const QStringList fromFile{"Ag", "Fe(a)", "Fe(a)", "C2H2", "\tTAB", "Air"};
    EXPECT_EQ(getComponentNameList(), ReservedNames + fromFile);
    EXPECT_EQ(getComponent5Species(), (QVector<qint64>{0, 1, 2, 3, 4}));
    EXPECT_EQ(getComponent11Species(), (QVector<qint64>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
}

TEST(GasComponents, SecondRunDoesNotDuplicateTheSpeciesSets)
{
    extractFrom("\nAg  x\n");
    extractFrom("\nAg  x\n");
    // Eleven fixed names plus "Ag"; appending to the first run's list would give more.
    EXPECT_EQ(getComponentNameList().size(), 12);
    EXPECT_EQ(getComponent5Species().size(), 5);
    EXPECT_EQ(getComponent11Species().size(), 11);
}

TEST(GasComponents, MissingFileReportsOnceAndLeavesEmptyLists)
{
    // Fills the lists first, so that finding them empty proves the failed read cleared them, fixed
    // names included.
    extractFrom("\nAg  x\n");
    ExtractYuVOComponents(QString("/nonexistent/thermo.inp"));
    EXPECT_TRUE(getComponentNameList().isEmpty());
    EXPECT_TRUE(getComponent5Species().isEmpty());
    EXPECT_TRUE(getComponent11Species().isEmpty());
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, "Read Error");
    EXPECT_EQ(TestPrompt().lastCall().text, "Failed to load YuVO components");
}

// The stored component indices of every simulation depend on this list.
TEST(GasComponents, EmbeddedSpeciesFileKeepsItsLandmarks)
{
    ExtractYuVOComponents();
    const QStringList& names = getComponentNameList();
    ASSERT_EQ(names.size(), 1994);
    EXPECT_EQ(names.mid(0, 11), ReservedNames);
    EXPECT_EQ(names.at(11), "Ag");
    EXPECT_EQ(names.at(14), "AL");
    EXPECT_EQ(names.at(1940), "Air");
    EXPECT_EQ(names.indexOf("Air"), 1940);
    // Repeats have to stay in the list: dropping one would shift the index of each later species.
    for (const char* repeated :
         {"Co(b)", "Cr(cr)", "Fe(a)", "Fe2O3(cr)", "Fe3O4(cr)", "K2S(cr)", "Na2S(cr)", "Ni(cr)", "SnS(cr)"})
        EXPECT_EQ(names.count(repeated), 2) << repeated;
    EXPECT_EQ(names.count("Cr2O3(I)"), 3);
    for (const QString& name : ReservedNames)
        EXPECT_EQ(names.count(name), 1) << name.toStdString();
    EXPECT_TRUE(TestPrompt().calls().isEmpty());

    QFile file(getSpeciesFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // Counts the records left out of the list for a comma in their name. Just the first word is
    // looked at, since the description after it may hold commas too.
    int commaNames = 0;
    while (!file.atEnd())
    {
        const QString line = QString::fromLatin1(file.readLine()).remove('\n');
        if (!line.isEmpty() && !line.startsWith(' ') && !line.startsWith("END") && !line.startsWith('-')
            && line.section(' ', 0, 0).contains(','))
            ++commaNames;
    }
    EXPECT_EQ(commaNames, 95);
}

TEST(GasComponents, ReactionLinesNameTheirSpeciesOnce)
{
    ExtractYuVOComponents();
    const QStringList& names = getComponentNameList();
    auto ids = [&names](const QStringList& species) {
        QVector<qint64> result;
        for (const QString& name : species)
            result << names.indexOf(name);
        return result;
    };
    struct SCase
    {
        QByteArray text;
        QStringList species;
    };
    const SCase cases[] = {
        {"N2 + M <=> 2N + M | 1 2 3\nO2 + M <=> 2O + M | 1 2 3\n", {"N2", "N", "O2", "O"}},
        // Coefficients go, a sign is no coefficient, a lone number names nothing.
        {"2N + 10N2 <=> +2O | 1\n5 O2 | 2", {"N", "N2", "O2"}},
        // Two bars, none, or text after the bar name nothing.
        {"NO | 1 | 2\nNO + O\nM | N2 O2", {}},
        {"\n|\n| |\nNO|x", {"NO"}},
        // An over-long line is skipped whole, its tail included.
        {QByteArray(5000, ' ') + "NO | 1\nO2 | 1\n", {"O2"}},
    };
    for (const SCase& c : cases)
    {
        QByteArray bytes = c.text;
        QBuffer buffer(&bytes);
        // The byte limit of 1 << 20 is far above these texts, so just the line limit of 4096 takes
        // effect, on the line with 5000 blanks.
        EXPECT_EQ(ExtractReactionSpecies(buffer, 1 << 20, 4096), ids(c.species)) << c.text.left(60).toStdString();
    }
    // Reading stops after the byte limit.
    QByteArray many = QByteArray("N2 | 1\n").repeated(10) + "O2 | 1\n";
    // Each N2 line has 7 bytes, so 20 bytes end within the third, well before the O2 line at byte
    // 70. The repeated N2 gives one id.
    QBuffer limited(&many);
    EXPECT_EQ(ExtractReactionSpecies(limited, 20, 4096), ids({"N2"}));
}
