#include "support/ScreenTextChecks.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QTreeView>

namespace screenchecks {

namespace {

// English words a screen may show as they are, each with its reason.
struct Allowed {
    const char *text;
    const char *reason;
};
const Allowed kAllowedWords[] = {
    {"Excel", "the spreadsheet program's name, on export buttons as users know it"},
    {"EXCEL", "the report and list screens' export button is captioned so"},
    {"Log", "the system menu's item and its screen are captioned so"},
    {"Email", "the mail address field of a supplier is captioned so"},
};

bool allowedWord(const QString &text)
{
    for (const Allowed &a : kAllowedWords)
        if (text == QLatin1String(a.text))
            return true;
    return false;
}

// Persian letters as the program writes them, so that a caption typed with
// the Persian keyboard's letters is matched too.
QString systemLetters(QString text)
{
    text.replace(QChar(0x06CC), QChar(0x064A)); // ی -> ي
    text.replace(QChar(0x06A9), QChar(0x0643)); // ک -> ك
    return text;
}

// Direction marks and blanks around a shown text.
QString bare(const QString &text)
{
    QString t = text;
    t.remove(QChar(0x200E))
        .remove(QChar(0x200F))
        .remove(QChar(0x202A))
        .remove(QChar(0x202B))
        .remove(QChar(0x202C))
        .remove(QChar(0x2066))
        .remove(QChar(0x2067))
        .remove(QChar(0x2069));
    return t.trimmed();
}

// "QLabel lblSN" or, for a widget without a name, its class under the
// nearest named parent.
QString nameOf(const QWidget *w)
{
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        return name + u' ' + w->objectName();
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (!p->objectName().isEmpty())
            return name + QStringLiteral(" in ") + p->objectName();
    return name;
}

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

// The text a view's delegate paints in a cell (grouping, dates and options
// as the grid shows them), else the model's display text.
QString shownText(const QAbstractItemView *view, const QModelIndex &index)
{
    struct Peek : QStyledItemDelegate {
        using QStyledItemDelegate::initStyleOption;
    };
    if (auto *d = qobject_cast<QStyledItemDelegate *>(view->itemDelegateForIndex(index))) {
        QStyleOptionViewItem option;
        option.initFrom(view);
        (d->*(&Peek::initStyleOption))(&option, index);
        if (option.features & QStyleOptionViewItem::HasDisplay)
            return option.text;
        return {};
    }
    return index.data(Qt::DisplayRole).toString();
}

// A caption: an identifier is a fault.
void checkCaption(const QWidget *w, const QString &what, const QString &text, QStringList &out)
{
    const QString t = bare(QString(text).remove(u'&'));
    if (isIdentifier(t) && !allowedWord(t))
        out << QStringLiteral("%1: %2 %3 is an English identifier").arg(nameOf(w), what, quoted(t));
}

// A value a user reads; `caption` heads it (a column's header, a box's label).
void checkValue(const QWidget *w, const QString &where, const QString &caption, const QString &text, QStringList &out)
{
    const QString t = bare(text);
    if (t.isEmpty())
        return;
    const QString at = where.isEmpty() ? QString() : u' ' + where;
    if (showsKey(t))
        out << QStringLiteral("%1%2: shows the key %3").arg(nameOf(w), at, quoted(t));
    else if (isNumberedName(t))
        out << QStringLiteral("%1%2: shows %3, not the name").arg(nameOf(w), at, quoted(t));
    else if (headsMoneyOrQuantity(caption) && isUngroupedNumber(t))
        out << QStringLiteral("%1%2: %3 under %4 is not grouped").arg(nameOf(w), at, quoted(t), quoted(caption));
    else if (isCompactOrShortDate(t))
        out << QStringLiteral("%1%2: the date %3 is not yyyy/mm/dd").arg(nameOf(w), at, quoted(t));
}

// The caption a form shows beside a box: the label whose buddy it is, else
// the label placed beside it in the same layout row.
QString captionOf(const QWidget *box)
{
    const QWidget *parent = box->parentWidget();
    if (!parent)
        return {};
    const QList<QLabel *> labels = parent->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    for (const QLabel *l : labels)
        if (l->buddy() == box)
            return l->text();
    const QRect g = box->geometry();
    const QLabel *best = nullptr;
    int bestGap = 0;
    for (const QLabel *l : labels) {
        if (!l->isVisible())
            continue;
        const QRect lg = l->geometry();
        if (lg.bottom() < g.top() || lg.top() > g.bottom())
            continue; // not in its row
        const int gap = lg.left() >= g.right() ? lg.left() - g.right() : g.left() - lg.right();
        if (gap < 0)
            continue;
        if (!best || gap < bestGap) {
            best = l;
            bestGap = gap;
        }
    }
    return best ? best->text() : QString();
}

void checkView(const QAbstractItemView *view, QStringList &out)
{
    const QAbstractItemModel *model = view->model();
    if (!model)
        return;
    const QHeaderView *header = nullptr;
    if (auto *t = qobject_cast<const QTableView *>(view))
        header = t->horizontalHeader();
    else if (auto *t = qobject_cast<const QTreeView *>(view))
        header = t->header();
    const bool headerShown = header && header->isVisible();
    const int rows = std::min(model->rowCount(), 60);
    for (int c = 0; c < model->columnCount(); ++c) {
        if (header && (header->isSectionHidden(c) || header->sectionSize(c) <= 0))
            continue;
        const QString caption = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        if (headerShown)
            checkCaption(view, QStringLiteral("column %1 header").arg(c), caption, out);
        for (int r = 0; r < rows; ++r) {
            if (auto *t = qobject_cast<const QTableView *>(view); t && t->isRowHidden(r))
                continue;
            const QString where = QStringLiteral("row %1 column %2").arg(r).arg(quoted(bare(caption)));
            checkValue(view, where, systemLetters(caption), shownText(view, model->index(r, c)), out);
        }
    }
}

bool sameIcon(const QIcon &a, const QIcon &b)
{
    if (a.isNull() || b.isNull())
        return false;
    return a.pixmap(16, 16).toImage() == b.pixmap(16, 16).toImage();
}

// The title and icon a user sees: a screen in the main window shows its
// sub-window's.
void checkWindow(QWidget *window, QStringList &out)
{
    QWidget *frame = window;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        frame = sub;
    checkCaption(window, QStringLiteral("window title"), frame->windowTitle(), out);
    if (!sameIcon(frame->windowIcon(), QApplication::windowIcon())
        || !sameIcon(window->windowIcon(), QApplication::windowIcon()))
        out << QStringLiteral("%1: the window does not carry the program's icon").arg(nameOf(window));
}

} // namespace

bool isIdentifier(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]*[A-Za-z][A-Za-z0-9_]*$"));
    return re.match(text).hasMatch();
}

