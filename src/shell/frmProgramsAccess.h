#pragma once
// Rights administration ("دسترسيها و گروههاي دسترسي"): in the users database,
// the access groups of this application with their rights, its access
// items, and (for holders of "mgAccess") the groups and users per system
// location and each user's groups and locations. Rows are read from the
// users database's _vw_ views and written to the tables behind them; every
// view's access mask is the user's right on that table.
//
// The screen works on a users-database connection of its own, opened on
// entry and closed with the screen.

#include "db/Key.h"

#include <QWidget>

class CXDataView;
class QLabel;
class QTabWidget;
namespace rowkit {
class Connection;
}

class frmProgramsAccess : public QWidget {
    Q_OBJECT
public:
    explicit frmProgramsAccess(QWidget *parent = nullptr);
    ~frmProgramsAccess() override;

    rowkit::Connection *connection() const { return m_common; }

    QTabWidget *SSTab1;
    QLabel *lblGroup;
    // Tab 0: groups and the rights of the current group; tab 1: items;
    // tab 2: locations, groups there, their users; tab 3: users, a user's
    // groups, the locations where he has that group.
    CXDataView *dvUserGroup = nullptr, *dvGroupAccess = nullptr;
    CXDataView *dvAccess = nullptr;
    CXDataView *dvSystemLocation = nullptr, *dvSysLocGrp = nullptr, *dvUserAccUser = nullptr;
    CXDataView *dvUsers = nullptr, *dvGrpUser = nullptr, *dvUAccessSysLoc = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // A grid with its command bar and navigation in a page of the tabs.
    CXDataView *makeView(QWidget *page, const QString &table, const QString &view, bool writable);
    void buildViews();
    void showCurrentGroupName();

    rowkit::Connection *m_common = nullptr;
    Key m_systemSN; // this application's row in uSystem
};
