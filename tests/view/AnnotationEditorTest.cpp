// The two annotation editors: filling, live edits, the choosers through the
// prompt seam, OK and Cancel.

#include "common/CScriptedPrompt.h"
#include "view/CBareDrawable.h"

#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "view/AnnotationEditing.h"
#include "view/CAnnotationColormapModify.h"
#include "view/CAnnotationTextModify.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace
{
// Looks a widget up by its object name, so the names used in these tests must match those the
// dialogs give. A missing name, or a widget of another type, records a failure but still returns
// null, since EXPECT does not leave the function.
template <class T> T* child(QWidget& dialog, const char* name)
{
    T* widget = dialog.findChild<T*>(name);
    EXPECT_TRUE(widget) << name;
    return widget;
}

// The slots run before click() returns, so an answer for a prompt they open has to be queued
// before this call, and the effects can be checked right after it.
void click(QWidget& dialog, const char* name)
{
    child<QPushButton>(dialog, name)->click();
}

// QIcon has no equality operator; rendered at the same size, two icons can be compared as images.
QImage iconImage(const QIcon& icon)
{
    return icon.pixmap(QSize(32, 32)).toImage();
}
} // namespace

TEST(AnnotationEditor, TheTextEditorShowsAndSetsTheBackgroundChoice)
{
    // Index 0 stands for neither, 1 for the background and 2 for the frame. The box shows a single
    // choice, so with both flags set the background wins and {true, true} expects 1.
    const struct
    {
        bool background, frame;
        int shown;
    } cases[] = {{true, false, 1}, {true, true, 1}, {false, true, 2}, {false, false, 0}};
    for (const auto& c : cases) {
        CAnnotationText text("Label");
        text.m_bBackground = c.background;
        text.m_bFrame = c.frame;
        // Set beforehand so that the check below proves SetData clears the selection.
        text.m_bSelected = true;
        CAnnotationTextModify editor(nullptr);
        editor.SetData(nullptr, &text);
        QComboBox* box = child<QComboBox>(editor, "m_pBackgroundCB");
        EXPECT_EQ(box->currentIndex(), c.shown);
        EXPECT_FALSE(text.m_bSelected);
        // Filling the widgets wrote nothing back.
        EXPECT_EQ(text.m_bFrame, c.frame);
    }

    CAnnotationText text("Label");
    text.m_bBackground = true;
    CAnnotationTextModify editor(nullptr);
    editor.SetData(nullptr, &text);
    QComboBox* box = child<QComboBox>(editor, "m_pBackgroundCB");
    // Qt signals an index change only when the index differs. The box starts at 1, so the steps to
    // 2, 1 and 0 are all real changes, and each must clear the flag it does not stand for.
    box->setCurrentIndex(2);
    EXPECT_TRUE(!text.m_bBackground && text.m_bFrame);
    box->setCurrentIndex(1);
    EXPECT_TRUE(text.m_bBackground && !text.m_bFrame);
    box->setCurrentIndex(0);
    EXPECT_TRUE(!text.m_bBackground && !text.m_bFrame);
    EXPECT_EQ(editor.windowTitle(), "Modify Text Annotation");
}

TEST(AnnotationEditor, TheTextEditorEditsLiveAndCancelRestores)
{
    CAnnotationText text("Hi");
    text.m_bFrame = true;
    // A pattern other than solid, so that the yellow answer below shows the chooser replacing the
    // colour and keeping the style.
    text.m_Brush = QBrush(Qt::green, Qt::Dense4Pattern);
    const QRect frame = text.getRect();
    const QSize size = text.m_Size;
    CAnnotationTextModify editor(nullptr);
    editor.SetData(nullptr, &text);

    child<QLineEdit>(editor, "m_pTextE")->setText("Hi there, longer");
    EXPECT_EQ(text.m_sText, "Hi there, longer");
    EXPECT_GT(text.getRect().width(), frame.width());

    // An answer serves one prompt. Blue goes to the text colour and yellow to the first background
    // click, so the second background click finds none queued and counts as cancelled.
    TestPrompt().answer(QColor(Qt::blue));
    click(editor, "m_pTextColorB");
    EXPECT_EQ(text.m_TextColor, QColor(Qt::blue));
    TestPrompt().answer(QColor(Qt::yellow));
    click(editor, "m_pBackgroundColorB");
    EXPECT_EQ(text.m_Brush.color(), QColor(Qt::yellow));
    EXPECT_EQ(text.m_Brush.style(), Qt::Dense4Pattern);
    // A cancelled chooser changes nothing.
    click(editor, "m_pBackgroundColorB");
    EXPECT_EQ(text.m_Brush.color(), QColor(Qt::yellow));
    TestPrompt().answer(QFont("Serif", 30));
    click(editor, "m_pTextFontB");
    EXPECT_EQ(text.m_Size.height(), QFontMetrics(QFont("Serif", 30)).height());

    click(editor, "m_pCancelB");
    // Rejected is 0, which is also the result a new dialog starts with, so the proof of the cancel
    // lies in the restored values that follow.
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    EXPECT_EQ(text.m_sText, "Hi");
    EXPECT_EQ(text.getRect(), frame);
    EXPECT_EQ(text.m_Size, size);
    EXPECT_EQ(text.m_TextColor, QColor(Qt::black));
    EXPECT_EQ(text.m_Brush.color(), QColor(Qt::green));
    EXPECT_TRUE(text.m_bFrame);
}

