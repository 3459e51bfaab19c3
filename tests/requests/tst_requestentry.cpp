// What a drafter types into the request screens is saved only when it is a
// value of its field: the request's date, its number and the rows'
// quantities typed into the real boxes and grid cells. A text that is not a
// value, or a quantity of zero or below, refuses the save with a message
// naming the field; nothing is written and the screen keeps the edit.

#include "support/RequestStageFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/Typing.h"
#include "support/Session.h"
#include "support/TestDb.h"

#include "db/Database.h"
#include "framework/CXDataView.h"
#include "framework/ShamsiD.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "requests/RequestRules.h"
#include "requests/screens/frmDarkhastMake.h"

#include <QLineEdit>
#include <QtTest>

using namespace requests;
using testsupport::RequestStageFixture;
using testsupport::ScriptedPrompts;

namespace {

// Types good and bad values into the real drafting form and reads the database before and after
// the save. Each data row seeds its own request with add, opens it in a form, types into a box or
// a grid cell and runs the save command. Refused rows expect one prompt, unchanged records and a
// view still in edit; accepted rows expect the typed value in the table. The fixture and the
// serial counter are shared, and initTestCase must have logged user 101 in before a form is
// opened.
QVariant keyValue(QStringView text)
{
    return RequestStageFixture::keyValue(text);
}

} // namespace

// One login serves the whole class: tests change users with actAs instead of logging in again, so
// a test that changes the user has to change it back.
class TestRequestEntry : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        RequestStageFixture::initTestCase(QStringLiteral("tst_requestentry"));
        f.init();
        f.loginAs(101);
    }
    // Undoes initTestCase in reverse, the fixture instance before the static setup it stands on.
    void cleanupTestCase()
    {
        f.cleanup();
        RequestStageFixture::cleanupTestCase();
    }

    void headerValues_data()
    {
        QTest::addColumn<QString>("box"); // "date" or "number"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal"); // a fragment; empty: saved
        QTest::addColumn<QString>("stored");

        QTest::newRow("day 32") << "date"
                                << "1405/02/32"
                                << "تاريخ «1405/02/32» معتبر نيست"
                                << "";
        QTest::newRow("month 13") << "date"
                                  << "1405/13/01"
                                  << "تاريخ «1405/13/01» معتبر نيست"
                                  << "";
        QTest::newRow("a year alone") << "date"
                                      << "1405"
                                      << "تاريخ «1405» معتبر نيست"
                                      << "";
        // Eight digits have the shape in which a date is stored, so this row shows that the length
        // alone does not let a text through.
        QTest::newRow("eight digits, month 13") << "date"
                                                << "14051340"
                                                << "تاريخ «14051340» معتبر نيست"
                                                << "";
        // An emptied box gets its own wording, that nothing was entered, not the one that quotes
        // an invalid date.
        QTest::newRow("emptied") << "date"
                                 << ""
                                 << "وارد نشده است"
                                 << "";
        // The second Jalali month has 31 days, so this is its last real day, one before the
        // refused 1405/02/32. The slashes typed are gone in the stored text.
        QTest::newRow("a real date") << "date"
                                     << "1405/02/31"
                                     << ""
                                     << "14050231";
        // Only the super user corrects a request's number by hand.
        QTest::newRow("number with letters") << "number"
                                             << "9990777abc"
                                             << "«9990777abc» عدد صحيح معتبر نيست"
                                             << "";
        QTest::newRow("number with a fraction") << "number"
                                                << "12.5"
                                                << "«12.5» عدد صحيح معتبر نيست"
                                                << "";
        QTest::newRow("a number") << "number"
                                  << "9990777"
                                  << ""
                                  << "9990777";
    }
    // Follows one typed header value through edit, save and the resulting record, with the box,
    // the column and the user all chosen from the data row.
    void headerValues()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        const bool number = box == QLatin1String("number");
        const int user = number ? 55 : 101;
        // The session changes before the request is added and opened, so the drafter of the record
        // and the acting user are the same person: 55 for a number, 101 for a date.
        testsupport::actAs(user);
        const QString sn = add(user);
        std::unique_ptr<frmDarkhastMake> form(open(sn));
        QVERIFY(form);
        CXDataView *header = form->DataViewDarkhast;
        const QString column = number ? QStringLiteral("DarkhastNO") : QStringLiteral("Date");
        // The caption is read from the field itself, so the check that the message names the field
        // holds whatever the caption says.
        const QString caption = header->Fields()(column)->Caption().trimmed();
        const QString before =
            f.value(QStringLiteral("SELECT %1 FROM tDarkhast WHERE DarkhastSN = ?").arg(column), {keyValue(sn)})
                .toString();

        QVERIFY(header->RunCommand(rowkit::cmdEdit));
        // The two boxes have different pointer types; the cast gives the conditional expression a
        // common one.
        QLineEdit *target = number ? form->txtDarkhastNO : static_cast<QLineEdit *>(form->txtDate);
        testsupport::typeInto(target, typed);
        // An answer is scripted only where a refusal is expected. If an accepted row fails to
        // save, the texts collected here explain why.
        ScriptedPrompts prompts;
        if (!refusal.isEmpty())
            prompts.answerButton(rowkit::Prompts::IdOk);
        const bool saved = header->RunCommand(rowkit::cmdSave);
        const QString after =
            f.value(QStringLiteral("SELECT %1 FROM tDarkhast WHERE DarkhastSN = ?").arg(column), {keyValue(sn)})
                .toString();
        if (refusal.isEmpty()) {
            QVERIFY2(saved, qPrintable(prompts.texts().join(u'\n')));
            QCOMPARE(after, stored);
        } else {
            QVERIFY(!saved);
            QCOMPARE(after, before);
            // Still in edit after the refusal: the drafter can correct the value without typing
            // the rest again.
            QCOMPARE(header->State(), int(rowkit::stEdit));
            QCOMPARE(prompts.prompts().size(), 1);
            const QString message = prompts.prompts().at(0).text;
            QVERIFY2(message.contains(refusal) && message.contains(caption), qPrintable(message));
            // The kept edit is abandoned before the form is destroyed.
            QVERIFY(header->RunCommand(rowkit::cmdAbort));
        }
        // rowQuantities does not choose a user itself, so the super user's session of the number
        // rows must not be left behind.
        testsupport::actAs(101);
    }

    void rowQuantities_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal"); // a fragment; empty: saved
        QTest::newRow("letters") << "abc"
                                 << "«abc» عدد معتبر نيست";
        QTest::newRow("negative") << "-5"
                                  << "بايد بيشتر از 0 باشد";
        QTest::newRow("zero") << "0"
                              << "بايد بيشتر از 0 باشد";
        QTest::newRow("more decimals than kept") << "1.23456"
                                                 << "رقم اعشار دارد";
        QTest::newRow("a quantity") << "12.5"
                                    << "";
    }
    // Puts the text in through the grid's model, then saves the rows view; the header view takes
    // no part.
    void rowQuantities()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        const QString sn = add();
        std::unique_ptr<frmDarkhastMake> form(open(sn));
        QVERIFY(form);
        CXDataView *rows = form->DataViewDarkhastHa;
        rowkit::Grid *grid = rows->Grid();
        // ColIndex answers in grid columns, while the model counts its own, so the column is
        // translated before it is used in a model index.
        const int tedad = grid->modelColOf(grid->ColIndex(QStringLiteral("Tedad")));
        const QString caption = rows->Fields()(QStringLiteral("Tedad"))->Caption().trimmed();
        // A snapshot of both rows, not only the edited one, so a refused save that touched the
        // other row would show as well.
        const QString before = rowsText(sn);

        // Typed into the first row's quantity cell.
        QVERIFY(grid->model()->setData(grid->model()->index(0, tedad), typed));
        // Setting the cell has put the view into edit by itself; no edit command was run.
        QCOMPARE(rows->State(), int(rowkit::stEdit));
        ScriptedPrompts prompts;
        if (!refusal.isEmpty())
            prompts.answerButton(rowkit::Prompts::IdOk);
        const bool saved = rows->RunCommand(rowkit::cmdSave);
        if (refusal.isEmpty()) {
            QVERIFY2(saved, qPrintable(prompts.texts().join(u'\n')));
            // Compared as Decimals, not as text, so 12.5 is checked as a quantity.
            QCOMPARE(
                Decimal::fromVariantOrZero(f.value(QStringLiteral("SELECT Tedad FROM tDarkhastHa WHERE DarkhastID = ?"
                                                                  " AND Radif = 1"),
                                                   {keyValue(sn)})),
                Decimal::parse(typed).value());
            return;
        }
        QVERIFY(!saved);
        QCOMPARE(rowsText(sn), before);
        QCOMPARE(rows->State(), int(rowkit::stEdit));
        QCOMPARE(prompts.prompts().size(), 1);
        const QString message = prompts.prompts().at(0).text;
        QVERIFY2(message.contains(refusal) && message.contains(caption), qPrintable(message));
        QVERIFY(rows->RunCommand(rowkit::cmdAbort));
    }

