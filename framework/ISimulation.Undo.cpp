// Undo and redo of a simulation: whole-state snapshots of its model bytes and of the display
// of each view it shows, with the time that view shows it at; a kept step shares the pieces it
// has in common with the step beside it.

#include "framework/ISimulation.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "core/DisplayComparison.h"
#include "framework/CDebugger.h"
#include "framework/CKeptRunSettings.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IMainWindowUndo.h"

#include <QWidget>
#include <QtEndian>

#include <cstring>
#include <utility>

namespace
{
const int g_nMaxUndoSteps = 100;
// The kept steps nearest the one made whose pieces it may share: a step often comes back to a
// state a few steps before (shown again after a hide).
const int g_nSharingSteps = 8;

// The given steps, then the last ones of each list, nearest first.
QVector<const CBackgroundChunks*> sharingSteps(const QVector<const CBackgroundChunks*>& given,
                                               const QVector<CBackgroundChunks>& first,
                                               const QVector<CBackgroundChunks>& second)
{
    QVector<const CBackgroundChunks*> steps = given;
    for (const QVector<CBackgroundChunks>* list : {&first, &second})
        for (int s = list->size() - 1; s >= 0 && s >= list->size() - g_nSharingSteps; --s)
            steps.append(&list->at(s));
    return steps;
}
}

void ISimulation::writeDispTo(CByteWriter& writer, qint64 viewId) const
{
    writer << saveDispToByteArray(viewId);
}

QByteArray ISimulation::saveStateByteArray() const
{
    // How often a drawable was drawn is no change of the state: a step that only drew is none.
    const DisplayComparison::CWithoutDrawCounts counts;
    CByteWriter writer;
    if (getIsDataInState())
        writer << saveToByteArray();
    const QVector<qint64> views = SimulationManager()->getSimulationViewIdList(getId());
    writer << qint32(views.size());
    for (qint64 viewId : views)
        writer << viewId;
    // Where each display's field begins.
    QVector<int> displayAt;
    for (qint64 viewId : views) {
        displayAt.append(writer.bytes().size());
        writeDispTo(writer, viewId);
    }
    // The time each view shows the display at, and whether it shows the time.
    for (qint64 viewId : views)
        writer << SimulationManager()->getSimulationTimeCode(viewId, getId(), true)
               << SimulationManager()->getSimulationEnableTransient(viewId, getId());
    const QByteArray& state = writer.bytes();
    if (m_bKeepWrittenState) {
        m_KeptState = state;
        for (int i = 0; i < views.size(); ++i) {
            const char* field = m_KeptState.constData() + displayAt.at(i);
            const quint32 length = qFromBigEndian<quint32>(field);
            m_KeptStateViews.append(views.at(i));
            m_KeptStateDisplays.append(length == 0xFFFFFFFFu ? QByteArray()
                                                              : QByteArray::fromRawData(field + 4, int(length)));
        }
    }
    return state;
}

QByteArray ISimulation::saveStateBeforeLoad()
{
    m_KeptItemBytes.clear();
    m_KeptStateViews.clear();
    m_KeptStateDisplays.clear();
    m_KeptState.clear();
    m_bKeepWrittenState = true;
    const QByteArray state = saveStateByteArray();
    m_bKeepWrittenState = false;
    return state;
}

namespace
{
// The parts of a snapshot: the model bytes, the display bytes of each stored view and the time
// and transient flag it is shown with there.
struct SState
{
    QByteArray data;
    QVector<qint64> views;
    QVector<QByteArray> displays;
    QVector<double> timeCodes;
    QVector<bool> transients;
};

// Reads a byte array as the reader does; a view shares the bytes instead of copying them (it
// lives no longer than they do).
bool readBytes(CByteReader& reader, const QByteArray& bytes, bool view, QByteArray* value)
{
    if (!view)
        return reader.read(*value);
    quint32 length = 0;
    const qint64 at = reader.position();
    if (!reader.read(length))
        return false;
    if (length == 0xFFFFFFFFu) {
        *value = QByteArray();
        return true;
    }
    if (qint64(length) > reader.remaining() || !reader.seek(at + 4 + qint64(length))) {
        reader.seek(at);
        return reader.read(*value);
    }
    *value = length == 0 ? QByteArray(bytes.constData() + at + 4, 0)
                         : QByteArray::fromRawData(bytes.constData() + at + 4, int(length));
    return true;
}

// atEnd, when given, tells whether the state took the bytes to their end. With views, the model
// and display bytes share the given bytes (for a comparison that holds them while it runs).
bool parseState(const QByteArray& bytes, bool withData, SState* state, bool* atEnd = nullptr, bool views = false)
{
    CByteReader reader(bytes);
    if (withData && !readBytes(reader, bytes, views, &state->data))
        return false;
    qint32 count = 0;
    if (!reader.readCount(count, 8 + 4))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        qint64 viewId = 0;
        if (!reader.read(viewId))
            return false;
        state->views.append(viewId);
    }
    for (qint32 i = 0; i < count; ++i) {
        QByteArray display;
        if (!readBytes(reader, bytes, views, &display))
            return false;
        state->displays.append(display);
    }
    for (qint32 i = 0; i < count; ++i) {
        double timeCode = -1.0;
        bool transient = true;
        if (!reader.read(timeCode) || !reader.read(transient))
            return false;
        state->timeCodes.append(timeCode);
        state->transients.append(transient);
    }
    if (atEnd)
        *atEnd = reader.atEnd();
    return true;
}

