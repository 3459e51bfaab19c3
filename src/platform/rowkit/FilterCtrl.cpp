/*
 * Lets the user narrow a data view by conditions of field, operator and value, and turns them into
 * SQL. While a FilterEditor exists, its lines are the conditions; otherwise the list kept in
 * FilterCtrl is. DoFilter() takes them, has BuildCondition() make comparisons with bound values,
 * hands the result to the view and refreshes it. The editor's choices and the checks on a
 * condition both come from filterables(), so they agree on which fields exist. ToClip() and
 * FromClip() carry the conditions as JSON text.
 */
#include "platform/rowkit/FilterCtrl.h"

#include "db/PersianText.h"
#include "db/ReportQuery.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DataView.h"
#include "platform/rowkit/DataViewPrivate.h"
#include "platform/rowkit/DateEntry.h"
#include "platform/rowkit/Fields.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/Values.h"

#include <QComboBox>
#include <QGridLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace rowkit {

namespace {

// A field the filter can compare: its SQL column and what it holds. Text
// and numbers are told apart by the column the view read (Unknown before the
// view's first load: the value is then compared as typed).
struct Filterable {
    enum Type { Unknown, Text, Number, Date };
    QString name;
    QString caption;
    QString column;
    Type type = Unknown;
    ValueKind kind = ValueKind::Other;
};

// The kind of the column the filter compares: a lookup's referred column
// (also when a combo edits its key), otherwise the field's own value.
ValueKind comparedKind(const CDataView &view, const Field &f)
{
    const CDataView::Private *d = view.d_func();
    const FieldBinding *b = d->bindingOf(&f);
    // Without a binding the column's kind is not known; filterable() then leaves the type Unknown
    // unless the field is a date.
    if (!b)
        return ValueKind::Other;
    const bool lookup = f.Spec().form != FieldSpec::Column;
    // "KalaID->Dsc" with a combo edits a key but is filtered by Dsc; taking the value slot would
    // judge the user's text by the key's kind.
    return d->model->slotKind(lookup && b->displaySlot >= 0 ? b->displaySlot : b->valueSlot);
}

// Gives nothing for a field with no single column to compare: expressions of both forms, and a
// lookup whose join alias is still empty.
std::optional<Filterable> filterable(const CDataView &view, const Field &f)
{
    const FieldSpec &s = f.Spec();
    Filterable r{f.FieldName(), f.Caption(), {}};
    r.kind = comparedKind(view, f);
    if (f.IsDate())
        r.type = Filterable::Date;
    else if (r.kind == ValueKind::Text)
        r.type = Filterable::Text;
    else if (r.kind == ValueKind::Integer || r.kind == ValueKind::Decimal || r.kind == ValueKind::Key)
        r.type = Filterable::Number;
    switch (s.form) {
    // The view's own columns are qualified by its table, since a joined table may have a column of
    // the same name.
    case FieldSpec::Column: r.column = view.TableName() + u'.' + s.column; break;
    case FieldSpec::Lookup:
        if (f.lookupAlias.isEmpty())
            return std::nullopt;
        r.column = f.lookupAlias + u'.' + s.column;
        break;
    case FieldSpec::TableLookup: r.column = s.table + u'.' + s.column; break;
    default: return std::nullopt;
    }
    return r;
}

QList<Filterable> filterables(const CDataView &view)
{
    QList<Filterable> list;
    auto &fields = const_cast<CDataView &>(view).Fields();
    for (const auto &f : fields) {
        // Fields of modes 1 and 3 are left out, so a condition naming one is refused as unknown.
        if (f->InGrid())
            if (const auto r = filterable(view, *f))
                list << *r;
    }
    return list;
}

std::optional<Filterable> findFilterable(const CDataView &view, const QString &name)
{
    for (const Filterable &f : filterables(view))
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return std::nullopt;
}

// Conditions and clips store the codes, and the comparison signs among them are also written into
// the SQL as they stand. The order is that of the editor's list, whose first entry is the default.
const QList<QPair<QString, QString>> &operatorList()
{
    static const QList<QPair<QString, QString>> ops = {
        {QStringLiteral("="), QStringLiteral("مساوي")},     {QStringLiteral("<>"), QStringLiteral("مخالف")},
        {QStringLiteral(">"), QStringLiteral("بزرگتر از")}, {QStringLiteral(">="), QStringLiteral("بزرگتر يا مساوي")},
        {QStringLiteral("<"), QStringLiteral("كوچكتر از")}, {QStringLiteral("<="), QStringLiteral("كوچكتر يا مساوي")},
        {QStringLiteral("like"), QStringLiteral("شامل")},   {QStringLiteral("begins"), QStringLiteral("شروع با")},
    };
    return ops;
}

} // namespace

