// A drafting screen left open at a sent request while a second workstation
// approves it, confirms it or changes its description: what the stale
// screen then writes through its own commands is refused with a Persian
// message, the stored header and rows stay as they were, and the screen
// shows the request as stored (its status option, the status buttons and the
// row commands the stage offers). Without the second workstation's change
// the same write is saved.

#include "support/RequestStageFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/Procedures.h"
#include "framework/CXDataView.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/Values.h"
#include "requests/RequestRules.h"
#include "requests/screens/frmDarkhastMake.h"

#include <QRadioButton>
#include <QtTest>

using namespace requests;
using testsupport::RequestStageFixture;
using testsupport::ScriptedPrompts;

namespace {

QVariant keyValue(QStringView text)
{
    return RequestStageFixture::keyValue(text);
}

// The refusals: the stored status no longer lets the drafter write, or the
// column the screen changes was changed meanwhile.
const QString kStatusMoved = QStringLiteral("وضعيت اين درخواست در اين فاصله تغيير كرده است و اين تغيير مجاز نيست");
const QString kChangedMeanwhile =
    QStringLiteral("اين رديف در اين فاصله از جاي ديگري تغيير كرده است؛ اطلاعات آن دوباره خوانده شد");
const QString kDeleteQuestion = QStringLiteral("آيا از حذف اين رديف اطمينان داريد؟");

const QString kOtherText = QStringLiteral("از انبار مركزي تامين شود");
const QString kScreenText = QStringLiteral("فوري");

} // namespace

class TestStaleRequest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void staleScreenWrites_data();
    void staleScreenWrites();

private:
    void changeElsewhere(const QString &change, const QString &sn);
    bool act(frmDarkhastMake *form, const QString &action);
    bool written(const QString &action, const QString &sn, const QString &firstRow);
    QStringList stored(const QString &sn);

    RequestStageFixture f;
    std::unique_ptr<db::Database> m_other; // the second workstation
    QVariant m_goods, m_unit;
    int m_serial = 8600;
};

void TestStaleRequest::initTestCase()
{
    RequestStageFixture::initTestCase(QStringLiteral("tst_stalerequest"));
    f.init();
    f.loginAs(101);
    m_other = f.db().open();
    QVERIFY(m_other);
    // A goods of the fixture rows' group and its unit: the drafted rows name both.
    const db::RecordSet goods = f.db().main().query(
        QStringLiteral("SELECT KalaSN, VahedeSanjeshID FROM Anbar.aKala WHERE GorooheKalaID = ? AND IsActive = 1"
                       " AND VahedeSanjeshID IS NOT NULL ORDER BY KalaCode"),
        {keyValue(u"11.101")});
    QVERIFY(!goods.isEmpty());
    m_goods = QVariant::fromValue(goods.key(0, u"KalaSN"));
    m_unit = QVariant::fromValue(goods.key(0, u"VahedeSanjeshID"));
}

void TestStaleRequest::cleanupTestCase()
{
    m_other.reset();
    f.cleanup();
    RequestStageFixture::cleanupTestCase();
}

void TestStaleRequest::staleScreenWrites_data()
{
    QTest::addColumn<QString>("change");  // what the second workstation does
    QTest::addColumn<QString>("action");  // what the stale screen then writes
    QTest::addColumn<QString>("refusal"); // empty: the write is saved

    const char *const actions[] = {"row quantity", "new row", "row delete", "header update", "header delete"};
    for (const char *action : actions)
        QTest::addRow("nothing changed, %s", action) << "none" << action << QString();
    // The approver's and the confirmer's signatures also change the header's
    // update stamp, which the header update compares first.
    for (const char *change : {"approved", "confirmed"})
        for (const char *action : actions)
            QTest::addRow("%s, %s", change, action)
                << change << action << (QByteArray(action) == "header update" ? kChangedMeanwhile : kStatusMoved);
    QTest::newRow("description changed, header update") << "described"
                                                        << "header update" << kChangedMeanwhile;
    QTest::newRow("description changed, row quantity") << "described"
                                                       << "row quantity" << QString();
}

