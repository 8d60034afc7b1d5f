/*
 * Checks a red-black tree that stores plain data pointers and orders them through a comparator.
 * The helpers examine the tree from outside: isValid tests colours, parent links and black heights
 * from the root down, and inOrder walks from the minimum by successors to list the entries. The
 * tests insert, delete, copy or swap nodes and then run these helpers again. The entries belong to
 * the tests and have to stay at fixed addresses while a tree points to them, whereas the
 * comparator is handed over to the tree.
 */
#include "data/search/CBinaryTree.h"
#include "data/search/ICompare.h"

#include "common/CDebugCapture.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <cmath>
#include <vector>

namespace
{
struct SEntry
{
    int key;
    int serial;
};

// Orders entries by key only, so equal keys stay distinguishable by serial.
class CEntryCompare : public ICompare
{
public:
    // The counter is raised when the comparator is destroyed, so it has to outlive the tree that
    // owns the comparator.
    explicit CEntryCompare(int* deleted = nullptr) : m_pDeleted(deleted) {}
    ~CEntryCompare() override
    {
        if (m_pDeleted)
            ++*m_pDeleted;
    }
    int compare(const void* nodeData, const void* key) override
    {
        const int a = static_cast<const SEntry*>(nodeData)->key;
        const int b = static_cast<const SEntry*>(key)->key;
        // The sign describes the node relative to the key: node 5 against key 3 gives 1, node 3
        // against key 5 gives -1.
        return a == b ? 0 : (b < a ? 1 : -1);
    }

private:
    int* m_pDeleted;
};

// Checks the red-black rules below the node; gives its black height, -1 on a violation.
int blackHeight(const CBinaryTree& tree, const CTreeNode* node, const CTreeNode* parent)
{
    // The sentinel counts as one black leaf. A black root with two red children thus has height 2:
    // 1 from the leaves, 0 from the red child, 1 from the root.
    if (tree.isNil(node))
        return 1;
    // Above the root there is no real parent, so there a nil parent link is accepted whichever nil
    // node it is.
    if (node->m_pParent != parent && !(tree.isNil(parent) && tree.isNil(node->m_pParent)))
        return -1;
    if (node->m_nColour == CTreeNode::Red &&
        (node->m_pLeft->m_nColour == CTreeNode::Red || node->m_pRight->m_nColour == CTreeNode::Red))
        return -1;
    const int left = blackHeight(tree, node->m_pLeft, node);
    const int right = blackHeight(tree, node->m_pRight, node);
    // A violation on the right needs no test of its own: its -1 cannot equal a left height that is
    // not negative.
    if (left < 0 || left != right)
        return -1;
    return left + (node->m_nColour == CTreeNode::Black ? 1 : 0);
}

// Counts levels in nodes, so a lone root has height 1.
int height(const CBinaryTree& tree, const CTreeNode* node)
{
    return tree.isNil(node) ? 0 : 1 + std::max(height(tree, node->m_pLeft), height(tree, node->m_pRight));
}

bool isValid(const CBinaryTree& tree)
{
    const CTreeNode* root = tree.getRoot();
    if (tree.isNil(root))
        return true;
    return root->m_nColour == CTreeNode::Black && blackHeight(tree, root, tree.getSentinel()) > 0;
}

// The entries in order, walking with getMinimum and getSuccessor.
std::vector<const SEntry*> inOrder(CBinaryTree& tree)
{
    std::vector<const SEntry*> result;
    if (tree.isNil(tree.getRoot()))
        return result;
    // The walk ends at the sentinel, not at a null pointer.
    for (CTreeNode* n = tree.getMinimum(tree.getRoot()); !tree.isNil(n); n = tree.getSuccessor(n))
        result.push_back(static_cast<const SEntry*>(n->m_pData));
    return result;
}
} // namespace

TEST(BinaryTree, EmptyTreesFindNothing)
{
    CBinaryTree tree(new CEntryCompare);
    SEntry e{1, 0};
    // A failed search gives null, unlike the walking methods, which end at the sentinel.
    EXPECT_EQ(tree.getNode(&e), nullptr);
    tree.insertData(&e);
    ASSERT_NE(tree.getNode(&e), nullptr);
    tree.deleteData(tree.getNode(&e));
    EXPECT_EQ(tree.getNode(&e), nullptr);
    EXPECT_EQ(tree.getMinimum(nullptr), nullptr);
}