bool showsKey(const QString &text)
{
    // A whole number with a three-digit fraction standing on its own: not
    // part of a grouped number, a date or a longer fraction.
    static const QRegularExpression re(QStringLiteral("(?<![\\d.,/])\\d+\\.\\d{3}(?![\\d.,/])"));
    return re.match(text).hasMatch();
}

bool isNumberedName(const QString &text)
{
    // A number, "_", then a Persian name.
    static const QRegularExpression re(QStringLiteral("^\\d+_\\p{Arabic}"));
    return re.match(bare(text)).hasMatch();
}

bool isUngroupedNumber(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^-?\\d{4,}(\\.\\d+)?$"));
    return re.match(bare(text)).hasMatch();
}

bool isCompactOrShortDate(const QString &text)
{
    // Standing on its own, also inside a longer text ("شماره 12 - 14050219").
    static const QRegularExpression compact(
        QStringLiteral("(?<![\\d/.,])1[34]\\d\\d(0[1-9]|1[0-2])(0[1-9]|[12]\\d|3[01])(?![\\d/.,])"));
    static const QRegularExpression shortYear(
        QStringLiteral("(?<![\\d/.,])\\d\\d/(0[1-9]|1[0-2])/(0[1-9]|[12]\\d|3[01])(?![\\d/.,])"));
    const QString t = bare(text);
    return compact.match(t).hasMatch() || shortYear.match(t).hasMatch();
}

bool headsMoneyOrQuantity(const QString &caption)
{
    static const char16_t *const words[] = {u"مبلغ",     u"قيمت", u"تعداد", u"مقدار",  u"جمع",  u"مانده", u"بدهكار",
                                            u"بستانكار", u"ريال", u"تخفيف", u"ماليات", u"نياز", u"بها"};
    const QString c = systemLetters(caption);
    for (const char16_t *w : words)
        if (c.contains(QString::fromUtf16(w)))
            return true;
    return false;
}

QStringList textFaults(QWidget *window)
{
    QStringList out;
    if (!window)
        return out;
    checkWindow(window, out);
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (!w->isVisible())
            continue;
        if (auto *l = qobject_cast<QLabel *>(w)) {
            checkCaption(l, QStringLiteral("label"), l->text(), out);
            checkValue(l, QString(), captionOf(l), l->text(), out);
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            checkCaption(b, QStringLiteral("button"), b->text(), out);
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            checkCaption(g, QStringLiteral("group"), g->title(), out);
        } else if (auto *t = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabVisible(i))
                    checkCaption(t, QStringLiteral("tab"), t->tabText(i), out);
        } else if (auto *v = qobject_cast<QAbstractItemView *>(w)) {
            // A header is read with its view.
            if (!qobject_cast<QHeaderView *>(v) && !qobject_cast<QComboBox *>(v->parentWidget())
                && v->window() == window->window())
                checkView(v, out);
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            if (!qobject_cast<QComboBox *>(e->parentWidget()))
                checkValue(e, QString(), captionOf(e), e->text(), out);
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            const QString caption = captionOf(c);
            checkValue(c, QString(), caption, c->currentText(), out);
            // What its list offers reads as the box would show it.
            for (int i = 0; i < c->count(); ++i)
                checkValue(c, QStringLiteral("entry %1").arg(i), caption, c->itemText(i), out);
        }
    }
    return out;
}

bool excused(const QString &form, const QString &fault)
{
    struct Excuse {
        const char *form;
        const char *fault; // a pattern the whole fault matches
    };
    // The site identifier (0.101) is a value users type and read, not a
    // record's key; the administrator's log screen is captioned "Logs" and
    // its options "Insert" to "Other", and it names the changed row by its key and the site by its identifier; a
    // mould's dimensions stand under "ابعاد" as "H", "W" and "L".
    static const Excuse excuses[] = {
        {"frmKelvandar", R"(rowkit::Grid in \S+ row \d+ column "كد مشخصه": shows the key ".*")"},
        {"frmLogs", R"re(.*: (window title "Logs"|button "(Insert|Update|Delete|Other)") is an English identifier)re"},
        {"frmLogs",
         R"re(rowkit::Grid in frmLogs row \d+ column "(كد رديف تغيير يافته|كد مشخصه)": shows the key ".*")re"},
        {"frmGhaleb_", R"(QLabel in rowkitDetails: label "[HWL]" is an English identifier)"},
    };
    for (const Excuse &e : excuses) {
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(QString::fromUtf8(e.fault)));
        if (form == QLatin1String(e.form) && pattern.match(fault).hasMatch())
            return true;
    }
    return false;
}

} // namespace screenchecks
