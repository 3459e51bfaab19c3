// The Jalali date box and the library's date control: what typing gives,
// what leaving the box does, and the date as the screens read it.

#include "framework/ShamsiD.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/DateCtrl.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Types text one character at a time, as a Persian keyboard sends it.
void typeText(QWidget *w, const QString &text)
{
    for (QChar c : text) {
        // Qt's key codes for ASCII letters are the capital's code, so 'a' (0x61) goes out as
        // Qt::Key_A (0x41) while the event's text stays "a". A Persian digit has no such code and
        // goes out as Key_unknown, so the box has only the text to go by.
        const Qt::Key key = c.unicode() < 128 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, w, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, key, QString(c), Qt::NoModifier);
    }
}

// A window with the box under test and one more box to move to.
struct Screen {
    // The layout gives both boxes to the window as their parent, so the window deletes them and no
    // test may delete them itself.
    QWidget window;
    ShamsiD *date = new ShamsiD;
    QLineEdit *other = new QLineEdit;
    Screen()
    {
        auto *l = new QVBoxLayout(&window);
        l->addWidget(date);
        l->addWidget(other);
        window.show();
        // Activation is only asked for here and comes later, so a test waits with
        // qWaitForWindowActive before it moves the focus.
        window.activateWindow();
    }
    // Moving the focus to the second box is what makes the date box check and complete its text.
    void leave() { other->setFocus(Qt::TabFocusReason); }
};

} // namespace

class TestShamsiD : public QObject {
    Q_OBJECT

private slots:
    // The tests of the date control use gTemplate, so the template must exist first. If this check
    // fails, QtTest runs none of the test functions.
    void initTestCase() { QVERIFY(mdlTemplate::CreateTemplate()); }
    void cleanupTestCase() { mdlTemplate::DoneTemplate(); }