TEST(BinaryTree, AscendingInsertStaysBalanced)
{
    // Sized before the first insertion, because growing the vector later would move entries the
    // tree already points to.
    std::vector<SEntry> entries(1000);
    CBinaryTree tree(new CEntryCompare);
    for (int i = 0; i < 1000; ++i) {
        entries[i] = {i + 1, i};
        tree.insertData(&entries[i]);
    }
    EXPECT_TRUE(isValid(tree));
    EXPECT_EQ(tree.getRoot()->m_nColour, CTreeNode::Black);
    // A red-black tree of n nodes has at most 2 log2(n + 1) levels, here about 19.9; without
    // rebalancing, ascending keys would form a chain of 1000.
    EXPECT_LE(height(tree, tree.getRoot()), 2.0 * std::log2(1001.0));
    SEntry key{500, -1};
    ASSERT_NE(tree.getNode(&key), nullptr);
    EXPECT_EQ(static_cast<SEntry*>(tree.getNode(&key)->m_pData)->key, 500);

    CTreeNode* maximum = tree.getMaximum(tree.getRoot());
    CTreeNode* minimum = tree.getMinimum(tree.getRoot());
    EXPECT_EQ(static_cast<SEntry*>(maximum->m_pData)->key, 1000);
    EXPECT_EQ(tree.getSuccessor(maximum), tree.getSentinel());
    EXPECT_EQ(tree.getPredecessor(minimum), tree.getSentinel());
}

