// Saved filters of data views (conditions kept as data, applied with bound
// values) and the lower date bound of list screens.

#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"

#include "db/Key.h"
#include "framework/DateBoundFilter.h"
#include "framework/Globals.h"
#include "framework/RegistrySettings.h"
#include "framework/frmFilter.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DataView.h"
#include "platform/rowkit/DateCtrl.h"
#include "platform/rowkit/FilterCtrl.h"
#include "platform/rowkit/RowModel.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

using rowkit::FilterCondition;

// Runs saved filters and the lower date bound against a real view on a throwaway database and
// checks which rows remain. Conditions go into the view's filter control as field, operator and
// value. DoFilter() or the filter form's button then turns them into SQL with bound values and
// reloads the view. The form also stores conditions as clip text in tFilterName, filed by user and
// view id, and hands them back to the same control. Tests share the fixture's view, connection and
// database, which init() builds anew and cleanup() takes down in reverse order.
Q_DECLARE_METATYPE(rowkit::FilterCondition)
Q_DECLARE_METATYPE(QList<rowkit::FilterCondition>)

namespace {

// The rows the tests filter: units numbered from 901, with texts that must
// stay literal and a date each.
struct Unit {
    // Serves twice: as KelvandarNO and as the front part of the row's key, so 901 gets the key
    // 901.101.
    int no;
    const char *sharh;
    const char *date;
};
// The texts come in near pairs that expose a wildcard read as one. An unescaped "50%" would also
// match "500 تخفيف", and an unescaped "شعبه_" would also match "شعبه21". Expected results in the
// data tables depend on these texts, numbers and dates.
const Unit kUnits[] = {
    {901, "انبار 'مركزي'", "14031215"}, {902, "50% تخفيف", "14040101"}, {903, "500 تخفيف", "14041229"},
    {904, "شعبه_1", "14050301"},        {905, "شعبه21", "14050302"},
};

// Expected lists and the view's rows both pass through here where more than one row can show, so
// comparisons do not depend on the order in which the view returns rows.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

} // namespace

// Qt Test runs init() and cleanup() around each data row, not just around each function. The _data
// functions run before init(), when m_view is still null, so they may fill tables but must not
// touch the view or the database.
class TestSavedFilters : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestDb> m_site;
    // Opened on the server that m_site runs, so it has to go before m_site does.
    std::unique_ptr<rowkit::Connection> m_connection;
    QWidget m_screen;
    // Owned by the fixture through a plain pointer: init() creates it, cleanup() deletes it and
    // sets it back to null.
    rowkit::CDataView *m_view = nullptr;

    // The texts of the rows the view shows.
    QStringList shown() const
    {
        // Data rows and grid rows are numbered separately. FieldValue() is given a grid row, so
        // each data row goes through gridRowOf() first.
        QStringList l;
        for (int r = 0; r < m_view->DataRows(); ++r)
            l << m_view->FieldValue(QStringLiteral("Sharh"), m_view->Grid()->gridRowOf(r)).toString();
        return sorted(l);
    }
    // Looked up through the view on each call, so it follows the m_view that init() made for the
    // current test.
    rowkit::FilterCtrl *control() const { return qobject_cast<rowkit::FilterCtrl *>(m_view->FilterCtrl()); }
    int savedFilters() const
    {
        // Counts straight in the database, past the view and the form, so filters of other users
        // or views would count too.
        return m_site->main().scalar(QStringLiteral("SELECT COUNT(*) FROM tFilterName")).toInt();
    }