TEST(AnnotationEditor, EditsRepaintTheViewThroughTheInstalledRedraw)
{
    QVector<COpenGLDrawer*> redraws;
    // The redraw hook is shared by all annotation editors and this one captures a local by
    // reference, so it has to be replaced by an empty one before the test ends.
    AnnotationEditing::setViewRedraw([&redraws](COpenGLDrawer* view) { redraws.append(view); });
    int token = 0;
    auto* view = reinterpret_cast<COpenGLDrawer*>(&token); // only passed along, never used
    CAnnotationText text("Hi");
    CAnnotationTextModify editor(nullptr);
    editor.SetData(view, &text);
    EXPECT_EQ(redraws.size(), 1);
    child<QLineEdit>(editor, "m_pTextE")->setText("Hi there");
    child<QComboBox>(editor, "m_pBackgroundCB")->setCurrentIndex(1);
    click(editor, "m_pCancelB");
    // One repaint comes from SetData, then one each from the text, the background choice and
    // Cancel: 1 + 3 = 4, all for the view passed in.
    EXPECT_EQ(redraws, QVector<COpenGLDrawer*>(4, view));

    // Without a view nothing repaints.
    CAnnotationTextModify unbound(nullptr);
    unbound.SetData(nullptr, &text);
    child<QLineEdit>(unbound, "m_pTextE")->setText("Again");
    EXPECT_EQ(redraws.size(), 4);
    AnnotationEditing::setViewRedraw({});
}

TEST(AnnotationEditor, AnEmptyTextCannotBeConfirmed)
{
    CAnnotationText text("Hi");
    CAnnotationTextModify editor(nullptr);
    editor.SetData(nullptr, &text);
    child<QLineEdit>(editor, "m_pTextE")->clear();
    click(editor, "m_pOKB");
    EXPECT_EQ(TestPrompt().lastCall().kind, "message");
    EXPECT_EQ(TestPrompt().lastCall().title, "Input Error");
    EXPECT_EQ(TestPrompt().lastCall().text, "Please enter the annotation text");
    // OK refuses to accept while the text is empty. The live edit is not rolled back by that
    // refusal, so the annotation stays empty until a new text is typed.
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    EXPECT_TRUE(text.m_sText.isEmpty());

    child<QLineEdit>(editor, "m_pTextE")->setText("Ok");
    click(editor, "m_pOKB");
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_TRUE(text.m_bSelected);
}

TEST(AnnotationEditor, ModifyRunsTheTextEditorThroughThePrompt)
{
    CAnnotationText text("Hi");
    // The function stands in for the user while Modify waits on the dialog; the result it returns
    // decides what Modify answers. It serves one dialog, which leaves the second Modify below
    // unanswered.
    TestPrompt().answerDialog([](QDialog* dialog) {
        dialog->findChild<QLineEdit*>("m_pTextE")->setText("Changed");
        dialog->findChild<QPushButton*>("m_pOKB")->click();
        return dialog->result();
    });
    EXPECT_TRUE(text.Modify(nullptr));
    EXPECT_EQ(TestPrompt().lastCall().title, "Modify Text Annotation");
    EXPECT_EQ(text.m_sText, "Changed");
    // Unanswered, the dialog is cancelled.
    EXPECT_FALSE(text.Modify(nullptr));
}

namespace
{
// A legend bound to a drawable coloured by a variable.
class LegendEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pVariable = new IVariable(1, true);
        m_pVariable->setName("density");
        m_Drawable.setScalarVariable(m_pVariable->getVariableId());
        // Lays the legend out now, so that the sizes and bytes the tests take as their starting
        // point are those of a finished layout.
        m_Drawable.getAnnotationColormap()->UpdateSize();
    }
    void TearDown() override
    {
        delete m_pVariable;
        VariableManager()->reset();
    }
    CAnnotationColormap& legend() { return *m_Drawable.getAnnotationColormap(); }

    IVariable* m_pVariable = nullptr;
    CBareDrawable m_Drawable;
};
} // namespace

