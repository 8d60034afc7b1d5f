/*
 * Drives the tree and table widgets and the switch button with synthetic events and direct calls,
 * then reads back signals, items, clipboard or pixels. Small helpers in the anonymous namespace
 * stand in for the drag-and-drop partners: a handler that records what is dropped, a supplier that
 * writes what it was asked for, and a template that opens the protected drop event. The later
 * tests cover selecting rows by a predicate, where item flags, the selection model and the change
 * signal must agree, and row heights, which are compared with a plain Qt tree.
 */
#include "common/QtPrinters.h"
#include "framework/CPreferences.h"
#include "ui/panel/CDragData.h"
#include "ui/widgets/CSwitchButton.h"
#include "ui/widgets/CTableWidget.h"
#include "ui/widgets/CTreeWidget.h"
#include "ui/panel/IMimeDataHandler.h"
#include "ui/panel/IMimeDataSupplier.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QItemDelegate>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// These declarations let the types travel in a QVariant, which is how QSignalSpy stores arguments
// and how value<>() gets them back.
Q_DECLARE_METATYPE(QTreeWidgetItem*)
Q_DECLARE_METATYPE(QList<QTreeWidgetItem*>)
Q_DECLARE_METATYPE(QList<QTableWidgetItem*>)

namespace
{
// Registers the argument types of the signals the tests spy on.
void registerTypes()
{
    // The declarations above work at compile time only. A spy looks up argument types at run time,
    // so this has to run before a spy is created on a signal that carries them.
    qRegisterMetaType<QTreeWidgetItem*>();
    qRegisterMetaType<QList<QTreeWidgetItem*>>();
    qRegisterMetaType<QList<QTableWidgetItem*>>();
}

// A handler that records the ids and bytes it was handed.
class CRecordingHandler : public IMimeDataHandler
{
public:
    void handleMimeData(qint64 id, const QMimeData* data) override
    {
        m_Ids.append(id);
        // A null pointer is recorded as an empty byte array, which keeps both lists the same
        // length, with one entry per call.
        m_Bytes.append(data ? data->data(CDragData::mimeType()) : QByteArray());
    }
    QVector<qint64> m_Ids;
    QList<QByteArray> m_Bytes;
};

// A supplier that writes the id it was asked for and the number of rows.
class CCountingSupplier : public IMimeDataSupplier
{
public:
    // Borrows two fields of the selection data to carry the call's arguments out: the id in source
    // and the item count in viewId. The reading test can then check both from the mime data alone.
    QMimeData* supplyTreeMimeData(qint64 id, QList<QTreeWidgetItem*> items) const override
    {
        SSelectionDragData data;
        data.source = id;
        data.viewId = items.size();
        return CDragData::createSelectionMimeData(data);
    }
};

// Drops can be declared local or foreign, and the protected drop is reachable.
template <class Base> class CDropTarget : public Base
{
public:
    using Base::dropEvent;
    // Replaces the widget's own test of the drop's origin, since an event built by hand has no
    // real drag behind it. Tests flip m_bLocal to play a drag from another application.
    bool getIsLocalDrop(const QDropEvent*) const override { return m_bLocal; }
    bool m_bLocal = true;
};

// The event only borrows the mime data, so the caller's object has to outlive the event.
std::unique_ptr<QDropEvent> dropAt(const QPoint& position, QMimeData* mime)
{
    return std::make_unique<QDropEvent>(position, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
}

// Without a parent the item belongs to nobody until the caller adds it to a tree. With one, the
// parent owns it.
QTreeWidgetItem* row(const QString& text, QTreeWidgetItem* parent = nullptr)
{
    auto* item = new QTreeWidgetItem(QStringList{text});
    if (parent)
        parent->addChild(item);
    return item;
}
} // namespace

// Delete and Backspace need a selected row, whereas Return counts without one. Enter, a key of its
// own in Qt, emits nothing, and an open editor silences both signals because the keys then belong
// to the text being edited.
TEST(TreeWidgetTest, KeyReleasesEmitByKeySelectionAndEditorState)
{
    const struct
    {
        Qt::Key key;
        bool selected;
        bool editing;
        int deletes;
        int enters;
    } cases[] = {
        {Qt::Key_Delete, false, false, 0, 0},   {Qt::Key_Delete, true, false, 1, 0},
        {Qt::Key_Backspace, true, false, 1, 0}, {Qt::Key_Return, false, false, 0, 1},
        {Qt::Key_Return, true, false, 0, 1},    {Qt::Key_Enter, true, false, 0, 0},
        {Qt::Key_Return, true, true, 0, 0},     {Qt::Key_Delete, true, true, 0, 0},
    };
    registerTypes();
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("key %1 selected %2 editing %3").arg(c.key).arg(c.selected).arg(c.editing).toStdString());
        CTreeWidget tree;
        tree.setTreeId(7);
        QTreeWidgetItem* item = row("a");
        // Items are not editable by default, and without this flag editItem() would open no
        // editor, so the editing cases would test nothing.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        tree.addTopLevelItem(item);
        tree.show();
        item->setSelected(c.selected);
        if (c.editing)
            tree.editItem(item, 0);
        // The spies start after the row has been selected and the editor opened, so they count
        // only what the key release causes.
        QSignalSpy deletes(&tree, &CTreeWidget::SignalDeleteItem);
        QSignalSpy enters(&tree, &CTreeWidget::SignalEnterPressed);
        QKeyEvent release(QEvent::KeyRelease, c.key, Qt::NoModifier);
        // The release goes straight to the tree even when an editor is open, so the tree itself
        // has to notice the editor and keep quiet.
        QApplication::sendEvent(&tree, &release);
        EXPECT_EQ(deletes.count(), c.deletes);
        EXPECT_EQ(enters.count(), c.enters);
        if (c.deletes) {
            // The signal carries the list of items first and the tree's id second.
            EXPECT_EQ(deletes.at(0).at(1).toLongLong(), 7);
            EXPECT_EQ(deletes.at(0).at(0).value<QList<QTreeWidgetItem*>>(), QList<QTreeWidgetItem*>{item});
        }
    }
}

