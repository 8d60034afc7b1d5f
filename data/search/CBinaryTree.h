#pragma once

#include "data/search/CTreeNode.h"

class ICompare;

// Red-black tree of caller-owned data pointers ordered by a comparator.
// Absent children and the root's parent are the embedded sentinel.
class CBinaryTree
{
public:
    // An empty tree; takes ownership of the comparator.
    explicit CBinaryTree(ICompare* comparator);
    ~CBinaryTree();
    CBinaryTree(const CBinaryTree&) = delete;
    CBinaryTree& operator=(const CBinaryTree&) = delete;

    // A node whose data compares equal to the key, or null.
    CTreeNode* getNode(void* key);
    // Adds a node for the data, after any equal entries.
    void insertData(void* data);
    // Removes and frees a node of this tree; the other nodes stay valid.
    void deleteData(CTreeNode* node);
    // The next node in order; the sentinel when there is none.
    CTreeNode* getSuccessor(CTreeNode* node);
    // The previous node in order; the sentinel when there is none.
    CTreeNode* getPredecessor(CTreeNode* node);
    // The leftmost node under the node; null for null.
    CTreeNode* getMinimum(CTreeNode* node);
    // The rightmost node under the node; null for null.
    CTreeNode* getMaximum(CTreeNode* node);
    // Frees the node and its subtree (not the data); ignores null and the sentinel.
    void freeNode(CTreeNode* node);

    // Restores the colour rules after an insertion at the node.
    void fixInsertion(CTreeNode* node);
    // Restores the colour rules after a removal, from the node that took the removed place.
    void fixDeletion(CTreeNode* node);
    // Turns the node's right child into its parent.
    void rotateLeft(CTreeNode* node);
    // Turns the node's left child into its parent.
    void rotateRight(CTreeNode* node);
    // Puts the target in the source's place: data, colour, links and root.
    void copyNode(CTreeNode* target, CTreeNode* source);
    // Exchanges two node cells; every entry keeps its position and colour.
    void swapNode(CTreeNode* a, CTreeNode* b);

    // The root; null or the sentinel for an empty tree.
    CTreeNode* getRoot() const { return m_pRoot; }
    // The sentinel that stands for every absent child.
    const CTreeNode* getSentinel() const { return &m_Nil; }
    // True for null and the sentinel.
    bool isNil(const CTreeNode* node) const { return node == nullptr || node == &m_Nil; }

private:
    // The right (or left) child link of a node.
    static CTreeNode*& child(CTreeNode* node, bool right);
    // Turns the node's right child (left: true) or left child into its parent.
    void rotate(CTreeNode* node, bool left);
    // The successor (next) or predecessor of a node; the sentinel when there is none.
    CTreeNode* neighbour(CTreeNode* node, bool next);
    // The rightmost (right) or leftmost node under a node.
    CTreeNode* extreme(CTreeNode* node, bool right);

    CTreeNode* m_pRoot = nullptr;
    ICompare* m_pCompare = nullptr;
    CTreeNode m_Nil;
};