private slots:
    void initTestCase()
    {
        // Sends the standard paths to Qt's test locations, so the run leaves the settings and data
        // of the real account alone. It comes first, before other code can ask for a path.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(mdlTemplate::CreateTemplate());
        gExeName = QStringLiteral("Kelvandar");
        gIdentifier = Key::parse(u"0.101").value();
        // Done once, ahead of the views; filterCommandShowsTheForm() relies on ShowFilter()
        // opening this form.
        frmFilter::Install();
    }
    void cleanupTestCase() { mdlTemplate::DoneTemplate(); }

    void init()
    {
        // Set again for each run because filtersBelongToTheirUserAndView() may leave another user,
        // such as 102, behind.
        mdlTemplate::SetUserID(101);
        // lowerDateBound() leaves a date in this section. Without the reset, its next data row
        // would start from the old date instead of the first day of the year.
        RegistrySettings::DeleteSection(QStringLiteral("Setting"));
        m_site = std::make_unique<testsupport::TestDb>();
        // Rows go in through the database itself, before the view exists, so the first Refresh()
        // already finds them.
        for (const Unit &u : kUnits)
            m_site->main().exec(
                QStringLiteral("INSERT INTO tKelvandar (KelvandarSN, KelvandarNO, Sharh, Identifier, IDate)"
                               " VALUES (?, ?, ?, ?, ?)"),
                {QVariant::fromValue(Key::parse(QStringLiteral("%1.101").arg(u.no)).value()), u.no,
                 QString::fromUtf8(u.sharh),
                 QVariant::fromValue(Key::parse(QStringLiteral("%1.101").arg(u.no)).value()),
                 QString::fromLatin1(u.date)});
        m_connection = std::make_unique<rowkit::Connection>(m_site->server().serverText(), QStringLiteral("Kelvandar"),
                                                            QStringLiteral("Kelvandar"), QString());
        QVERIFY(m_connection->OpenConnection());
        // The session carries the same user number, 101, that was given to mdlTemplate above.
        m_connection->SetSession(db::Session{101, 23, Key()});
        m_screen.setObjectName(QStringLiteral("frmUnits"));
        m_view = new rowkit::CDataView(m_connection.get());
        m_view->Init(&m_screen, nullptr, nullptr, nullptr, 127);
        m_view->SetTableName(QStringLiteral("tKelvandar"));
        m_view->SetAccessRight(rowkit::accView);
        m_view->Fields().Add(QStringLiteral("KelvandarSN"), QString(), rowkit::fmNoGrid);
        m_view->Fields().Add(QStringLiteral("KelvandarNO"));
        m_view->Fields().Add(QStringLiteral("Sharh"));
        // The date format marks this column as a date: tests type 1405/3/1 while the table holds
        // eight digits such as 14050301.
        m_view->Fields().Add(QStringLiteral("IDate"), QString(), rowkit::fmDate);
        // True for the five rows, so it hides nothing, but it gives the view a condition and a
        // bound value of its own that a filter must be joined to and must survive.
        m_view->SetWhere(QStringLiteral("tKelvandar.KelvandarNO > ?"), {900});
        m_view->Refresh();
        QCOMPARE(m_view->DataRows(), 5);
    }
    void cleanup()
    {
        // An empty time ends the fake clock that lowerDateBound() sets, so later tests see the
        // real date.
        os::Clock::setFakeNow({});
        // The view was given a bare pointer to the connection, and the connection runs on the test
        // server, so the order is view, connection, database.
        delete m_view;
        m_view = nullptr;
        m_connection.reset();
        m_site.reset();
    }

    void conditionsShowTheirRows_data()
    {
        QTest::addColumn<QList<FilterCondition>>("conditions");
        QTest::addColumn<QStringList>("rows");
        // Field and operator are plain Latin text, while the value is a QString because it may
        // hold Persian letters or digits.
        auto c = [](const char *field, const char *op, const QString &value) {
            return FilterCondition{QString::fromLatin1(field), QString::fromLatin1(op), value};
        };
        QTest::newRow("apostrophe stays literal")
            << QList{c("Sharh", "=", QStringLiteral("انبار 'مركزي'"))} << QStringList{QStringLiteral("انبار 'مركزي'")};
        // Pasted between quotes, this value would make the condition true for each row. Bound as a
        // value it is one odd text that no row equals.
        QTest::newRow("quote trick finds nothing")
            << QList{c("Sharh", "=", QStringLiteral("x' OR '1'='1"))} << QStringList{};
        QTest::newRow("% in contains stays literal")
            << QList{c("Sharh", "like", QStringLiteral("50%"))} << QStringList{QStringLiteral("50% تخفيف")};
        // As a wildcard the underscore would stand for one character and let "شعبه21" in as well.
        QTest::newRow("_ in begins stays literal")
            << QList{c("Sharh", "begins", QStringLiteral("شعبه_"))} << QStringList{QStringLiteral("شعبه_1")};
        QTest::newRow("contains") << QList{c("Sharh", "like", QStringLiteral("تخفيف"))}
                                  << sorted({QStringLiteral("50% تخفيف"), QStringLiteral("500 تخفيف")});
        // Compared as a number: 903 itself stays out, 904 and 905 remain.
        QTest::newRow("number greater than") << QList{c("KelvandarNO", ">", QStringLiteral("903"))}
                                             << sorted({QStringLiteral("شعبه_1"), QStringLiteral("شعبه21")});
        // The digits ۹۰۱ must be read as 901 before the comparison with the number column.
        QTest::newRow("Persian digits") << QList{c("KelvandarNO", "=", QStringLiteral("۹۰۱"))}
                                        << QStringList{QStringLiteral("انبار 'مركزي'")};
        // The typed date lacks leading zeros and becomes 14050301. Row 904 has exactly that date
        // and shows, so the bound is inclusive; 905 is one day later.
        QTest::newRow("date as typed") << QList{c("IDate", ">=", QStringLiteral("1405/3/1"))}
                                       << sorted({QStringLiteral("شعبه_1"), QStringLiteral("شعبه21")});
        // "Contains" alone gives 902 and 903, and the second condition takes 902 away. Joined with
        // OR, the list would be far longer.
        QTest::newRow("two conditions joined with AND")
            << QList{c("Sharh", "like", QStringLiteral("تخفيف")), c("KelvandarNO", "<>", QStringLiteral("902"))}
            << QStringList{QStringLiteral("500 تخفيف")};
    }
    void conditionsShowTheirRows()
    {
        QFETCH(QList<FilterCondition>, conditions);
        QFETCH(QStringList, rows);
        // SetConditions() only fills the editor; the view's rows change when DoFilter() applies
        // it.
        control()->SetConditions(conditions);
        QVERIFY(control()->DoFilter());
        QCOMPARE(shown(), rows);
        // The view's own condition still holds: nothing below 901 shows.
        control()->UnFilter();
        // Five rows again means that the filter went and the view's own condition stayed.
        QCOMPARE(m_view->DataRows(), 5);
    }

    void conditionThatCannotApplyChangesNothing_data()
    {
        QTest::addColumn<FilterCondition>("condition");
        // A field name cannot be bound as a value, so it has to be one of the view's fields before
        // it may enter the SQL text.
        QTest::newRow("unknown field") << FilterCondition{QStringLiteral("Res1f; DROP TABLE tKelvandar"),
                                                          QStringLiteral("="), QStringLiteral("1")};
        // The operator is part of the SQL text too, so one outside the known set is refused. This
        // one would otherwise make the condition always true and comment out the rest.
        QTest::newRow("unknown operator")
            << FilterCondition{QStringLiteral("Sharh"), QStringLiteral("= '' OR 1=1 --"), QString()};
        // 1404 is a common year, so its last month ends on day 29.
        QTest::newRow("invalid date") << FilterCondition{QStringLiteral("IDate"), QStringLiteral(">="),
                                                         QStringLiteral("1404/12/30")};
    }
    void conditionThatCannotApplyChangesNothing()
    {
        QFETCH(FilterCondition, condition);
        QString sql;
        QVariantList params;
        // BuildCondition() is asked directly first: it returns false for the three cases, whatever
        // the editor does with them afterwards.
        QVERIFY(!rowkit::FilterCtrl::BuildCondition(*m_view, {condition}, sql, params));
        // Read back from stored text, such a condition is dropped.
        control()->SetFilterClip(rowkit::FilterCtrl::ToClip({condition}));
        // The two paths differ in where the condition stops. Here field and operator are known, so
        // it survives the clip text, and the bad value is refused with a prompt when the filter is
        // applied. The answer is scripted before DoFilter() because the prompt comes up inside
        // that call.
        if (condition.field == QLatin1String("IDate")) {
            testsupport::ScriptedPrompts prompts;
            prompts.answerButton(rowkit::Prompts::IdOk);
            QVERIFY(!control()->DoFilter());
        } else {
            QVERIFY(control()->Conditions().isEmpty());
        }
        QCOMPARE(m_view->DataRows(), 5);
    }

    // Text typed on a Persian keyboard (ی, ک) finds rows stored with the
    // system's letters (ي, ك) and the reverse; Latin letters match in any
    // case.
    void persianLettersAndLatinCase_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("rows");
        const QString system = QStringLiteral("كيك يزدي");         // stored with ي/ك
        const QString keyboard = QStringLiteral("سینی Kelvandar"); // stored as a Persian keyboard typed it
        QTest::newRow("contains, typed ی/ک") << "like" << QStringLiteral("کیک") << QStringList{system};
        QTest::newRow("equal, typed ی/ک") << "=" << QStringLiteral("کیک یزدی") << QStringList{system};
        QTest::newRow("begins, typed ي, stored ی") << "begins" << QStringLiteral("سيني") << QStringList{keyboard};
        // Tests both foldings in one value: ي against the stored ی, and a small k against the
        // stored capital K.
        QTest::newRow("equal, typed ي, stored ی") << "=" << QStringLiteral("سيني kelvandar") << QStringList{keyboard};
        QTest::newRow("contains, Latin in another case")
            << "like" << QStringLiteral("KELVANDAR") << QStringList{keyboard};
        // "Differs" must fold letters too. Of the seven rows, the five units and "سینی Kelvandar"
        // remain; without folding, "كيك يزدي" would count as different and show as well.
        QStringList others;
        for (const Unit &u : kUnits)
            others << QString::fromUtf8(u.sharh);
        QTest::newRow("differs, typed ی/ک") << "<>" << QStringLiteral("کیک یزدی") << sorted(others << keyboard);
    }
    void persianLettersAndLatinCase()
    {
        QFETCH(QString, op);
        QFETCH(QString, value);
        QFETCH(QStringList, rows);
        int no = 906;
        // These rows arrive after init() loaded the view, so they can show only if DoFilter()
        // queries the database again. The key is built before no++ runs, so the first row gets key
        // 906.101 and number 906.
        for (const QString &sharh : {QStringLiteral("كيك يزدي"), QStringLiteral("سینی Kelvandar")}) {
            const QVariant key = QVariant::fromValue(Key::parse(QStringLiteral("%1.101").arg(no)).value());
            m_site->main().exec(
                QStringLiteral("INSERT INTO tKelvandar (KelvandarSN, KelvandarNO, Sharh, Identifier, IDate)"
                               " VALUES (?, ?, ?, ?, ?)"),
                {key, no++, sharh, key, QStringLiteral("14030101")});
        }
        control()->SetConditions({{QStringLiteral("Sharh"), op, value}});
        QVERIFY(control()->DoFilter());
        QCOMPARE(shown(), rows);
    }

    // A value the field cannot hold is refused before any query runs: the
    // user reads why, naming the field; the view keeps its filter and the
    // form stays open.
    void valueTheFieldCannotHoldIsRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        // The name between the marks is the field's caption, which the test sets itself, not the
        // column name.
        const QString number = QStringLiteral("«شماره»: عدد معتبر نيست");
        const QString date = QStringLiteral("«تاريخ»: تاريخ معتبر نيست");
        QTest::newRow("number given text") << "KelvandarNO"
                                           << "="
                                           << "abc" << number;
        // "Contains" on a number column still needs a number as its value.
        QTest::newRow("number given text to contain") << "KelvandarNO"
                                                      << "like"
                                                      << "abc" << number;
        // An empty value is an error here, not a condition to be skipped.
        QTest::newRow("number left empty") << "KelvandarNO"
                                           << ">"
                                           << "" << number;
        QTest::newRow("month 13") << "IDate"
                                  << ">="
                                  << "1405/13/01" << date;
        QTest::newRow("Esfand 30 of a common year") << "IDate"
                                                    << "="
                                                    << "1404/12/30" << date;
    }
    void valueTheFieldCannotHoldIsRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, op);
        QFETCH(QString, value);
        QFETCH(QString, message);
        m_view->Fields()(QStringLiteral("KelvandarNO"))->SetCaption(QStringLiteral("شماره"));
        m_view->Fields()(QStringLiteral("IDate"))->SetCaption(QStringLiteral("تاريخ"));
        // A working filter is put in place first, leaving 904 and 905. With the full list showing,
        // a filter lost by mistake would go unnoticed.
        control()->SetConditions({{QStringLiteral("KelvandarNO"), QStringLiteral(">"), QStringLiteral("903")}});
        QVERIFY(control()->DoFilter());
        const QString filter = m_view->FilterCondition();
        const QStringList rows = shown();

        frmFilter form(control());
        form.Load();
        control()->SetConditions({{field, op, value}});
        // Created after the first DoFilter(), so that load is not counted. A reset from here on
        // would mean that the refused value had reached a query.
        QSignalSpy loads(m_view->model(), SIGNAL(modelReset()));
        testsupport::ScriptedPrompts prompts;
        // The click below runs straight into the prompt, so its answer has to be waiting already.
        prompts.answerButton(rowkit::Prompts::IdOk);
        form.cmdFilter->click();
        // Comparing the whole list also proves that there was one prompt and no second one.
        QCOMPARE(prompts.texts(), QStringList{message});
        QCOMPARE(loads.count(), 0);
        QCOMPARE(m_view->FilterCondition(), filter);
        QCOMPARE(shown(), rows);
        QVERIFY(form.result() != QDialog::Accepted);
    }

    void savedFilterRoundTrip()
    {
        const QList<FilterCondition> conditions{
            {QStringLiteral("Sharh"), QStringLiteral("like"), QStringLiteral("50%")},
            {QStringLiteral("KelvandarNO"), QStringLiteral("<"), QStringLiteral("905")}};
        {
            // The form lives in its own block, so the later form has to read the filter from the
            // database and not from this one.
            frmFilter form(control());
            form.Load();
            control()->SetConditions(conditions);
            // The spaces at both ends are dropped on saving, the one inside the name is kept.
            form.txtFilterName->setText(QStringLiteral("  تخفيف ها "));
            form.cmdAddFilter->click();
        }
        const db::RecordSet saved =
            m_site->main().query(QStringLiteral("SELECT Name, UserID, DataViewID, FilterClip FROM tFilterName"));
        QCOMPARE(saved.rowCount(), 1);
        QCOMPARE(saved.value(0, 0).toString(), QStringLiteral("تخفيف ها"));
        QCOMPARE(saved.value(0, 1).toInt(), 101);
        QCOMPARE(saved.value(0, 2).toString(), m_view->id());
        // The clip text must give back the same conditions in the same order, including the
        // characters % and <.
        QCOMPARE(rowkit::FilterCtrl::FromClip(saved.value(0, 3).toString()), conditions);

        // Another time: the list shows it, a double-click takes it, "فيلتر"
        // applies it.
        control()->SetConditions({});
        // The editor was emptied just before, so conditions found in it further down can only come
        // from the saved row.
        frmFilter form(control());
        form.Load();
        QCOMPARE(form.FiltersView()->DataRows(), 1);
        form.TakeFilterOfRow(form.FiltersView()->Grid()->gridRowOf(0));
        QCOMPARE(control()->Conditions(), conditions);
        form.cmdFilter->click();
        // Both conditions take part: the literal "50%" leaves only 902, and 902 is below 905.
        QCOMPARE(shown(), QStringList{QStringLiteral("50% تخفيف")});
        // "لغو فيلتر" shows every row again.
        frmFilter again(control());
        again.Load();
        again.cmdUnfilter->click();
        QCOMPARE(m_view->DataRows(), 5);
    }

    // The view's Filter command shows the form modally; its "فيلتر" applies
    // the editor's conditions.
    void filterCommandShowsTheForm()
    {
        control()->SetConditions({{QStringLiteral("KelvandarNO"), QStringLiteral("="), QStringLiteral("904")}});
        bool shownWithList = false;
        // ShowFilter() does not return while the form is open, so the click is queued beforehand
        // and runs inside the form's own event loop. QVERIFY in the lambda leaves only the lambda,
        // which is why shownWithList carries the result out to the test.
        QTimer::singleShot(0, this, [&shownWithList] {
            auto *form = qobject_cast<frmFilter *>(QApplication::activeModalWidget());
            QVERIFY(form);
            // Read before the click, because the click closes the form.
            shownWithList = form->FiltersView() != nullptr;
            form->cmdFilter->click();
        });
        m_view->ShowFilter();
        QVERIFY(shownWithList);
        QCOMPARE(shown(), QStringList{QStringLiteral("شعبه_1")});
        // The view keeps its filter's conditions for the next time.
        const QList<FilterCondition> kept{{QStringLiteral("KelvandarNO"), QStringLiteral("="), QStringLiteral("904")}};
        QCOMPARE(control()->Conditions(), kept);
    }

    void filtersBelongToTheirUserAndView_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<QString>("settingId");
        QTest::addColumn<int>("listed");
        // An empty setting id means that the view keeps the id under which the filter was saved.
        QTest::newRow("the owner, same view") << 101 << QString() << 1;
        QTest::newRow("another user") << 102 << QString() << 0;
        QTest::newRow("another view") << 101 << QStringLiteral("frmOther.tKelvandar") << 0;
    }
    void filtersBelongToTheirUserAndView()
    {
        QFETCH(int, user);
        QFETCH(QString, settingId);
        QFETCH(int, listed);
        {
            // Saved as user 101 under the view's first id; the user or the id changes only after
            // that.
            frmFilter form(control());
            form.Load();
            control()->SetConditions({{QStringLiteral("Sharh"), QStringLiteral("="), QStringLiteral("x")}});
            form.txtFilterName->setText(QStringLiteral("الف"));
            form.cmdAddFilter->click();
        }
        // The connection's session stays as init() set it, so the list has to follow the user
        // number held by mdlTemplate.
        mdlTemplate::SetUserID(user);
        if (!settingId.isEmpty())
            m_view->SetSettingID(settingId);
        frmFilter form(control());
        form.Load();
        QCOMPARE(form.FiltersView()->DataRows(), listed);
    }

    void addAndUpdate()
    {
        frmFilter form(control());
        form.Load();
        // Without a name or without a filter nothing is saved.
        control()->SetConditions({{QStringLiteral("Sharh"), QStringLiteral("="), QStringLiteral("x")}});
        // A name made of spaces counts as no name, in line with the trimming on save.
        form.txtFilterName->setText(QStringLiteral("   "));
        form.cmdAddFilter->click();
        control()->SetConditions({});
        form.txtFilterName->setText(QStringLiteral("الف"));
        form.cmdAddFilter->click();
        // With no conditions in the editor, neither adding nor updating may write a row, although
        // a name is given.
        form.cmdUpdateFilter->click();
        QCOMPARE(savedFilters(), 0);

        // The same name twice: two filters.
        control()->SetConditions({{QStringLiteral("Sharh"), QStringLiteral("="), QStringLiteral("x")}});
        form.cmdAddFilter->click();
        // Typed again so that the second add does not depend on what the first one left in the
        // box.
        form.txtFilterName->setText(QStringLiteral("الف"));
        form.cmdAddFilter->click();
        QCOMPARE(savedFilters(), 2);
        // The form's list must have reloaded by itself after the adds, since the test does not
        // call Load() again.
        QCOMPARE(form.FiltersView()->DataRows(), 2);

        // Update changes the current one only.
        const QList<FilterCondition> changed{
            {QStringLiteral("KelvandarNO"), QStringLiteral("="), QStringLiteral("903")}};
        control()->SetConditions(changed);
        form.txtFilterName->setText(QStringLiteral("ب"));
        // The test leaves open which of the two filters is current. It checks that one row takes
        // the new name and conditions and the other keeps its name.
        form.cmdUpdateFilter->click();
        QCOMPARE(savedFilters(), 2);
        // Sorted by name, "الف" comes before "ب", so the updated filter is the second row.
        const db::RecordSet rows =
            m_site->main().query(QStringLiteral("SELECT Name, FilterClip FROM tFilterName ORDER BY Name"));
        QCOMPARE(rows.value(0, 0).toString(), QStringLiteral("الف"));
        QCOMPARE(rows.value(1, 0).toString(), QStringLiteral("ب"));
        QCOMPARE(rowkit::FilterCtrl::FromClip(rows.value(1, 1).toString()), changed);
    }

    void lowerDateBound_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("saved");    // what the setting holds afterwards
        QTest::addColumn<QString>("readBack"); // FromDateSetting afterwards
        // Row 903 is dated 1404/12/29 itself, so the bound includes its own day.
        QTest::newRow("a date") << "1404/12/29" << true
                                << sorted({QStringLiteral("500 تخفيف"), QStringLiteral("شعبه_1"),
                                           QStringLiteral("شعبه21")})
                                << "14041229"
                                << "14041229";
        // 05 is read as 1405, and month and day are padded: 05/3/2 becomes 14050302, which only
        // 905 reaches.
        QTest::newRow("two-digit year") << "05/3/2" << true << QStringList{QStringLiteral("شعبه21")} << "14050302"
                                        << "14050302";
        // The setting stores the empty text, not the computed date, so the bound is worked out
        // from the clock whenever it is read.
        QTest::newRow("empty: first day of the year")
            << "" << true << sorted({QStringLiteral("شعبه_1"), QStringLiteral("شعبه21")}) << ""
            << "14050101";
        // 1404 is not a leap year: the user is told, and nothing changes.
        QTest::newRow("invalid: said so, nothing changes") << "1404/12/30" << false << QStringList() << "none"
                                                           << "14050101";
    }
    void lowerDateBound()
    {
        QFETCH(QString, typed);
        QFETCH(bool, applied);
        QFETCH(QStringList, rows);
        QFETCH(QString, saved);
        QFETCH(QString, readBack);

        // The default bound depends on today's date, so the clock is fixed before the first call
        // that reads it.
        os::Clock::setFakeNow(QDateTime(QDate(2026, 6, 1), QTime(10, 0))); // 1405/03/11
        QCOMPARE(FromDateSetting(QStringLiteral("frmUnits")), QStringLiteral("14050101"));
        QLineEdit box;
        // Declared after the box it works on, so it is destroyed first.
        std::unique_ptr<rowkit::DateCtrl> dc(gTemplate->NewDateCtrl(&box));
        box.setText(typed);
        // The OR is deliberate input for the joining: AND binds tighter, so a date condition
        // appended without brackets would belong to the second half only, and KelvandarNO > 900
        // alone would let each row through.
        const QString base = QStringLiteral("tKelvandar.KelvandarNO > ? OR tKelvandar.KelvandarNO < ?");
        testsupport::ScriptedPrompts prompts;
        if (!applied)
            prompts.answerButton(rowkit::Prompts::IdOk);
        // The values 900 and 0 follow the order of the question marks in the base condition.
        QCOMPARE(SetFromDateFilter(*m_view, *dc, QStringLiteral("IDate"), base, QStringLiteral("frmUnits"), {900, 0}),
                 applied);
        // The message repeats the text as typed, 1404/12/30, not a converted form.
        QCOMPARE(prompts.texts(),
                 applied ? QStringList() : QStringList{QStringLiteral("تاريخ «%1» معتبر نيست").arg(typed)});
        if (applied) {
            QCOMPARE(shown(), rows);
            // For the empty box the query still gets a real bound, 14050101, even though the
            // setting stays empty.
            QVERIFY(m_view->WhereParams().contains(QVariant(saved.isEmpty() ? QStringLiteral("14050101") : saved)));
        } else {
            // After a refusal the view still has the condition from init(), so its five rows
            // remain.
            QCOMPARE(m_view->DataRows(), 5);
        }
        // The fallback "none" tells a setting that was never written, as after an invalid date,
        // from one that was written as empty text.
        QCOMPARE(
            RegistrySettings::GetSetting(QStringLiteral("Setting"), QStringLiteral("frmUnits"), QStringLiteral("none")),
            saved);
        QCOMPARE(FromDateSetting(QStringLiteral("frmUnits")), readBack);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included below,
// after the class.
QTEST_MAIN(TestSavedFilters)
#include "tst_savedfilters.moc"
