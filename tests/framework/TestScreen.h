#pragma once
// The framework's test screen (no menu opens it): a master over goods groups
// (tTestGorooh) and a detail over their goods lines (tTestKala), built as
// every screen builds its views, using every field definition form, every
// component kind text and every event. The test tables are made by
// createTables() on the connection's database.

#include "framework/CXDataView.h"

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class ShamsiD;

namespace db {
class Database;
}

class TestScreen : public QWidget {
public:
    explicit TestScreen(rowkit::Connection *connection, QWidget *parent = nullptr);
    ~TestScreen() override;

    static void createTables(db::Database &db);

    CXDataView *dvGorooh = nullptr; // master, options 207
    CXDataView *dvKala = nullptr;   // detail, options 95, edited in the grid

    QWidget *picGrid, *picDetails, *picCommands, *picNavigation;
    QWidget *picGrid1, *picCommands1, *picNavigation1;
    QLineEdit *txtDsc;
    ShamsiD *txtDate;
    QGroupBox *fraVaziat;
    QRadioButton *opnVaziat[3];
    QLabel *lblCurrent;

    // What the handlers saw, one line per event: "<view>.<event> <args> state=<n>".
    QStringList events;
    bool printed = false;
    bool armed = false;    // set by AfterSPExecute
    QVariant keyAfterSave; // the master key as AfterCommandClick(4) saw it
    int userId = 55;
    QString today = QStringLiteral("14050115");

private:
    void buildMaster(rowkit::Connection *connection);
    void buildDetail(rowkit::Connection *connection);
};