    void typedDates_data()
    {
        QTest::addColumn<QString>("typed");
        // A refused row expects an empty dateString while shown keeps the text as typed, so the
        // user can correct it.
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("dateString");
        QTest::addColumn<QString>("shown");

        QTest::newRow("four-digit year") << "1405/09/22" << true << "14050922"
                                         << "1405/09/22";
        QTest::newRow("two-digit year 03") << "03/1/5" << true << "14030105"
                                           << "1403/01/05";
        QTest::newRow("two-digit year 85") << "85/12/29" << true << "13851229"
                                           << "1385/12/29";
        // The century changes between 79 and 80: 79 becomes 1479, while 80 in the next row becomes
        // 1380.
        QTest::newRow("two-digit year 79") << "79/01/01" << true << "14790101"
                                           << "1479/01/01";
        QTest::newRow("two-digit year 80") << "80/01/01" << true << "13800101"
                                           << "1380/01/01";
        QTest::newRow("eight digits") << "14050922" << true << "14050922"
                                      << "1405/09/22";
        // Cut in pairs as 05, 09 and 22; the year 05 is then completed to 1405 as a two-digit year
        // is.
        QTest::newRow("six digits") << "050922" << true << "14050922"
                                    << "1405/09/22";
        QTest::newRow("blanks around parts") << " 1405/ 9/22" << true << "14050922"
                                             << "1405/09/22";
        // The a and the x are dropped as they are typed, which leaves 1405/09/22 in the box.
        QTest::newRow("letters cannot be typed") << "14a05/0x9/22" << true << "14050922"
                                                 << "1405/09/22";
        QTest::newRow("Persian digits") << QStringLiteral("۱۴۰۵/۰۹/۲۲") << true << "14050922"
                                        << "1405/09/22";
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("٠٣/٠١/٠٥") << true << "14030105"
                                             << "1403/01/05";
        // 1403 is a leap year, so its Esfand has 30 days. The same day in 1404 is refused further
        // down.
        QTest::newRow("30 Esfand of a leap year") << "1403/12/30" << true << "14031230"
                                                  << "1403/12/30";
        QTest::newRow("nothing") << "" << true << ""
                                 << "";
        // Zeros count as no date: the box is emptied and the text accepted, yet Changed is still
        // expected once because something was typed.
        QTest::newRow("only zeros") << "0000/00/00" << true << ""
                                    << "";
        QTest::newRow("30 Esfand of a common year") << "1404/12/30" << false << ""
                                                    << "1404/12/30";
        // Only the first six Jalali months have 31 days, so day 31 is already too many in month 7.
        QTest::newRow("31 in month 7") << "1405/07/31" << false << ""
                                       << "1405/07/31";
        QTest::newRow("month 13") << "1405/13/01" << false << ""
                                  << "1405/13/01";
        QTest::newRow("day 0") << "1405/09/00" << false << ""
                               << "1405/09/00";
        QTest::newRow("three-digit year") << "405/09/22" << false << ""
                                          << "405/09/22";
        // The digits are those of a good date, but a single slash gives two parts instead of
        // three, and the text is not read as eight digits.
        QTest::newRow("one slash") << "1405/0922" << false << ""
                                   << "1405/0922";
    }
    void typedDates()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, dateString);
        QFETCH(QString, shown);

        Screen s;
        // A widget has the keyboard focus only while its window is active; without this wait the
        // focus checks below would fail at random.
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        s.date->setFocus(Qt::TabFocusReason);
        // The spy starts before the typing, so it counts a signal sent while typing as well as one
        // sent on leaving.
        QSignalSpy changed(s.date, &ShamsiD::Changed);
        typeText(s.date, typed);
        s.leave();
        QCOMPARE(s.date->DateString(), dateString);
        QCOMPARE(s.date->text(), shown);
        QCOMPARE(s.date->ISDataOK(), accepted);
        // One signal for the whole entry, not one per character, and none for a refused date or an
        // untouched box. The count is taken after ISDataOK, so asking for the check again must not
        // signal either.
        QCOMPARE(changed.count(), accepted && !typed.isEmpty() ? 1 : 0);
        // A refused date brings the focus back to the box.
        QTRY_COMPARE(s.date->hasFocus(), !accepted);
    }

    void dateStringWritten_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("dateString");
        QTest::addColumn<QString>("shown");
        QTest::newRow("eight digits") << "14050922"
                                      << "14050922"
                                      << "1405/09/22";
        QTest::newRow("six digits") << "031230"
                                    << "14031230"
                                    << "1403/12/30";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        // Four digits are neither of the two lengths that are read as a date, so the text comes
        // back unchanged, without slashes.
        QTest::newRow("other text kept") << "0409"
                                         << "0409"
                                         << "0409";
    }
    void dateStringWritten()
    {
        QFETCH(QString, written);
        QFETCH(QString, dateString);
        QFETCH(QString, shown);
        ShamsiD box;
        QSignalSpy changed(&box, &ShamsiD::Changed);
        box.SetDateString(written);
        QCOMPARE(box.DateString(), dateString);
        QCOMPARE(box.text(), shown);
        // Changed tells of the user's own entries; a date written by code must stay silent.
        QCOMPARE(changed.count(), 0);
        // Read back through the box's own check: the same date.
        if (!dateString.isEmpty() && dateString.size() == 8) {
            // Rows with other text, such as "0409", do not get here. For a full date the check has
            // to read the slashed text back to the same eight digits, e.g. 1403/12/30 to 14031230.
            QVERIFY(box.ISDataOK());
            QCOMPARE(box.DateString(), dateString);
        }
    }

    void lockedBoxIsNotEdited()
    {
        Screen s;
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        s.date->SetDateString(QStringLiteral("14050922"));
        s.date->SetLocked(true);
        s.date->setFocus(Qt::TabFocusReason);
        // With everything selected, a single accepted character would replace the whole date, so a
        // lock that lets typing through cannot go unnoticed.
        s.date->selectAll();
        typeText(s.date, QStringLiteral("1"));
        s.leave();
        QCOMPARE(s.date->DateString(), QStringLiteral("14050922"));
        QCOMPARE(s.date->text(), QStringLiteral("1405/09/22"));
    }

    // Two boxes with bad dates do not hand the focus back and forth.
    void twoRefusedBoxesSettle()
    {
        QWidget w;
        auto *l = new QVBoxLayout(&w);
        auto *a = new ShamsiD;
        auto *b = new ShamsiD;
        l->addWidget(a);
        l->addWidget(b);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The second box holds a bad date before it ever has the focus, so it too has a reason to
        // claim the focus when it is left.
        b->setText(QStringLiteral("1405/13/01"));
        a->setFocus(Qt::TabFocusReason);
        a->setText(QStringLiteral("1405/13/01"));
        // Leaving the first box is refused and the focus goes back to it. That takes it from the
        // second box, whose date is just as bad.
        b->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(a->hasFocus());
        // Focus moves still waiting in the event loop get time to run; the second look then shows
        // that the focus has settled and was not just passing by.
        QTest::qWait(50);
        QVERIFY(a->hasFocus());
    }

    void dateControl_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shownAfterLeaving");
        QTest::newRow("slash date") << "1405/9/22" << true << "14050922"
                                    << "1405/09/22";
        QTest::newRow("two-digit year") << "85/1/1" << true << "13850101"
                                        << "1385/01/01";
        QTest::newRow("Persian digits") << QStringLiteral("۱۴۰۵۰۹۲۲") << true << "14050922"
                                        << "1405/09/22";
        QTest::newRow("empty") << "" << true << ""
                               << "";
        QTest::newRow("invalid") << "1404/12/30" << false << ""
                                 << "1404/12/30";
    }
    void dateControl()
    {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QFETCH(QString, value);
        QFETCH(QString, shownAfterLeaving);

        QWidget w;
        auto *l = new QVBoxLayout(&w);
        auto *box = new QLineEdit;
        auto *other = new QLineEdit;
        l->addWidget(box);
        l->addWidget(other);
        // Declared after the window, so the control is destroyed first, while its text box still
        // exists.
        std::unique_ptr<rowkit::DateCtrl> dc(gTemplate->NewDateCtrl(box));
        QCOMPARE(dc->TextBox(), box);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        box->setFocus();
        typeText(box, typed);
        QCOMPARE(dc->Text(), box->text());
        // Validity and value are asked for while the focus is still in the box: 1405/9/22 already
        // reads as 14050922, and leaving only rewrites the shown text as 1405/09/22.
        QCOMPARE(dc->IsValid(), valid);
        QCOMPARE(dc->Value(), value);
        other->setFocus();
        QCOMPARE(box->text(), shownAfterLeaving);
        QCOMPARE(dc->Value(), value);
    }

    void dateControlValueAndFormat()
    {
        QLineEdit box;
        rowkit::DateCtrl dc(&box);
        dc.SetValue(QStringLiteral("14031230"));
        QCOMPARE(box.text(), QStringLiteral("1403/12/30"));
        QCOMPARE(dc.Value(), QStringLiteral("14031230"));
        // With format 0 the box shows the eight digits without slashes, so 1405/1/2 is filled up
        // to 14050102.
        dc.DateFormat = 0;
        dc.SetValue(QStringLiteral("1405/1/2"));
        QCOMPARE(box.text(), QStringLiteral("14050102"));
        // Text that is no date empties the box, and an empty box counts as valid.
        dc.SetValue(QStringLiteral("not a date"));
        QCOMPARE(box.text(), QString());
        QVERIFY(dc.IsValid());
        // Done hands the box back: no filter of typed characters any more.
        dc.Done();
        QVERIFY(!dc.TextBox());
        QVERIFY(!box.validator());
    }

    void boxDestroyedBeforeTheControl()
    {
        auto *box = new QLineEdit;
        rowkit::DateCtrl dc(box);
        // The control has to notice that its box is gone. From then on it answers as for an empty
        // box, and Done must still be callable.
        delete box;
        QVERIFY(!dc.TextBox());
        QVERIFY(dc.IsValid());
        QCOMPARE(dc.Value(), QString());
        dc.Done();
    }
};

QTEST_MAIN(TestShamsiD)
#include "tst_shamsid.moc"
