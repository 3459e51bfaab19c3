// The permit rules the stage screens apply without a database: what each
// stage offers to edit at each status, and what a permit header lacks when
// it is saved.

#include "db/Key.h"
#include "permits/PermitRules.h"

#include <QtTest>

using namespace permits;
using requests::Stage;

// Lets QVariant carry a Stage, which addColumn, newRow and QFETCH need. The macro has to stand at
// global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(requests::Stage)

namespace {

// "header edit, header delete, row new, row edit, row delete" as 0/1.
QString offered(const requests::EditRights &r)
{
    // With only the row edit right, the text is "00 010"; with all five rights, "11 111". One
    // string per case makes a failed comparison show every right at once.
    return QStringLiteral("%1%2 %3%4%5")
        .arg(int(r.headerEdit))
        .arg(int(r.headerDelete))
        .arg(int(r.rowNew))
        .arg(int(r.rowEdit))
        .arg(int(r.rowDelete));
}

QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

} // namespace

// Two table-driven tests of plain functions: each _data slot fills the rows, and the slot of the
// same name without the suffix runs once for each of them.
class TestPermitRules : public QObject {
    Q_OBJECT

private slots:
    void editRights_data();
    void editRights();
    void headerGaps_data();
    void headerGaps();
};

void TestPermitRules::editRights_data()
{
    QTest::addColumn<Stage>("stage");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("superUser");
    QTest::addColumn<QString>("expected");
    struct Case {
        const char *name;
        Stage stage;
        int status;
        bool superUser;
        const char *expected;
    };
    // A stage may edit only while the permit waits for it: drafting up to status 1, confirming at
    // 1, approving at 2, and the last two change rows but neither add nor delete them. Super user
    // rights count in the approved list alone; in the draft stage they open nothing at 4.
    const Case cases[] = {
        {"draft: new permit", Stage::Draft, 0, false, "11 111"},
        {"draft: unconfirmed", Stage::Draft, 1, false, "11 111"},
        {"draft: confirmed", Stage::Draft, 2, false, "00 000"},
        {"draft: approved, super user too", Stage::Draft, 4, true, "00 000"},
        {"confirmation: unconfirmed rows", Stage::Confirm, 1, false, "00 010"},
        {"confirmation: confirmed", Stage::Confirm, 2, false, "00 000"},
        {"approval: confirmed rows", Stage::Approve, 2, false, "00 010"},
        {"approval: approved", Stage::Approve, 4, false, "00 000"},
        {"approval: cancelled", Stage::Approve, 6, false, "00 000"},
        {"approved list: anyone at 4", Stage::ApprovedList, 4, false, "00 000"},
        {"approved list: anyone at 2", Stage::ApprovedList, 2, false, "00 010"},
        {"approved list: super user at 4", Stage::ApprovedList, 4, true, "11 111"},
        {"approved list: super user at 6", Stage::ApprovedList, 6, true, "11 111"},
    };
    for (const Case &c : cases)
        QTest::newRow(c.name) << c.stage << c.status << c.superUser << QString::fromLatin1(c.expected);
}

void TestPermitRules::editRights()
{
    QFETCH(Stage, stage);
    QFETCH(int, status);
    QFETCH(bool, superUser);
    QFETCH(QString, expected);
    QCOMPARE(offered(stageEditRights(stage, status, superUser)), expected);
}

void TestPermitRules::headerGaps_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("department");
    QTest::addColumn<QVariant>("from");
    QTest::addColumn<QVariant>("to"); // the delivering warehouse or the party
    QTest::addColumn<QVariant>("request");
    QTest::addColumn<QStringList>("gaps");
    // An invalid value and a zero key both have to count as "not chosen", so the cases below mix
    // the two.
    const QVariant none;
    const QVariant zero = kv(u"0");
    const QVariant dep = kv(u"1.101"), w1 = kv(u"1.101"), w2 = kv(u"2.101"), r = kv(u"5.101"), party = kv(u"3.101");
    QTest::newRow("transfer complete") << 9 << dep << w1 << w2 << r << QStringList();
    // The toWarehouse is zero here as well but adds no gap; three sentences are expected, in the
    // order department, warehouse, request.
    QTest::newRow("transfer: nothing, zeros count as nothing")
        << 9 << zero << none << zero << none
        << QStringList{"واحد صدور مجوز انتخاب نشده است", "انبار تحويل دهنده انتخاب نشده است",
                       "درخواست انتخاب نشده است"};
    QTest::newRow("transfer: one warehouse on both sides")
        << 9 << dep << w1 << w1 << r << QStringList{"انبار تحويل گيرنده نبايد همان انبار تحويل دهنده باشد"};
    // Type 8 needs no request, so an empty one leaves the header complete; a transfer, type 9,
    // lacks something without it.
    QTest::newRow("trust complete") << 8 << dep << w1 << party << none << QStringList();
    QTest::newRow("trust: nothing") << 8 << none << none << none << none
                                    << QStringList{"واحد انتخاب نشده است", "انبار انتخاب نشده است",
                                                   "طرف سند انتخاب نشده است"};
    QTest::newRow("trust: party only missing") << 8 << dep << w1 << none << r << QStringList{"طرف سند انتخاب نشده است"};
}

void TestPermitRules::headerGaps()
{
    QFETCH(int, type);
    QFETCH(QVariant, department);
    QFETCH(QVariant, from);
    QFETCH(QVariant, to);
    QFETCH(QVariant, request);
    QFETCH(QStringList, gaps);
    HeaderValues v;
    v.department = department;
    v.fromWarehouse = from;
    v.request = request;
    (type == Transfer ? v.toWarehouse : v.party) = to;
    // Compares the whole list, so the order and the wording of the sentences are fixed too;
    // saveChecks in the screen tests expects the same texts in the message boxes.
    QCOMPARE(permits::headerGaps(type, v), gaps);
}

// The rules need neither a database nor an event loop, so no application object is created.
QTEST_APPLESS_MAIN(TestPermitRules)
#include "tst_permitrules.moc"