// Whether the view shows the simulation at the time and with the transient flag of the snapshot's view i.
bool isShownAtStateTime(const SState& state, int i, qint64 simulationId)
{
    const qint64 viewId = state.views.at(i);
    return SimulationManager()->getSimulationTimeCode(viewId, simulationId, true) == state.timeCodes.at(i) &&
           SimulationManager()->getSimulationEnableTransient(viewId, simulationId) == state.transients.at(i);
}
}

bool ISimulation::loadStateFromByteArray(const QByteArray& bytes)
{
    // Compared as they were written: without draw counts.
    const DisplayComparison::CWithoutDrawCounts counts;
    // The displays as they were before this load, when undo or redo just wrote them (views of
    // the snapshot they were written in, held while they are).
    const QByteArray keptState = std::exchange(m_KeptState, {});
    const QVector<qint64> keptViews = std::exchange(m_KeptStateViews, {});
    const QVector<QByteArray> keptDisplays = std::exchange(m_KeptStateDisplays, {});
    // The parts are views of the bytes, which live through this load.
    SState state;
    if (!parseState(bytes, getIsDataInState(), &state, nullptr, true)) {
        m_KeptItemBytes.clear();
        return false;
    }
    // The name is in the model bytes: its tab and the filters naming it follow it back.
    const QString name = getName();
    // The run settings are no undoable step: they stay as they are.
    const CKeptRunSettings runSettings(*this);
    // The items panels list what the model and the displays make together once both are loaded.
    const CSelectableManager::CEntryAdditions together;
    const bool loaded = getIsDataInState() ? loadFromByteArray(state.data, -1) : true;
    // The item bytes written just before served the model load alone.
    m_KeptItemBytes.clear();
    if (getIsDataInState())
        runSettings.restore(*this);
    if (getName() != name)
        SimulationManager()->SlotSimulationNameChanged(getId());
    if (!loaded)
        return false;
    // Each view goes back to the time it showed first: the display loaded after is the one of that time.
    const qint64 id = getId();
    for (int i = 0; i < state.views.size(); ++i)
        if (SimulationManager()->getIsSimulationInsideView(state.views.at(i), id) && !isShownAtStateTime(state, i, id)) {
            SimulationManager()->setSimulationEnableTransient(state.views.at(i), id, state.transients.at(i));
            SimulationManager()->setSimulationTimeCode(state.views.at(i), id, state.timeCodes.at(i));
        }
    const QVector<qint64> current = SimulationManager()->getSimulationViewIdList(getId());
    for (int i = 0; i < state.views.size(); ++i) {
        const qint64 viewId = state.views.at(i);
        if (!current.contains(viewId))
            continue;
        // A display the step changes is loaded; one it kept as it was is loaded only when
        // loading the model changed it.
        const int kept = keptViews.indexOf(viewId);
        const bool changed = kept >= 0 && keptDisplays.at(kept) != state.displays.at(i);
        // Loaded from bytes of its own: what a display loads may outlive this load.
        const QByteArray& display = state.displays.at(i);
        if ((changed || saveDispToByteArray(viewId) != display) &&
            !loadDispFromByteArray(QByteArray(display.constData(), display.size()), viewId, -1))
            return false;
    }
    return true;
}

namespace
{
// Equal as the stream writes them: a null array differs from an empty one.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    return a.isNull() == b.isNull() && a == b;
}

// Equal as the stream writes a double: bit for bit.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
} // namespace

bool ISimulation::getIsStateNow(const QByteArray& bytes) const
{
    const DisplayComparison::CWithoutDrawCounts counts;
    SState state;
    bool atEnd = false;
    if (!parseState(bytes, getIsDataInState(), &state, &atEnd, true))
        return saveStateByteArray() == bytes;
    // Bytes past a state are no state written now.
    bool same = atEnd;
    if (same && getIsDataInState() && !sameBytes(saveToByteArray(), state.data))
        same = false;
    const QVector<qint64> views = SimulationManager()->getSimulationViewIdList(getId());
    same = same && views == state.views;
    for (int i = 0; same && i < views.size(); ++i)
        same = sameBits(SimulationManager()->getSimulationTimeCode(views.at(i), getId(), true), state.timeCodes.at(i)) &&
               SimulationManager()->getSimulationEnableTransient(views.at(i), getId()) == state.transients.at(i);
    for (int i = 0; same && i < views.size(); ++i)
        same = sameBytes(saveDispToByteArray(views.at(i)), state.displays.at(i));
    // Checked against the whole state written at once wherever assertions are on.
    Q_ASSERT(same == (saveStateByteArray() == bytes));
    return same;
}

