// The column chooser: which columns take part, the dialog, and the choice
// kept per user and per list.

#include "framework/Globals.h"
#include "framework/RegistrySettings.h"
#include "framework/frmShowHideCols.h"

#include <QApplication>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

namespace {

// Names the list in the settings. The tests read a saved choice back from
// ViewerSettings\101\frmTestList, with one entry per column key.
const QString kOption = QStringLiteral("frmTestList");

// A grid whose columns carry the given captions and keys.
struct List {
    // The model is declared before the grid, so the grid is destroyed first, while the model it
    // shows still exists.
    QStandardItemModel model;
    QTableView grid;
    List(const QList<QPair<QString, QString>> &columns)
    {
        // The column count must be set before the headers: setHeaderData refuses a section the
        // model does not have yet.
        model.setColumnCount(int(columns.size()));
        model.setRowCount(2);
        for (int c = 0; c < columns.size(); ++c) {
            model.setHeaderData(c, Qt::Horizontal, columns[c].first, Qt::DisplayRole);
            // The key travels in UserRole beside the visible caption, and hiddenKeys() reads the
            // same role back.
            model.setHeaderData(c, Qt::Horizontal, columns[c].second, Qt::UserRole);
        }
        grid.setModel(&model);
    }
    // Keys come in model order, so an expected list must name them in that order too: Date before
    // Tozih.
    QStringList hiddenKeys() const
    {
        QStringList k;
        for (int c = 0; c < model.columnCount(); ++c)
            if (grid.isColumnHidden(c))
                k << model.headerData(c, Qt::Horizontal, Qt::UserRole).toString();
        return k;
    }
};

// Returned as a temporary and built directly in the caller's variable. That matters because a List
// cannot be copied: its model and its grid are QObjects.
List ordinaryList()
{
    return List({{QStringLiteral("شماره"), QStringLiteral("DarkhastNO")},
                 {QStringLiteral("تاريخ"), QStringLiteral("Date")},
                 {QStringLiteral("توضيح"), QStringLiteral("Tozih")}});
}

// Column 0 of the dialog's grid holds the key. Its items can be read even when that column is
// hidden, as it is for an ordinary user.
QStringList listedKeys(const frmShowHideCols &dialog)
{
    QStringList k;
    for (int r = 0; r < dialog.FGrid->rowCount(); ++r)
        k << dialog.FGrid->item(r, 0)->text();
    return k;
}

} // namespace

// Each test builds a small grid, runs the chooser's static save and load functions or its dialog
// on it, then looks at the hidden columns or the stored text. Tests share the global user and the
// settings store, which init() resets.
class TestColumnChooser : public QObject {
    Q_OBJECT

private slots:
    // Must run before a setting is touched, because test mode moves the standard paths to a
    // separate folder. settingsStayInTheTestFolder() checks the result.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs before each test and each data row. Some tests change the user or the super user flag
    // and several store a choice, so without this reset the next one would start from their
    // leftovers.
    void init()
    {
        gUserID = 101;
        gIsSuperUser = false;
        RegistrySettings::DeleteSection(QStringLiteral("ViewerSettings"));
    }

