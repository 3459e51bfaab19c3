// The three registers beside the store invoices, from the main menu,
// offscreen as the demo users: who opens which; an authorisation entered
// for a final Tehran invoice, "نهايي" answered No and then Yes, after which
// its row only lets new rows be added; the invoice list asks for the store
// first; the correction notes of an invoice listed by store and supplier; a
// supplier removed from the cash-payment register leaves the cash-paid
// invoices' supplier list at its next focus; a correction note corrected
// in its grid by the buyer, who holds the right, and by no one who does not;
// a cash-paid supplier changed in its grid by the buyer, stamped with him
// and the server's day, and offered no change once his right is taken.

#include "db/Decimal.h"
#include "db/ServerToday.h"
#include "framework/CXDataView.h"
#include "framework/Date_Module.h"
#include "framework/ShamsiD.h"
#include "invoices/screens/frmCashPayment2.h"
#include "invoices/screens/frmFactorChanges.h"
#include "invoices/screens/frmFactorEdited.h"
#include "invoices/screens/frmFactorPOS.h"
#include "platform/rowkit/DataView.h"
#include "platform/rowkit/Grid.h"
#include "shell/mdiMain.h"
#include "shell/mdlUserspj.h"
#include "support/LoggedIn.h"
#include "support/MenuScreens.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/TestTables.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QPushButton>
#include <QtTest>

using namespace rowkit::Prompts;

namespace {

// Wraps a literal such as "1.101" as a Key, so that queries and fields receive a key and not text.
// The parse result is unwrapped without a check, so pass a well-formed key.
QVariant kv(const char *text)
{
    return QVariant::fromValue(Key::parse(QString::fromLatin1(text)).value());
}

// The entry of a combo whose data is that key, whatever type the driver
// gave the list.
int entryOf(const QComboBox *combo, const QVariant &key)
{
    // Both sides are turned into a Key before they are compared, so list data held as text or a
    // number can still match. When a key is listed twice the first entry wins.
    for (int i = 0; i < combo->count(); ++i)
        if (Key::fromVariantOrZero(combo->itemData(i)) == Key::fromVariantOrZero(key))
            return i;
    // Minus one is also what QComboBox::setCurrentIndex takes as "nothing selected", so a missing
    // key would clear a combo quietly. correctionNotes checks the supplier's index before it uses
    // it.
    return -1;
}

// Delivers a focus-in event straight to the widget without moving the real keyboard focus.
// sendEvent returns after the handlers have run, so a list they fill or a message they raise can
// be checked on the next line.
void focus(QWidget *w)
{
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(w, &in);
}

} // namespace

// One login site and its database serve the whole class. Rows written by one test are still there
// for the next, so the order of the slots matters: cashSupplierRemoved deletes a register row
// before cashSupplierChanged picks one, and cashSupplierChanged takes away a right and so stands
// last. Each test logs in as the user it needs.
class TestInvoiceCorrections : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test runs this after each test function and each data row, also when a failed check has
    // returned early, so an open window does not carry over into the next case.
    void cleanup() { m_site->closeWindow(); }
    void menuItems_data();
    void menuItems();
    void authorisationMadeFinal();
    void correctionNotes();
    void cashSupplierRemoved();
    void cashSupplierChanged();

private:
    // The cast gives null when the menu item opens nothing or a screen of another class, so
    // callers check the pointer before they touch its widgets.
    template<class Form>
    Form *open(const QString &item)
    {
        return qobject_cast<Form *>(m_site->open(item));
    }
    // Asks the database itself and not the screen, so a check made through it shows what was
    // really written. The parameters fill the question marks in order.
    QVariant stored(const QString &sql, const QVariantList &params = {})
    {
        return m_site->db().main().scalar(sql, params);
    }

    std::unique_ptr<testsupport::LoggedIn> m_site;
};

void TestInvoiceCorrections::initTestCase()
{
    m_site = std::make_unique<testsupport::LoggedIn>(QStringLiteral("tst_invoicecorrections"));
}

