// The prompt service: the real message box for each flag value, and the
// scripted answerer tests use in its place.

#include "platform/rowkit/CSystem.h"
#include "platform/rowkit/Prompts.h"
#include "support/ScriptedPrompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using namespace rowkit;

namespace {

// Checks rowkit::Prompts in two ways. For the real box, a test first arms answerWhenShown(),
// because messageBox() does not return until the box is answered; the timer then finds the box,
// copies its looks into a SeenBox and presses a button, after which the test compares record and
// result. The other tests queue answers on a testsupport::ScriptedPrompts and compare what callers
// get back with what was recorded. Buttons are found by caption, so the strings here must equal
// the box's texts exactly.
const QString Ok = QStringLiteral("تاييد");
const QString Cancel = QStringLiteral("انصراف");
const QString Abort = QStringLiteral("لغو");
const QString Retry = QStringLiteral("تلاش مجدد");
const QString Ignore = QStringLiteral("ناديده گرفتن");
const QString Yes = QStringLiteral("بله");
const QString No = QStringLiteral("خير");
// A marker and not a caption: it makes answerWhenShown() send the Escape key instead of looking
// for a button.
const QString EscapeKey = QStringLiteral("<Escape>");

// What the box looked like when it came up.
struct SeenBox {
    bool found = false;
    QStringList buttons;
    // QMessageBox::NoIcon is 0, so -1 keeps an unfilled record from passing as a box without an
    // icon.
    int icon = -1;
    QString defaultButton;
    // Starts as the opposite of the expected direction, so a record that was not filled in fails
    // the comparison.
    Qt::LayoutDirection direction = Qt::LeftToRight;
    QString text;
    QString title;
    QRect geometry;
};

// Waits for the modal message box, records it and presses `press` (a
// button text, or EscapeKey).
void answerWhenShown(SeenBox *seen, const QString &press)
{
    // The zero timer fires once an event loop runs, which is the one inside messageBox(). The
    // lambda keeps the bare pointer, so the SeenBox must live until the box is answered.
    QTimer::singleShot(0, [seen, press] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Null both when no modal widget is up yet and when it is some other kind; the function
        // then arms itself again for the next pass of the loop.
        if (!box) {
            answerWhenShown(seen, press);
            return;
        }
        seen->found = true;
        for (QAbstractButton *b : box->buttons())
            seen->buttons << b->text();
        // The order of buttons can follow the platform's layout, so both sides are sorted before
        // they are compared.
        seen->buttons.sort();
        seen->icon = box->icon();
        seen->defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        seen->direction = box->layoutDirection();
        seen->text = box->text();
        seen->title = box->windowTitle();
        seen->geometry = box->frameGeometry();
        if (press == EscapeKey) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton *b : box->buttons()) {
            if (b->text() == press) {
                b->click();
                // Returns at once, since going on to reject() below would answer the box a second
                // time.
                return;
            }
        }
        // Reached when no button bears the wanted caption. Closing the box lets messageBox()
        // return, so the test can fail on its comparisons instead of hanging.
        box->reject();
    });
}

} // namespace

class TestPrompts : public QObject {
    Q_OBJECT

private slots:
    void messageBox_data();
    void messageBox();

    void questionIsCentredOnTheMainWindowWithItsWholeTitle_data();
    void questionIsCentredOnTheMainWindowWithItsWholeTitle();

    void scriptRecordsEveryKindOfPrompt();
    void scriptAnswersInOrder();
    void unexpectedPromptIsRecordedAndCancelled();
    void answerOfTheWrongKindIsNotUsed();
    void systemObjectMessagesGoThroughTheService();
};