bool ISimulation::getIsSameStateByteArray(const QByteArray& bytes) const
{
    const DisplayComparison::CWithoutDrawCounts counts;
    SState state;
    if (!parseState(bytes, getIsDataInState(), &state, nullptr, true))
        return false;
    if (getIsDataInState() && saveToByteArray() != state.data)
        return false;
    const QVector<qint64> current = SimulationManager()->getSimulationViewIdList(getId());
    for (int i = 0; i < state.views.size(); ++i)
        if (current.contains(state.views.at(i)) && (saveDispToByteArray(state.views.at(i)) != state.displays.at(i) ||
                                                   !isShownAtStateTime(state, i, getId())))
            return false;
    return true;
}

namespace
{
// Whether the chunks begin with the bytes as the stream writes them: their length, then them.
bool beginsWithBytes(const CSharedChunks& chunks, const QByteArray& bytes)
{
    const qint64 end = 4 + qint64(bytes.size());
    if (chunks.size() < end)
        return false;
    char head[4];
    qToBigEndian<quint32>(bytes.isNull() ? 0xFFFFFFFFu : quint32(bytes.size()), head);
    bool same = true;
    bool reached = false;
    chunks.forEachPiece([&](qint64 at, const char* data, int length) {
        const qint64 stop = qMin(at + length, end);
        qint64 i = at;
        for (; i < stop && i < 4; ++i)
            if (data[i - at] != head[i]) {
                same = false;
                return false;
            }
        if (i < stop && std::memcmp(data + (i - at), bytes.constData() + (i - 4), size_t(stop - i)) != 0) {
            same = false;
            return false;
        }
        reached = stop == end;
        return !reached;
    });
    return same && reached;
}

// getIsSameStateByteArray of a kept step: a model now of other bytes than the step's is seen
// against its pieces as kept, without joining them.
bool isSameStep(const ISimulation& simulation, const CBackgroundChunks& step)
{
    // A state with model bytes begins with them (written as saveStateByteArray writes it).
    if (simulation.getIsDataInState()) {
        const DisplayComparison::CWithoutDrawCounts counts;
        const QByteArray model = simulation.saveToByteArray();
        // No model bytes compare equal to null ones and to empty ones alike: left to the whole comparison.
        if (!model.isEmpty() && !beginsWithBytes(step.chunks(), model)) {
            Q_ASSERT(!simulation.getIsSameStateByteArray(step.join()));
            return false;
        }
    }
    return simulation.getIsSameStateByteArray(step.join());
}
} // namespace

void ISimulation::startAction()
{
    if (m_nStartActionCount == 0) {
        m_NewFromLoad.clear();
        m_baPendingState = saveStateByteArray();
    }
    ++m_nStartActionCount;
}

void ISimulation::endAction(bool cancel)
{
    if (m_nStartActionCount <= 0) {
        m_nStartActionCount = 0;
        Debugger()->Debug(QString("Simulation %1: endAction without startAction").arg(getId()));
        return;
    }
    if (--m_nStartActionCount != 0 || m_baPendingState.isEmpty())
        return;
    // The state now is written only up to the first piece that differs (the model, most often).
    if (cancel || getIsStateNow(m_baPendingState)) {
        m_baPendingState.clear();
        return;
    }
    m_RedoList.clear();
    CBackgroundChunks step;
    step.take(m_baPendingState, sharingSteps({}, m_UndoList, {}));
    m_UndoList.append(step);
    m_baPendingState.clear();
    if (m_UndoList.size() > g_nMaxUndoSteps)
        m_UndoList.removeFirst();
    if (auto* window = dynamic_cast<IMainWindowUndo*>(WidgetManager()->getWidget(WidgetMainWindow)))
        window->refreshUndoRedoActions();
}

void ISimulation::undoAction()
{
    if (m_UndoList.isEmpty())
        return;
    const CBackgroundChunks step = m_UndoList.takeLast();
    CBackgroundChunks back;
    back.take(saveStateBeforeLoad(), sharingSteps({&step}, m_RedoList, m_UndoList));
    m_RedoList.append(back);
    loadStateFromByteArray(step.join());
    m_KeptStateViews.clear();
    m_KeptStateDisplays.clear();
    m_KeptState.clear();
    m_KeptItemBytes.clear();
    m_NewFromLoad.clear();
    while (!m_UndoList.isEmpty() && isSameStep(*this, m_UndoList.last()))
        m_UndoList.removeLast();
}

void ISimulation::redoAction()
{
    if (m_RedoList.isEmpty())
        return;
    const CBackgroundChunks step = m_RedoList.takeLast();
    CBackgroundChunks back;
    back.take(saveStateBeforeLoad(), sharingSteps({&step}, m_UndoList, m_RedoList));
    m_UndoList.append(back);
    loadStateFromByteArray(step.join());
    m_KeptStateViews.clear();
    m_KeptStateDisplays.clear();
    m_KeptState.clear();
    m_KeptItemBytes.clear();
    m_NewFromLoad.clear();
    while (!m_RedoList.isEmpty() && isSameStep(*this, m_RedoList.last()))
        m_RedoList.removeLast();
}

