// The commands the structure screens enable for the version shown, by its
// status, its acted-on flag, the super user and the user's rights.

#include "db/Rights.h"
#include "structures/VersionCommands.h"

#include <QtTest>

using namespace structures;
using db::Rights::Delete;
using db::Rights::Enabled;
using db::Rights::Insert;
using db::Rights::Update;

// Columns of a data table and QFETCH hand their values through Qt's meta-type system, which learns
// of the optional here. The macro has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(std::optional<ShownVersion>)

class TestVersionCommands : public QObject {
    Q_OBJECT

private slots:
    // Each row feeds one run of commands(). Values are streamed in column order and must have the
    // column's exact type, hence int(Enabled) where a single right stands alone.
    void commands_data()
    {
        QTest::addColumn<std::optional<ShownVersion>>("shown");
        QTest::addColumn<bool>("superUser");
        QTest::addColumn<int>("versionRights");
        QTest::addColumn<int>("lineRights");
        // version edit, version delete, line new, line edit, line delete, acted on
        QTest::addColumn<QList<bool>>("enabled");
        const int all = Enabled | Insert | Update | Delete;
        const std::optional<ShownVersion> none;
        // The first number is the status, 1 for temporary and 4 for final in the rows below. The
        // second is the acted-on flag, a QVariant so that a row can pass NULL.
        const auto v = [](int vaziat, QVariant isDone) { return std::optional(ShownVersion{vaziat, isDone}); };
        QTest::newRow("no version, every right")
            << none << false << all << all << QList<bool>{false, false, false, false, false, false};
        // The super user keeps the five editing commands even with no version shown; marking as
        // acted on still needs a version.
        QTest::newRow("no version, super user")
            << none << true << all << all << QList<bool>{true, true, true, true, true, false};
        // Each command follows its own right: no Delete on either side leaves both delete commands
        // off, while Update on the version and Insert and Update on the lines turn on the other
        // three.
        QTest::newRow("temporary, rights one by one")
            << v(1, 1) << false << (Enabled | Update) << (Enabled | Insert | Update)
            << QList<bool>{true, false, true, true, false, false};
        QTest::newRow("temporary, delete rights only") << v(1, 1) << false << (Enabled | Delete) << (Enabled | Delete)
                                                       << QList<bool>{false, true, false, false, true, false};
        QTest::newRow("temporary, view only") << v(1, 1) << false << int(Enabled) << int(Enabled)
                                              << QList<bool>{false, false, false, false, false, false};
        QTest::newRow("temporary, super user")
            << v(1, 1) << true << all << all << QList<bool>{true, true, true, true, true, false};
        // Status 4 shuts the editing commands whatever the rights, and opens the acted-on command
        // as long as the flag is not 4.
        QTest::newRow("final, not acted on, every right")
            << v(4, 1) << false << all << all << QList<bool>{false, false, false, false, false, true};
        // A NULL flag counts as not acted on, and the plain view right on the version is enough,
        // with no right on the lines.
        QTest::newRow("final, acted-on flag NULL")
            << v(4, QVariant()) << false << int(Enabled) << 0 << QList<bool>{false, false, false, false, false, true};
        QTest::newRow("final, acted on") << v(4, 4) << false << all << all
                                         << QList<bool>{false, false, false, false, false, false};
        QTest::newRow("final, acted on, super user")
            << v(4, 4) << true << all << all << QList<bool>{true, true, true, true, true, false};
        QTest::newRow("final, not acted on, super user")
            << v(4, 1) << true << all << all << QList<bool>{true, true, true, true, true, true};
    }

    void commands()
    {
        QFETCH(std::optional<ShownVersion>, shown);
        QFETCH(bool, superUser);
        QFETCH(int, versionRights);
        QFETCH(int, lineRights);
        QFETCH(QList<bool>, enabled);
        const VersionCommands c = commandsFor(shown, superUser, versionRights, lineRights);
        // The order here must stay that of the expected lists, since the flags are matched by
        // position alone.
        QCOMPARE(QList<bool>({c.edit, c.remove, c.lineNew, c.lineEdit, c.lineRemove, c.actedOn}), enabled);
    }
};

QTEST_GUILESS_MAIN(TestVersionCommands)
#include "tst_versioncommands.moc"
