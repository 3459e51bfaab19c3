// A data view's grid exported to .xlsx: the workbook holds exactly the rows
// the list shows, in its order (the query's filter and order, a header sort,
// rows hidden by FilterRows), with the grid's visible columns in the order it
// shows them and a lookup column's caption; rows still waiting are read from
// the query for the file and not loaded into the view. The save dialog opens
// in the documents folder, then in the folder each user saved into last,
// and the finished export names the file.

#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"
#include "support/XlsxSheet.h"

#include "../framework/TestScreen.cpp" // the framework's test screen

#include "framework/Globals.h"
#include "framework/RegistrySettings.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DataView.h"
#include "platform/rowkit/RowModel.h"
#include "reports/Frm_ExportToExcel.h"

#include <QDir>
#include <QHeaderView>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::ScriptedPrompts;

namespace {

constexpr int GroupCount = 300;

// What the grid shows, as the user sees it: the caption row, then every row
// not hidden, visible columns in the order shown. Loads the waiting rows.
QList<QStringList> shownRows(rowkit::Grid &grid)
{
    QList<int> columns;
    const QHeaderView *header = grid.horizontalHeader();
    for (int v = 0; v < header->count(); ++v) {
        const int c = grid.gridColOf(header->logicalIndex(v));
        if (!grid.ColHidden(c) && grid.ColWidth(c) > 0)
            columns << c;
    }
    QList<QStringList> rows;
    for (int r = 0; r < grid.Rows(); ++r) {
        if (grid.RowHidden(r))
            continue;
        QStringList texts;
        for (int c : columns)
            texts << grid.TextMatrix(r, c);
        rows << texts;
    }
    return rows;
}

} // namespace