// The editor: one line per condition (field, operator, value, remove) and a
// button for a new line.
class FilterEditor : public QWidget {
public:
    // The fields are read once, here. Fields added to the view later are offered only after
    // SetFilterPictureBox() has built a new editor.
    FilterEditor(const CDataView *view, QWidget *parent) : QWidget(parent), m_fields(filterables(*view))
    {
        setObjectName(QStringLiteral("FilterEditor"));
        setLayoutDirection(Qt::RightToLeft);
        auto *outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        m_lines = new QGridLayout;
        outer->addLayout(m_lines);
        auto *add = new QPushButton(QStringLiteral("شرط جديد"), this);
        add->setObjectName(QStringLiteral("cmdAddCondition"));
        outer->addWidget(add, 0, Qt::AlignRight);
        outer->addStretch();
        connect(add, &QPushButton::clicked, this, [this] { addLine({}); });
    }

    QList<FilterCondition> conditions() const
    {
        QList<FilterCondition> list;
        for (const Line &l : m_items)
            list << FilterCondition{l.field->currentData().toString(), l.op->currentData().toString(), l.value->text()};
        return list;
    }

    void setConditions(const QList<FilterCondition> &conditions)
    {
        while (!m_items.isEmpty())
            removeLine(0);
        for (const FilterCondition &c : conditions)
            addLine(c);
    }

private:
    struct Line {
        QComboBox *field;
        QComboBox *op;
        QLineEdit *value;
        QToolButton *remove;
    };

    void addLine(const FilterCondition &c)
    {
        Line l{new QComboBox(this), new QComboBox(this), new QLineEdit(this), new QToolButton(this)};
        for (const Filterable &f : m_fields)
            l.field->addItem(f.caption.isEmpty() ? f.name : f.caption, f.name);
        for (const auto &[code, caption] : operatorList())
            l.op->addItem(caption, code);
        // findData() gives -1 for an unknown or empty name, and qMax turns that into the first
        // entry, so a new line starts on the first field and "=". Field names match without regard
        // to case, operator codes exactly.
        l.field->setCurrentIndex(qMax(0, l.field->findData(c.field, Qt::UserRole, Qt::MatchFixedString)));
        l.op->setCurrentIndex(qMax(0, l.op->findData(c.op)));
        l.value->setText(c.value);
        l.remove->setText(QStringLiteral("حذف"));
        // rowCount() does not shrink when a line is removed, so a new line lands below the
        // existing ones.
        const int row = m_lines->rowCount();
        m_lines->addWidget(l.field, row, 0);
        m_lines->addWidget(l.op, row, 1);
        m_lines->addWidget(l.value, row, 2);
        m_lines->addWidget(l.remove, row, 3);
        QToolButton *remove = l.remove;
        // The button is captured, not the line's index, because removing an earlier line shifts
        // the indexes.
        connect(remove, &QToolButton::clicked, this, [this, remove] {
            for (int i = 0; i < m_items.size(); ++i)
                if (m_items[i].remove == remove)
                    return removeLine(i);
        });
        m_items << l;
    }

    void removeLine(int i)
    {
        const Line l = m_items.takeAt(i);
        for (QWidget *w : {static_cast<QWidget *>(l.field), static_cast<QWidget *>(l.op),
                           static_cast<QWidget *>(l.value), static_cast<QWidget *>(l.remove)}) {
            m_lines->removeWidget(w);
            w->hide();
            // This can run inside the clicked signal of the very button being removed, so deletion
            // waits for the event loop; hide() takes the widgets from sight until then.
            w->deleteLater();
        }
    }