void TestPrompts::messageBox_data()
{
    // The flags are a sum of fields: the button set in the lowest digits (0 to 5), the icon in 16
    // to 64, and the default button in 256 or 512, where neither means the first. So 4 | 32 | 256
    // = 292 asks for Yes/No with the question icon and the second button, No, as default.
    QTest::addColumn<int>("flags");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("defaultButton");
    QTest::addColumn<QString>("press");
    // The returned numbers are 1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes and 7 No.
    QTest::addColumn<int>("result");

    using P = QStringList;
    QTest::newRow("OK") << 0 << P{Ok} << int(QMessageBox::NoIcon) << Ok << Ok << 1;
    // With a single button there is nothing to cancel, so Escape has to give the same 1 as
    // pressing OK.
    QTest::newRow("OK by Escape") << 0 << P{Ok} << int(QMessageBox::NoIcon) << Ok << EscapeKey << 1;
    QTest::newRow("error: critical, right to left")
        << (16 | 1048576) << P{Ok} << int(QMessageBox::Critical) << Ok << Ok << 1;
    QTest::newRow("OK/Cancel critical, Cancel")
        << (1 | 16) << P{Ok, Cancel} << int(QMessageBox::Critical) << Ok << Cancel << 2;
    QTest::newRow("OK/Cancel, Escape") << 1 << P{Ok, Cancel} << int(QMessageBox::NoIcon) << Ok << EscapeKey << 2;
    // 48 has the bits of both 16 and 32, so the icon must be read as one whole field; testing for
    // 16 alone would show Critical instead of Warning.
    QTest::newRow("Abort/Retry/Ignore, Abort")
        << (2 | 48) << P{Abort, Retry, Ignore} << int(QMessageBox::Warning) << Abort << Abort << 3;
    QTest::newRow("Abort/Retry/Ignore, Retry, second default")
        << (2 | 48 | 256) << P{Abort, Retry, Ignore} << int(QMessageBox::Warning) << Retry << Retry << 4;
    QTest::newRow("Abort/Retry/Ignore, Ignore, third default")
        << (2 | 512) << P{Abort, Retry, Ignore} << int(QMessageBox::NoIcon) << Ignore << Ignore << 5;
    QTest::newRow("Yes/No/Cancel, Cancel")
        << (3 | 32) << P{Yes, No, Cancel} << int(QMessageBox::Question) << Yes << Cancel << 2;
    // Default and pressed button differ on purpose, so returning the default in place of the
    // pressed one would give 2 and not 7.
    QTest::newRow("Yes/No/Cancel, third default, No: a question without its icon flag")
        << (3 | 512) << P{Yes, No, Cancel} << int(QMessageBox::Question) << Cancel << No << 7;
    QTest::newRow("Yes/No named critical: still a question")
        << (4 | 16 | 256) << P{Yes, No} << int(QMessageBox::Question) << No << Yes << 6;
    QTest::newRow("confirmation: Yes") << (4 | 32 | 256 | 1048576) << P{Yes, No} << int(QMessageBox::Question) << No
                                       << Yes << 6;
    QTest::newRow("confirmation: No") << (4 | 32 | 256 | 1048576) << P{Yes, No} << int(QMessageBox::Question) << No
                                      << No << 7;
    // There is no Cancel button here, so Escape must lead to No; a result of 2 would be one that
    // callers of a Yes/No question do not expect.
    QTest::newRow("confirmation: Escape is No")
        << (4 | 32 | 256) << P{Yes, No} << int(QMessageBox::Question) << No << EscapeKey << 7;
    QTest::newRow("Retry/Cancel information, Retry")
        << (5 | 64) << P{Retry, Cancel} << int(QMessageBox::Information) << Retry << Retry << 4;
    QTest::newRow("success: information, right aligned, right to left")
        << (64 | 524288 | 1048576) << P{Ok} << int(QMessageBox::Information) << Ok << Ok << 1;
}

void TestPrompts::messageBox()
{
    QFETCH(int, flags);
    QFETCH(QStringList, buttons);
    QFETCH(int, icon);
    QFETCH(QString, defaultButton);
    QFETCH(QString, press);
    QFETCH(int, result);

    buttons.sort();
    SeenBox seen;
    // Must be armed before messageBox(), which holds this function until the box is closed.
    answerWhenShown(&seen, press);
    const int answer = Prompts::messageBox(QStringLiteral("پيام آزمايشي"), flags, QStringLiteral("عنوان"));

    QVERIFY(seen.found);
    QCOMPARE(seen.buttons, buttons);
    QCOMPARE(seen.icon, icon);
    QCOMPARE(seen.defaultButton, defaultButton);
    // Expected in every row, including those without the 1048576 flag: the direction does not
    // depend on what the caller passes.
    QCOMPARE(seen.direction, Qt::RightToLeft);
    QCOMPARE(seen.text, QStringLiteral("پيام آزمايشي"));
    QCOMPARE(seen.title, QStringLiteral("عنوان"));
    QCOMPARE(answer, result);
}