TEST_F(LegendEditorTest, TheLegendEditorFillsItsWidgetsWithoutWritingBack)
{
    legend().m_bTitleVisible = false;
    legend().m_sTitle = "Head";
    legend().m_nLabelCount = 4;
    legend().m_nNumericalFormat = 1;
    legend().m_nFloatingPoint = 2;
    legend().m_ColorbarSize = QSize(30, 150);
    legend().m_bFrame = true;
    // Filling a widget emits the same change signals as a user's edit. Equal bytes after SetData
    // show that none of them reached the legend or laid it out differently.
    const QByteArray before = legend().saveToByteArray();
    CAnnotationColormapModify editor(nullptr);
    editor.SetData(nullptr, &legend());
    EXPECT_EQ(legend().saveToByteArray(), before);
    EXPECT_EQ(child<QLineEdit>(editor, "m_pTextE")->text(), "Head");
    EXPECT_EQ(child<QSpinBox>(editor, "m_pLabelE")->value(), 4);
    EXPECT_EQ(child<QComboBox>(editor, "m_pNumericalFormatCB")->currentIndex(), 1);
    EXPECT_EQ(child<QSpinBox>(editor, "m_pFloatingPointE")->value(), 2);
    EXPECT_EQ(child<QSpinBox>(editor, "m_pColorbarWidthE")->value(), 30);
    EXPECT_EQ(child<QSpinBox>(editor, "m_pColorbarHeightE")->value(), 150);
    EXPECT_EQ(child<QComboBox>(editor, "m_pBackgroundCB")->currentIndex(), 2);
    EXPECT_EQ(iconImage(child<QPushButton>(editor, "m_pHeadlineVisibleB")->icon()),
              iconImage(QIcon(":/Icons/novisible.ico")));
    EXPECT_EQ(iconImage(child<QPushButton>(editor, "m_pLabelVisibleB")->icon()),
              iconImage(QIcon(":/Icons/visible.png")));
    EXPECT_EQ(editor.windowTitle(), "Modify Colormap Annotation");
}

TEST_F(LegendEditorTest, TheLegendEditorLaysOutEveryChangeAndCancelRestores)
{
    const QByteArray before = legend().saveToByteArray();
    const int h = QFontMetrics(QFont()).height();
    const int height = legend().m_Size.height();
    CAnnotationColormapModify editor(nullptr);
    editor.SetData(nullptr, &legend());

    // Hiding the headline removes its line and its 8-pixel gap.
    click(editor, "m_pHeadlineVisibleB");
    EXPECT_FALSE(legend().m_bTitleVisible);
    EXPECT_EQ(legend().m_Size.height(), height - h - 8);
    EXPECT_EQ(iconImage(child<QPushButton>(editor, "m_pHeadlineVisibleB")->icon()),
              iconImage(QIcon(":/Icons/novisible.ico")));

    QSpinBox* labels = child<QSpinBox>(editor, "m_pLabelE");
    // The spin box limits its value to 1 to 100: 0 becomes 1 and 500 becomes 100. The single label
    // rectangle shows that the legend was laid out again at once.
    labels->setValue(0);
    EXPECT_EQ(labels->value(), 1);
    EXPECT_EQ(legend().m_LabelRectList.size(), 1);
    labels->setValue(500);
    EXPECT_EQ(legend().m_nLabelCount, 100);
    child<QSpinBox>(editor, "m_pColorbarHeightE")->setValue(120);
    EXPECT_EQ(legend().m_ColorbarRect.height(), 120);
    child<QComboBox>(editor, "m_pNumericalFormatCB")->setCurrentIndex(1);
    EXPECT_EQ(legend().m_nNumericalFormat, 1);
    child<QLineEdit>(editor, "m_pTextE")->setText("Title");
    EXPECT_EQ(legend().m_sTitle, "Title");
    TestPrompt().answer(QColor(Qt::red));
    click(editor, "m_pLabelColorB");
    EXPECT_EQ(legend().m_LabelColor, QColor(Qt::red));
    TestPrompt().answer(QFont("Serif", 40));
    click(editor, "m_pLabelFontB");
    EXPECT_EQ(legend().m_LabelFont, QFont("Serif", 40));

    click(editor, "m_pCancelB");
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    // The bytes hold the rectangles as well as the settings, so Cancel has to bring back the
    // layout too.
    EXPECT_EQ(legend().saveToByteArray(), before);
}