private:
    // The user's own request being drafted, with two rows of one goods and
    // its unit.
    QString add(int drafter = 101)
    {
        // The counter moves first, so the first request is 8701.101 and no two data rows share
        // one.
        const QString sn = QStringLiteral("%1.101").arg(++m_serial);
        testsupport::FixtureRequest r{sn, Drafting, 2};
        r.drafter = drafter;
        f.add(r);
        // The goods are the lowest key within each row's own group; the unit is the lowest key of
        // all units. With both filled in, the quantity is what a row's save is tested on.
        f.db().main().exec(QStringLiteral("UPDATE tDarkhastHa SET KalaID = (SELECT MIN(KalaSN) FROM Anbar.aKala"
                                          " WHERE GorooheKalaID = tDarkhastHa.GorooheKalaID),"
                                          " VahedeSanjeshID = (SELECT MIN(VahedeSanjeshSN) FROM Anbar.aVahedeSanjesh)"
                                          " WHERE DarkhastID = ?"),
                           {keyValue(sn)});
        return sn;
    }
    // Returns a form the caller owns, or null when the request could not be made current; in that
    // case the form is already deleted.
    frmDarkhastMake *open(const QString &sn)
    {
        auto *form = new frmDarkhastMake;
        form->show();
        if (!f.makeCurrent(form, sn)) {
            delete form;
            return nullptr;
        }
        return form;
    }
    // Flattens the rows to one comparable line: row 1 with texts 10 and 10 gives "1/10/10", and
    // rows are parted by a blank. The ordering by Radif keeps two snapshots comparable.
    QString rowsText(const QString &sn)
    {
        const db::RecordSet rs = f.db().main().query(
            QStringLiteral("SELECT Radif, Tedad, TedadTasvib FROM tDarkhastHa WHERE DarkhastID = ? ORDER BY Radif"),
            {keyValue(sn)});
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.text(r, u"Radif") + u'/' + rs.text(r, u"Tedad") + u'/' + rs.text(r, u"TedadTasvib");
        return out.join(u' ');
    }

    RequestStageFixture f;
    int m_serial = 8700;
};

QTEST_MAIN(TestRequestEntry)
#include "tst_requestentry.moc"
