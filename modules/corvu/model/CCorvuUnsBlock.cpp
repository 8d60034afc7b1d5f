/*
 * Turns one boundary condition into a "--bc" section of the solver's input text and makes the
 * selectable for a condition in a view. The section holds the name and type keyword first, then
 * the parameters that have a value.
 */
#include "modules/corvu/model/CCorvuUnsBlock.h"

#include "modules/common/CSolverInputFile.h"
#include "modules/corvu/selection/CCorvuBCSelectable.h"
#include "modules/corvu/solver/CorvuTables.h"

#include <QTextStream>

namespace
{
// Marks a parameter as not given. The test is an exact comparison, so 999998 would be written as a
// real value.
constexpr double NotSet = 999999;
}

CCorvuUnsBlock::CCorvuUnsBlock() = default;

CCorvuUnsBlock::~CCorvuUnsBlock() = default;

ISelectable* CCorvuUnsBlock::makeBCSelectable(qint64 viewId, qint64 id) const
{
    return new CCorvuBCSelectable(2, getSimulationId(), viewId, getId(), id, true);
}

void CCorvuUnsBlock::exportBCInputFile(qint64 id, QTextStream& stream) const
{
    const QStringList keywords = getCorvuBCTypeNameList();
    const qint64 type = getBCType(id);
    // The type indexes the keyword list, so -1 or a number past its end writes nothing at all.
    if (!simulation() || type < 0 || type >= keywords.size())
        return;
    stream << "--bc\n"
           << "\t-name " << CSolverInputFile::word(getBCName(id)) << "\n"
           << "\t-type " << keywords.at(int(type)) << "\n";
    static const char* const parameters[][2] = {{"Temperature", "Ts"}, {"Pressure", "Pg"},   {"Qs", "qs"},
                                                {"RadEq", "rad.eq"},    {"TInf", "T.inf"},   {"Conv", "conv"},
                                                {"Hr", "Hr"},           {"Lambda", "lambda"}, {"NodeX", "node_x"},
                                                {"NodeY", "node_y"},    {"NodeZ", "node_z"}};
    for (const auto& parameter : parameters)
    {
        const double value = getBCParameter(id, QString::fromLatin1(parameter[0]));
        if (value != NotSet)
            stream << "\t-" << parameter[1] << ' ' << CSolverInputFile::number(value) << "\n";
    }
    // The two coefficients share one line: with Robin_A = 5 and Robin_G not set, no "-robin" line
    // appears.
    const double a = getBCParameter(id, QStringLiteral("Robin_A"));
    const double g = getBCParameter(id, QStringLiteral("Robin_G"));
    if (a != NotSet && g != NotSet)
        stream << "\t-robin " << CSolverInputFile::number(a) << ' ' << CSolverInputFile::number(g) << "\n";
}