void TestInvoiceCorrections::cleanupTestCase()
{
    m_site.reset();
}

// Two items are tried with both users, once allowed and once refused, so a right given to
// everybody would show. The refused rows leave form and caption empty because no screen is opened
// for them.
void TestInvoiceCorrections::menuItems_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("104: corrections") << 104 << "mnuFactorEdited"
                                      << "frmFactorEdited"
                                      << "اصلاحات فاكتور" << true;
    QTest::newRow("104: cash suppliers") << 104 << "mnucashpayment"
                                         << "frmCashPayment2"
                                         << "تامين كنندگان پرداخت نقدي" << true;
    QTest::newRow("106: authorisations") << 106 << "mnuFactorChanges"
                                         << "frmFactorChanges"
                                         << "تغيير وضعيت فاكتورها" << true;
    QTest::newRow("104: no authorisations") << 104 << "mnuFactorChanges"
                                            << ""
                                            << "" << false;
    QTest::newRow("106: no cash suppliers") << 106 << "mnucashpayment"
                                            << ""
                                            << "" << false;
}

void TestInvoiceCorrections::menuItems()
{
    QFETCH(int, user);
    QFETCH(QString, item);
    QFETCH(QString, form);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    QVERIFY(m_site->loginAs(user));
    // The lowest bit alone decides here: a mask of 15 and a mask of 1 both count as enabled, while
    // 14 would not.
    QCOMPARE(bool(mdlUserspj::GetAccessBits(item) & 1), enabled);
    if (enabled)
        testsupport::checkMenuOpensScreen(item, form, caption);
}

void TestInvoiceCorrections::authorisationMadeFinal()
{
    QVERIFY(m_site->loginAs(106));
    auto *screen = open<frmFactorChanges>(QStringLiteral("mnuFactorChanges"));
    QVERIFY(screen);
    CXDataView *dv = screen->dvFactor;
    const int rights = mdlUserspj::GetAccessRight(QStringLiteral("tFactorChanges"));
    // Pinned to 15, the four low bits, to give the last check its force: there rights & 1 must be
    // 1, a loss of three bits. Had the user started with 1, a row that locked nothing would pass
    // too.
    QCOMPARE(rights, 15);
    // A final store invoice of Tehran.
    const db::RecordSet invoice = m_site->db().main().query(
        QStringLiteral(
            "SELECT FactorSN, KelvandarID, SaderKonandehID FROM tFactor WHERE NoeFactorID = ? AND Res4f = '2'"
            " AND KelvandarID = ? ORDER BY FactorSN LIMIT 1"),
        {kv("1.842"), kv("1.101")});
    QVERIFY(!invoice.isEmpty());

    // The invoice list asks for the store first.
    QVERIFY(dv->AddNew());
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(IdOk);
        // The new row has no store yet, so focusing the invoice combo must raise the message and
        // not fill a list.
        focus(screen->dbcFactorId);
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("فروشگاه را انتخاب نماييد")});
    }
    // Store and supplier are copied from the invoice found above, so that the list loaded at the
    // next focus is the one this invoice belongs to.
    dv->Fields()(QStringLiteral("KelvandarId"))->SetValue(invoice.value(0, u"KelvandarID"));
    dv->Fields()(QStringLiteral("PeymankarId"))->SetValue(invoice.value(0, u"SaderKonandehID"));
    focus(screen->dbcFactorId);
    QVERIFY(screen->dbcFactorId->count() > 0);
    dv->Fields()(QStringLiteral("FactorId"))->SetValue(invoice.value(0, u"FactorSN"));
    QVERIFY(dv->Save());
    // The key of the saved row is read back from the view and identifies it in the SQL checks that
    // follow.
    const QVariant row = dv->CurrentRecord().value(u"FactorChangeId");
    const QString status = QStringLiteral("SELECT Status FROM tFactorChanges WHERE FactorChangeId = ?");
    QCOMPARE(stored(status, {row}).toInt(), 1);
    QCOMPARE(stored(QStringLiteral("SELECT iUserid FROM tFactorChanges WHERE FactorChangeId = ?"), {row}).toInt(), 106);
    // While the row is temporary its rights equal the user's rights on the table, still 15.
    QCOMPARE(dv->AccessRight(), rights);

    // No leaves it temporary; Yes makes it final, and the row then only
    // lets new rows be added.
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(IdNo);
        QTest::mouseClick(screen->cmdFinal, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("آيا مطمئن هستيد؟")});
    }
    // The click answered No must leave the stored status at 1, so the change to 2 further down can
    // come from the second click alone.
    QCOMPARE(stored(status, {row}).toInt(), 1);
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(IdYes);
        QTest::mouseClick(screen->cmdFinal, Qt::LeftButton);
        QCOMPARE(prompts.texts().size(), 1);
    }
    QCOMPARE(stored(status, {row}).toInt(), 2);
    QCOMPARE(stored(QStringLiteral("SELECT uUserid FROM tFactorChanges WHERE FactorChangeId = ?"), {row}).toInt(), 106);
    // The button's effect was checked in the table so far. Selecting the key and fetching again
    // brings the stored status into the view, whose rights on the row are checked next.
    dv->SetCurrentKey(Key::fromVariantOrZero(row).toString());
    dv->FetchCurRecord();
    QCOMPARE(dv->CurrentRecord().value(u"Status").toInt(), 2);
    // 15 & 1 leaves 1: of the four rights just the one to add rows remains.
    QCOMPARE(dv->AccessRight(), rights & 1);
}

