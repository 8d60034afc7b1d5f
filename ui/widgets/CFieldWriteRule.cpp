#include "ui/widgets/CFieldWriteRule.h"

#include "ui/widgets/CLineEdit.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QSignalBlocker>

namespace
{
// Marks a panel whose fields follow the rule.
const char* const g_pPanelProperty = "tavloFieldWritePanel";
// On a line edit, once it is followed: who made its last text change (a Typed_e).
const char* const g_pTypedProperty = "tavloFieldTyped";

// On a spin box: the text the user's last step (arrows, wheel, keys, held buttons) left, which
// the toolkit's edit flag does not see; a step counts until it is written or code sets a text.
const char* const g_pSteppedProperty = "tavloFieldStepped";

enum Typed_e
{
    TypedByCode = 0,
    TypedEditing = 1, // the user's edit, its text change still to come
    TypedByUser = 2
};

QPointer<CFieldWriteRule>& installedRule()
{
    static QPointer<CFieldWriteRule> rule;
    return rule;
}

bool isInPanel(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->property(g_pPanelProperty).toBool())
            return true;
    return false;
}

// The line edit that holds a spin box's text.
QLineEdit* spinBoxText(const QAbstractSpinBox* spinBox)
{
    return spinBox->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

// A line edit's signals tell a user's change (textEdited, then textChanged) from one made by
// code (textChanged alone).
void followTyping(QLineEdit* edit)
{
    if (edit->property(g_pTypedProperty).isValid())
        return;
    edit->setProperty(g_pTypedProperty, int(TypedByCode));
    QObject::connect(edit, &QLineEdit::textEdited, edit,
                     [edit] { edit->setProperty(g_pTypedProperty, int(TypedEditing)); });
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] {
        const bool editing = edit->property(g_pTypedProperty).toInt() == TypedEditing;
        edit->setProperty(g_pTypedProperty, int(editing ? TypedByUser : TypedByCode));
    });
}

// Forgets the user's change once it is written.
void markWritten(QWidget* field)
{
    if (auto* spinBox = qobject_cast<QAbstractSpinBox*>(field)) {
        if (QLineEdit* text = spinBoxText(spinBox))
            text->setModified(false);
        spinBox->setProperty(g_pSteppedProperty, QVariant());
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        edit->setModified(false);
        if (edit->property(g_pTypedProperty).isValid())
            edit->setProperty(g_pTypedProperty, int(TypedByCode));
    }
}

// The view whose editor of its current cell the field is; null otherwise.
QAbstractItemView* editingView(QWidget* field)
{
    QWidget* viewport = field->parentWidget();
    auto* view = viewport ? qobject_cast<QAbstractItemView*>(viewport->parentWidget()) : nullptr;
    if (!view || view->viewport() != viewport)
        return nullptr;
    const QModelIndex index = view->currentIndex();
    return index.isValid() && view->indexWidget(index) == field ? view : nullptr;
}

// Whether the widget sits in an item view's viewport, as a cell's editor does.
bool isInItemView(const QWidget* widget)
{
    const QWidget* viewport = widget->parentWidget();
    const auto* view = viewport ? qobject_cast<const QAbstractItemView*>(viewport->parentWidget()) : nullptr;
    return view && view->viewport() == viewport;
}

// A spin box of a panel takes typed text as its value when the field is left or Return is
// pressed, not at every key: one edit, one write. A cell's editor keeps the toolkit's way,
// since its view commits the value it holds as the focus leaves.
void followSpinBox(QAbstractSpinBox* spinBox)
{
    if (spinBox->keyboardTracking() && !isInItemView(spinBox))
        spinBox->setKeyboardTracking(false);
}

// Whether the event is one by which the user steps a spin box's value.
bool isStep(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::Wheel:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Timer: // a held arrow repeats
        return true;
    case QEvent::KeyPress: {
        const int key = static_cast<const QKeyEvent*>(event)->key();
        return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    }
    default:
        return false;
    }
}

bool isReturn(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Whether a shortcut request asks for undo or redo, which a spin box would keep for its text.
bool isUndoOrRedo(const QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo);
}

// The field a widget with the focus stands for: the spin box whose text it holds, else itself.
QWidget* fieldOf(QWidget* widget)
{
    if (auto* spinBox = widget ? qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) : nullptr)
        if (spinBoxText(spinBox) == widget)
            return spinBox;
    return widget;
}

// Whether a line edit of the panel shows a text its own check refuses (a CLineEdit's kind and
// range, a validator, an input mask). Such a text is never written: it stays as typed, marked,
// until the user mends it or the panel sets another. A spin box's text and a cell's editor are
// checked by their box and their view.
bool isRefused(QLineEdit* edit)
{
    if (fieldOf(edit) != edit || isInItemView(edit))
        return false;
    const auto* checked = qobject_cast<const CLineEdit*>(edit);
    return !edit->hasAcceptableInput() || (checked && !checked->isValid());
}

// Writes a field the user changed, as leaving it would: a cell's editor commits its value to its
// view and stays open, a spin box takes its typed text and tells it is done, a line edit tells it.
void writeField(QWidget* field)
{
    if (QAbstractItemView* view = editingView(field)) {
        QMetaObject::invokeMethod(view, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, field));
        markWritten(field);
        return;
    }
    if (isInItemView(field))
        return;
    if (auto* spinBox = qobject_cast<QAbstractSpinBox*>(field)) {
        markWritten(spinBox);
        spinBox->interpretText();
        emit spinBox->editingFinished();
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(field); edit && !isRefused(edit)) {
        markWritten(edit);
        emit edit->editingFinished();
    }
}
} // namespace

CFieldWriteRule::CFieldWriteRule(QObject* parent) : QObject(parent) {}

