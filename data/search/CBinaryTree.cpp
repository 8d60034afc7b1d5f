/*
 * Keeps a red-black tree balanced while data pointers are added, found, stepped through and
 * removed. insertData() and deleteData() change the links first, then fixInsertion() or
 * fixDeletion() repairs the colours by recolouring and rotate(). One embedded black node, m_Nil,
 * ends the branches and stands above the root, so the repairs can read its colour and parent
 * without null checks. The root is null before the first insertion and m_Nil after the last
 * removal.
 */
#include "data/search/CBinaryTree.h"

#include "data/search/ICompare.h"
#include "framework/CDebugger.h"

CBinaryTree::CBinaryTree(ICompare* comparator) : m_pCompare(comparator)
{}

CBinaryTree::~CBinaryTree()
{
    freeNode(m_pRoot);
    delete m_pCompare;
}

// Among duplicates this gives the first one met on the way down, not necessarily the first in
// order.
CTreeNode* CBinaryTree::getNode(void* key)
{
    CTreeNode* node = m_pRoot;
    while (!isNil(node)) {
        const int c = m_pCompare->compare(node->m_pData, key);
        if (c == 0)
            return node;
        node = c == 1 ? node->m_pLeft : node->m_pRight;
    }
    return nullptr;
}

void CBinaryTree::insertData(void* data)
{
    CTreeNode* z = new CTreeNode;
    z->m_pData = data;
    // Red leaves the number of black nodes on each path unchanged, so only a red parent or a red
    // root needs repair.
    z->m_nColour = CTreeNode::Red;
    z->m_pLeft = &m_Nil;
    z->m_pRight = &m_Nil;

    // y trails one step behind x and ends as the parent. Only a result of 1 goes left, so equal
    // data goes right.
    CTreeNode* y = &m_Nil;
    CTreeNode* x = isNil(m_pRoot) ? &m_Nil : m_pRoot;
    while (x != &m_Nil) {
        y = x;
        x = m_pCompare->compare(x->m_pData, data) == 1 ? x->m_pLeft : x->m_pRight;
    }
    z->m_pParent = y;
    if (y == &m_Nil)
        m_pRoot = z;
    else if (m_pCompare->compare(y->m_pData, data) == 1)
        y->m_pLeft = z;
    else
        y->m_pRight = z;
    fixInsertion(z);
}

// Inserting 1, 2, 3 puts red 3 under red 2 with a black uncle (m_Nil): 2 turns black, 1 turns red,
// and the rotation lifts 2 above both.
void CBinaryTree::fixInsertion(CTreeNode* z)
{
    while (z->m_pParent->m_nColour == CTreeNode::Red) {
        CTreeNode* parent = z->m_pParent;
        CTreeNode* grand = parent->m_pParent;
        const bool parentIsRight = parent == grand->m_pRight;
        CTreeNode* uncle = child(grand, !parentIsRight);
        if (uncle->m_nColour == CTreeNode::Red) {
            // With a red uncle, recolouring is enough, but grand may now clash with its own
            // parent, so the check moves up. Adding 4 below black 2 with red 1 and 3 blackens 1
            // and 3; 2, reddened here, turns black again as the root.
            parent->m_nColour = CTreeNode::Black;
            uncle->m_nColour = CTreeNode::Black;
            grand->m_nColour = CTreeNode::Red;
            z = grand;
            continue;
        }
        // An inner child first turns outwards.
        if (z == child(parent, !parentIsRight)) {
            z = parent;
            rotate(z, !parentIsRight);
        }
        z->m_pParent->m_nColour = CTreeNode::Black;
        z->m_pParent->m_pParent->m_nColour = CTreeNode::Red;
        rotate(z->m_pParent->m_pParent, parentIsRight);
    }
    m_pRoot->m_nColour = CTreeNode::Black;
}

CTreeNode*& CBinaryTree::child(CTreeNode* node, bool right)
{
    return right ? node->m_pRight : node->m_pLeft;
}

