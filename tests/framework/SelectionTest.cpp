/*
 * Checks how the selectable manager selects, toggles and clears the selectables of one view and
 * simulation pair, and how it writes selectables to bytes and finds them again. The fixture resets
 * the three global managers around its tests and registers a fake main window, whose recorded
 * calls tell whether a redraw was asked for. Tests register selectables, hand them to visible or
 * hidden drawables, call the manager and compare the selected flags. The last test works without
 * the fixture and calls the base class bodies directly.
 */
#include "framework/CFakeMainWindow.h"
#include "common/CTestDrawable.h"
#include "framework/CTestSelectable.h"

#include "framework/CDrawableManager.h"
#include "framework/CSelectableManager.h"
#include "framework/CWidgetManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
class SelectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SelectableManager()->reset();
        DrawableManager()->reset();
        WidgetManager()->reset();
        WidgetManager()->addWidget(&m_Window, WidgetMainWindow);
    }
    // Runs before the fixture's members are destroyed, so the managers are emptied while the
    // window, selectables and drawables they were given still exist.
    void TearDown() override
    {
        SelectableManager()->reset();
        DrawableManager()->reset();
        WidgetManager()->reset();
    }

    CTestSelectable* add(qint64 id, qint64 view, qint64 simulation, qint64 item = -1, qint64 mask = 1)
    {
        m_Selectables.push_back(std::make_unique<CTestSelectable>(id, view, simulation, item, mask));
        SelectableManager()->addSelectable(m_Selectables.back().get());
        return m_Selectables.back().get();
    }
    CTestDrawable* draw(qint64 view, qint64 simulation, QVector<ISelectable*> selectables, bool visible)
    {
        m_Drawables.push_back(std::make_unique<CTestDrawable>(std::move(selectables), visible));
        // Taken after the push, so drawable ids run from 1 in a test.
        m_Drawables.back()->setDrawableId(qint64(m_Drawables.size()));
        DrawableManager()->addDrawable(view, simulation, m_Drawables.back().get());
        return m_Drawables.back().get();
    }
    static QVector<bool> selection(const QVector<CTestSelectable*>& list)
    {
        QVector<bool> flags;
        for (CTestSelectable* s : list)
            flags << s->m_bSelected;
        return flags;
    }

    CFakeMainWindow m_Window;
    // The vectors own the objects; growing them moves the unique_ptr and not the object, so
    // pointers handed out by add and draw stay valid until the fixture goes.
    std::vector<std::unique_ptr<CTestSelectable>> m_Selectables;
    std::vector<std::unique_ptr<CTestDrawable>> m_Drawables;
};
}

TEST_F(SelectionTest, SelectAllWithEveryDrawableHiddenChangesNothing)
{
    CTestSelectable* a = add(1, 1, 2);
    CTestSelectable* b = add(2, 1, 2);
    // Selected beforehand so that a selectAll which first clears the pair would show up as a
    // change.
    b->m_bSelected = true;
    draw(1, 2, {a}, false);
    draw(1, 2, {b}, false);
    SelectableManager()->selectAll(1, 2);
    EXPECT_EQ(selection({a, b}), (QVector<bool>{false, true}));
    EXPECT_TRUE(m_Window.m_Calls.isEmpty());

    // Unlike selectAll, deselectAll reaches b although its drawable is hidden, and it asks for a
    // redraw.
    SelectableManager()->deselectAll(1, 2);
    EXPECT_EQ(selection({a, b}), (QVector<bool>{false, false}));
    EXPECT_EQ(m_Window.m_Calls, QStringList{"refreshView 1 0 1"});
}

TEST_F(SelectionTest, SelectAllAndToggleActOnVisibleSelectablesOnce)
{
    CTestSelectable* a = add(1, 1, 2);
    CTestSelectable* b = add(2, 1, 2);
    CTestSelectable* hidden = add(3, 1, 2);
    draw(1, 2, {a, b}, true);
    draw(1, 2, {a}, true);  // a is reached twice and listed once
    draw(1, 2, {hidden}, false);
    EXPECT_EQ(SelectableManager()->getVisibleSelectableList(1, 2, -1), (QVector<ISelectable*>{a, b}));

    // One starts selected and one not, so the toggle shows both directions. Were a listed twice
    // for its two drawables, it would be flipped twice and end unselected.
    b->m_bSelected = true;
    SelectableManager()->toggleAll(1, 2);
    EXPECT_EQ(selection({a, b, hidden}), (QVector<bool>{true, false, false}));
    SelectableManager()->selectAll(1, 2);
    EXPECT_EQ(selection({a, b, hidden}), (QVector<bool>{true, true, false}));
    EXPECT_EQ(m_Window.m_Calls, (QStringList{"refreshView 1 0 1", "refreshView 1 0 1"}));
}