    QList<Filterable> m_fields;
    QGridLayout *m_lines;
    QList<Line> m_items;
};

FilterCtrl::FilterCtrl(CDataView *view, QObject *parent) : QObject(parent), m_view(view) {}

FilterCtrl::~FilterCtrl()
{
    delete m_editor.data();
}

QStringList FilterCtrl::Operators()
{
    QStringList l;
    for (const auto &[code, caption] : operatorList())
        l << code;
    return l;
}

QString FilterCtrl::OperatorCaption(const QString &op)
{
    for (const auto &[code, caption] : operatorList())
        if (code == op)
            return caption;
    return {};
}

void FilterCtrl::SetDataView(CDataView *view)
{
    if (view == m_view)
        return;
    m_view = view;
    // The editor must go before SetFilterPictureBox(), which starts by reading Conditions(): a
    // living editor would bring the old view's conditions back into the cleared list.
    delete m_editor.data();
    m_conditions.clear();
    SetFilterPictureBox(m_panel);
}

void FilterCtrl::SetFilterPictureBox(QWidget *panel)
{
    // The conditions outlive the editor.
    m_conditions = Conditions();
    // The copy above has to come first, as the editor's lines hold edits that m_conditions has not
    // seen.
    delete m_editor.data();
    m_panel = panel;
    if (!m_panel || !m_view)
        return;
    m_editor = new FilterEditor(m_view, m_panel);
    if (!m_panel->layout()) {
        auto *l = new QVBoxLayout(m_panel);
        l->setContentsMargins(0, 0, 0, 0);
    }
    m_panel->layout()->addWidget(m_editor);
    m_editor->setConditions(m_conditions);
}

QList<FilterCondition> FilterCtrl::Conditions() const
{
    return m_editor ? m_editor->conditions() : m_conditions;
}

void FilterCtrl::SetConditions(const QList<FilterCondition> &conditions)
{
    m_conditions = validOnly(conditions);
    if (m_editor)
        m_editor->setConditions(m_conditions);
}

QString FilterCtrl::FilterClip() const
{
    const QList<FilterCondition> c = Conditions();
    return c.isEmpty() ? QString() : ToClip(c);
}

void FilterCtrl::SetFilterClip(const QString &clip)
{
    // A text that is no JSON reads as an empty list, so it clears the conditions.
    SetConditions(FromClip(clip));
}

// Drops conditions with an unknown operator or field, such as those of a clip made for another
// view. With no view there is nothing to check against and all are kept.
QList<FilterCondition> FilterCtrl::validOnly(const QList<FilterCondition> &conditions) const
{
    if (!m_view)
        return conditions;
    QList<FilterCondition> ok;
    for (const FilterCondition &c : conditions)
        if (Operators().contains(c.op) && findFilterable(*m_view, c.field))
            ok << c;
    return ok;
}

bool FilterCtrl::DoFilter()
{
    if (!m_view)
        return false;
    const QList<FilterCondition> conditions = Conditions();
    // No conditions means showing everything, which counts as success.
    if (conditions.isEmpty()) {
        UnFilter();
        return true;
    }
    QString sql;
    QVariantList params;
    QString error;
    if (!BuildCondition(*m_view, conditions, sql, params, &error)) {
        QWidget *over = m_form ? m_form.data() : m_view->Grid() ? m_view->Grid()->window() : nullptr;
        Prompts::messageBox(error, Prompts::Exclamation | Prompts::MsgBoxRtlReading, QStringLiteral("فيلتر"), over);
        return false;
    }
    m_view->SetFilter(sql, params);
    m_view->Refresh();
    return true;
}

void FilterCtrl::UnFilter()
{
    if (!m_view)
        return;
    m_view->ClearFilter();
    m_view->Refresh();
}