class TestViewExport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(mdlTemplate::CreateTemplate());
        m_db = std::make_unique<testsupport::TestDb>();
        db::Database &db = m_db->main();
        TestScreen::createTables(db);
        const db::RecordSet kinds =
            db.query(QStringLiteral("SELECT NoeKalaSN, Dsc FROM Anbar.aNoeKala ORDER BY NoeKalaCode"));
        QVERIFY(kinds.rowCount() >= 2);
        for (int i = 0; i < kinds.rowCount(); ++i)
            m_kindCaptions.insert(kinds.key(i, u"NoeKalaSN"), kinds.text(i, u"Dsc"));
        // Codes in a scrambled order, so that no two orders agree by chance;
        // every third group has no kind.
        for (int i = 1; i <= GroupCount; ++i) {
            const int code = 100 + (i * 37) % GroupCount;
            const QVariant kind =
                i % 3 == 0 ? QVariant() : QVariant::fromValue(kinds.key(i % kinds.rowCount(), u"NoeKalaSN"));
            db.exec(QStringLiteral("INSERT INTO tTestGorooh (TestGoroohSN, Code, Dsc, Date, Vaziat, Olaviat, IsActive,"
                                   " NoeKalaID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {QVariant::fromValue(Key::compose(i, Key::parse(u"0.111").value())), code,
                     QStringLiteral("گروه %1 كالا").arg(i % 17),
                     QStringLiteral("1405%1%2").arg(1 + i % 12, 2, 10, QChar(u'0')).arg(1 + i % 28, 2, 10, QChar(u'0')),
                     1 + i % 3, 1 + i % 2, i % 2, kind});
        }
        m_connection = m_db->connection();
    }
    void cleanupTestCase()
    {
        m_connection.reset();
        m_db.reset();
        mdlTemplate::DoneTemplate();
    }

    void init()
    {
        m_screen = std::make_unique<TestScreen>(m_connection.get());
        m_screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
        m_view = m_screen->dvGorooh->DataView();
        m_grid = m_view->Grid();
    }
    void cleanup()
    {
        m_screen.reset();
        gUserID = 0;
    }

    void sheetHoldsTheListsRowsInItsOrder_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("streamed");
        QTest::newRow("the query's filter and order") << "query" << true;
        QTest::newRow("sorted by a header") << "header" << false;
        QTest::newRow("rows hidden by FilterRows") << "filterRows" << false;
    }
    void sheetHoldsTheListsRowsInItsOrder()
    {
        QFETCH(QString, how);
        QFETCH(bool, streamed);
        if (how == u"query") {
            m_view->SetFilter(QStringLiteral("tTestGorooh.Vaziat <> ?"), {2});
            m_view->SetSQLOrderBy(QStringLiteral("tTestGorooh.Dsc DESC, tTestGorooh.Code"));
            m_view->Refresh();
        } else if (how == u"header") {
            m_grid->sortByColumn(m_grid->modelColOf(m_grid->ColIndex(QStringLiteral("Date_Text"))),
                                 Qt::DescendingOrder);
        } else {
            QVERIFY(m_view->FilterRows(QStringLiteral("گروه 1"), QStringLiteral("Dsc")) > 0);
        }
        // A column hidden and one moved, as the user may leave them.
        m_grid->SetColHidden(m_grid->ColIndex(QStringLiteral("Vizheh")), true);
        QHeaderView *header = m_grid->horizontalHeader();
        header->moveSection(header->visualIndex(m_grid->modelColOf(m_grid->ColIndex(QStringLiteral("Dsc")))), 0);
        // Rows still wait unread only where the list is the query's.
        QCOMPARE(!m_view->model()->atEnd(), streamed);
        const int loaded = m_grid->LoadedRows();

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("groups.xlsx"));
        QVERIFY(m_grid->SaveGrid(path));
        // The view's own rows stay as they were.
        QCOMPARE(m_grid->LoadedRows(), loaded);

        const QList<QStringList> sheet = testsupport::xlsxRows(path);
        const QList<QStringList> shown = shownRows(*m_grid);
        QVERIFY(shown.size() > 10);
        QVERIFY(!shown.at(0).contains(QStringLiteral("ويژه")));
        QCOMPARE(shown.at(0).at(0), QStringLiteral("شرح گروه"));
        QCOMPARE(sheet.size(), shown.size());
        for (qsizetype r = 0; r < shown.size(); ++r)
            QCOMPARE(sheet.at(r), shown.at(r));
    }

    void lookupColumnExportsItsCaption()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kinds.xlsx"));
        QVERIFY(m_grid->SaveGrid(path));
        const QList<QList<testsupport::XlsxCell>> sheet = testsupport::xlsxCells(path);
        QCOMPARE(sheet.size(), GroupCount + 1);
        qsizetype kindCol = -1, codeCol = -1;
        for (qsizetype c = 0; c < sheet.at(0).size(); ++c) {
            if (sheet.at(0).at(c).text == u"نوع كالا")
                kindCol = c;
            else if (sheet.at(0).at(c).text == u"كد گروه")
                codeCol = c;
        }
        QVERIFY(kindCol >= 0 && codeCol >= 0);
        const db::RecordSet groups =
            m_db->main().query(QStringLiteral("SELECT Code, NoeKalaID FROM tTestGorooh ORDER BY Code"));
        QCOMPARE(groups.rowCount(), GroupCount);
        for (int r = 0; r < groups.rowCount(); ++r) {
            const testsupport::XlsxCell &code = sheet.at(r + 1).at(codeCol);
            QVERIFY(code.number);
            QCOMPARE(code.text, groups.text(r, u"Code"));
            const QVariant kind = groups.value(r, u"NoeKalaID");
            const QString caption = kind.isNull() ? QString() : m_kindCaptions.value(groups.key(r, u"NoeKalaID"));
            QCOMPARE(sheet.at(r + 1).at(kindCol).text, caption);
        }
    }

    void saveDialogStartsInTheUsersLastFolder()
    {
        RegistrySettings::DeleteSection(QStringLiteral("SaveFolder"));
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QTemporaryDir first, second;

        // Exports the grid through the export dialog into `folder`; returns
        // the folder the dialog opened in.
        auto exportTo = [this](const QString &folder) {
            ScriptedPrompts prompts;
            const QString chosen = QDir(folder).filePath(QStringLiteral("groups"));
            prompts.answerText(chosen).answerButton(rowkit::Prompts::IdOk);
            reports::Frm_ExportToExcel dialog;
            dialog.inti(m_screen.get(), *m_grid, m_grid->LoadedRows(), m_grid->Cols(), 1, QString());
            dialog.Export();
            [&] {
                QCOMPARE(prompts.prompts().size(), 2);
                const rowkit::Prompts::Prompt &saved = prompts.prompts().at(1);
                QCOMPARE(saved.flags & 0xF0, int(rowkit::Prompts::Information));
                QVERIFY(saved.text.startsWith(QStringLiteral("فايل در مسير زير ذخيره شد")));
                QVERIFY(saved.text.contains(chosen + QStringLiteral(".xlsx")));
                QVERIFY(QFile::exists(chosen + QStringLiteral(".xlsx")));
            }();
            return prompts.prompts().value(0).folder;
        };

        gUserID = 101;
        QCOMPARE(exportTo(first.path()), documents);
        QCOMPARE(exportTo(second.path()), first.path());
        gUserID = 102;
        QCOMPARE(exportTo(second.path()), documents);
        gUserID = 101;
        QCOMPARE(exportTo(first.path()), second.path());
        gUserID = 102;
        QCOMPARE(exportTo(first.path()), second.path());
    }

private:
    std::unique_ptr<testsupport::TestDb> m_db;
    std::unique_ptr<rowkit::Connection> m_connection;
    std::unique_ptr<TestScreen> m_screen;
    rowkit::CDataView *m_view = nullptr;
    rowkit::Grid *m_grid = nullptr;
    QHash<Key, QString> m_kindCaptions;
};

QTEST_MAIN(TestViewExport)
#include "tst_viewexport.moc"