void TestStaleRequest::staleScreenWrites()
{
    QFETCH(QString, change);
    QFETCH(QString, action);
    QFETCH(QString, refusal);

    // 101's own sent request with two rows, open on his drafting screen.
    const QString sn = QStringLiteral("%1.101").arg(++m_serial);
    const QString firstRow = QStringLiteral("%1%2.101").arg(m_serial).arg(1);
    f.add({sn, Sent, 2});
    f.db().main().exec(QStringLiteral("UPDATE tDarkhastHa SET KalaID = ?, VahedeSanjeshID = ? WHERE DarkhastID = ?"),
                       {m_goods, m_unit, keyValue(sn)});
    std::unique_ptr<frmDarkhastMake> form(new frmDarkhastMake);
    form->show();
    QVERIFY(f.makeCurrent(form.get(), sn));
    CXDataView *rows = form->DataViewDarkhastHa;
    rows->Grid()->SetRow(rows->GetKeyRow(keyValue(firstRow)));
    QCOMPARE(Key::fromVariantOrZero(rows->CurrentRecord().value(u"DarkhastHaSN")), Key::parse(firstRow).value());
    QCOMPARE(RequestStageFixture::enabledButtons(form.get()), QStringList{QStringLiteral("cmdRet")});

    changeElsewhere(change, sn);
    if (QTest::currentTestFailed())
        return;
    const QStringList before = stored(sn);
    const int status =
        f.value(QStringLiteral("SELECT Vaziat FROM tDarkhast WHERE DarkhastSN = ?"), {keyValue(sn)}).toInt();

    ScriptedPrompts prompts;
    QStringList asked;
    if (action.endsWith(u"delete")) {
        prompts.answerButton(rowkit::Prompts::IdYes);
        asked << kDeleteQuestion;
    }
    if (!refusal.isEmpty()) {
        prompts.answerButton(rowkit::Prompts::IdOk);
        asked << refusal;
    }
    const bool saved = act(form.get(), action);
    QCOMPARE(prompts.texts(), asked);
    QCOMPARE(saved, refusal.isEmpty());
    if (saved) {
        QVERIFY2(written(action, sn, firstRow), qPrintable(stored(sn).join(u'\n')));
        return;
    }
    QCOMPARE(stored(sn), before);

    // The screen shows the request as stored: its status, description and
    // status buttons at once; an edit ended, a refused new row still in the
    // grid until it is given up; then the row commands of that status.
    CXDataView *header = form->DataViewDarkhast;
    QCOMPARE(header->State(), int(rowkit::stBrowse));
    QCOMPARE(Key::fromVariantOrZero(header->CurrentRecord().value(u"DarkhastSN")), Key::parse(sn).value());
    QCOMPARE(form->CurrentStatus(), status);
    QVERIFY(form->opnVaziyat[status - 1]->isChecked());
    QCOMPARE(header->CurrentRecord().text(u"Tozih"), change == u"described" ? kOtherText : QString());
    const bool open = status == Sent;
    QCOMPARE(RequestStageFixture::enabledButtons(form.get()),
             open ? QStringList{QStringLiteral("cmdRet")} : QStringList());
    QCOMPARE(rows->State(), action == u"new row" ? int(rowkit::stNew) : int(rowkit::stBrowse));
    if (rows->State() == rowkit::stNew)
        QVERIFY(rows->RunCommand(rowkit::cmdAbort));
    QCOMPARE(header->CommandEnabled(rowkit::cmdEdit), open);
    QCOMPARE(rows->CommandEnabled(rowkit::cmdNew), open);
    QCOMPARE(rows->CommandEnabled(rowkit::cmdEdit), open);
    QCOMPARE(rows->DataRows(), 2);
}

// The second workstation: the approver (103) or the confirmer (102) moves
// the request through the status procedure, or the drafter's other screen
// changes its description.
void TestStaleRequest::changeElsewhere(const QString &change, const QString &sn)
{
    if (change == u"none")
        return;
    if (change == u"described") {
        m_other->exec(QStringLiteral("UPDATE tDarkhast SET Tozih = ? WHERE DarkhastSN = ?"),
                      {kOtherText, keyValue(sn)});
        return;
    }
    const bool approve = change == u"approved";
    const int user = approve ? 103 : 102;
    m_other->setSession(db::Session{user, 23, Key::parse(u"1.111").value()});
    const db::ProcedureResult r =
        db::Procedures::call(*m_other, QStringLiteral("_sp_Change_Vaziyat_Darkhast"),
                             {{QStringLiteral("DarkhastSN"), keyValue(sn)},
                              {QStringLiteral("UserID"), user},
                              {QStringLiteral("Date"), RequestStageFixture::today()},
                              {QStringLiteral("Vaziat"), approve ? int(Approved) : int(Confirmed)},
                              {QStringLiteral("OldVaziat"), int(Sent)},
                              {QStringLiteral("CompanyID"), 23}});
    QVERIFY2(r.ok, qPrintable(r.error));
}