// Joins the conditions with AND, in order, adding one mark and one value for each so that the
// marks and params stay aligned. sql and params are written only when all conditions pass; a
// refusal leaves them untouched and fills error when one is given.
bool FilterCtrl::BuildCondition(const CDataView &view, const QList<FilterCondition> &conditions, QString &sql,
                                QVariantList &params, QString *error)
{
    const auto refuse = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    const db::Engine engine = view.connection() ? view.connection()->serverInfo().engine : db::Engine::SQLite;
    QStringList parts;
    QVariantList values;
    for (const FilterCondition &c : conditions) {
        const auto f = findFilterable(view, c.field);
        if (!f)
            return refuse(QStringLiteral("ستون %1 در فهرست نيست").arg(c.field));
        // The comparison signs go into the SQL text itself, not into a parameter, so the code must
        // be one of the listed ones.
        if (!FilterCtrl::Operators().contains(c.op))
            return refuse(QStringLiteral("عملگر %1 شناخته نيست").arg(c.op));
        const QString named = QStringLiteral("«%1»: ").arg(f->caption.isEmpty() ? f->name : f->caption);
        QString value = DateEntry::latinDigits(c.value.trimmed());
        // The typed text stays the bound value for an unknown type and for an empty date; a number
        // is replaced by its parsed value.
        QVariant bound = value;
        if (f->type == Filterable::Date && !value.isEmpty()) {
            const DateEntry::Reading r = DateEntry::read(value);
            if (r.state != DateEntry::Reading::Valid)
                return refuse(named + QStringLiteral("تاريخ معتبر نيست"));
            value = r.compact();
            bound = value;
        } else if (f->type == Filterable::Number) {
            const auto number = fromUserText(value, f->kind);
            // A number that parses to null is refused as well, because a comparison with NULL
            // matches no row.
            if (!number || number->isNull())
                return refuse(named + QStringLiteral("عدد معتبر نيست"));
            bound = *number;
        }
        const bool pattern = c.op == QLatin1String("like") || c.op == QLatin1String("begins");
        if (pattern) {
            // Any column compares as text here: numbers by their digits.
            parts << persian::searchableSql(QStringLiteral("CAST(%1 AS VARCHAR(4000))").arg(f->column), engine)
                    + QStringLiteral(" LIKE ? ESCAPE '\\'");
            // The value is escaped before the wildcards go on, so that a typed % is not taken for
            // one of them: ab gives %ab% for like and ab% for begins.
            const QString v = db::ReportQuery::escapeLike(persian::searchableValue(value));
            values << (c.op == QLatin1String("like") ? u'%' + v + u'%' : v + u'%');
        } else if (f->type == Filterable::Text && (c.op == QLatin1String("=") || c.op == QLatin1String("<>"))) {
            // Column and value are both put in searchable form; doing so on one side only could
            // make equal texts differ.
            parts << QStringLiteral("%1 %2 ?").arg(persian::searchableSql(f->column, engine), c.op);
            values << persian::searchableValue(value);
        } else {
            // Here the column is compared as stored, so a text value is brought to the system's
            // letters and not to the searchable form.
            parts << QStringLiteral("%1 %2 ?").arg(f->column, c.op);
            values << (f->type == Filterable::Text ? QVariant(persian::toSystemLetters(value)) : bound);
        }
    }
    sql = parts.join(QLatin1String(" AND "));
    params = values;
    return true;
}

// One condition gives a text like {"conditions":[{"field":"KalaID","op":">=","value":"5"}]};
// FromClip() relies on the same member names.
QString FilterCtrl::ToClip(const QList<FilterCondition> &conditions)
{
    QJsonArray list;
    for (const FilterCondition &c : conditions)
        list.append(QJsonObject{
            {QStringLiteral("field"), c.field}, {QStringLiteral("op"), c.op}, {QStringLiteral("value"), c.value}});
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("conditions"), list}}).toJson(QJsonDocument::Compact));
}

QList<FilterCondition> FilterCtrl::FromClip(const QString &clip)
{
    QList<FilterCondition> list;
    const QJsonDocument doc = QJsonDocument::fromJson(clip.toUtf8());
    // An entry without an op gets an empty one and survives here; validOnly() drops it when the
    // conditions are set on a view.
    for (const QJsonValue &v : doc.object().value(QStringLiteral("conditions")).toArray()) {
        const QJsonObject o = v.toObject();
        list << FilterCondition{o.value(QStringLiteral("field")).toString(), o.value(QStringLiteral("op")).toString(),
                                o.value(QStringLiteral("value")).toString()};
    }
    return list;
}

} // namespace rowkit
