#pragma once
// The filters of report screens (QueryScreen.h).
//
// A multiple-selection list shows descriptions and keeps a key per entry;
// nothing selected means no restriction. A range combo box is bound to a
// lookup (Connection::BindComponent): it gives its bound value only when
// the text shown matches an entry of its list. The "from" and "to" boxes of
// a range help each other: an empty one takes its partner's value when it
// gets the focus.

#include "db/RecordSet.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

class QComboBox;
class QLineEdit;
class QListWidget;

namespace queryfilters {

// Fills a list with `textColumn`, keeping `keyColumn` per entry.
void fillKeyedList(QListWidget *list, const db::RecordSet &rows, const QString &keyColumn, const QString &textColumn);
// The keys of the selected entries, in list order.
QVariantList selectedKeys(const QListWidget *list);

// The bound value of a combo box whose text matches one of its entries;
// invalid otherwise (an empty value too).
QVariant listedValue(const QComboBox *combo);
// The entry whose bound value is `key`, compared as keys (the engines hand
// a key column back as different types); -1 when none is.
int keyIndex(const QComboBox *combo, Key key);

// The pairing of a range's two combo boxes. Loose: a box that gets the focus
// with no value takes the partner's value. Strict: a box whose value is
// empty or whose text matches no entry takes the partner's value when that
// is set and matches an entry.
enum class Pairing { Loose, Strict };
void pairRange(QComboBox *from, QComboBox *to, Pairing pairing = Pairing::Loose);
// A number range: a box left with text while its partner is empty gives the
// partner the same text.
void pairNumbers(QLineEdit *from, QLineEdit *to);

} // namespace queryfilters