void CBinaryTree::rotate(CTreeNode* node, bool left)
{
    // The child on the other side rises into the node's place.
    CTreeNode* rising = child(node, left);
    // The inner subtree changes sides, which keeps the order. m_Nil gets no new parent here,
    // because fixDeletion() may be climbing from it.
    child(node, left) = child(rising, !left);
    if (child(rising, !left) != &m_Nil)
        child(rising, !left)->m_pParent = node;
    rising->m_pParent = node->m_pParent;
    if (isNil(node->m_pParent))
        m_pRoot = rising;
    else if (node == node->m_pParent->m_pLeft)
        node->m_pParent->m_pLeft = rising;
    else
        node->m_pParent->m_pRight = rising;
    child(rising, !left) = node;
    node->m_pParent = rising;
}

void CBinaryTree::rotateLeft(CTreeNode* n)
{
    rotate(n, true);
}

void CBinaryTree::rotateRight(CTreeNode* n)
{
    rotate(n, false);
}

void CBinaryTree::deleteData(CTreeNode* z)
{
    if (isNil(z))
        return;
    // With two children, the successor y is unlinked instead: it has no left child, so x, its only
    // child or m_Nil, can take its place.
    CTreeNode* y = (z->m_pLeft == &m_Nil || z->m_pRight == &m_Nil) ? z : getMinimum(z->m_pRight);
    CTreeNode* x = y->m_pLeft != &m_Nil ? y->m_pLeft : y->m_pRight;
    // Set even when x is m_Nil, since fixDeletion() finds the way up through this parent.
    x->m_pParent = y->m_pParent;
    if (isNil(y->m_pParent))
        m_pRoot = x;
    else if (y == y->m_pParent->m_pLeft)
        y->m_pParent->m_pLeft = x;
    else
        y->m_pParent->m_pRight = x;
    // copyNode() below copies z back into y, so without this y would end up with the removed data.
    if (y != z)
        z->m_pData = y->m_pData;
    if (y->m_nColour == CTreeNode::Black)
        fixDeletion(x);
    // y's cell takes z's place, so pointers to y stay valid. This follows the repair because
    // rotations may have moved or recoloured z.
    if (y != z)
        copyNode(y, z);
    z->m_pLeft = &m_Nil;
    z->m_pRight = &m_Nil;
    delete z;
}

void CBinaryTree::fixDeletion(CTreeNode* x)
{
    // Paths through x are one black node short; the loop ends when x is red and can turn black, or
    // is the root.
    while (x != m_pRoot && x->m_nColour == CTreeNode::Black) {
        CTreeNode* p = x->m_pParent;
        const bool xIsRight = x != p->m_pLeft;
        CTreeNode* w = child(p, !xIsRight);
        if (w->m_nColour == CTreeNode::Red) {
            w->m_nColour = CTreeNode::Black;
            p->m_nColour = CTreeNode::Red;
            rotate(p, !xIsRight);
            w = child(p, !xIsRight);
        }
        if (w->m_pLeft->m_nColour == CTreeNode::Black && w->m_pRight->m_nColour == CTreeNode::Black) {
            // Now both sides of p are short, so the shortage moves up to p.
            w->m_nColour = CTreeNode::Red;
            x = p;
            continue;
        }
        // The sibling's far child must be red: turn the near one over first.
        if (child(w, !xIsRight)->m_nColour == CTreeNode::Black) {
            child(w, xIsRight)->m_nColour = CTreeNode::Black;
            w->m_nColour = CTreeNode::Red;
            rotate(w, xIsRight);
            w = child(p, !xIsRight);
        }
        // w rises with p's colour and p turns black on x's side, which fills the gap; moving x to
        // the root ends the loop.
        w->m_nColour = p->m_nColour;
        p->m_nColour = CTreeNode::Black;
        child(w, !xIsRight)->m_nColour = CTreeNode::Black;
        rotate(p, !xIsRight);
        x = m_pRoot;
    }
    x->m_nColour = CTreeNode::Black;
    m_Nil.m_pParent = &m_Nil;
    m_Nil.m_pLeft = &m_Nil;
    m_Nil.m_pRight = &m_Nil;
}

CTreeNode* CBinaryTree::neighbour(CTreeNode* n, bool next)
{
    if (isNil(n))
        return &m_Nil;
    if (child(n, next) != &m_Nil)
        return extreme(child(n, next), !next);
    // Climbs while n lies on the next side. With 2 above 1 and 3, the successor of 1 is 2, while 3
    // climbs past 2 to the sentinel.
    CTreeNode* y = n->m_pParent;
    while (!isNil(y) && n == child(y, next)) {
        n = y;
        y = y->m_pParent;
    }
    return isNil(y) ? &m_Nil : y;
}