TEST(BinaryTree, EqualKeysKeepInsertionOrder)
{
    std::vector<SEntry> entries(10);
    CBinaryTree tree(new CEntryCompare);
    for (int i = 0; i < 10; ++i) {
        // With one key for all, the order in the tree can only come from the order of insertion.
        entries[i] = {7, i};
        tree.insertData(&entries[i]);
    }
    const std::vector<const SEntry*> order = inOrder(tree);
    ASSERT_EQ(order.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(order[i]->serial, i);
}

TEST(BinaryTree, RemovingTwoChildNodeKeepsSuccessorNode)
{
    std::vector<SEntry> entries(7);
    CBinaryTree tree(new CEntryCompare);
    for (int i = 0; i < 7; ++i) {
        entries[i] = {(i + 1) * 10, i};
        tree.insertData(&entries[i]);
    }
    CTreeNode* root = tree.getRoot();
    ASSERT_FALSE(tree.isNil(root->m_pLeft));
    ASSERT_FALSE(tree.isNil(root->m_pRight));
    CTreeNode* successor = tree.getSuccessor(root);
    void* successorData = successor->m_pData;
    CTreeNode* rootParent = root->m_pParent;
    tree.deleteData(root);
    EXPECT_TRUE(isValid(tree));
    // The successor node itself takes the root's place, with its data untouched. Copying its data
    // into the old root instead would leave pointers to the successor node invalid.
    EXPECT_EQ(tree.getRoot(), successor);
    EXPECT_EQ(successor->m_pData, successorData);
    EXPECT_EQ(successor->m_pParent, rootParent);
    EXPECT_EQ(inOrder(tree).size(), 6u);
}

TEST(BinaryTree, RandomInsertAndDeleteKeepInvariants)
{
    // The fixed seed gives the same keys in each run, so a failure can be repeated.
    QRandomGenerator random(42);
    std::vector<SEntry> entries(400);
    CBinaryTree tree(new CEntryCompare);
    for (int i = 0; i < 400; ++i) {
        // 400 entries share the keys 0 to 99, so duplicates are certain.
        entries[i] = {int(random.bounded(100)), i};
        tree.insertData(&entries[i]);
        ASSERT_TRUE(isValid(tree)) << i;
    }
    std::vector<int> order(400);
    for (int i = 0; i < 400; ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (int n = 0; n < 400; ++n) {
        SEntry& e = entries[order[n]];
        // Find the node holding this very entry among the equal keys.
        CTreeNode* node = tree.getNode(&e);
        ASSERT_NE(node, nullptr);
        // The search may land on any of the equal keys, so step back to the first of them and then
        // forward until the address matches.
        while (!tree.isNil(tree.getPredecessor(node)) &&
               static_cast<SEntry*>(tree.getPredecessor(node)->m_pData)->key == e.key)
            node = tree.getPredecessor(node);
        // Needs no end check: each entry is deleted once, so this one is still in the tree.
        while (node->m_pData != &e)
            node = tree.getSuccessor(node);
        tree.deleteData(node);
        ASSERT_TRUE(isValid(tree)) << n;
        const std::vector<const SEntry*> walk = inOrder(tree);
        ASSERT_EQ(walk.size(), size_t(399 - n));
        for (size_t k = 1; k < walk.size(); ++k)
            ASSERT_LE(walk[k - 1]->key, walk[k]->key);
    }
    EXPECT_TRUE(tree.isNil(tree.getRoot()));
    SEntry key{3, -1};
    EXPECT_EQ(tree.getNode(&key), nullptr);
}

TEST(BinaryTree, CopyNodeWithSentinelLogsAndChangesNothing)
{
    CDebugCapture capture;
    std::vector<SEntry> entries = {{1, 0}, {2, 1}, {3, 2}};
    CBinaryTree tree(new CEntryCompare);
    for (SEntry& e : entries)
        tree.insertData(&e);
    CTreeNode* root = tree.getRoot();
    CTreeNode* sentinel = const_cast<CTreeNode*>(tree.getSentinel());
    tree.copyNode(sentinel, root);
    tree.copyNode(root, sentinel);
    // One message for each call, since a nil node is refused on either side.
    EXPECT_EQ(capture.count("Nil node"), 2);
    EXPECT_EQ(tree.getRoot(), root);
    EXPECT_TRUE(isValid(tree));
    EXPECT_EQ(inOrder(tree).size(), 3u);
}

TEST(BinaryTree, SwapNodeKeepsOrderForNeighboursAndStrangers)
{
    std::vector<SEntry> entries(15);
    for (int i = 0; i < 15; ++i)
        entries[i] = {i, i};
    // Pairs: root with its child, siblings, unrelated nodes, a node with itself.
    const int cases[][2] = {{-1, -2}, {-3, -4}, {0, 14}, {5, 5}};
    // Negative codes pick nodes by their place near the root, as the keys found there depend on
    // the balancing; other numbers are keys.
    for (const auto& pair : cases) {
        CBinaryTree tree(new CEntryCompare);
        for (SEntry& e : entries)
            tree.insertData(&e);
        CTreeNode* root = tree.getRoot();
        CTreeNode* a = nullptr;
        CTreeNode* b = nullptr;
        if (pair[0] == -1) {
            a = root;
            b = root->m_pLeft;
        } else if (pair[0] == -3) {
            a = root->m_pLeft;
            b = root->m_pRight;
        } else {
            SEntry ka{pair[0], -1};
            SEntry kb{pair[1], -1};
            a = tree.getNode(&ka);
            b = tree.getNode(&kb);
        }
        const std::vector<const SEntry*> before = inOrder(tree);
        tree.swapNode(a, b);
        // The nodes trade places but the data keep their order: after the first pair b is the
        // root, yet the walk lists the same entries.
        EXPECT_EQ(inOrder(tree), before) << pair[0];
        EXPECT_TRUE(isValid(tree)) << pair[0];
        if (pair[0] == -1) {
            EXPECT_EQ(tree.getRoot(), b);
        }
    }
}

TEST(BinaryTree, DestructionDeletesComparatorButNotData)
{
    int deleted = 0;
    SEntry e{1, 0};
    {
        CBinaryTree tree(new CEntryCompare(&deleted));
        tree.insertData(&e);
    }
    EXPECT_EQ(deleted, 1);
    // The entry lives on the stack, so a tree that deleted its data would already have failed at
    // the closing brace.
    EXPECT_EQ(e.key, 1);
}
