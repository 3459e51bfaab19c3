/*
 * Drives the cheque request screen through its own menu, grids and buttons, first the request and
 * then its line. Each step runs only if the ones before it succeeded, and both saves pass through
 * the same check for prompts.
 */
#include "support/ChequeRequestSteps.h"

#include "support/ScriptedPrompts.h"
#include "support/UserActions.h"

#include "platform/rowkit/Grid.h"
#include "shell/mdiMain.h"

#include <QtTest>

namespace testsupport {

namespace {

// Looks at everything the prompts object lists, not just the latest save, so an earlier entry
// fails it too. QTest::qFail records the failure but does not leave the function, hence the
// explicit false.
bool nothingAsked(const ScriptedPrompts &prompts)
{
    if (prompts.texts().isEmpty())
        return true;
    QTest::qFail(qPrintable(QStringLiteral("the save asked: ") + prompts.texts().join(u'|')), __FILE__, __LINE__);
    return false;
}

} // namespace

QWidget *draftChequeRequest(Program &program, const ScriptedPrompts &prompts, const QString &supplier,
                            const QString &invoiceNo, const QString &neededOn)
{
    QWidget *screen = chooseMenu(*program.main(), {QStringLiteral("عمليات"), QStringLiteral("درخواست چك")});
    if (!screen || !maximize(screen))
        return nullptr;
    rowkit::Grid *requests = gridWithColumn(screen, QStringLiteral("جهت تامين كننده"));
    const bool header = requests && clickNear(requests, QStringLiteral("جديد"))
        && chooseIn(screen, QStringLiteral("نوع پرداخت"), QStringLiteral("هزينه حمل"))
        && chooseIn(screen, QStringLiteral("جهت تامين كننده"), supplier)
        && typeInto(screen, QStringLiteral("تاريخ نياز چك"), neededOn)
        && chooseIn(screen, QStringLiteral("نوع دستور"), QStringLiteral("چك"));
    // Taken before the result is tested, so a header step that failed still leaves a picture of
    // the screen.
    keepPicture(screen, QStringLiteral("cheque-request-header"));
    if (!header || !clickNear(requests, QStringLiteral("ذخيره")) || !nothingAsked(prompts))
        return nullptr;

    // The line is entered only after the request was saved without a question.
    rowkit::Grid *lines = gridWithColumn(screen, QStringLiteral("فاكتور"));
    if (!lines || !clickNear(lines, QStringLiteral("جديد"))
        || !chooseInCell(lines, currentRow(lines), QStringLiteral("فاكتور"), invoiceNo))
        return nullptr;
    keepPicture(screen, QStringLiteral("cheque-request-line"));
    if (!clickNear(lines, QStringLiteral("ذخيره")) || !nothingAsked(prompts))
        return nullptr;
    return screen;
}

} // namespace testsupport
