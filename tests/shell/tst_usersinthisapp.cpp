// The users' rights list: it holds the effective rights of the location's
// users and exports them to an .xlsx workbook whose sheet has the same rows;
// the export is offered only with the right on "cmdReportToExcel".

#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"
#include "support/UserActions.h"
#include "support/XlsxSheet.h"

#include "db/Database.h"
#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "shell/frmUsersInThisApp.h"
#include "shell/mdlKelvandar.h"
#include "shell/mdlUserspj.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::ScriptedPrompts;

// Both tests log in first and build the screen afterwards, because the export button's state is
// already settled from the loaded rights when the constructor returns.
class TestUsersInThisApp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Qt's test mode moves the per-user standard locations to test folders. It is switched on
        // before any path is asked for.
        QStandardPaths::setTestModeEnabled(true);
        gExeName = QStringLiteral("Kelvandar"); // the section of StartInfo.ini
        QVERIFY(mdlTemplate::CreateTemplate());
    }
    void cleanupTestCase()
    {
        mdlTemplate::DoneTemplate();
        // The whole folder of StartInfo.ini is removed, not just the file that init() wrote there.
        QDir(QFileInfo(mdlKelvandar::StartInfoPath()).absolutePath()).removeRecursively();
    }

    // Every test has a new database, so StartInfo.ini is written again with that server's address.
    // Truncating drops the address of the previous test.
    void init()
    {
        m_db = std::make_unique<testsupport::TestDb>();
        const QString ini = mdlKelvandar::StartInfoPath();
        QDir().mkpath(QFileInfo(ini).absolutePath());
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(
            QStringLiteral("[Kelvandar]\nServerIP=%1\nServerPassword=\n").arg(m_db->server().serverText()).toUtf8());
        f.close();
        // Must be set before logInAs(), which passes it to the procedure that selects the user's
        // rights.
        gSystemLocationSN = Key::parse(u"1.111").value();
    }
    void cleanup()
    {
        // The access rows and the super user flag are globals. Left in place, the rights of user
        // 55 would carry over to the next test.
        mdlUserspj::ClearAccessRows();
        gIsSuperUser = false;
        m_db.reset();
    }

    void exportHoldsTheEffectiveRights()
    {
        logInAs(55);
        ScriptedPrompts prompts;
        frmUsersInThisApp f;
        auto common = m_db->open(QStringLiteral("Common"));
        // The expected pairs come straight from the tables, apart from the screen's own loading. A
        // group's entry counts when at least one of its four flags is set: 1+0+0+0 is kept,
        // 0+0+0+0 is dropped. DISTINCT folds a right that reaches a user through two groups.
        const db::RecordSet expected =
            common->query(QStringLiteral("SELECT DISTINCT u.UserName, a.Name, a.Sharh FROM uGroupUser gu"
                                         " JOIN tUsers u ON u.UserID = gu.UserID"
                                         " JOIN uGroupAccess ga ON ga.UserGroupID = gu.UserGroupID"
                                         " JOIN uAccess a ON a.AccessSN = ga.AccessID"
                                         " WHERE gu.SystemLocationID = ? AND ga.Enable + ga.Ins + ga.Upd + ga.Del > 0"),
                          {QVariant::fromValue(gSystemLocationSN)});
        QVERIFY(expected.rowCount() > 0);
        // The list may hold more rows than the query, so this is a lower bound. The loop at the
        // end checks that none of the expected pairs is missing.
        QVERIFY(f.vwAccess->DataRows() >= expected.rowCount());
        QVERIFY(f.cmdReportToExcel->isEnabled());

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rights.xlsx"));
        // Answers are queued before the click, in the order the prompts appear: first the path of
        // the file, then OK on the closing message.
        prompts.answerText(path).answerButton(rowkit::Prompts::IdOk);
        f.show();
        QVERIFY(testsupport::clickNamed(&f, QStringLiteral("cmdReportToExcel")));
        // Nothing left over and nothing unexpected together mean that exactly these two prompts
        // were shown.
        QCOMPARE(prompts.pendingAnswers(), 0);
        QVERIFY(!prompts.hadUnexpected());
        QVERIFY(prompts.prompts().last().text.startsWith(QStringLiteral("فايل در مسير زير ذخيره شد")));
        QVERIFY(prompts.prompts().last().text.contains(path));
        QCOMPARE(prompts.prompts().last().title, QStringLiteral("EXCEL"));

        // One sheet row per list row after the caption row, in the list's order.
        const QList<QStringList> rows = testsupport::xlsxRows(path);
        QCOMPARE(rows.size(), f.vwAccess->DataRows() + 1);
        // The captions as the list shows them: Persian, the item's key and
        // name left out.
        QCOMPARE(rows.at(0),
                 (QStringList{"كد كاربر", "نام خانوادگي و نام", "دسترسي", "فعال", "ايجاد", "تغيير", "حذف", "مقدار"}));
        // The list numbers its data rows from 1, and the sheet has its captions at index 0, so r +
        // 1 addresses the same row in both. With three data rows the sheet has four, and r = 2
        // reads index 3.
        for (int r = 0; r < f.vwAccess->DataRows(); ++r) {
            const QStringList &cells = rows.at(r + 1);
            QVERIFY2(cells.contains(f.vwAccess->FieldText(QStringLiteral("UserName"), r + 1)),
                     qPrintable(cells.join(u'|')));
            QVERIFY2(cells.contains(f.vwAccess->FieldText(QStringLiteral("AcSharh"), r + 1)),
                     qPrintable(cells.join(u'|')));
            // contains() on a string list compares whole cells, so a description that merely
            // includes the item's name does not fail here.
            QVERIFY2(!cells.contains(f.vwAccess->FieldText(QStringLiteral("AcName"), r + 1)),
                     qPrintable(cells.join(u'|')));
        }
        // Every granted pair is in the sheet, the item by its description.
        for (int i = 0; i < expected.rowCount(); ++i) {
            bool found = false;
            // Starts after the caption row and wants user and description in the same row. Finding
            // them in two different rows would not show that this user holds this right.
            for (int r = 1; r < rows.size() && !found; ++r)
                found = rows.at(r).contains(expected.text(i, u"UserName"))
                    && rows.at(r).contains(expected.text(i, u"Sharh"));
            QVERIFY2(found, qPrintable(expected.text(i, u"UserName") + u' ' + expected.text(i, u"Name")));
        }
    }

    void exportNeedsItsRight()
    {
        logInAs(106); // holds no right on "cmdReportToExcel"
        ScriptedPrompts prompts;
        frmUsersInThisApp f;
        // The list is filled for this user too, so the disabled button comes from the missing
        // right and not from an empty list.
        QVERIFY(f.vwAccess->DataRows() > 0);
        QVERIFY(!f.cmdReportToExcel->isEnabled());
        // No click reaches the disabled command; the screen's own check
        // behind it refuses a call made anyway, and says nothing.
        QVERIFY(!f.cmdReportToExcel_Click());
        QVERIFY(prompts.prompts().isEmpty());
        QVERIFY(!f.cmdReportToExcel->isEnabled());
    }

private:
    // Puts in place what a login leaves behind: the user, the super user flag (set for 55 alone)
    // and the access rows of that user at the current location. The connection is closed again on
    // return.
    void logInAs(int user)
    {
        gUserID = user;
        gIsSuperUser = user == 55;
        rowkit::Connection c(m_db->server().serverText(), QStringLiteral("Kelvandar"), m_db->server().user,
                             m_db->server().password);
        QVERIFY(c.OpenConnection());
        mdlUserspj::SetAccessRows(
            c.SPRecordset(QStringLiteral("_spv_SystemUserAccess"),
                          {mdlUserspj::ApplicationNo, user, QVariant::fromValue(gSystemLocationSN)}));
    }

    std::unique_ptr<testsupport::TestDb> m_db;
};

QTEST_MAIN(TestUsersInThisApp)
#include "tst_usersinthisapp.moc"