void TestInvoiceCorrections::correctionNotes()
{
    QVERIFY(m_site->loginAs(104));
    auto *screen = open<frmFactorEdited>(QStringLiteral("mnuFactorEdited"));
    QVERIFY(screen);
    // The first day of the current Shamsi year: a today of 14050317 gives 14050101. Dates are
    // compared as eight-digit text, so the month and day need their leading zeros.
    const QString from = Date_Module::TodayShamsi(QStringLiteral("LONG")).left(4) + QStringLiteral("0101");
    const QVariant supplier = QVariant::fromValue(Key::fromVariantOrZero(
        stored(QStringLiteral("SELECT SaderKonandehID FROM tFactor WHERE NoeFactorID = ? AND KelvandarID = ?"
                              " ORDER BY FactorSN LIMIT 1"),
               {kv("1.842"), kv("1.101")})));
    // Checked before use, since an index of -1 would clear the supplier filter and not fail.
    QVERIFY(entryOf(screen->filter.cboPeymankar, supplier) >= 0);
    screen->filter.cboKelvandar->setCurrentIndex(entryOf(screen->filter.cboKelvandar, kv("1.101")));
    screen->filter.cboPeymankar->setCurrentIndex(entryOf(screen->filter.cboPeymankar, supplier));
    screen->filter.txtFromDate->SetDateString(from);
    QTest::mouseClick(screen->filter.cmdShow, Qt::LeftButton);
    // The expected count comes from the same three conditions the filter was given. It must be
    // above zero, or an empty grid would match an empty result and prove nothing.
    const int listed =
        stored(
            QStringLiteral("SELECT COUNT(*) FROM tFactor WHERE KelvandarID = ? AND SaderKonandehID = ? AND Date >= ?"),
            {kv("1.101"), supplier, from})
            .toInt();
    QVERIFY(listed > 0);
    QCOMPARE(screen->dvFactor->DataRows(), listed);

    // A note on the current invoice.
    const QVariant invoice = screen->dvFactor->CurrentRecord().value(u"FactorSN");
    CXDataView *notes = screen->dvFactorHaEdited;
    // The test sets no FactorId on the note. The count after the save finds the note by that
    // column, so the notes view has to take the invoice from the row current in the invoice grid.
    QVERIFY(notes->AddNew());
    notes->Fields()(QStringLiteral("FactorNo"))->SetText(QStringLiteral("4471"));
    notes->Fields()(QStringLiteral("Price"))->SetText(QStringLiteral("1250000"));
    notes->Fields()(QStringLiteral("Dsc"))->SetText(QStringLiteral("اصلاح شماره"));
    QVERIFY(notes->Save());
    QCOMPARE(stored(QStringLiteral(
                        "SELECT COUNT(*) FROM tFactorHaEdited WHERE FactorId = ? AND FactorNo = '4471' AND Status = 1"),
                    {invoice})
                 .toInt(),
             1);

    // The note corrected in the grid, as the buyer holds every right on
    // the notes: its amount typed again and saved.
    const QVariant note = notes->CurrentRecord().value(u"FactorHaEditedSn");
    QVERIFY(notes->Edit());
    notes->Fields()(QStringLiteral("Price"))->SetText(QStringLiteral("1300000"));
    {
        // No answer is scripted; the list of texts must stay empty, which proves that the save
        // asked and reported nothing.
        testsupport::ScriptedPrompts unexpected;
        QVERIFY(notes->Save());
        QVERIFY(unexpected.texts().isEmpty());
    }
    // Compared as Decimal, so the type in which the driver returns the amount makes no difference.
    QCOMPARE(Decimal::fromVariantOrZero(
                 stored(QStringLiteral("SELECT Price FROM tFactorHaEdited WHERE FactorHaEditedSn = ?"), {note})),
             Decimal(1300000));
    // The buyer's screen goes before the accountant logs in. The screen pointer is then taken anew
    // from open, and notes, which belongs to the closed screen, is not used again.
    screen->close();

    // The accountant, who only sees the notes, is offered no correction.
    QVERIFY(m_site->loginAs(106));
    screen = open<frmFactorEdited>(QStringLiteral("mnuFactorEdited"));
    QVERIFY(screen);
    CXDataView *seen = screen->dvFactorHaEdited;
    // Compared for equality and not for a bit, so an extra right to add, change or delete would
    // fail here. The refused Edit below shows that the view acts on this mask.
    QCOMPARE(seen->DataView()->EffectiveAccess(), int(rowkit::accView));
    QVERIFY(!seen->Edit());
}