CTreeNode* CBinaryTree::extreme(CTreeNode* node, bool right)
{
    if (node == nullptr)
        return nullptr;
    while (!isNil(node) && !isNil(child(node, right)))
        node = child(node, right);
    return node;
}

CTreeNode* CBinaryTree::getSuccessor(CTreeNode* n)
{
    return neighbour(n, true);
}

CTreeNode* CBinaryTree::getPredecessor(CTreeNode* n)
{
    return neighbour(n, false);
}

CTreeNode* CBinaryTree::getMinimum(CTreeNode* node)
{
    return extreme(node, false);
}

CTreeNode* CBinaryTree::getMaximum(CTreeNode* node)
{
    return extreme(node, true);
}

// Children go first, as their links are read from the node. Links leading to the subtree stay as
// they were and must not be followed afterwards.
void CBinaryTree::freeNode(CTreeNode* node)
{
    if (isNil(node))
        return;
    freeNode(node->m_pLeft);
    freeNode(node->m_pRight);
    delete node;
}

// Links that led to the target are not mended, so it must already be out of the tree, as in
// deleteData().
void CBinaryTree::copyNode(CTreeNode* target, CTreeNode* source)
{
    if (target == source)
        return;
    if (isNil(target) || isNil(source)) {
        Debugger()->Debug("Nil node", DebugLevelError);
        return;
    }
    target->m_pData = source->m_pData;
    target->m_nColour = source->m_nColour;
    target->m_pParent = source->m_pParent;
    if (!isNil(source->m_pParent) && source->m_pParent != target) {
        if (source->m_pParent->m_pLeft == source)
            source->m_pParent->m_pLeft = target;
        else
            source->m_pParent->m_pRight = target;
    }
    target->m_pLeft = source->m_pLeft;
    target->m_pRight = source->m_pRight;
    if (!isNil(source->m_pLeft) && source->m_pLeft != target)
        source->m_pLeft->m_pParent = target;
    if (!isNil(source->m_pRight) && source->m_pRight != target)
        source->m_pRight->m_pParent = target;
    if (m_pRoot == source)
        m_pRoot = target;
}

void CBinaryTree::swapNode(CTreeNode* a, CTreeNode* b)
{
    if (a == b || isNil(a) || isNil(b))
        return;
    // For a parent and its child, plain copying would link a node to itself. If b is a's left
    // child, a becomes b's left child.
    auto other = [a, b](CTreeNode* n) { return n == a ? b : n == b ? a : n; };
    CTreeNode* const ap = a->m_pParent;
    CTreeNode* const al = a->m_pLeft;
    CTreeNode* const ar = a->m_pRight;
    CTreeNode* const bp = b->m_pParent;
    CTreeNode* const bl = b->m_pLeft;
    CTreeNode* const br = b->m_pRight;
    // Sides are noted before links change; with a shared parent, the first write would spoil the
    // second test.
    const bool aIsLeft = !isNil(ap) && ap->m_pLeft == a;
    const bool bIsLeft = !isNil(bp) && bp->m_pLeft == b;

    a->m_pParent = other(bp);
    a->m_pLeft = other(bl);
    a->m_pRight = other(br);
    b->m_pParent = other(ap);
    b->m_pLeft = other(al);
    b->m_pRight = other(ar);

    // Parents outside the pair point at the node now standing in their child's place.
    if (!isNil(bp) && bp != a && bp != b)
        (bIsLeft ? bp->m_pLeft : bp->m_pRight) = a;
    if (!isNil(ap) && ap != a && ap != b)
        (aIsLeft ? ap->m_pLeft : ap->m_pRight) = b;
    for (CTreeNode* node : {a, b}) {
        for (CTreeNode* child : {node->m_pLeft, node->m_pRight}) {
            if (!isNil(child) && child != a && child != b)
                child->m_pParent = node;
        }
    }
    if (m_pRoot == a)
        m_pRoot = b;
    else if (m_pRoot == b)
        m_pRoot = a;

    // The cells have traded places, so data and colour must trade too, or the order would break.
    qSwap(a->m_pData, b->m_pData);
    qSwap(a->m_nColour, b->m_nColour);
}