TEST(TreeWidgetTest, HoverOverEmptySpaceGivesNull)
{
    registerTypes();
    CTreeWidget tree;
    tree.setTreeId(3);
    tree.addTopLevelItem(row("a"));
    tree.resize(200, 200);
    tree.show();
    QSignalSpy hovers(&tree, &CTreeWidget::SignalItemHover);
    // Row rectangles are in viewport coordinates, which is also where the move events are sent.
    // The second point, at y 180, lies well below the only row.
    const QPoint rowPoint = tree.visualItemRect(tree.topLevelItem(0)).center();
    for (QPoint point : {rowPoint, QPoint(10, 180)}) {
        // No button is held, so the hover signal has to come from plain movement. Sending the
        // event directly also makes the test independent of where the real pointer is.
        QMouseEvent move(QEvent::MouseMove, point, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(tree.viewport(), &move);
    }
    // Fatal on purpose, since the lines below index both recorded signals.
    ASSERT_EQ(hovers.count(), 2);
    EXPECT_EQ(hovers.at(0).at(0).value<QTreeWidgetItem*>(), tree.topLevelItem(0));
    EXPECT_EQ(hovers.at(1).at(0).value<QTreeWidgetItem*>(), nullptr);
    EXPECT_EQ(hovers.at(1).at(1).toLongLong(), 3);
}

// The selected row plays the dragged one. Qt's own handling could move or copy rows on a drop, so
// the test checks that both rows stay in place and that no move is signalled while the handler
// receives the data.
TEST(TreeWidgetTest, DropGoesToTheHandlerOnlyFromThisProcessAndMovesNothing)
{
    CDropTarget<CTreeWidget> tree;
    CRecordingHandler handler;
    tree.setMimeDataHandler(&handler);
    tree.setTreeId(2);
    QTreeWidgetItem* a = row("a");
    QTreeWidgetItem* b = row("b");
    tree.addTopLevelItems({a, b});
    tree.resize(200, 200);
    tree.show();
    a->setSelected(true);
    QSignalSpy moved(&tree, &CTreeWidget::SignalItemsMoved);

    QMimeData mime;
    mime.setData(CDragData::mimeType(), "xy");
    tree.dropEvent(dropAt(tree.visualItemRect(b).center(), &mime).get());
    EXPECT_EQ(tree.getDropItem(), b);
    // A drop below the last row still reaches the handler, but the drop item has to go back to
    // null and not keep b from the drop before.
    tree.dropEvent(dropAt(QPoint(10, 190), &mime).get());
    EXPECT_EQ(tree.getDropItem(), nullptr);
    EXPECT_EQ(handler.m_Ids, (QVector<qint64>{2, 2}));
    EXPECT_EQ(handler.m_Bytes.at(1), QByteArray("xy"));
    EXPECT_EQ(tree.topLevelItemCount(), 2);
    EXPECT_EQ(tree.topLevelItem(0), a);
    EXPECT_EQ(moved.count(), 0);

    // Data dragged in from another application is refused before the handler.
    tree.m_bLocal = false;
    // Held in a variable, unlike the events above, because its accepted state is read after the
    // drop.
    auto foreign = dropAt(tree.visualItemRect(b).center(), &mime);
    tree.dropEvent(foreign.get());
    EXPECT_EQ(handler.m_Ids.size(), 2);
    EXPECT_FALSE(foreign->isAccepted());
}

TEST(TreeWidgetTest, DragDataComesFromTheSupplier)
{
    CTreeWidget tree;
    CCountingSupplier supplier;
    tree.setTreeId(9);
    tree.addTopLevelItems({row("a"), row("b")});
    const QModelIndexList indexes{tree.model()->index(0, 0), tree.model()->index(1, 0)};
    // The caller owns what mimeData() returns, hence the unique_ptr. With no supplier set, the
    // result must not read as selection data.
    std::unique_ptr<QMimeData> own(tree.model()->mimeData(indexes));
    SSelectionDragData read;
    EXPECT_FALSE(CDragData::readSelection(own.get(), &read));
    tree.setMimeDataSupplier(&supplier);
    std::unique_ptr<QMimeData> supplied(tree.model()->mimeData(indexes));
    // The indexes name one column of each of the two rows, so the supplier sees two items, and it
    // writes 2 into viewId and 9 into source.
    ASSERT_TRUE(CDragData::readSelection(supplied.get(), &read));
    EXPECT_EQ(read.source, 9);
    EXPECT_EQ(read.viewId, 2);
}

TEST(TreeWidgetTest, ChangeParent)
{
    CTreeWidget tree;
    QTreeWidgetItem* a = row("a");
    QTreeWidgetItem* b = row("b");
    // c hangs under a before a joins the tree, so it comes along as part of a's subtree.
    QTreeWidgetItem* c = row("c", a);
    tree.addTopLevelItems({a, b});

    // Asking for the parent an item already has must change nothing: neither a duplicate nor a
    // lost row.
    tree.changeParent(b, nullptr); // already top level
    tree.changeParent(c, a);       // already under a
    EXPECT_EQ(tree.topLevelItemCount(), 2);
    EXPECT_EQ(a->childCount(), 1);

    // The top level goes from {a, b} to {b}, with a now under b and c still under a. The item has
    // to be taken from the top level before it can become a child.
    tree.changeParent(a, b); // a top-level item under another one, with its subtree
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0), b);
    EXPECT_EQ(a->parent(), b);
    EXPECT_EQ(c->parent(), a);

    // An item moved to the top level goes to the end, so c stands at index 1 behind b.
    tree.changeParent(c, nullptr);
    EXPECT_EQ(tree.topLevelItemCount(), 2);
    EXPECT_EQ(tree.topLevelItem(1), c);
    EXPECT_EQ(a->childCount(), 0);
}