void CFieldWriteRule::apply(QWidget* panel)
{
    if (!panel || !qApp)
        return;
    panel->setProperty(g_pPanelProperty, true);
    // One filter over the whole application sees every field's events before the field, its
    // own filters and a cell editor's delegate, whenever the field was made.
    QPointer<CFieldWriteRule>& rule = installedRule();
    if (!rule) {
        rule = new CFieldWriteRule(qApp);
        qApp->installEventFilter(rule);
    }
}

bool CFieldWriteRule::isChangedByUser(const QWidget* field)
{
    if (const auto* spinBox = qobject_cast<const QAbstractSpinBox*>(field)) {
        const QLineEdit* text = spinBoxText(spinBox);
        const QVariant stepped = spinBox->property(g_pSteppedProperty);
        return (text && text->isModified()) || (stepped.isValid() && stepped.toString() == spinBox->text());
    }
    const auto* edit = qobject_cast<const QLineEdit*>(field);
    if (!edit)
        return false;
    // Clearing by code counts as an edit to the toolkit's flag; the typing seen tells it apart.
    const QVariant typed = edit->property(g_pTypedProperty);
    return edit->isModified() && (!typed.isValid() || typed.toInt() != TypedByCode);
}

void CFieldWriteRule::writePending(QWidget* panel)
{
    if (!panel)
        return;
    for (QWidget* field : panel->findChildren<QWidget*>()) {
        // A spin box's text writes through its box, a cell's editor through its view when it is left.
        const bool kind = qobject_cast<QAbstractSpinBox*>(field) || qobject_cast<QLineEdit*>(field);
        if (!kind || fieldOf(field) != field || isInItemView(field) || !isChangedByUser(field))
            continue;
        writeField(field);
    }
}

void CFieldWriteRule::writeFocused()
{
    QWidget* field = fieldOf(QApplication::focusWidget());
    if (field && isInPanel(field) && isChangedByUser(field))
        writeField(field);
}

bool CFieldWriteRule::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // A command is about to act: a shortcut of an action, or a click on a widget that may leave
    // the focus in the field (a tool button). A click in the field or in a pop-up (a menu, which
    // took the focus from the field already) is none.
    // The write may rebuild a panel: an event whose receiver went with it is dropped.
    if (type == QEvent::Shortcut) {
        const QPointer<QObject> receiver(watched);
        writeFocused();
        if (!receiver) {
            event->accept();
            return true;
        }
        return false;
    }
    if (type == QEvent::MouseButtonPress && watched->isWidgetType() && !QApplication::activePopupWidget()) {
        QWidget* focus = fieldOf(QApplication::focusWidget());
        const QPointer<QWidget> pressed(static_cast<QWidget*>(watched));
        if (focus && focus != pressed && !focus->isAncestorOf(pressed)) {
            writeFocused();
            if (!pressed) {
                event->accept();
                return true;
            }
        }
    }
    const bool step = isStep(event);
    if (type != QEvent::FocusOut && type != QEvent::KeyPress && type != QEvent::FocusIn && type != QEvent::Polish &&
        type != QEvent::ShortcutOverride && !step)
        return false;
    if (event == m_pPassing || !watched->isWidgetType())
        return false;
    auto* field = static_cast<QWidget*>(watched);
    auto* edit = qobject_cast<QLineEdit*>(field);
    auto* spinBox = qobject_cast<QAbstractSpinBox*>(field);
    if ((!edit && !spinBox) || !isInPanel(field))
        return false;
    if (spinBox)
        followSpinBox(spinBox);
    if (type == QEvent::FocusIn || type == QEvent::Polish) {
        if (edit)
            followTyping(edit);
        return false;
    }
    if (type == QEvent::ShortcutOverride) {
        // The box's own text undo would swallow the keys: its typed value becomes a step of the
        // simulation, and the window's Undo or Redo, left to act, takes it.
        if (!spinBox || !isUndoOrRedo(event) || isInItemView(spinBox))
            return false;
        if (isChangedByUser(spinBox))
            writeField(spinBox);
        event->ignore();
        return true;
    }
    if (spinBox && step) {
        // The box handles the step here, so that what it does to its text is known as the user's.
        const QString before = spinBox->text();
        QEvent* const outer = m_pPassing;
        m_pPassing = event;
        QCoreApplication::sendEvent(spinBox, event);
        m_pPassing = outer;
        if (spinBox->text() != before)
            spinBox->setProperty(g_pSteppedProperty, spinBox->text());
        // Passed on to the parents already when the box left it.
        event->accept();
        return true;
    }
    const bool focusOut = type == QEvent::FocusOut;
    if (!focusOut && !isReturn(event))
        return false;

    const bool changed = isChangedByUser(field);
    if (editingView(field)) {
        if (changed)
            return false;
        // Escape makes the delegate close the editor without committing it.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &escape);
        return true;
    }
    if (changed && edit && isRefused(edit)) {
        // Return in a refused text does nothing; leaving it tells no one.
        if (!focusOut) {
            event->accept();
            return true;
        }
    } else if (changed) {
        // The line edit's own menu leaves the change pending; any other way out writes it.
        const QWidget* popup = QApplication::activePopupWidget();
        const bool ownMenu = focusOut && edit && static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason &&
                             popup && popup->parentWidget() == edit;
        if (!ownMenu)
            markWritten(field);
        return false;
    } else if (!focusOut) {
        return false;
    }
    // The field still loses the focus (cursor, selection, a spin box's text), but tells no one.
    const QSignalBlocker silence(field);
    QEvent* const outer = m_pPassing;
    m_pPassing = event;
    QCoreApplication::sendEvent(field, event);
    m_pPassing = outer;
    return true;
}