    // The three flags are separate on purpose, since a column can be saved without being listed,
    // or listed without being saved.
    void eligibility_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("listed");       // a row in the dialog
        QTest::addColumn<bool>("saved");        // written by SaveColsSetting
        QTest::addColumn<bool>("shownWhenNew"); // after LoadColsSetting with nothing saved
        QTest::newRow("ordinary column") << QStringLiteral("مبلغ") << "Mablagh" << true << true << true;
        QTest::newRow("caption HIDDEN") << "HIDDEN_Key"
                                        << "GharardadSN" << false << false << false;
        // The mark is recognised despite leading blanks and small letters.
        QTest::newRow("caption hidden, blanks, lower case") << "  hiddenCol"
                                                            << "X1" << false << false << false;
        QTest::newRow("caption _H_I_D_D_E_N_") << "_H_I_D_D_E_N_Vaziat"
                                               << "Vaziat" << false << false << false;
        // Here the caption is ordinary and the key alone keeps the column out.
        QTest::newRow("key TimeStamp") << QStringLiteral("نسخه") << "TimeStamp" << false << false << false;
        // A column without a caption is not offered and stays hidden when nothing is saved, yet
        // saving still writes its state.
        QTest::newRow("empty caption") << ""
                                       << "KalaID" << false << true << false;
        QTest::newRow("blank caption") << "  "
                                       << "KalaID" << false << true << false;
        // With no key there is no name to store the state under, so the column is offered and
        // shown but not saved.
        QTest::newRow("empty key") << QStringLiteral("جمع") << "" << true << false << true;
    }
    void eligibility()
    {
        QFETCH(QString, caption);
        QFETCH(QString, key);
        QFETCH(bool, listed);
        QFETCH(bool, saved);
        QFETCH(bool, shownWhenNew);

        // The column under test stands at index 1 beside an ordinary one, so the dialog has 2 rows
        // when it is listed and 1 when it is not.
        List list({{QStringLiteral("شماره"), QStringLiteral("DarkhastNO")}, {caption, key}});
        frmShowHideCols dialog;
        dialog.ShowCols(&list.grid);
        QCOMPARE(dialog.FGrid->rowCount(), listed ? 2 : 1);

        frmShowHideCols::SaveColsSetting(&list.grid, kOption);
        // The default "none" tells an entry that was not written from a stored True or False.
        const QString stored = RegistrySettings::GetSetting(QStringLiteral("ViewerSettings\\101\\") + kOption, key,
                                                            QStringLiteral("none"));
        QCOMPARE(stored, saved ? QStringLiteral("True") : QStringLiteral("none"));

        // Drops what the save above wrote. Otherwise the load would read that choice instead of
        // showing what happens to a column with nothing saved.
        RegistrySettings::DeleteSection(QStringLiteral("ViewerSettings"));
        frmShowHideCols::LoadColsSetting(&list.grid, kOption);
        QCOMPARE(!list.grid.isColumnHidden(1), shownWhenNew);
        QVERIFY(!list.grid.isColumnHidden(0));
    }

    // What a screen hid itself is shown again unless the user hid it.
    void listNeverConfiguredShowsEveryListedColumn()
    {
        List list = ordinaryList();
        list.grid.setColumnHidden(1, true);
        frmShowHideCols::LoadColsSetting(&list.grid, kOption);
        QCOMPARE(list.hiddenKeys(), QStringList());
    }

    void choiceKeptPerUserAndList()
    {
        List list = ordinaryList();
        list.grid.setColumnHidden(1, true);
        frmShowHideCols::SaveColsSetting(&list.grid, kOption);
        QCOMPARE(
            RegistrySettings::GetSetting(QStringLiteral("ViewerSettings\\101\\") + kOption, QStringLiteral("Date")),
            QStringLiteral("False"));
        QCOMPARE(
            RegistrySettings::GetSetting(QStringLiteral("ViewerSettings\\101\\") + kOption, QStringLiteral("Tozih")),
            QStringLiteral("True"));

        // Another user on the same workstation: his own (empty) choice.
        gUserID = 102;
        // This grid hides Tozih while user 101 has hidden Date. An empty result shows both that
        // 101's choice was not read and that the grid's own hiding was undone.
        List other = ordinaryList();
        other.grid.setColumnHidden(2, true);
        frmShowHideCols::LoadColsSetting(&other.grid, kOption);
        QCOMPARE(other.hiddenKeys(), QStringList());

        // Another list of the first user: its own choice.
        gUserID = 101;
        List second = ordinaryList();
        // The name lies below the first list's own section, so this also checks that a nested list
        // does not take over its parent's choice.
        frmShowHideCols::LoadColsSetting(&second.grid, kOption + QStringLiteral("\\2"));
        QCOMPARE(second.hiddenKeys(), QStringList());

        // The first user's list again.
        List again = ordinaryList();
        frmShowHideCols::LoadColsSetting(&again.grid, kOption);
        QCOMPARE(again.hiddenKeys(), QStringList({QStringLiteral("Date")}));
    }

    void dialogKeyColumnForTheSuperUserOnly_data()
    {
        QTest::addColumn<bool>("superUser");
        QTest::newRow("super user") << true;
        QTest::newRow("other user") << false;
    }
    void dialogKeyColumnForTheSuperUserOnly()
    {
        QFETCH(bool, superUser);
        gIsSuperUser = superUser;
        List list = ordinaryList();
        frmShowHideCols dialog;
        dialog.ShowCols(&list.grid);
        // The key column is hidden, not left out, so the caption and the tick keep columns 1 and 2
        // for both kinds of user.
        QCOMPARE(dialog.FGrid->isColumnHidden(0), !superUser);
        QCOMPARE(dialog.FGrid->horizontalHeaderItem(0)->text(), QStringLiteral("كد ستون"));
        QCOMPARE(dialog.FGrid->horizontalHeaderItem(1)->text(), QStringLiteral("عنوان ستون"));
        QCOMPARE(dialog.FGrid->horizontalHeaderItem(2)->text(), QStringLiteral("نمايش"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("انتخاب ستونها"));
    }

    void dialogButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("hiddenAfter");
        // Before: Date hidden by the user; the dialog unticks Tozih.
        QTest::newRow("apply") << "cmdTaeed" << QStringList({QStringLiteral("Date"), QStringLiteral("Tozih")});
        QTest::newRow("cancel") << "cmdExit" << QStringList({QStringLiteral("Date")});
    }
    void dialogButtons()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, hiddenAfter);
        List list = ordinaryList();
        list.grid.setColumnHidden(1, true);
        frmShowHideCols dialog;
        dialog.ShowCols(&list.grid);
        QCOMPARE(listedKeys(dialog),
                 QStringList({QStringLiteral("DarkhastNO"), QStringLiteral("Date"), QStringLiteral("Tozih")}));
        // Row 1 is Date and column 2 is the tick. It starts unticked because ShowCols() reads the
        // grid's current state.
        QCOMPARE(dialog.FGrid->item(1, 2)->checkState(), Qt::Unchecked);
        dialog.FGrid->item(2, 2)->setCheckState(Qt::Unchecked);
        // The button is looked up by object name, so the names in the data rows must match those
        // the dialog gives its buttons.
        dialog.findChild<QPushButton *>(button)->click();
        QCOMPARE(list.hiddenKeys(), hiddenAfter);
    }

    void selectAllAndNone()
    {
        List list = ordinaryList();
        frmShowHideCols dialog;
        dialog.ShowCols(&list.grid);
        dialog.cmdDeselectAll->click();
        dialog.cmdTaeed->click();
        QCOMPARE(list.hiddenKeys().size(), 3);
        // The same dialog is filled again from the grid, which now has all three columns hidden.
        dialog.ShowCols(&list.grid);
        dialog.cmdSelectAll->click();
        dialog.cmdTaeed->click();
        QCOMPARE(list.hiddenKeys(), QStringList());
    }

    // The list screen's button saves the grid's state also after a cancel.
    void cancelledChoiceStillSaved()
    {
        List list = ordinaryList();
        list.grid.setColumnHidden(2, true);
        // Must be queued before Choose(), which blocks in a modal dialog. The timer fires inside
        // that dialog's event loop, finds it as the active modal widget and cancels it, and only
        // then does Choose() return.
        QTimer::singleShot(0, [] {
            auto *d = qobject_cast<frmShowHideCols *>(QApplication::activeModalWidget());
            QVERIFY(d);
            d->cmdExit->click();
        });
        frmShowHideCols::Choose(&list.grid, kOption);
        QCOMPARE(
            RegistrySettings::GetSetting(QStringLiteral("ViewerSettings\\101\\") + kOption, QStringLiteral("Tozih")),
            QStringLiteral("False"));
        QCOMPARE(
            RegistrySettings::GetSetting(QStringLiteral("ViewerSettings\\101\\") + kOption, QStringLiteral("Date")),
            QStringLiteral("True"));
    }

    // The choice is stored in the test's own settings folder.
    void settingsStayInTheTestFolder()
    {
        // Writes one real value before the folder is checked, and removes it again at the end.
        RegistrySettings::SaveSetting(QStringLiteral("Setting"), QStringLiteral("probe"), QStringLiteral("1"));
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QVERIFY2(folder.contains(QLatin1String("qttest")), qPrintable(folder));
        RegistrySettings::DeleteSection(QStringLiteral("Setting"));
    }
};

// QTEST_MAIN creates the QApplication the widgets need. The moc file is included below because the
// Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestColumnChooser)
#include "tst_columnchooser.moc"