void TestInvoiceCorrections::cashSupplierRemoved()
{
    QVERIFY(m_site->loginAs(104));
    auto *screen = open<frmCashPayment2>(QStringLiteral("mnucashpayment"));
    QVERIFY(screen);
    CXDataView *dv = screen->DVSupplier;
    // The register row is looked up by supplier and store together, and must exist, or the
    // deletion below would have nothing to act on.
    const QVariant row =
        stored(QStringLiteral("SELECT CashPaymentId FROM tCashPayment WHERE PeymankarId = ? AND KelvandarId = ?"),
               {kv("9.101"), kv("1.101")});
    QVERIFY(!row.isNull());
    dv->SetCurrentKey(Key::fromVariantOrZero(row).toString());
    dv->FetchCurRecord();
    {
        testsupport::ScriptedPrompts prompts;
        // The deletion asks for confirmation, and Yes lets it go ahead.
        prompts.answerButton(IdYes);
        QVERIFY(dv->DeleteRecord());
    }
    QVERIFY(stored(QStringLiteral("SELECT COUNT(*) FROM tCashPayment WHERE CashPaymentId = ?"), {row}).toInt() == 0);

    QVERIFY(m_site->loginAs(106));
    auto *invoices = open<frmFactorPOS>(QStringLiteral("mnuFunFactor"));
    QVERIFY(invoices && invoices->dbcSaderKonandehID);
    // The focus makes the combo load its suppliers again, now without the one removed by the other
    // user.
    focus(invoices->dbcSaderKonandehID);
    QStringList keys;
    for (int i = 0; i < invoices->dbcSaderKonandehID->count(); ++i)
        keys << Key::fromVariantOrZero(invoices->dbcSaderKonandehID->itemData(i)).toString();
    // The whole list is compared, so a leftover of 9.101, a duplicate or a blank entry would each
    // fail.
    QCOMPARE(keys, QStringList{QStringLiteral("6.101")});
}

