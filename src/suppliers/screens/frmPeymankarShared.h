#pragma once
// What the two supplier screens share: the supplier view's fields, the
// hosts of a view's bars and grid, the supplier card on the print
// command, the audit of their opening and closing.

#include <QString>

class CXDataView;
class QWidget;

namespace peymankarscreens {

// The hosts of a view's bars and grid; a bar not asked for stays null.
struct Hosts {
    QWidget *commands = nullptr;
    QWidget *grid = nullptr;
    QWidget *navigation = nullptr;
};

// The supplier fields. `fullRecord`: the base-data screen, where every
// field is typed and the tax flags are kept; otherwise the unit's screen,
// where number, name, party, flags, economic code and machines are shown
// disabled and only contact and addresses are typed.
void addSupplierFields(CXDataView *view, bool fullRecord);

// The unit-link view's key, unit and note fields (the status follows on the
// base-data screen only).
void addLinkFields(CXDataView *view, const QVariant &newKey);

// Command 8 of the supplier view prints the current supplier's card.
void printCardOnCommand8(CXDataView *view, QWidget *screen);

// Today's date as the program stores it (yyyymmdd).
QString today8();

} // namespace peymankarscreens
