// The request rules without a database: the status moves and the roles they
// need, the status buttons, the number base and what each stage may edit.

#include "requests/RequestRules.h"

#include <QtTest>

using namespace requests;

// Checks the request rules table by table: Qt Test runs each _data slot first, then calls the slot
// of the same name once per row, and that slot fetches the row's columns and compares the rule's
// answer with the expected one. Statuses are written as plain numbers, so the tables pin the
// numeric values themselves. The slots share no state and can run alone. The button test also
// consults the move rules, which ties the two sets of rules together. The metatype declarations
// let StatusButton and Stage be used as column types.
Q_DECLARE_METATYPE(requests::StatusButton)
Q_DECLARE_METATYPE(requests::Stage)

namespace {

// -1: no such move.
int roleCode(std::optional<Role> r)
{
    // Folds the optional into one int, so that a refused move and a required role fit the same
    // column. This works only while no Role has the value -1.
    return r ? int(*r) : -1;
}

constexpr int kNone = -1;
constexpr int kDrafter = int(Role::Drafter);
constexpr int kConfirmer = int(Role::Confirmer);
constexpr int kApprover = int(Role::Approver);

} // namespace

class TestRequestRules : public QObject {
    Q_OBJECT

private slots:
    void moves_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("needsRows");
        QTest::newRow("send 5->1") << 5 << 1 << kDrafter << true;
        // The one row that expects false for needsRows: a request without rows can still be taken
        // back, while sending, confirming, approving and cancelling need rows.
        QTest::newRow("take back 1->5, no rows needed") << 1 << 5 << kDrafter << false;
        QTest::newRow("confirm 1->2") << 1 << 2 << kConfirmer << true;
        QTest::newRow("approve unconfirmed 1->4") << 1 << 4 << kApprover << true;
        QTest::newRow("approve 2->4") << 2 << 4 << kApprover << true;
        QTest::newRow("cancel unconfirmed 1->6") << 1 << 6 << kApprover << true;
        QTest::newRow("cancel 2->6") << 2 << 6 << kApprover << true;
        // From here on no role can make the move. The needsRows value in these rows is a filler
        // that the test doesn't compare.
        QTest::newRow("drafting straight to confirmed") << 5 << 2 << kNone << true;
        QTest::newRow("drafting straight to approved") << 5 << 4 << kNone << true;
        QTest::newRow("drafting cancelled") << 5 << 6 << kNone << true;
        QTest::newRow("confirmed back to sent") << 2 << 1 << kNone << true;
        QTest::newRow("confirmed back to drafting") << 2 << 5 << kNone << true;
        QTest::newRow("reserved status") << 1 << 3 << kNone << true;
        QTest::newRow("same status") << 1 << 1 << kNone << true;
        // Approved is a final status: no listed move leads out of it, not even to cancelled (6).
        for (int to : {1, 2, 3, 5, 6})
            QTest::addRow("approved 4->%d", to) << 4 << to << kNone << true;
        for (int to : {1, 2, 4, 5})
            QTest::addRow("cancelled 6->%d", to) << 6 << to << kNone << true;
        // Status 0 stands for a request that has no status yet; it can't be moved to sent
        // directly.
        QTest::newRow("empty status") << 0 << 1 << kNone << true;
    }
    void moves()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, role);
        QFETCH(bool, needsRows);
        QCOMPARE(roleCode(moveRole(from, to)), role);
        // needsRows has a meaning only for a move that exists, so refused moves skip this
        // comparison.
        if (role != kNone)
            QCOMPARE(moveNeedsRows(from, to), needsRows);
    }

    void buttons_data()
    {
        QTest::addColumn<StatusButton>("button");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("draft");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("approve");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("target");
        const auto T = StatusButton::Tanzim, R = StatusButton::Ret, C = StatusButton::Taeed, A = StatusButton::Tasvib,
                   E = StatusButton::Ebtal;
        QTest::newRow("send: drafter at 5") << T << 5 << true << false << false << true << 1;
        QTest::newRow("send: drafter at 1") << T << 1 << true << false << false << false << 1;
        // Both other roles are set here, to show that neither of them stands in for the drafter.
        QTest::newRow("send: approver only at 5") << T << 5 << false << true << true << false << 1;
        QTest::newRow("take back: drafter at 1") << R << 1 << true << false << false << true << 5;
        QTest::newRow("take back: drafter at 2") << R << 2 << true << false << false << false << 5;
        QTest::newRow("confirm: confirmer at 1") << C << 1 << false << true << false << true << 2;
        QTest::newRow("confirm: confirmer at 2") << C << 2 << false << true << false << false << 2;
        QTest::newRow("confirm: drafter at 1") << C << 1 << true << false << true << false << 2;
        QTest::newRow("approve: approver at 1") << A << 1 << false << false << true << true << 4;
        QTest::newRow("approve: approver at 2") << A << 2 << false << false << true << true << 4;
        QTest::newRow("approve: approver at 5") << A << 5 << false << false << true << false << 4;
        QTest::newRow("approve: approver at 4") << A << 4 << false << false << true << false << 4;
        // The roles don't add up: drafter and confirmer together still can't approve.
        QTest::newRow("approve: confirmer at 2") << A << 2 << true << true << false << false << 4;
        QTest::newRow("cancel: approver at 1") << E << 1 << false << false << true << true << 6;
        QTest::newRow("cancel: approver at 2") << E << 2 << false << false << true << true << 6;
        QTest::newRow("cancel: approver at 4") << E << 4 << false << false << true << false << 6;
        QTest::newRow("cancel: approver at 6") << E << 6 << false << false << true << false << 6;
        QTest::newRow("cancel: no roles at 1") << E << 1 << false << false << false << false << 6;
    }
    void buttons()
    {
        QFETCH(StatusButton, button);
        QFETCH(int, status);
        QFETCH(bool, draft);
        QFETCH(bool, confirm);
        QFETCH(bool, approve);
        QFETCH(bool, enabled);
        QFETCH(int, target);
        QCOMPARE(buttonEnabled(button, status, Roles{draft, confirm, approve}), enabled);
        // The target belongs to the button alone, so it is compared for disabled buttons too and
        // each row must fill it in.
        QCOMPARE(rule(button).target, target);
        // What a button may do, the procedure's status table allows too.
        if (enabled)
            QVERIFY(moveRole(status, target).has_value());
    }

    void numberBase_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("departmentCode");
        QTest::addColumn<qint64>("base");
        // The expected base is year * 1000 + type * 100 + the last two digits of the department
        // code: 5000 + 100 + 01 = 5101.
        QTest::newRow("purchase, department 101") << 5 << 1 << QStringLiteral("101") << qint64(5101);
        // 5000 + 500 + 15 = 5515; the leading 2 of 215 is dropped.
        QTest::newRow("purchase from rows, department 215") << 5 << 5 << QStringLiteral("215") << qint64(5515);
        QTest::newRow("warehouse, code with spaces") << 4 << 2 << QStringLiteral(" 307 ") << qint64(4207);
        QTest::newRow("two-digit year") << 85 << 1 << QStringLiteral("3") << qint64(85103);
        // A code that can't be read as a number counts as department 0, which leaves 5000 + 100.
        // The empty and the negative code below give the same base.
        QTest::newRow("code not a number") << 5 << 1 << QStringLiteral("A-12") << qint64(5100);
        QTest::newRow("empty code") << 5 << 1 << QString() << qint64(5100);
        QTest::newRow("negative code") << 5 << 1 << QStringLiteral("-12") << qint64(5100);
    }
    void numberBase()
    {
        QFETCH(int, year);
        QFETCH(int, type);
        QFETCH(QString, departmentCode);
        QFETCH(qint64, base);
        // The qualification is needed: inside the class the plain name finds this test slot, which
        // hides the free function.
        QCOMPARE(requests::numberBase(year, type, departmentPart(departmentCode)), base);
        // Every serial of the base leads back to it.
        QCOMPARE(baseOfNumber(firstNumber(base)), base);
        // The last number of the base. A base holds kSerialsPerBase - 1 numbers, so the last one
        // lies kSerialsPerBase - 2 after the first.
        QCOMPARE(baseOfNumber(firstNumber(base) + kSerialsPerBase - 2), base);
        // The ranges of neighbouring bases must not overlap: this base starts after the last
        // number of the base below it.
        QVERIFY(firstNumber(base) > firstNumber(base - 1) + kSerialsPerBase - 2);
    }

    void editRights_data()
    {
        QTest::addColumn<Stage>("stage");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("superUser");
        QTest::addColumn<bool>("headerEdit");
        QTest::addColumn<bool>("rowNew");
        QTest::addColumn<bool>("rowEdit");
        QTest::addColumn<bool>("rowDelete");
        QTest::newRow("draft, new (empty)") << Stage::Draft << 0 << false << true << true << true << true;
        QTest::newRow("draft, drafting") << Stage::Draft << 5 << false << true << true << true << true;
        // Sending doesn't lock the request for the drafting stage; its editing ends once the
        // request is confirmed.
        QTest::newRow("draft, sent") << Stage::Draft << 1 << false << true << true << true << true;
        QTest::newRow("draft, confirmed") << Stage::Draft << 2 << false << false << false << false << false;
        QTest::newRow("draft, approved") << Stage::Draft << 4 << false << false << false << false << false;
        QTest::newRow("draft, cancelled") << Stage::Draft << 6 << false << false << false << false << false;
        // The confirming stage may change existing rows of a sent request, but not add or delete
        // rows or touch the header.
        QTest::newRow("confirm, sent") << Stage::Confirm << 1 << false << false << false << true << false;
        QTest::newRow("confirm, confirmed") << Stage::Confirm << 2 << false << false << false << false << false;
        QTest::newRow("confirm, drafting") << Stage::Confirm << 5 << false << false << false << false << false;
        // Approving directly from status 1 is an allowed move, yet this stage can edit rows only
        // at status 2.
        QTest::newRow("approve, sent") << Stage::Approve << 1 << false << false << false << false << false;
        QTest::newRow("approve, confirmed") << Stage::Approve << 2 << false << false << false << true << false;
        QTest::newRow("approve, approved") << Stage::Approve << 4 << false << false << false << false << false;
        QTest::newRow("approved list, user") << Stage::ApprovedList << 4 << false << false << false << false << false;
        QTest::newRow("approved list, super user") << Stage::ApprovedList << 4 << true << true << true << true << true;
        // The super user flag alone isn't enough: the same status 4 that is editable in the
        // approved list stays locked in the drafting stage.
        QTest::newRow("super user on drafting, approved")
            << Stage::Draft << 4 << true << false << false << false << false;
    }
    void editRights()
    {
        QFETCH(Stage, stage);
        QFETCH(int, status);
        QFETCH(bool, superUser);
        QFETCH(bool, headerEdit);
        QFETCH(bool, rowNew);
        QFETCH(bool, rowEdit);
        QFETCH(bool, rowDelete);
        const EditRights r = requests::editRights(stage, status, superUser);
        QCOMPARE(r.headerEdit, headerEdit);
        // Deleting the header has no column of its own; it is expected to follow the right to edit
        // the header.
        QCOMPARE(r.headerDelete, headerEdit);
        QCOMPARE(r.rowNew, rowNew);
        QCOMPARE(r.rowEdit, rowEdit);
        QCOMPARE(r.rowDelete, rowDelete);
    }
};

// The rules need no windows, so the test runs on a QCoreApplication and works without a display.
QTEST_GUILESS_MAIN(TestRequestRules)
#include "tst_requestrules.moc"