void TestPrompts::questionIsCentredOnTheMainWindowWithItsWholeTitle_data()
{
    QTest::addColumn<bool>("fromAScreen"); // asked by a widget inside the main window, or by nobody
    QTest::newRow("asked by a screen") << true;
    QTest::newRow("asked without a parent") << false;
}

void TestPrompts::questionIsCentredOnTheMainWindowWithItsWholeTitle()
{
    QFETCH(bool, fromAScreen);
    // Away from the screen's centre, so that a box centred there is caught.
    QMainWindow main;
    // The main window takes ownership through setCentralWidget(), so the widget needs no delete.
    auto *screen = new QWidget;
    main.setCentralWidget(screen);
    main.setGeometry(150, 80, 520, 420);
    main.show();
    // The window has to be on screen before its frame geometry can serve as the reference for the
    // centre.
    QVERIFY(QTest::qWaitForWindowExposed(&main));

    // Much longer than the question's text, so a box sized by its text alone would be too narrow
    // for it.
    const QString title = QStringLiteral("تاييد بستن رديف درخواست خريد و ثبت آن در سابقه درخواست");
    SeenBox seen;
    answerWhenShown(&seen, No);
    // Without a parent the service has to find the main window by itself, and the position must
    // come out the same.
    const int answer = Prompts::messageBox(QStringLiteral("بسته شود؟"), Prompts::YesNo | Prompts::Critical, title,
                                           fromAScreen ? screen : nullptr);
    QCOMPARE(answer, int(Prompts::IdNo));
    QVERIFY(seen.found);
    QCOMPARE(seen.icon, int(QMessageBox::Question));
    const QPoint offset = seen.geometry.center() - main.frameGeometry().center();
    // manhattanLength() adds both distances, so 1 and 1 passes but 2 and 1 does not; the small
    // allowance covers the rounding of centres to whole pixels.
    QVERIFY2(offset.manhattanLength() <= 2,
             qPrintable(QStringLiteral("off by %1, %2").arg(offset.x()).arg(offset.y())));
    // The title and, beside it, room for the frame's icon and buttons.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    // The title's own width is not enough: four font heights are added as the least room for the
    // frame's parts.
    QVERIFY(seen.geometry.width() >= metrics.horizontalAdvance(title) + 4 * metrics.height());
}

void TestPrompts::scriptRecordsEveryKindOfPrompt()
{
    testsupport::ScriptedPrompts prompts;
    // The answers are used up in this order, one for each of the four calls below, so the two
    // lists must be kept in step.
    prompts.answerButton(Prompts::IdYes)
        .answerText(QStringLiteral("متن"))
        .answerText(QStringLiteral("/tmp/a.xlsx"))
        .answerCancel();

    QCOMPARE(Prompts::messageBox(QStringLiteral("حذف شود؟"), 4 | 32 | 256, QStringLiteral("توجه")), 6);
    QCOMPARE(
        Prompts::inputBox(QStringLiteral("نام"), QStringLiteral("ورود"), QStringLiteral("پيش فرض")).value_or(QString()),
        QStringLiteral("متن"));
    QCOMPARE(Prompts::saveFileName(QStringLiteral("ذخيره"), QStringLiteral("Excel (*.xlsx)"), QStringLiteral("/tmp")),
             QStringLiteral("/tmp/a.xlsx"));
    // A cancelled file prompt comes back as an empty name, while a cancelled input box gives an
    // optional without a value.
    QCOMPARE(Prompts::openFileName(QStringLiteral("باز"), QStringLiteral("All (*)")), QString());

    const auto &p = prompts.prompts();
    QCOMPARE(p.size(), 4);
    QCOMPARE(p[0].kind, Prompts::Kind::Message);
    QCOMPARE(p[0].text, QStringLiteral("حذف شود؟"));
    QCOMPARE(p[0].title, QStringLiteral("توجه"));
    QCOMPARE(p[0].flags, 4 | 32 | 256);
    QCOMPARE(p[1].kind, Prompts::Kind::Input);
    QCOMPARE(p[1].defaultValue, QStringLiteral("پيش فرض"));
    QCOMPARE(p[2].kind, Prompts::Kind::SaveFile);
    QCOMPARE(p[2].filter, QStringLiteral("Excel (*.xlsx)"));
    // The starting directory is recorded in the same field as the input box's default text.
    QCOMPARE(p[2].defaultValue, QStringLiteral("/tmp"));
    QCOMPARE(p[3].kind, Prompts::Kind::OpenFile);
    QVERIFY(!prompts.hadUnexpected());
    // Zero left shows that each answer was used; together with the check above, prompts and
    // answers matched one to one.
    QCOMPARE(prompts.pendingAnswers(), 0);
}