namespace
{
// A table of the texts, row by row.
void fill(QTableWidget& table, const QVector<QStringList>& rows)
{
    // The table needs its size first, since setItem() ignores cells outside it. The first row sets
    // the column count, so there must be at least one row and none wider than the first. A null
    // string, unlike an empty one, leaves its cell without an item.
    table.setRowCount(rows.size());
    table.setColumnCount(rows.first().size());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c)
            if (!rows.at(r).at(c).isNull())
                table.setItem(r, c, new QTableWidgetItem(rows.at(r).at(c)));
}
} // namespace

TEST(TableWidgetTest, CopySelectedRange)
{
    CTableWidget table;
    fill(table, {{"a", "b", "c", "z"}, {"d", "e", "f", "z"}, {"x\ny", QString(), "g", "z"}});
    QApplication::clipboard()->setText("before");

    // Rows 0 to 1 and columns 0 to 2: tabs part the cells, a newline parts the rows, no newline
    // ends the text, and the z column stays out.
    table.setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 2), true);
    table.copySelected();
    EXPECT_EQ(QApplication::clipboard()->text(), "a\tb\tc\nd\te\tf");

    table.clearSelection();
    // A line break inside a cell becomes a blank, as it would otherwise read as a new row. The
    // cell without an item also gives a blank, which keeps the columns aligned.
    table.setRangeSelected(QTableWidgetSelectionRange(2, 0, 2, 1), true);
    table.copySelected();
    EXPECT_EQ(QApplication::clipboard()->text(), "x y\t ");

    // Two separate ranges copy nothing.
    QApplication::clipboard()->setText("kept");
    table.clearSelection();
    table.setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 0), true);
    table.setRangeSelected(QTableWidgetSelectionRange(2, 2, 2, 2), true);
    table.copySelected();
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");

    // The copy shortcut copies too.
    table.clearSelection();
    table.setRangeSelected(QTableWidgetSelectionRange(1, 3, 2, 3), true);
    // Copying answers to the key press, while the delete and enter signals answer to the release.
    // The selected cells are column 3 of rows 1 and 2, hence "z\nz".
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, "c");
    QApplication::sendEvent(&table, &copy);
    EXPECT_EQ(QApplication::clipboard()->text(), "z\nz");
}

