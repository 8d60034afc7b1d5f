// Undo and redo of a simulation: whole-state snapshots of its model bytes and of the display
// of each view it shows, with the time that view shows it at; a kept step shares the pieces it
// has in common with the step beside it. An action on given items alone keeps their pieces only.

#include "framework/ISimulation.h"

#include "core/ByteArrayViews.h"
#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "core/DisplayComparison.h"
#include "framework/CDebugger.h"
#include "framework/CItem.h"
#include "framework/CKeptRunSettings.h"
#include "framework/FileChecks.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IMainWindowUndo.h"

#include <QWidget>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>

namespace
{
const int g_nMaxUndoSteps = 100;
// The kept steps nearest the one made whose pieces it may share: a step often comes back to a
// state a few steps before (shown again after a hide).
const int g_nSharingSteps = 8;

// The given steps, then the last ones of each list, nearest first.
template <class Step>
QVector<const CBackgroundChunks*> sharingSteps(const QVector<const CBackgroundChunks*>& given,
                                               const QVector<Step>& first, const QVector<Step>& second)
{
    QVector<const CBackgroundChunks*> steps = given;
    for (const QVector<Step>* list : {&first, &second})
        for (int s = list->size() - 1; s >= 0 && s >= list->size() - g_nSharingSteps; --s)
            steps.append(&list->at(s).state);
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

// atEnd, when given, tells whether the state took the bytes to their end. With views, the model
// and display bytes share the given bytes (for a comparison that holds them while it runs).
bool parseState(const QByteArray& bytes, bool withData, SState* state, bool* atEnd = nullptr, bool views = false)
{
    CByteReader reader(bytes);
    if (withData && !readByteArray(reader, bytes, views, &state->data))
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
        if (!readByteArray(reader, bytes, views, &display))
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

// Bytes of their own for what a load may keep, from a view of a step's bytes (a null array stays null).
QByteArray ownBytes(const QByteArray& view)
{
    return view.isNull() ? QByteArray() : QByteArray(view.constData(), view.size());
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

// getIsSameStateByteArray of a kept state: a model now of other bytes than the state's is seen
// against its pieces as kept, without joining them.
bool isSameState(const ISimulation& simulation, const CBackgroundChunks& step)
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

namespace
{
#ifndef QT_NO_DEBUG
// The whole state as the check of an items step compares it: without draw counts, and without
// the values drawing found (a paint while the action ran finds them anew for items it kept not).
QByteArray checkState(const ISimulation& simulation)
{
    return DisplayComparison::writeWithDrawCount(0, [&simulation] { return simulation.saveStateByteArray(); });
}
#endif
} // namespace

void ISimulation::startAction()
{
    if (m_nStartActionCount == 0) {
        m_NewFromLoad.clear();
        m_PendingItemBytes = QByteArray();
        m_nPendingItemCount = 0;
        m_bPendingStructure = false;
        m_PendingPieceIds.clear();
        m_baPendingState = saveStateByteArray();
    }
    ++m_nStartActionCount;
}

namespace
{
// The (id, inner id) pairs of the items that are the simulation's own, each once, in order.
QVector<QPair<qint64, qint64>> ownItemIds(const ISimulation& simulation, const QVector<const CItem*>& items)
{
    QVector<QPair<qint64, qint64>> ids;
    QSet<QPair<qint64, qint64>> seen;
    for (const CItem* item : items) {
        const QPair<qint64, qint64> pair(item->getId(), item->getInnerId());
        if (simulation.getItem(pair.first, pair.second) == item && !seen.contains(pair)) {
            seen.insert(pair);
            ids.append(pair);
        }
    }
    return ids;
}
} // namespace

void ISimulation::startItemsAction(const QVector<const CItem*>& items)
{
    if (m_nStartActionCount != 0 || items.isEmpty() || !getIsDataInState()) {
        startAction();
        return;
    }
    const QVector<QPair<qint64, qint64>> ids = ownItemIds(*this, items);
    if (ids.isEmpty()) {
        startAction();
        return;
    }
    m_NewFromLoad.clear();
    m_baPendingState.clear();
    m_bPendingStructure = false;
    m_PendingPieceIds.clear();
    m_PendingItemBytes = writeItemPiecesBytes(ids, false);
    m_nPendingItemCount = ids.size();
#ifndef QT_NO_DEBUG
    m_baPendingCheckState = checkState(*this);
#endif
    ++m_nStartActionCount;
}

void ISimulation::startStructureAction(const QVector<const CItem*>& items)
{
    if (m_nStartActionCount != 0 || !getIsDataInState()) {
        startAction();
        return;
    }
    const QVector<QPair<qint64, qint64>> ids = ownItemIds(*this, items);
    m_NewFromLoad.clear();
    m_baPendingState.clear();
    m_PendingItemBytes = writeItemPiecesBytes(ids, true);
    m_nPendingItemCount = ids.size();
    m_PendingPieceIds = QSet<QPair<qint64, qint64>>(ids.cbegin(), ids.cend());
    m_bPendingStructure = true;
#ifndef QT_NO_DEBUG
    m_baPendingCheckState = checkState(*this);
#endif
    ++m_nStartActionCount;
}

namespace
{
// Every item of the ids (all their inner ids), in list order per id; false when an id has none.
bool itemsOfIds(const ISimulation& simulation, const QVector<CItem*>& list, const QVector<qint64>& itemIds,
                QVector<const CItem*>* items)
{
    for (qint64 id : itemIds) {
        qint64 position = simulation.getItemIndex(id, -1);
        if (position < 0)
            return false;
        while (position > 0 && list.at(int(position) - 1)->getId() == id)
            --position;
        for (; position < list.size() && list.at(int(position))->getId() == id; ++position)
            items->append(list.at(int(position)));
    }
    return true;
}
} // namespace

void ISimulation::startItemsAction(const QVector<qint64>& itemIds)
{
    QVector<const CItem*> items;
    if (itemsOfIds(*this, m_pItemList, itemIds, &items))
        startItemsAction(items);
    else
        startAction();
}

void ISimulation::startStructureAction(const QVector<qint64>& itemIds)
{
    QVector<const CItem*> items;
    if (itemsOfIds(*this, m_pItemList, itemIds, &items))
        startStructureAction(items);
    else
        startAction();
}

QVector<qint64> ISimulation::getWithParentIdList(const QVector<qint64>& ids) const
{
    QVector<qint64> result;
    QSet<qint64> seen;
    const auto add = [&](qint64 id) {
        if (id != -1 && !seen.contains(id)) {
            seen.insert(id);
            result.append(id);
        }
    };
    for (qint64 id : ids) {
        add(id);
        if (const CItem* item = getItem(id, -1))
            add(item->getParentId());
    }
    return result;
}

void ISimulation::notePendingItem(const CItem* item, int position, bool absent)
{
    const QPair<qint64, qint64> pair(item->getId(), item->getInnerId());
    if (!m_bPendingStructure || m_PendingPieceIds.contains(pair))
        return;
    m_PendingPieceIds.insert(pair);
    const DisplayComparison::CWithoutDrawCounts counts;
    CByteWriter writer;
    if (absent)
        writePieceHead(writer, absentPiece(pair), 0);
    else
        writeItemPiece(writer, *item, position, SimulationManager()->getSimulationViewIdList(getId()));
    m_PendingItemBytes += writer.bytes();
    ++m_nPendingItemCount;
}

void ISimulation::notePendingNamers(const QSet<qint64>& ids)
{
    if (!m_bPendingStructure || ids.isEmpty())
        return;
    for (int position = 0; position < m_pItemList.size(); ++position) {
        const CItem* item = m_pItemList.at(position);
        if (item->getIsNamingAnyOf(ids))
            notePendingItem(item, position, false);
    }
}

QByteArray ISimulation::saveOwnToByteArray() const
{
    return CDataPack::saveToByteArray();
}

bool ISimulation::loadOwnFromByteArray(const QByteArray& bytes)
{
    CDataPack probe;
    if (!probe.loadFromByteArray(bytes, -1))
        return false;
    CDataPack::loadFromByteArray(bytes, -1);
    takeCaseKeyFromPack(false);
    return true;
}

QVector<QPair<qint64, qint64>> ISimulation::pieceIds(const QVector<SItemPiece>& pieces)
{
    QVector<QPair<qint64, qint64>> ids;
    for (const SItemPiece& piece : pieces)
        ids.append(qMakePair(piece.id, piece.innerId));
    return ids;
}

void ISimulation::setPieceCount(QByteArray& bytes, qint64 count)
{
    // The count follows the model bytes of no item, written as a byte array (a null one as its length alone).
    if (bytes.size() < 4)
        return;
    const quint32 length = qFromBigEndian<quint32>(bytes.constData());
    const qint64 at = 4 + (length == 0xFFFFFFFFu ? 0 : qint64(length));
    if (at + 8 <= bytes.size())
        qToBigEndian<quint64>(quint64(count), bytes.data() + at);
}

void ISimulation::writePieceHead(CByteWriter& writer, const SItemPiece& piece, int views)
{
    writer << piece.id << piece.innerId << piece.present << piece.position << piece.type << piece.kind << piece.bytes
           << qint32(views);
}

bool ISimulation::readItemPieces(const QByteArray& bytes, SItemPieces* pieces, bool views)
{
    pieces->pieces.clear();
    CByteReader reader(bytes);
    qint64 count = 0;
    // A piece holds at least its five ids and numbers, its flag, a byte-array length and a view count.
    if (!readByteArray(reader, bytes, views, &pieces->own) || !reader.readCount(count, 5 * 8 + 1 + 4 + 4))
        return false;
    for (qint64 n = 0; n < count; ++n) {
        SItemPiece piece;
        qint32 viewCount = 0;
        if (!reader.read(piece.id) || !reader.read(piece.innerId) || !reader.read(piece.present) ||
            !reader.read(piece.position) || !reader.read(piece.type) || !reader.read(piece.kind) ||
            !readByteArray(reader, bytes, views, &piece.bytes) || !reader.readCount(viewCount, 8 + 4))
            return false;
        for (qint32 i = 0; i < viewCount; ++i) {
            qint64 viewId = -1;
            QByteArray display;
            if (!reader.read(viewId) || !readByteArray(reader, bytes, views, &display))
                return false;
            piece.views.append(viewId);
            piece.displays.append(display);
        }
        pieces->pieces.append(piece);
    }
    return reader.atEnd();
}

ISimulation::SItemPiece ISimulation::absentPiece(const QPair<qint64, qint64>& id)
{
    SItemPiece piece;
    piece.id = id.first;
    piece.innerId = id.second;
    piece.present = false;
    return piece;
}

void ISimulation::writeItemPiece(CByteWriter& writer, const CItem& item, qint64 position,
                                 const QVector<qint64>& views)
{
    SItemPiece head;
    head.id = item.getId();
    head.innerId = item.getInnerId();
    head.position = position;
    head.type = item.getItemType();
    head.kind = item.getItemKind();
    head.bytes = item.saveToByteArray();
    writePieceHead(writer, head, views.size());
    // The item's display goes into the bytes as it is written.
    for (qint64 viewId : views) {
        writer << viewId;
        item.writeDispTo(writer, viewId);
    }
}

QByteArray ISimulation::writeItemPiecesBytes(const QVector<QPair<qint64, qint64>>& ids, bool withOwn) const
{
    // Written as the whole state writes them: without draw counts.
    const DisplayComparison::CWithoutDrawCounts counts;
    const QVector<qint64> views = SimulationManager()->getSimulationViewIdList(getId());
    CByteWriter writer;
    writer << (withOwn ? saveOwnToByteArray() : QByteArray()) << qint64(ids.size());
    for (const QPair<qint64, qint64>& id : ids) {
        const qint64 position = getItemIndex(id.first, id.second);
        if (position < 0)
            writePieceHead(writer, absentPiece(id), 0);
        else
            writeItemPiece(writer, *m_pItemList.at(int(position)), position, views);
    }
    return writer.bytes();
}

bool ISimulation::getIsPiecesNow(const SItemPieces& pieces) const
{
    const DisplayComparison::CWithoutDrawCounts counts;
    // The items' bytes first: an edit changes them most often, and then no display is written.
    for (const SItemPiece& piece : pieces.pieces) {
        const CItem* item = getItem(piece.id, piece.innerId);
        if (!piece.present) {
            if (item)
                return false;
            continue;
        }
        if (!item || item->getItemType() != piece.type || item->getItemKind() != piece.kind ||
            !sameBytes(item->saveToByteArray(), piece.bytes))
            return false;
    }
    if (!pieces.own.isNull() && !sameBytes(saveOwnToByteArray(), pieces.own))
        return false;
    const QVector<qint64> views = SimulationManager()->getSimulationViewIdList(getId());
    for (const SItemPiece& piece : pieces.pieces) {
        const CItem* item = getItem(piece.id, piece.innerId);
        for (int i = 0; item && i < piece.views.size(); ++i)
            if (views.contains(piece.views.at(i)) &&
                !sameBytes(item->saveDispToByteArray(piece.views.at(i)), piece.displays.at(i)))
                return false;
    }
    return true;
}

void ISimulation::loadItemPieces(const SItemPieces& step, const SItemPieces& now)
{
    const DisplayComparison::CWithoutDrawCounts counts;
    const CReadScope scope(getId());
    // Items naming the same grid file look it up on disk once.
    const FileChecks::CScope files;
    const CSelectableManager::CEntryAdditions together;
    const QVector<SItemPiece>& pieces = step.pieces;
    // What the item of piece i wrote just before the load, when now holds it.
    const auto wrote = [&](int i) {
        return i < now.pieces.size() && now.pieces.at(i).present && now.pieces.at(i).id == pieces.at(i).id &&
                       now.pieces.at(i).innerId == pieces.at(i).innerId && now.pieces.at(i).views == pieces.at(i).views
                   ? &now.pieces.at(i)
                   : nullptr;
    };
    // That, when no item went or came since either: it still writes so (an item deleted or made
    // may change those beside it).
    bool listChanged = false;
    const auto written = [&](int i) { return listChanged ? nullptr : wrote(i); };
    if (!step.own.isNull() && !sameBytes(step.own, now.own.isNull() ? saveOwnToByteArray() : now.own)) {
        // The run settings are no undoable step: they stay as they are.
        const CKeptRunSettings runSettings(*this);
        if (!loadOwnFromByteArray(ownBytes(step.own)))
            Debugger()->Debug(QString("Simulation %1: its own undo bytes do not read").arg(getId()));
        runSettings.restore(*this);
    }
    // The items the step has not, or has of another class, go first (from the end of the list),
    // without telling the others: their pieces bring back what they name.
    {
        const CSelectableManager::CEntryRemovals removals;
        QVector<int> gone;
        for (const SItemPiece& piece : pieces) {
            const qint64 position = getItemIndex(piece.id, piece.innerId);
            if (position < 0)
                continue;
            const CItem* item = m_pItemList.at(int(position));
            if (!piece.present || item->getItemType() != piece.type || item->getItemKind() != piece.kind)
                gone.append(int(position));
        }
        std::sort(gone.begin(), gone.end(), std::greater<int>());
        for (int position : gone)
            deleteItemAt(position);
        listChanged = !gone.isEmpty();
    }
    // Then the items it has that are not there are made at their places, in list order.
    QVector<const SItemPiece*> missing;
    for (const SItemPiece& piece : pieces)
        if (piece.present && !getItem(piece.id, piece.innerId))
            missing.append(&piece);
    listChanged = listChanged || !missing.isEmpty();
    std::stable_sort(missing.begin(), missing.end(),
                     [](const SItemPiece* a, const SItemPiece* b) { return a->position < b->position; });
    QSet<const CItem*> made;
    QVector<CItem*> reloaded;
    for (const SItemPiece* piece : missing) {
        // Where it stood, unless the items beside it went or came after it was kept: then
        // among the ids as the list orders them.
        createItem(piece->type, piece->kind, false, orderedPosition(piece->id, piece->position), piece->id,
                   piece->innerId);
        CItem* item = getItem(piece->id, piece->innerId);
        if (!item) {
            Debugger()->Debug(QString("Simulation %1: item %2 of an undo step cannot be made").arg(getId()).arg(piece->id));
            continue;
        }
        made.insert(item);
        if (!item->loadFromByteArray(ownBytes(piece->bytes), -1) || item->getId() != piece->id ||
            item->getInnerId() != piece->innerId) {
            Debugger()->Debug(QString("Simulation %1: item %2 could not read its undo bytes").arg(getId()).arg(piece->id));
            item->setId(piece->id);
            item->setInnerId(piece->innerId);
        }
        item->setSimulationId(getId());
        item->registerGrid();
        // Registering its grid anew may note where the grid lies in other words than the bytes
        // kept (relative to the simulation's file): the item takes its own bytes back.
        if (!sameBytes(item->saveToByteArray(), piece->bytes))
            item->loadFromByteArray(ownBytes(piece->bytes), -1);
        reloaded.append(item);
    }
    for (int p = 0; p < pieces.size(); ++p) {
        const SItemPiece& piece = pieces.at(p);
        CItem* item = piece.present ? getItem(piece.id, piece.innerId) : nullptr;
        if (!item || made.contains(item))
            continue;
        const SItemPiece* before = written(p);
        Q_ASSERT(!before || sameBytes(before->bytes, item->saveToByteArray()));
        if (before && sameBytes(before->bytes, piece.bytes))
            continue;
        // An item that only gains or loses items depending on it (force overlaps made or gone
        // with their zones) takes that list alone, as the edit did: its selectables stay. Its
        // bytes are written to compare once it took the list, or when it takes none.
        if (item->takeDependedItemIds(piece.bytes) || (!before && sameBytes(item->saveToByteArray(), piece.bytes)))
            continue;
        // The remote grid file a start-run dialog gave an item is no undoable step: it keeps its own.
        const QString remote = item->getGridRemoteFileName();
        if (!item->loadFromByteArray(ownBytes(piece.bytes), -1) || item->getId() != piece.id ||
            item->getInnerId() != piece.innerId) {
            Debugger()->Debug(QString("Simulation %1: item %2 could not read its undo bytes").arg(getId()).arg(piece.id));
            continue;
        }
        item->setSimulationId(getId());
        item->registerGrid();
        if (item->getGridRemoteFileName() != remote)
            item->setGridRemoteFileName(remote);
        reloaded.append(item);
    }
    // As after a whole load: the drawings of an item that took other bytes are rebuilt, and its
    // selectables in each view are made again from what it holds, in list order (a parent
    // before its children). It is not clamped: it takes the bytes it wrote itself beside the
    // same other items, which a clamp could change.
    {
        // Each item's place is looked up once.
        QVector<QPair<qint64, CItem*>> placed;
        placed.reserve(reloaded.size());
        for (CItem* item : qAsConst(reloaded))
            placed.append(qMakePair(getItemIndex(item->getId(), item->getInnerId()), item));
        std::sort(placed.begin(), placed.end(),
                  [](const QPair<qint64, CItem*>& a, const QPair<qint64, CItem*>& b) { return a.first < b.first; });
        for (int i = 0; i < placed.size(); ++i)
            reloaded[i] = placed.at(i).second;
    }
    for (CItem* item : reloaded)
        if (!made.contains(item))
            item->refreshSelectables();
    const QVector<qint64> views = SimulationManager()->getSimulationViewIdList(getId());
    for (qint64 view : views)
        if (view != -1)
            for (CItem* item : reloaded)
                item->createSelectable(view);
    // A display the step changes is loaded; one it kept as it was is loaded only when loading
    // the item's bytes changed it.
    for (int p = 0; p < pieces.size(); ++p) {
        const SItemPiece& piece = pieces.at(p);
        CItem* item = piece.present ? getItem(piece.id, piece.innerId) : nullptr;
        if (!item)
            continue;
        // An item the step made shows a new item's display, which the kept one hardly ever
        // equals: it is loaded without writing that to compare (a load of what it shows changes
        // nothing). So is one that showed another display just before the load, even when items
        // went or came since.
        const bool isMade = made.contains(item);
        const SItemPiece* before = isMade ? nullptr : wrote(p);
        for (int i = 0; i < piece.views.size(); ++i) {
            const qint64 viewId = piece.views.at(i);
            const QByteArray& display = piece.displays.at(i);
            if (views.contains(viewId) && (isMade || (before && !sameBytes(before->displays.at(i), display)) ||
                                           !sameBytes(item->saveDispToByteArray(viewId), display)))
                item->loadDispFromByteArray(ownBytes(display), viewId, -1);
        }
    }
}

void ISimulation::endAction(bool cancel)
{
    if (m_nStartActionCount <= 0) {
        m_nStartActionCount = 0;
        Debugger()->Debug(QString("Simulation %1: endAction without startAction").arg(getId()));
        return;
    }
    if (--m_nStartActionCount != 0)
        return;
    SUndoStep step;
    const bool structure = std::exchange(m_bPendingStructure, false);
    m_PendingPieceIds.clear();
    if (structure || m_nPendingItemCount > 0) {
        // The pieces noted are the step's bytes as they are; those compared are views of them.
        QByteArray bytes = std::exchange(m_PendingItemBytes, {});
        setPieceCount(bytes, std::exchange(m_nPendingItemCount, 0));
        SItemPieces before;
        readItemPieces(bytes, &before, true);
        const QByteArray checkBefore = std::exchange(m_baPendingCheckState, {});
        if (cancel || getIsPiecesNow(before))
            return;
#ifndef QT_NO_DEBUG
        // Whether the items alone changed is checked when the step is undone.
        step.checkTo = checkBefore;
        step.checkFrom = checkState(*this);
#else
        Q_UNUSED(checkBefore);
#endif
        step.items = true;
        step.state.take(bytes, sharingSteps({}, m_UndoList, QVector<SUndoStep>()));
    } else {
        if (m_baPendingState.isEmpty())
            return;
        // The state now is written only up to the first piece that differs (the model, most often).
        if (cancel || getIsStateNow(m_baPendingState)) {
            m_baPendingState.clear();
            return;
        }
        step.state.take(m_baPendingState, sharingSteps({}, m_UndoList, QVector<SUndoStep>()));
        m_baPendingState.clear();
    }
    m_RedoList.clear();
    m_bRedoTopUnchecked = false;
    m_UndoList.append(step);
    m_bUndoTopUnchecked = false;
    if (m_UndoList.size() > g_nMaxUndoSteps)
        m_UndoList.removeFirst();
    if (auto* window = dynamic_cast<IMainWindowUndo*>(WidgetManager()->getWidget(WidgetMainWindow)))
        window->refreshUndoRedoActions();
}

bool ISimulation::isSameStep(const SUndoStep& step) const
{
    if (!step.isItems())
        return isSameState(*this, step.state);
    // Compared as views of the step's bytes, which live through the comparison.
    const QByteArray bytes = step.state.join();
    SItemPieces pieces;
    return readItemPieces(bytes, &pieces, true) && getIsPiecesNow(pieces);
}

ISimulation::SUndoStep ISimulation::loadStep(const SUndoStep& step, const QVector<SUndoStep>& towards,
                                             const QVector<SUndoStep>& from)
{
    SUndoStep back;
    back.items = step.isItems();
    if (step.isItems()) {
        // The pieces are views of the step's bytes, which live through this load: only those an
        // item takes are copied (loadItemPieces), not those it holds already.
        const QByteArray stepBytes = step.state.join();
        SItemPieces pieces;
        if (!readItemPieces(stepBytes, &pieces, true))
            Debugger()->Debug(QString("Simulation %1: an undo step of items does not read").arg(getId()));
        // What the items write now goes into the step back as it is written; the pieces compared
        // with it are views of those bytes, which live through this load.
        const QByteArray nowBytes = writeItemPiecesBytes(pieceIds(pieces.pieces), !pieces.own.isNull());
        SItemPieces now;
        readItemPieces(nowBytes, &now, true);
        back.state.take(nowBytes, sharingSteps({&step.state}, towards, from));
#ifndef QT_NO_DEBUG
        // From the state the step was made in, its pieces take the whole state to the other one
        // (after other changes outside any step, only the items are known).
        const QByteArray here = checkState(*this);
        const bool checked = !step.checkFrom.isNull() && here == step.checkFrom;
        back.checkTo = here;
        back.checkFrom = step.checkTo;
#endif
        loadItemPieces(pieces, now);
#ifndef QT_NO_DEBUG
        Q_ASSERT(!checked || checkState(*this) == step.checkTo);
#endif
    } else {
        back.state.take(saveStateBeforeLoad(), sharingSteps({&step.state}, towards, from));
        loadStateFromByteArray(step.state.join());
        m_KeptStateViews.clear();
        m_KeptStateDisplays.clear();
        m_KeptState.clear();
        m_KeptItemBytes.clear();
    }
    m_NewFromLoad.clear();
    return back;
}

void ISimulation::dropStepsLikeNow(QVector<SUndoStep>& list, bool& wholeUnchecked, bool afterItems)
{
    // A step that would change nothing is no step. A whole state is compared with the state now
    // once a whole load wrote it anyway; after an items step, when it is about to be loaded.
    while (!list.isEmpty() && (list.last().isItems() || !afterItems) && isSameStep(list.last()))
        list.removeLast();
    wholeUnchecked = afterItems && !list.isEmpty() && !list.last().isItems();
}

void ISimulation::stepLoaded()
{
}

void ISimulation::undoAction()
{
    if (m_bUndoTopUnchecked)
        dropStepsLikeNow(m_UndoList, m_bUndoTopUnchecked, false);
    if (m_UndoList.isEmpty())
        return;
    const SUndoStep step = m_UndoList.takeLast();
    m_RedoList.append(loadStep(step, m_RedoList, m_UndoList));
    m_bRedoTopUnchecked = false;
    dropStepsLikeNow(m_UndoList, m_bUndoTopUnchecked, step.isItems());
    stepLoaded();
}

void ISimulation::redoAction()
{
    if (m_bRedoTopUnchecked)
        dropStepsLikeNow(m_RedoList, m_bRedoTopUnchecked, false);
    if (m_RedoList.isEmpty())
        return;
    const SUndoStep step = m_RedoList.takeLast();
    m_UndoList.append(loadStep(step, m_UndoList, m_RedoList));
    m_bUndoTopUnchecked = false;
    dropStepsLikeNow(m_RedoList, m_bRedoTopUnchecked, step.isItems());
    stepLoaded();
}
