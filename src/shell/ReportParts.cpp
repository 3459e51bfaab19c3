/*
 * Builds the filter controls that report dialogs share and reads some of them back. Combo boxes
 * and the list are filled through gMainConnection and stay empty without it. The controls are
 * handed out by return value or out-pointer, and the frame builders group them under captions.
 * unbind() is the counterpart of the binding done in rangeBox().
 */
#include "shell/ReportParts.h"

#include "db/TypedNumbers.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "shell/QueryFilters.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace reportparts {

// `bound` and `shown` name columns of `sql`, so the query has to return both.
QComboBox *rangeBox(QWidget *parent, const QString &name, const QString &sql, const QString &bound,
                    const QString &shown)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    if (gMainConnection)
        gMainConnection->BindComponent(c, sql, bound, shown);
    // Starts the box with no row chosen, whatever the binding selected.
    c->setCurrentIndex(-1);
    return c;
}

// The four out-pointers are written without a check, so none may be null. Both boxes of a range
// run the same query, ordered by code, and so list the same rows in the same order.
void groupAndGoodsBoxes(QWidget *parent, QComboBox **fromGroup, QComboBox **toGroup, QComboBox **fromGoods,
                        QComboBox **toGoods, queryfilters::Pairing pairing)
{
    const QString groups =
        QStringLiteral("SELECT GorooheKalaSN, GorooheKalaCode, Dsc FROM vw_aGorooheKala ORDER BY GorooheKalaCode");
    const QString goods = QStringLiteral("SELECT KalaSN, KalaCode, Dsc FROM vw_aKala ORDER BY KalaCode");
    const QString code = QStringLiteral("GorooheKalaCode"), goodsCode = QStringLiteral("KalaCode"),
                  dsc = QStringLiteral("Dsc");
    *fromGroup = rangeBox(parent, QStringLiteral("dbcFGKala"), groups, code, dsc);
    *toGroup = rangeBox(parent, QStringLiteral("dbcTGKala"), groups, code, dsc);
    *fromGoods = rangeBox(parent, QStringLiteral("dbcFKala"), goods, goodsCode, dsc);
    *toGoods = rangeBox(parent, QStringLiteral("dbcTKala"), goods, goodsCode, dsc);
    queryfilters::pairRange(*fromGroup, *toGroup, pairing);
    queryfilters::pairRange(*fromGoods, *toGoods, pairing);
}

// Group codes stay variants, while goods codes become text, so an invalid or null variant for a
// goods box arrives as an empty string.
void readGoodsRanges(const QComboBox *fromGroup, const QComboBox *toGroup, const QComboBox *fromGoods,
                     const QComboBox *toGoods, QVariant *fromGroupCode, QVariant *toGroupCode, QString *fromGoodsCode,
                     QString *toGoodsCode)
{
    *fromGroupCode = queryfilters::listedValue(fromGroup);
    *toGroupCode = queryfilters::listedValue(toGroup);
    *fromGoodsCode = queryfilters::listedValue(fromGoods).toString();
    *toGoodsCode = queryfilters::listedValue(toGoods).toString();
}

// Adding the boxes to the frame's layout makes the frame their parent, whatever parent they had
// before, so they are deleted with it.
QGroupBox *rangeFrame(QWidget *parent, const QString &caption, QWidget *from, QWidget *to)
{
    auto *frame = new QGroupBox(caption, parent);
    auto *l = new QGridLayout(frame);
    l->addWidget(new QLabel(QStringLiteral("از "), frame), 0, 0);
    l->addWidget(from, 0, 1);
    l->addWidget(new QLabel(QStringLiteral("تا "), frame), 1, 0);
    l->addWidget(to, 1, 1);
    return frame;
}

// Both buttons become children of the same frame, and radio buttons with one parent exclude each
// other. Two frames therefore hold independent choices.
QGroupBox *optionFrame(QWidget *parent, const QString &caption, QRadioButton *first, QRadioButton *second,
                       bool firstChecked)
{
    auto *frame = new QGroupBox(caption, parent);
    auto *l = new QVBoxLayout(frame);
    l->addWidget(first);
    l->addWidget(second);
    (firstChecked ? first : second)->setChecked(true);
    return frame;
}

// Made without a parent: nothing owns the button until optionFrame() takes it into a frame.
QRadioButton *option(const QString &name, const QString &caption)
{
    auto *o = new QRadioButton(caption);
    o->setObjectName(name);
    return o;
}

// Makes two separate choices, one frame above the other. The false passed for the first frame
// checks o.all at the start, and the true for the second checks o.byDate.
RowOptions rowOptions(QWidget *parent, QLayout *into, const QString &rowsCaption, const QString &openCaption,
                      const QString &allCaption)
{
    RowOptions o{option(QStringLiteral("optOpenDarkhast"), openCaption),
                 option(QStringLiteral("optAllDarkhast"), allCaption),
                 option(QStringLiteral("optTafkik"), QStringLiteral("به تفكيك تاريخ")),
                 option(QStringLiteral("optSarjam"), QStringLiteral("سرجمع تاريخ"))};
    auto *column = new QVBoxLayout;
    column->addWidget(optionFrame(parent, rowsCaption, o.open, o.all, false));
    column->addWidget(optionFrame(parent, QStringLiteral("نوع تفكيك"), o.byDate, o.summed, true));
    // QLayout itself has addItem() but no addLayout(), so the column goes in as an item.
    into->addItem(column);
    return o;
}

// The query must return TKhadamatSN and Sharh, the two columns the list is filled from. Several
// rows can be selected at once.
QListWidget *kindsList(QWidget *parent, const QString &sql, const QVariantList &values)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QStringLiteral("lstAnbar"));
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    if (gMainConnection)
        queryfilters::fillKeyedList(list, gMainConnection->db().query(sql, values), QStringLiteral("TKhadamatSN"),
                                    QStringLiteral("Sharh"));
    return list;
}

void numberBoxes(QWidget *parent, QLineEdit **from, QLineEdit **to)
{
    *from = new QLineEdit(parent);
    (*from)->setObjectName(QStringLiteral("txtFShomareh"));
    *to = new QLineEdit(parent);
    (*to)->setObjectName(QStringLiteral("txtTShomareh"));
    // Called once in each order, so that each box takes both roles of the pairing.
    queryfilters::pairNumbers(*from, *to);
    queryfilters::pairNumbers(*to, *from);
}

// Reads `from` first and stops at the first box that fails, so the user sees one message at a
// time. The numbers count only when the result is true: with a readable `from` and an unreadable
// `to`, *fromNo has already been overwritten when false is returned.
bool requestNumbers(const QLineEdit *from, const QLineEdit *to, std::optional<qint64> *fromNo,
                    std::optional<qint64> *toNo)
{
    for (const auto &[box, number, label] :
         {std::tuple{from, fromNo, db::kFromRequestNumber}, std::tuple{to, toNo, db::kToRequestNumber}}) {
        bool ok = false;
        *number = db::wholeNumber(box->text(), &ok);
        if (!ok) {
            using namespace rowkit::Prompts;
            mdlTemplate::MsgBox(db::notWholeNumber(label), Critical | MsgBoxRight | MsgBoxRtlReading,
                                QStringLiteral("خطا"));
            return false;
        }
    }
    return true;
}

// Meant for boxes bound through gMainConnection; once that connection is gone, the call does
// nothing.
void unbind(std::initializer_list<QComboBox *> boxes)
{
    if (!gMainConnection)
        return;
    for (QComboBox *c : boxes)
        gMainConnection->UnboundComponent(c);
}

} // namespace reportparts
