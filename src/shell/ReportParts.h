#pragma once
// Filter pieces the request and permit reports share: editable range combo
// boxes bound to a lookup, a "from"/"to" frame, two options in a frame, the
// kinds list, and the request-number boxes read as whole numbers.

#include "shell/QueryFilters.h"

#include <QString>
#include <QVariantList>
#include <optional>

class QComboBox;
class QGroupBox;
class QLayout;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QWidget;

namespace reportparts {

// An editable combo box over the program's lookup `sql` (no value chosen).
QComboBox *rangeBox(QWidget *parent, const QString &name, const QString &sql, const QString &bound,
                    const QString &shown);
// The goods-group and goods ranges (bound GorooheKalaCode and KalaCode),
// each pair helping each other as `pairing` says.
void groupAndGoodsBoxes(QWidget *parent, QComboBox **fromGroup, QComboBox **toGroup, QComboBox **fromGoods,
                        QComboBox **toGoods, queryfilters::Pairing pairing = queryfilters::Pairing::Loose);
// What the four boxes of groupAndGoodsBoxes hold: group codes, and goods
// codes as text (empty when none); a box counts only with a listed value.
void readGoodsRanges(const QComboBox *fromGroup, const QComboBox *toGroup, const QComboBox *fromGoods,
                     const QComboBox *toGoods, QVariant *fromGroupCode, QVariant *toGroupCode, QString *fromGoodsCode,
                     QString *toGoodsCode);
// A frame holding "از " from and "تا " to.
QGroupBox *rangeFrame(QWidget *parent, const QString &caption, QWidget *from, QWidget *to);
// A frame holding two options; the first one is made checked when `firstChecked`.
QGroupBox *optionFrame(QWidget *parent, const QString &caption, QRadioButton *first, QRadioButton *second,
                       bool firstChecked);
QRadioButton *option(const QString &name, const QString &caption);
// The two choices of a report by rows: open ones or all (frame `rowsCaption`,
// all checked) and by date or summed ("نوع تفكيك", by date checked).
struct RowOptions {
    QRadioButton *open, *all, *byDate, *summed;
};
RowOptions rowOptions(QWidget *parent, QLayout *into, const QString &rowsCaption, const QString &openCaption,
                      const QString &allCaption);
// A multiple-selection list of the kinds the program's `sql` gives (key
// TKhadamatSN, text Sharh) with `values` bound.
QListWidget *kindsList(QWidget *parent, const QString &sql, const QVariantList &values);
// Two number boxes that copy a value into an empty partner when left.
void numberBoxes(QWidget *parent, QLineEdit **from, QLineEdit **to);
// The two request numbers; false after telling the user which box holds no
// whole number.
bool requestNumbers(const QLineEdit *from, const QLineEdit *to, std::optional<qint64> *fromNo,
                    std::optional<qint64> *toNo);
// Releases the lookups of the boxes.
void unbind(std::initializer_list<QComboBox *> boxes);

} // namespace reportparts