TEST_F(SelectionTest, SelectOnlyForms)
{
    // Both a and face belong to item 7, other to item 8, and foreign to simulation 5, outside the
    // pair (1, 2).
    CTestSelectable* a = add(1, 1, 2, 7);
    CTestSelectable* face = add(2, 1, 2, 7);
    CTestSelectable* other = add(3, 1, 2, 8);
    CTestSelectable* foreign = add(4, 1, 5);
    a->m_bMain = true;
    other->m_bMain = true;

    SelectableManager()->selectOnly(1, 2, face);
    EXPECT_EQ(selection({a, face, other}), (QVector<bool>{false, true, false}));
    // A selectable of another pair is not selected, yet the call still clears face in the pair it
    // was asked for.
    SelectableManager()->selectOnly(1, 2, QVector<ISelectable*>{foreign});
    EXPECT_EQ(selection({a, face, other, foreign}), (QVector<bool>{false, false, false, false}));
    // The item form has to clear face and select a: both are of item 7, but only a is marked main.
    face->m_bSelected = true;
    SelectableManager()->selectOnly(1, 2, QVector<qint64>{7});
    EXPECT_EQ(selection({a, face, other}), (QVector<bool>{true, false, false}));

    // The list form does nothing for an empty pair, the item form still redraws.
    m_Window.m_Calls.clear();
    SelectableManager()->selectOnly(1, 9, QVector<ISelectable*>{a});
    EXPECT_TRUE(m_Window.m_Calls.isEmpty());
    SelectableManager()->selectOnly(1, 9, QVector<qint64>{7});
    EXPECT_EQ(m_Window.m_Calls, QStringList{"refreshView 1 0 1"});
}

TEST_F(SelectionTest, IdentificationOfMissingEntries)
{
    CTestSelectable* registered = add(5, 1, 2, -1, 4);
    registered->m_Identification = "ID";
    // Id 5 is registered, -1 and 77 are not. Unregistered ids still take up an entry, so the
    // stored count stays 3.
    const QByteArray bytes = SelectableManager()->saveSelectableIdentification({5, -1, 77});
    // Mask 0, view -1, then three null byte arrays, each written as the length ffffffff: 28 bytes.
    const QByteArray missing = QByteArray::fromHex("0000000000000000"
                                                   "ffffffffffffffff"
                                                   "ffffffffffffffffffffffff");
    // The registered entry: mask 4, view 1, null simulation and item bytes (no open simulation), "ID".
    const QByteArray full = QByteArray::fromHex("0000000000000004"
                                                "0000000000000001"
                                                "ffffffffffffffff"
                                                "000000024944");
    // An 8-byte count, then 30 bytes for the registered entry and 28 for each missing one, 94 in
    // all.
    EXPECT_EQ(bytes.toHex(), (QByteArray::fromHex("0000000000000003") + full + missing + missing).toHex());

    // The two missing entries are read past and give no id.
    EXPECT_EQ(SelectableManager()->getSelectableFromIdentification(bytes, 1, 2), QVector<qint64>{5});
    EXPECT_EQ(SelectableManager()->getSelectableFromIdentification(bytes, QVector<qint64>{1}, QVector<qint64>{1}),
              QVector<qint64>{5});
    // A stored view that is not mapped searches every view, for selectables of no item.
    EXPECT_EQ(SelectableManager()->getSelectableFromIdentification(bytes, QVector<qint64>{}, QVector<qint64>{}),
              QVector<qint64>{5});
    // Another mask no longer matches.
    registered->m_nMask = 8;
    EXPECT_TRUE(SelectableManager()->getSelectableFromIdentification(bytes, 1, 2).isEmpty());
}

TEST_F(SelectionTest, DamagedIdentificationBytesReturnPromptly)
{
    CTestSelectable* registered = add(5, 1, 2, -1, 4);
    registered->m_Identification = "ID";
    // The same id twice gives two entries of 30 bytes after the count; reading them back returns
    // the id twice.
    const QByteArray bytes = SelectableManager()->saveSelectableIdentification({5, 5});
    QByteArray huge = bytes;
    // Only the leading count is overwritten; the two entries after it stay intact.
    huge.replace(0, 8, QByteArray::fromHex("4000000000000000"));
    QByteArray negative = bytes;
    negative.replace(0, 8, QByteArray::fromHex("ffffffffffffffff"));
    QByteArray hugeArray = QByteArray::fromHex("0000000000000001" "0000000000000004" "0000000000000001"
                                               "7fffffff");
    // Reading ends where the bytes do, whatever the count claims: 2^62 still yields the two
    // entries present, and a cut second entry keeps the first.
    const struct
    {
        const char* name;
        QByteArray bytes;
        int found;
    } cases[] = {
        {"whole", bytes, 2},
        {"count of 2^62", huge, 2},
        {"negative count", negative, 0},
        {"cut inside the second entry", bytes.left(bytes.size() - 1), 1},
        {"cut inside the count", bytes.left(5), 0},
        {"byte array longer than the bytes", hugeArray, 0},
        {"empty", QByteArray(), 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SelectableManager()->getSelectableFromIdentification(c.bytes, 1, 2).size(), c.found);
    }
}

TEST(SelectableAboveTest, ASelectableWithoutParentsListsItselfWhenTheMaskHoldsAllItsBits)
{
    // The base answer: only the selectable, and only for mask -1 or a mask holding its bits.
    class CPlain : public CTestSelectable
    {
    public:
        CPlain() : CTestSelectable(1, 1, 1, -1, 6) {}
        // The qualified name runs the body of ISelectable itself, whatever a derived class
        // overrides.
        QVector<ISelectable*> above(qint64 mask) { return ISelectable::getSelectableAbove(mask, false); }
    } plain;
    EXPECT_EQ(plain.above(-1), QVector<ISelectable*>{&plain});
    // The selectable's mask 6 is 4 + 2. Mask 7 holds both bits; mask 2 below shares one but lacks
    // 4, so a mere overlap is not enough.
    EXPECT_EQ(plain.above(7), QVector<ISelectable*>{&plain});
    EXPECT_TRUE(plain.above(2).isEmpty());
    EXPECT_FALSE(plain.ISelectable::getIsHighlighted());
}
