#pragma once
// What the price-list screens (the entry screen and the approval cartable)
// share: the row columns a list type shows, the row fields, the audit stamps
// of a save, the number proposed for a new list, and the amendment started
// by editing a final list.

#include "db/Key.h"

#include <QString>
#include <initializer_list>

class CXDataView;
class QPushButton;
class QWidget;

namespace gharardadscreens {

// Today by the program's clock, eight digits.
QString today8();

// Firm purchase shows the price, discount and duty columns and the margin;
// consignment and booth lists the participation, advertising and deduction
// percentages; any other type leaves the columns as they are.
void showColumnsOfType(CXDataView *rows, const Key &type);

// The row fields of a list, in order. `withHistory` adds the cartable's
// previous prices, national stock and gain columns; `local` makes them the
// fields of a local list's rows (tGharardadHaLocal).
void addRowFields(CXDataView *rows, bool withHistory, bool local = false);

// Who inserted (state new) or last changed (state edit) a row, and when.
void stampAudit(CXDataView *view, const char *insertUser, const char *insertDate, const char *updateUser,
                const char *updateDate);

// The number shown for a new list starting on `azDate` (the insert confirms
// it), of the local lists' series with `local`; 0 when the date is not a date.
qint64 proposedNumber(const QString &azDate, bool local = false);

// Editing a final list: asks whether to amend it and, on Yes, makes the
// amendment copy. True when a copy was made (the caller reloads the lists).
bool amend(const Key &list, QWidget *parent);

// The stage fields of a view over Status (the stage editors).
void addStageFields(CXDataView *stages);
// Stamps the audit columns IUserID/IDate or uUserID/uDate on every save.
void stampOnSave(CXDataView *view);

// A button named as the screens name it.
QPushButton *button(const char *name, const QString &caption, QWidget *parent);
// Yes/No with No as default; true on Yes.
bool confirmed(const QString &question, const QString &title);

// Prints a list's form (`report`) through the report manager; nothing for
// no list.
void printList(const Key &list, const QString &report = QStringLiteral("PrintGharardad"));
// Prints the view's current list on its print command (8) in place of the
// library's grid print.
void printListOnCommand8(CXDataView *view, QWidget *screen, const QString &report = QStringLiteral("PrintGharardad"));

// A procedure's refusal or failure as the screens show it.
void showError(const QString &text);

} // namespace gharardadscreens