void TestPrompts::scriptAnswersInOrder()
{
    testsupport::ScriptedPrompts prompts;
    prompts.answerButton(Prompts::IdNo).answerButton(Prompts::IdYes);
    QCOMPARE(Prompts::messageBox(QStringLiteral("اول"), 4), 7);
    QCOMPARE(Prompts::messageBox(QStringLiteral("دوم"), 4), 6);
    QCOMPARE(prompts.texts(), (QStringList{QStringLiteral("اول"), QStringLiteral("دوم")}));
}

void TestPrompts::unexpectedPromptIsRecordedAndCancelled()
{
    testsupport::ScriptedPrompts prompts;
    // Has to be set before the prompt appears. It also works as a check, since Qt Test fails the
    // function if the announced warning does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Unexpected message box")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Unexpected input prompt")));
    // With no answer queued, a Yes/No question gives 7, the refusing button, so the code under
    // test does not go ahead.
    QCOMPARE(Prompts::messageBox(QStringLiteral("ادامه؟"), 4 | 256), 7); // No, never blocking
    QVERIFY(!Prompts::inputBox(QStringLiteral("نام"), QString()).has_value());

    QVERIFY(prompts.hadUnexpected());
    QCOMPARE(prompts.unexpected().size(), 2);
    QCOMPARE(prompts.unexpected().at(0).text, QStringLiteral("ادامه؟"));
    prompts.acknowledgeUnexpected();
}

void TestPrompts::answerOfTheWrongKindIsNotUsed()
{
    testsupport::ScriptedPrompts prompts;
    prompts.answerText(QStringLiteral("x"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Unexpected message box")));
    // Flag 1 is OK/Cancel, so the fallback here is Cancel, 2.
    QCOMPARE(Prompts::messageBox(QStringLiteral("؟"), 1), 2);
    QCOMPARE(prompts.unexpected().size(), 1);
    // The text answer stays in the queue, as a message box does not use up an answer meant for an
    // input prompt.
    QCOMPARE(prompts.pendingAnswers(), 1);
    prompts.acknowledgeUnexpected();
}

void TestPrompts::systemObjectMessagesGoThroughTheService()
{
    testsupport::ScriptedPrompts prompts;
    // Two answers serve three calls below, because the second ShowError() must not open a box.
    prompts.answerButton(Prompts::IdOk).answerButton(Prompts::IdOk);
    CSystem system;
    QCOMPARE(system.MsgBox(QStringLiteral("ذخيره شد"), 64 | 1048576, QStringLiteral("پيام")), 1);

    system.SetLastError(QStringLiteral("خطاي پايگاه داده"));
    QVERIFY(system.ShowError());
    QVERIFY(!system.ShowError()); // shown once, then gone

    QCOMPARE(prompts.prompts().size(), 2);
    QCOMPARE(prompts.prompts().at(0).flags, 64 | 1048576);
    QCOMPARE(prompts.prompts().at(1).text, QStringLiteral("خطاي پايگاه داده"));
    QCOMPARE(prompts.prompts().at(1).title, QStringLiteral("خطا"));
    // 0xF0 cuts out the icon field, so the test demands the critical icon, 16, and leaves the
    // other flags open.
    QCOMPARE(prompts.prompts().at(1).flags & 0xF0, 16);
}

QTEST_MAIN(TestPrompts)
#include "tst_prompts.moc"
