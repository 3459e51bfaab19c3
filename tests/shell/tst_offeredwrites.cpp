// Every screen of the main menu, opened by the super user (who holds every
// right) on the demo site: each data view offers only the writes its table
// declares for the data views. A New, Edit or Delete the view lets the user
// run (its rights allow it, the screen left it enabled and shown) on a table
// that does not declare the insert, update or delete would be refused by the
// write layer at every save. A fault names the screen, the view's table and
// the operations offered and not declared.

#include "support/LoggedIn.h"
#include "support/ModalCloser.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"

#include "db/TableAccess.h"
#include "framework/CXDataView.h"
#include "platform/rowkit/CommandBar.h"
#include "platform/rowkit/Commands.h"
#include "platform/rowkit/DataView.h"
#include "shell/MainMenu.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdiMain.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QtTest>

using namespace testsupport;

namespace {

constexpr int kSuperUser = 55;

// The declaration of the table a data view names: as its statements name it
// from the main database, else the one table of that name in any database
// (a neighbour's table the connection reaches under its database's name).
const db::TableAccess::Table *declarationOf(const QString &table)
{
    if (const db::TableAccess::Table *t = db::TableAccess::find(table))
        return t;
    const db::TableAccess::Table *found = nullptr;
    for (const db::TableAccess::Table &t : db::TableAccess::all()) {
        if (t.table.compare(table, Qt::CaseInsensitive) != 0)
            continue;
        if (found)
            return nullptr;
        found = &t;
    }
    return found;
}

// The writes the view lets its user make: New, Edit and Delete as its
// rights allow them and the screen leaves them enabled and shown, where its
// command bar draws their button or (New and Edit) its grid is edited in
// place. Without either, no key and no click reaches them.
int offeredOps(CXDataView *view)
{
    rowkit::CDataView *inner = view->DataView();
    if (!inner || !view->Enabled())
        return 0;
    const rowkit::CommandBar *bar = nullptr;
    for (QObject *child : inner->children())
        if (auto *b = dynamic_cast<const rowkit::CommandBar *>(child))
            bar = b;
    const struct {
        int command, access, op;
    } kCommands[] = {
        {rowkit::cmdNew, rowkit::accInsert, db::TableAccess::Insert},
        {rowkit::cmdEdit, rowkit::accUpdate, db::TableAccess::Update},
        {rowkit::cmdDelete, rowkit::accDelete, db::TableAccess::Delete},
    };
    int ops = 0;
    for (const auto &c : kCommands) {
        const bool reached = (bar && bar->button(c.command)) || (view->EditInGrid() && c.command != rowkit::cmdDelete);
        if (reached && (inner->EffectiveAccess() & c.access) && view->CommandEnabled(c.command)
            && view->CommandVisible(c.command))
            ops |= c.op;
    }
    return ops;
}

QString opNames(int ops)
{
    QStringList names;
    for (int op : {db::TableAccess::Insert, db::TableAccess::Update, db::TableAccess::Delete})
        if (ops & op)
            names << db::TableAccess::opName(op);
    return names.join(QStringLiteral(", "));
}

} // namespace

class TestOfferedWrites : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void viewsOfferOnlyDeclaredWrites_data();
    void viewsOfferOnlyDeclaredWrites();

private:
    std::unique_ptr<LoggedIn> m_site;
};

void TestOfferedWrites::initTestCase()
{
    m_site = std::make_unique<LoggedIn>(QStringLiteral("tst_offeredwrites"));
    QVERIFY(m_site->loginAs(kSuperUser));
}

void TestOfferedWrites::cleanupTestCase()
{
    m_site.reset();
}

void TestOfferedWrites::cleanup()
{
    m_site->closeScreens();
}

void TestOfferedWrites::viewsOfferOnlyDeclaredWrites_data()
{
    QTest::addColumn<QString>("item");
    mdiMain *main = m_site ? m_site->main() : nullptr;
    for (const MainMenu::Entry &e : MainMenu::Entries()) {
        QAction *a = main ? main->menuControl(e.name) : nullptr;
        if (e.form.isEmpty() || !ScreenRegistry::has(e.name) || !a || !a->isVisible() || !a->isEnabled())
            continue;
        QTest::addRow("%s %s", qPrintable(e.name), qPrintable(e.form)) << e.name;
    }
}

void TestOfferedWrites::viewsOfferOnlyDeclaredWrites()
{
    QFETCH(QString, item);
    QVERIFY(m_site->main());
    // A dialog the screen puts up while it opens is closed.
    ModalCloser dismiss;
    ScriptedPrompts prompts;
    QWidget *screen = openMenuItem(*m_site->main(), item);
    QCoreApplication::processEvents();
    dismiss.stop();
    prompts.acknowledgeUnexpected();
    QVERIFY2(screen, qPrintable(item + QStringLiteral(" opened no screen: ") + prompts.texts().join(u" / ")));

    QStringList faults;
    for (CXDataView *view : screen->findChildren<CXDataView *>()) {
        const QString table = view->TableName();
        const int offered = table.isEmpty() ? 0 : offeredOps(view);
        if (!offered)
            continue;
        const db::TableAccess::Table *declared = declarationOf(table);
        const int refused = offered & ~(declared ? declared->viewOps : 0);
        if (!refused)
            continue;
        faults << QStringLiteral("%1: %2 offers %3, which its table does not declare")
                      .arg(screen->objectName(), table, opNames(refused));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"; ")));
}

QTEST_MAIN(TestOfferedWrites)
#include "tst_offeredwrites.moc"