TEST(TableWidgetTest, KeysAndDrops)
{
    registerTypes();
    CDropTarget<CTableWidget> table;
    table.setTableId(4);
    fill(table, {{"a", "b"}});
    table.show();
    QSignalSpy deletes(&table, &CTableWidget::SignalDeleteItem);
    QSignalSpy enters(&table, &CTableWidget::SignalEnterPressed);
    // Nothing is selected yet, so Delete stays silent. Of the other two only Return counts, which
    // gives one enter signal in all.
    for (Qt::Key key : {Qt::Key_Delete, Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(&table, &release);
    }
    EXPECT_EQ(deletes.count(), 0);
    EXPECT_EQ(enters.count(), 1);
    table.item(0, 1)->setSelected(true);
    QKeyEvent backspace(QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(&table, &backspace);
    ASSERT_EQ(deletes.count(), 1);
    EXPECT_EQ(deletes.at(0).at(1).toLongLong(), 4);

    QMimeData mime;
    mime.setData(CDragData::mimeType(), "t");
    auto unhandled = dropAt(QPoint(5, 5), &mime);
    // With no handler set, the drop must be left unaccepted, and the table must cope with the
    // missing handler.
    table.dropEvent(unhandled.get());
    EXPECT_FALSE(unhandled->isAccepted());
    CRecordingHandler handler;
    table.setMimeDataHandler(&handler);
    table.dropEvent(dropAt(QPoint(5, 5), &mime).get());
    table.m_bLocal = false;
    table.dropEvent(dropAt(QPoint(5, 5), &mime).get());
    // Of the two drops made since the handler was set, only the local one arrives, so the table's
    // id is recorded once.
    EXPECT_EQ(handler.m_Ids, QVector<qint64>{4});
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.item(0, 0)->text(), "a");
}

TEST(TableWidgetTest, RowColorCreatesMissingCellsWithoutFontIncrement)
{
    // The preferences are shared by the whole process, so they are reset here and again at the end
    // to keep the font increment out of other tests.
    Preferences()->reset();
    Preferences()->setParameter("Data.FontInc", qint64(5), qint64(0));
    CTableWidget table;
    table.setRowCount(2);
    table.setColumnCount(3);
    table.setItem(1, 0, new QTableWidgetItem("kept"));
    const int pointSize = table.font().pointSize();
    table.setRowColor(1, Qt::red);
    // With two rows, 2 lies just past the end and -1 just before the start. Both calls must do
    // nothing.
    table.setRowColor(2, Qt::green);
    table.setRowColor(-1, Qt::green);
    for (int column = 0; column < 3; ++column) {
        ASSERT_NE(table.item(1, column), nullptr);
        EXPECT_EQ(table.item(1, column)->background().color(), QColor(Qt::red));
        // Cells may be created only in the coloured row, so row 0 must still have no items.
        EXPECT_EQ(table.item(0, column), nullptr);
    }
    EXPECT_EQ(table.item(1, 0)->text(), "kept");
    EXPECT_EQ(table.item(1, 2)->font().pointSize(), pointSize);
    Preferences()->reset();
}

TEST(TableWidgetTest, RowColorGivesTheRowTextThatReadsOnIt)
{
    // Black on light colours, white on dark ones, whatever the palette says.
    const struct
    {
        QColor row;
        QColor text;
    } cases[] = {{Qt::lightGray, Qt::black}, {Qt::white, Qt::black},       {Qt::yellow, Qt::black},
                 {Qt::black, Qt::white},     {QColor(42, 42, 42), Qt::white}, {Qt::blue, Qt::white},
                 {Qt::red, Qt::black}};
    CTableWidget table;
    table.setRowCount(1);
    table.setColumnCount(2);
    for (const auto& c : cases) {
        // The same two cells are coloured again for each case, so a text colour left from the case
        // before, such as black when a dark row follows a light one, would show.
        table.setRowColor(0, c.row);
        for (int column = 0; column < 2; ++column)
            EXPECT_EQ(table.item(0, column)->foreground().color(), c.text) << c.row.name().toStdString();
    }
}

TEST(SwitchButtonTest, KnobSitsLeftWhenOffAndRightWhenOn)
{
    CSwitchButton button;
    // A button that is not checkable ignores setChecked(), and both passes would then show the off
    // state.
    button.setCheckable(true);
    button.setFixedSize(60, 28);
    for (bool checked : {false, true}) {
        button.setChecked(checked);
        QImage image(button.size(), QImage::Format_ARGB32);
        // A black ground makes unpainted spots fail, as black matches neither the knob nor a track
        // colour.
        image.fill(Qt::black);
        button.render(&image);
        const QColor left = image.pixelColor(15, 12);
        const QColor right = image.pixelColor(42, 12);
        const QColor knob = checked ? right : left;
        const QColor track = checked ? left : right;
        // The bound of 215 lies above the red of both tracks, 200 when off and 30 when on, so a
        // track drawn where the knob belongs cannot pass.
        EXPECT_GE(knob.red(), 215) << checked;
        EXPECT_EQ(track, checked ? QColor(30, 144, 255) : QColor(200, 200, 200)) << checked;
    }
}

TEST(TreeWidgetTest, SelectRowsMakesExactlyTheAcceptedRowsTheSelection)
{
    CTreeWidget tree;
    tree.setColumnCount(2);
    tree.setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Each header is followed by its five children, so index 0 is h0, 1 to 5 are h0c0 to h0c4, 6
    // is h1 and 7 to 11 are h1c0 to h1c4. The fixed indexes below rely on this order.
    QVector<QTreeWidgetItem*> rows;
    for (int top = 0; top < 2; ++top) {
        auto* header = new QTreeWidgetItem(&tree, QStringList{QString("h%1").arg(top)});
        rows << header;
        for (int child = 0; child < 5; ++child)
            rows << new QTreeWidgetItem(header, QStringList{QString("h%1c%2").arg(top).arg(child), "x"});
    }
    // Runs of neighbours, a lone row, a header, a hidden row, disabled rows chosen and not; rows
    // selected before and not taken go.
    rows.at(9)->setHidden(true);
    // h0c0 is selected beforehand but not chosen, so it has to go. h0c4 is selected and chosen, so
    // it has to stay, although it is disabled two lines on.
    rows.at(1)->setSelected(true);
    rows.at(5)->setSelected(true);
    // Setting this one flag drops the enabled flag, which is what disables the row.
    rows.at(10)->setFlags(Qt::ItemIsSelectable);
    rows.at(5)->setFlags(Qt::ItemIsSelectable);
    int changes = 0;
    QObject::connect(&tree, &QTreeWidget::itemSelectionChanged, [&changes] { ++changes; });
    // Of these six, h1c2 is hidden and h0c4 and h1c3 are disabled, which leaves h0c1, h0c2 and h1
    // for selectedItems(). The names stand in the order of rows, so the lists can be compared
    // directly.
    const QStringList chosen = {"h0c1", "h0c2", "h0c4", "h1", "h1c2", "h1c3"};
    tree.selectRows([&chosen](QTreeWidgetItem* row) { return chosen.contains(row->text(0)); });
    QStringList selected;
    for (QTreeWidgetItem* row : rows)
        if (row->isSelected())
            selected << row->text(0);
    EXPECT_EQ(selected, chosen);
    // Qt lists neither the hidden row nor the disabled ones among the selected items.
    EXPECT_EQ(tree.selectedItems().size(), chosen.size() - 3);
    // One change is told once; the same rows again are none.
    EXPECT_EQ(changes, 1);
    tree.selectRows([&chosen](QTreeWidgetItem* row) { return chosen.contains(row->text(0)); });
    EXPECT_EQ(changes, 1);
    // Painting must be switched on again after the call, including a call that changed nothing.
    EXPECT_TRUE(tree.updatesEnabled());
    tree.selectRows([](QTreeWidgetItem*) { return false; });
    EXPECT_TRUE(tree.selectedItems().isEmpty());
    // Asked of the row itself, because selectedItems() leaves out disabled rows and would be empty
    // even if this one had stayed selected.
    EXPECT_FALSE(rows.at(10)->isSelected());
    EXPECT_EQ(changes, 2);
}

// From a selection the user made, a few ranges or many, the accepted rows become the selection in
// the model as well as in the rows, told once; a range the user selects next replaces it whole,
// as it replaces any selection the tree made.
TEST(TreeWidgetTest, SelectRowsLeavesTheSelectionModelAsAFreshSelectionOfTheAcceptedRows)
{
    struct SCase
    {
        const char* name;
        int headers;
        // The rows the user selected as one range, and the rows accepted.
        std::function<bool(const QString&)> before;
        // In each case this differs from the rows selected before, so exactly one change signal is
        // due.
        std::function<bool(const QString&)> accepted;
    };
    const auto entry = [](const QString& text) { return text.contains('c'); };
    // With two children per header, 40 headers make 120 rows. The c0 rows are never neighbours
    // there, so selecting them takes 40 separate ranges, while the three-header cases stay at 9
    // rows.
    const QVector<SCase> cases = {
        {"the headers of a range dropped", 3, [](const QString&) { return true; }, entry},
        {"one row added", 3, [](const QString& t) { return t == "h0c0"; },
         [](const QString& t) { return t == "h0c0" || t == "h0c1"; }},
        {"every other row of many headers", 40, [](const QString&) { return false; },
         [](const QString& t) { return t.endsWith("c0"); }},
        {"one row more beside many ranges", 40, [](const QString& t) { return t.endsWith("c0"); },
         [](const QString& t) { return t.endsWith("c0") || t == "h5c1"; }},
    };
    for (const SCase& c : cases) {
        CTreeWidget tree;
        tree.setColumnCount(2);
        tree.setSelectionMode(QAbstractItemView::ExtendedSelection);
        QVector<QTreeWidgetItem*> rows;
        for (int top = 0; top < c.headers; ++top) {
            auto* header = new QTreeWidgetItem(&tree, QStringList{QString("h%1").arg(top)});
            rows << header;
            for (int child = 0; child < 2; ++child)
                rows << new QTreeWidgetItem(header, QStringList{QString("h%1c%2").arg(top).arg(child), "x"});
        }
        tree.expandAll();
        // Builds the model index from the item's place among its siblings. It works for two levels
        // only, since the parent is looked up among the top-level items.
        const auto indexOf = [&tree](QTreeWidgetItem* row, int column) {
            QTreeWidgetItem* parent = row->parent();
            const QModelIndex above = parent ? tree.model()->index(tree.indexOfTopLevelItem(parent), 0) : QModelIndex();
            return tree.model()->index(parent ? parent->indexOfChild(row) : tree.indexOfTopLevelItem(row), column,
                                       above);
        };
        QItemSelection ranges;
        for (QTreeWidgetItem* row : rows)
            if (c.before(row->text(0)))
                ranges.select(indexOf(row, 0), indexOf(row, 1));
        // Selecting through the model, over both columns, puts the rows into its current
        // selection, as a range picked by the user would be.
        tree.selectionModel()->select(ranges, QItemSelectionModel::SelectCurrent);
        int changes = 0;
        QObject::connect(&tree, &QTreeWidget::itemSelectionChanged, [&changes] { ++changes; });
        tree.selectRows([&c](QTreeWidgetItem* row) { return c.accepted(row->text(0)); });
        EXPECT_EQ(changes, 1) << c.name;
        QStringList wrong;
        QSet<QTreeWidgetItem*> listed;
        for (QTreeWidgetItem* row : tree.selectedItems())
            listed.insert(row);
        for (QTreeWidgetItem* row : rows) {
            const bool wanted = c.accepted(row->text(0));
            // Three views must agree for each row: the item's own flag, the tree's list of
            // selected items, and the model. The model is asked about column 1, so a selection
            // covering only the first column fails.
            if (row->isSelected() != wanted || listed.contains(row) != wanted ||
                tree.selectionModel()->isSelected(indexOf(row, 1)) != wanted)
                wrong << row->text(0);
        }
        EXPECT_TRUE(wrong.isEmpty()) << c.name << ": " << wrong.join(", ").toStdString();
        // The next range the user extends replaces the whole selection.
        tree.selectionModel()->select(QItemSelection(indexOf(rows.first(), 0), indexOf(rows.first(), 1)),
                                      QItemSelectionModel::SelectCurrent);
        // SelectCurrent replaces only the model's current selection and leaves ranges merged
        // earlier in place. The first row therefore stands alone only if selectRows() left nothing
        // among those merged ranges.
        EXPECT_EQ(tree.selectedItems(), QList<QTreeWidgetItem*>{rows.first()}) << c.name;
    }
}

TEST(TreeWidgetTest, RowsStandWhereTheBaseDelegatePlacesThem)
{
    // The rows' heights, found once for rows alike, place every row as the base delegate's full
    // layout of each row does: texts of one line and others, other fonts, icons and check boxes.
    CTreeWidget tree;
    QTreeWidget base;
    // The base tree is the reference: Qt's plain item delegate lays out each row in full. The tree
    // becomes the delegate's parent because setItemDelegate() does not take ownership.
    base.setItemDelegate(new QItemDelegate(&base));
    QPixmap square(24, 24);
    square.fill(Qt::red);
    const QIcon icon(square);
    QFont bold = tree.font();
    bold.setBold(true);
    QFont large = tree.font();
    large.setPointSize(large.pointSize() + 9);
    QFont small = tree.font();
    // A point size has to be above zero, so small default fonts are held at 1.
    small.setPointSize(qMax(1, small.pointSize() - 5));
    struct SRow
    {
        QString text;
        QFont font;
        bool icon;
        bool check;
    };
    const QVector<SRow> kinds{
        {"zone 1", QFont(), false, false},      {"zone 22 (wall)", QFont(), false, false},
        {"", QFont(), false, false},            {"two\nlines", QFont(), false, false},
        {"Zon\u00e9 \u00fc", QFont(), false, false}, {"\u533a\u57df \u2603", QFont(), false, false},
        {"bold zone", bold, false, false},      {"large zone", large, false, false},
        {"small zone", small, true, false},     {"header", QFont(), true, false},
        {"checked", QFont(), false, true},      {"checked header", large, true, true},
    };
    for (QTreeWidget* each : {static_cast<QTreeWidget*>(&tree), &base}) {
        each->resize(300, 200);
        // Four copies of twelve kinds make 48 rows. Odd copies add " x" to the text, so there are
        // rows with equal text as well as rows that differ only in text.
        for (int copy = 0; copy < 4; ++copy)
            for (const SRow& kind : kinds) {
                auto* row = new QTreeWidgetItem(QStringList{kind.text + (copy % 2 ? " x" : "")});
                // A default QFont in the table means that the row is given no font of its own.
                if (kind.font != QFont())
                    row->setFont(0, kind.font);
                if (kind.icon)
                    row->setIcon(0, icon);
                if (kind.check)
                    row->setCheckState(0, Qt::Checked);
                each->addTopLevelItem(row);
            }
        each->show();
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree) && QTest::qWaitForWindowExposed(&base));
    const auto places = [](QTreeWidget* each) {
        // Tops are relative to the viewport, so after scrolling to the end the rows above have
        // negative ones. One wrong height shifts the rows beyond it, and comparing tops as well as
        // heights shows that.
        each->scrollToItem(each->topLevelItem(each->topLevelItemCount() - 1));
        QStringList rows;
        for (int row = 0; row < each->topLevelItemCount(); ++row) {
            const QRect place = each->visualItemRect(each->topLevelItem(row));
            rows << QString("%1 %2 %3").arg(row).arg(place.top()).arg(place.height());
        }
        return rows;
    };
    EXPECT_EQ(places(&tree), places(&base));
    // A font changed after the rows were placed places them anew.
    for (QTreeWidget* each : {static_cast<QTreeWidget*>(&tree), &base})
        each->topLevelItem(0)->setFont(0, large);
    // Row 0 and row 24 both read "zone 1" in the default font until row 0 gets the large one. A
    // height kept for rows alike must no longer serve row 0, while row 24 keeps its own.
    EXPECT_EQ(places(&tree), places(&base));
}