// The stale screen's write through its own commands; true when it was saved.
bool TestStaleRequest::act(frmDarkhastMake *form, const QString &action)
{
    CXDataView *header = form->DataViewDarkhast;
    CXDataView *rows = form->DataViewDarkhastHa;
    const auto set = [](CXDataView *dv, const char *field, const QVariant &v) {
        dv->Fields()(QString::fromLatin1(field))->SetValue(v);
    };
    if (action == u"row quantity") {
        if (!rows->RunCommand(rowkit::cmdEdit))
            return false;
        set(rows, "Tedad", QVariant::fromValue(Decimal::fromWhole(33)));
        return rows->RunCommand(rowkit::cmdSave);
    }
    if (action == u"new row") {
        if (!rows->RunCommand(rowkit::cmdNew))
            return false;
        set(rows, "GorooheKalaID", keyValue(u"11.101"));
        set(rows, "KalaID", m_goods);
        set(rows, "VahedeSanjeshID", m_unit);
        set(rows, "Tedad", QVariant::fromValue(Decimal::fromWhole(5)));
        return rows->RunCommand(rowkit::cmdSave);
    }
    if (action == u"row delete")
        return rows->RunCommand(rowkit::cmdDelete);
    if (action == u"header update") {
        if (!header->RunCommand(rowkit::cmdEdit))
            return false;
        set(header, "Tozih", kScreenText);
        return header->RunCommand(rowkit::cmdSave);
    }
    return header->RunCommand(rowkit::cmdDelete);
}

// Whether the database holds what the saved write made.
bool TestStaleRequest::written(const QString &action, const QString &sn, const QString &firstRow)
{
    const QVariant request = keyValue(sn);
    const int rowCount =
        f.value(QStringLiteral("SELECT COUNT(*) FROM tDarkhastHa WHERE DarkhastID = ?"), {request}).toInt();
    if (action == u"row quantity") {
        const db::RecordSet rs = f.db().main().query(
            QStringLiteral("SELECT Tedad, TedadTasvib FROM tDarkhastHa WHERE DarkhastHaSN = ?"), {keyValue(firstRow)});
        return rs.decimal(0, u"Tedad") == Decimal::fromWhole(33)
            && rs.decimal(0, u"TedadTasvib") == Decimal::fromWhole(33);
    }
    if (action == u"new row")
        return rowCount == 3;
    if (action == u"row delete")
        return rowCount == 1
            && f.value(QStringLiteral("SELECT COUNT(*) FROM tDarkhastHa WHERE DarkhastHaSN = ?"), {keyValue(firstRow)})
                   .toInt()
            == 0;
    if (action == u"header update")
        return f.value(QStringLiteral("SELECT Tozih FROM tDarkhast WHERE DarkhastSN = ?"), {request}).toString()
            == kScreenText;
    return rowCount == 0
        && f.value(QStringLiteral("SELECT COUNT(*) FROM tDarkhast WHERE DarkhastSN = ?"), {request}).toInt() == 0;
}

// The stored header and rows of the request, every column, as text.
QStringList TestStaleRequest::stored(const QString &sn)
{
    QStringList lines;
    const auto add = [&lines](const db::RecordSet &rs) {
        for (int r = 0; r < rs.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < rs.columnCount(); ++c)
                cells << rs.columns().at(c) + u'=' + rowkit::valueText(rs.value(r, c));
            lines << cells.join(u' ');
        }
    };
    db::Database &d = f.db().main();
    add(d.query(QStringLiteral("SELECT * FROM tDarkhast WHERE DarkhastSN = ?"), {keyValue(sn)}));
    add(d.query(QStringLiteral("SELECT * FROM tDarkhastHa WHERE DarkhastID = ? ORDER BY DarkhastHaSN"),
                {keyValue(sn)}));
    return lines;
}

QTEST_MAIN(TestStaleRequest)
#include "tst_stalerequest.moc"