// Last: it takes the buyer's update right on the register.
void TestInvoiceCorrections::cashSupplierChanged()
{
    // Opens the register and moves its grid to the row with the given key. A failed opening is
    // handed back as null for the caller to check, because QVERIFY returns without a value and
    // cannot stand in a lambda that returns a pointer.
    const auto openAt = [this](const QVariant &row) {
        auto *screen = open<frmCashPayment2>(QStringLiteral("mnucashpayment"));
        if (screen)
            screen->DVSupplier->Grid()->SetRow(screen->DVSupplier->GetKeyRow(row));
        return screen;
    };
    const QVariant row =
        stored(QStringLiteral("SELECT MIN(CashPaymentId) FROM tCashPayment WHERE KelvandarId = ?"), {kv("1.101")});
    // The replacement is a supplier linked to the store but not yet in its register, so the change
    // cannot produce a second row for the same pair.
    const QVariant other =
        stored(QStringLiteral("SELECT MIN(x.PeymankarID) FROM tKelvandarXPeymankar x WHERE x.KelvandarID = ?"
                              " AND NOT EXISTS (SELECT 1 FROM tCashPayment c WHERE c.PeymankarId = x.PeymankarID"
                              " AND c.KelvandarId = x.KelvandarID)"),
               {kv("1.101")});
    QVERIFY(!row.isNull() && !other.isNull());
    QVERIFY(m_site->loginAs(104));
    auto *screen = openAt(row);
    QVERIFY(screen);
    CXDataView *dv = screen->DVSupplier;
    QCOMPARE(Key::fromVariantOrZero(dv->CurrentRecord().value(u"CashPaymentId")), Key::fromVariantOrZero(row));
    // The edit goes through the grid's command, the same one that must be refused at the end once
    // the right is gone.
    QVERIFY(dv->RunCommand(rowkit::cmdEdit));
    dv->Fields()(QStringLiteral("PeymankarId"))->SetValue(other);
    {
        testsupport::ScriptedPrompts unexpected;
        QVERIFY2(dv->RunCommand(rowkit::cmdSave), qPrintable(unexpected.texts().join(u'|')));
    }
    const db::RecordSet saved = m_site->db().main().query(
        QStringLiteral("SELECT PeymankarId, uUserid, uDate FROM tCashPayment WHERE CashPaymentId = ?"), {row});
    QCOMPARE(Key::fromVariantOrZero(saved.value(0, u"PeymankarId")), Key::fromVariantOrZero(other));
    QCOMPARE(saved.value(0, u"uUserid").toInt(), 104);
    // The date stamp is compared with the database server's day, so a workstation clock set
    // differently does not matter.
    QCOMPARE(saved.text(0, u"uDate"), db::serverToday(m_site->db().main()));
    screen->close();

    // The right is removed in the database first and the buyer logged in after that, so the
    // session checked below starts without it.
    testsupport::takeFlag(m_site->db().main(), 104, "tCashPayment", "Upd");
    QVERIFY(m_site->loginAs(104));
    screen = openAt(row);
    QVERIFY(screen);
    // Checked twice: the update bit is missing from the view's mask, and the edit command itself
    // is refused.
    QVERIFY(!(screen->DVSupplier->DataView()->EffectiveAccess() & rowkit::accUpdate));
    QVERIFY(!screen->DVSupplier->RunCommand(rowkit::cmdEdit));
}

// The screens are widgets and need the QApplication this macro creates. The moc file is included
// below because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestInvoiceCorrections)
#include "tst_invoicecorrections.moc"
