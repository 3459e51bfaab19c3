/*
 * Turns parsed definitions into fields and keeps their properties in step with the view.
 * FieldCollection parses a definition, stores the Field, has the view make its control and then
 * invalidates the view. A Field holds no row value: reads and writes go through the view's private
 * part to the current row. What it writes and how it is captioned follow from its definition, its
 * control and the view's connection.
 */
#include "platform/rowkit/Fields.h"

#include "platform/rowkit/ComboSearch.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DataViewPrivate.h"
#include "platform/rowkit/TableCatalog.h"

#include <QComboBox>
#include <QDebug>
#include <QRegularExpression>

namespace rowkit {

namespace {

// The joined table and column a field reads, when it reads one: empty for
// the view's own columns and for expressions over several columns.
std::pair<QString, QString> joinedColumn(const Field &field)
{
    if ((field.Spec().form == FieldSpec::Lookup || field.Spec().form == FieldSpec::TableLookup)
        && !field.listTable.isEmpty())
        return {field.listTable, field.listColumn};
    if (field.Spec().form != FieldSpec::Expression)
        return {};
    // "{alias.Column}": one column of a joined table, under its alias or
    // its table's name.
    static const QRegularExpression single(QStringLiteral("^\\s*(\\w+)\\.(\\w+)\\s*$"));
    // For "{res.Dsc}" the expression is res.Dsc, giving table res and column Dsc; a longer one,
    // such as a CASE, does not match and counts as no joined column.
    const QRegularExpressionMatch m = single.match(field.Spec().expression);
    if (!m.hasMatch())
        return {};
    QString table = m.captured(1);
    // Captions are looked up by table, so an alias is traded for the table it joins. Without a
    // builder, or a join of that alias, the name stands as a table name.
    if (const SelectBuilder *b = field.view()->d_func()->builder.get()) {
        for (const SelectBuilder::Join &j : b->joins())
            if (j.alias.compare(table, Qt::CaseInsensitive) == 0)
                table = j.tableName;
    }
    return {table, m.captured(2)};
}

} // namespace

Field::Field(CDataView *view, FieldSpec spec, int mode) : m_view(view), m_spec(std::move(spec)), m_mode(mode)
{
    if (!m_spec.alias.isEmpty())
        m_name = m_spec.alias;
    else if (m_spec.form == FieldSpec::Column)
        m_name = m_spec.column;
}

Field::~Field() = default;

bool Field::HasCombo() const
{
    return m_kind.type == ComponentKind::DataCombo || qobject_cast<QComboBox *>(m_component.data());
}

// Captions, key detection and IsReadOnly() all hang on this answer. "KalaID->Dsc" with a combo
// writes KalaID; without a combo it writes nothing.
QString Field::WriteColumn() const
{
    switch (m_spec.form) {
    case FieldSpec::Column: return m_spec.column;
    case FieldSpec::Lookup:
    case FieldSpec::TableLookup:
    case FieldSpec::KeyExpression: {
        // A list of the referred rows writes the key it refers by.
        if (!HasCombo())
            return {};
        // The table name may carry a schema, so only the part after the last dot is compared. With
        // a combo, "aKala.VahedeSanjeshID->Dsc" writes its key in a view of aKala or dbo.aKala,
        // and nothing in a view of another table, where the key belongs to a joined row.
        const QString table = m_view->TableName().section(u'.', -1);
        if (m_spec.keyOwner.isEmpty() || same(m_spec.keyOwner, table))
            return m_spec.keyColumn;
        return {};
    }
    default: return {};
    }
}

void Field::setComponent(QWidget *widget, const ComponentKind &kind)
{
    // This is a QPointer: if the widget is destroyed elsewhere it turns null while the kind stays,
    // so a DataCombo field still counts as a combo.
    m_component = widget;
    m_kind = kind;
}

QVariant Field::Value() const
{
    CDataView::Private *d = m_view->d_func();
    return d->fieldValue(this, d->current);
}

void Field::SetValue(const QVariant &value)
{
    CDataView::Private *d = m_view->d_func();
    d->setFieldValue(this, d->current, value, true);
}

QString Field::Text() const
{
    CDataView::Private *d = m_view->d_func();
    return d->fieldText(this, d->current);
}

void Field::SetText(const QString &text)
{
    CDataView::Private *d = m_view->d_func();
    // Unset and null differ here. A text that matches no item or option gives a null value, which
    // is written; v stays unset, and nothing is written, when the field counts as a combo but has
    // no combo box.
    std::optional<QVariant> v;
    if (HasCombo()) {
        // The item whose text matches.
        if (auto *c = qobject_cast<QComboBox *>(m_component.data())) {
            const int i = ComboSearch::indexOfText(c, text);
            v = i >= 0 ? c->itemData(i) : QVariant();
        }
    } else if (!optionCaptions().isEmpty()) {
        const int i = optionCaptions().indexOf(text.trimmed());
        // With an option base of 1 and captions A and B, the text B has index 1 and gives 2.
        v = i >= 0 ? QVariant::fromValue(qint64(m_optionBase + i)) : QVariant();
    } else {
        d->takeTyped(this, text, true);
        return;
    }
    if (v)
        d->setFieldValue(this, d->current, *v, true);
}

// Asks givenCaption() and not Caption(), which calls back here and would recurse without end. A
// caption equal to the name or the definition counts as none, because those are givenCaption()'s
// last resort.
bool Field::HasCaption() const
{
    const QString c = givenCaption().trimmed();
    return !c.isEmpty() && c != m_name && c != m_spec.text;
}

bool Field::IsRecordKey() const
{
    const QString column = WriteColumn().isEmpty() ? m_name : WriteColumn();
    // Without the empty test, a field with neither column nor name would match a view that has no
    // key column.
    const QString &key = m_view->d_func()->keyColumn;
    return column.endsWith(QLatin1String("SN"), Qt::CaseInsensitive)
        || (!key.isEmpty() && column.compare(key, Qt::CaseInsensitive) == 0);
}

QString Field::Caption() const
{
    if (IsRecordKey() && !HasCaption())
        return QStringLiteral("شماره سيستم");
    return givenCaption();
}

// The first source that answers wins: the screen, the dictionary by written column, by alias, by
// joined table, then the kind's caption, then the name.
QString Field::givenCaption() const
{
    // Empty means not set, so SetCaption with an empty text brings the fallbacks back.
    if (!m_caption.isEmpty())
        return m_caption;
    if (Connection *c = m_view->connection()) {
        // The dictionary's caption, also when it is empty on purpose (keys
        // and links show none).
        const QString column = WriteColumn().isEmpty() ? m_name : WriteColumn();
        if (c->HasFieldCaption(m_view->TableName(), column))
            return c->FieldCaption(m_view->TableName(), column);
        if (!m_spec.alias.isEmpty() && c->HasFieldCaption(m_view->TableName(), m_spec.alias))
            return c->FieldCaption(m_view->TableName(), m_spec.alias);
        // A column of a joined table is captioned as its own table captions
        // it ("tDarkhast.DarkhastNO"), not by the name it is read under.
        const auto [joinedTable, joinedName] = joinedColumn(*this);
        if (!joinedTable.isEmpty() && c->HasFieldCaption(joinedTable, joinedName))
            return c->FieldCaption(joinedTable, joinedName);
    }
    // A check box captioned by its kind heads its column with that caption.
    if (m_kind.type == ComponentKind::CheckBox && !m_kind.caption.isEmpty())
        return m_kind.caption;
    return m_name.isEmpty() ? m_spec.text : m_name;
}

void Field::SetCaption(const QString &caption)
{
    m_caption = caption;
    CDataView::Private *d = m_view->d_func();
    if (d->panel && m_component)
        d->panel->setCaption(m_component, Caption());
    if (const FieldBinding *b = d->bindingOf(this)) {
        if (d->applied) {
            if (b->valueColumn >= 0)
                d->model->setCaption(b->valueColumn, Caption());
            if (b->displayColumn >= 0)
                d->model->setCaption(b->displayColumn, Caption());
        }
    }
}

void Field::SetFormat(const QString &format)
{
    m_format = format;
    CDataView::Private *d = m_view->d_func();
    if (d->applied)
        d->applyGridColumns();
}

void Field::SetOptionBase(int base)
{
    m_optionBase = base;
    CDataView::Private *d = m_view->d_func();
    // While this flag is down, SetCaption and SetFormat leave the grid alone.
    d->applied = false;
}

void Field::SetShowsName(bool on)
{
    m_showsName = on;
    m_view->d_func()->applied = false;
}

void Field::SetLockInsert(bool lock)
{
    m_lockInsert = lock;
    m_view->d_func()->applyLocks();
}

void Field::SetLockUpdate(bool lock)
{
    m_lockUpdate = lock;
    m_view->d_func()->applyLocks();
}

void Field::RefreshCombo(int listColumns, int boundColumns)
{
    Q_UNUSED(listColumns);
    Q_UNUSED(boundColumns);
    m_view->d_func()->fillCombo(this);
}

void Field::Refresh()
{
    m_view->d_func()->showCurrent();
}

// The kind's own options come first; otherwise the widget is asked, if it is a frame. SetText
// takes an empty list to mean that the field has no options to match.
QStringList Field::optionCaptions() const
{
    if (m_kind.type == ComponentKind::Frame && !m_kind.options.isEmpty())
        return m_kind.options;
    if (m_component && DetailPanel::typeOf(m_component) == ComponentKind::Frame)
        return DetailPanel::optionCaptions(m_component);
    return {};
}

// ------------------------------------------------------------ FieldCollection

Field *FieldCollection::Add(const QString &definition, const QString &kindText, int mode)
{
    QString error;
    const auto spec = FieldSpec::parse(definition, &error);
    if (!spec) {
        qWarning().noquote() << "rowkit:" << error;
        return nullptr;
    }
    // Definition and kind are both checked before a field is made, so a bad one leaves the
    // collection as it was. The parsed kind serves only as that check; makeComponent() is given
    // the text.
    const auto kind = ComponentKind::parse(kindText, &error);
    if (!kind) {
        qWarning().noquote() << "rowkit:" << error;
        return nullptr;
    }
    auto field = std::make_unique<Field>(m_view, *spec, mode);
    // Fields are held by unique_ptr, so this pointer stays good while the vector grows, up to
    // Clear().
    Field *f = field.get();
    m_fields.push_back(std::move(field));
    m_view->d_func()->makeComponent(f, kindText, nullptr);
    m_view->d_func()->invalidate();
    return f;
}

Field *FieldCollection::Add(const QString &definition, QWidget *component, int mode)
{
    if (!component)
        return Add(definition, QString(), mode);
    QString error;
    const auto spec = FieldSpec::parse(definition, &error);
    if (!spec) {
        qWarning().noquote() << "rowkit:" << error;
        return nullptr;
    }
    auto field = std::make_unique<Field>(m_view, *spec, mode);
    Field *f = field.get();
    m_fields.push_back(std::move(field));
    m_view->d_func()->makeComponent(f, QString(), component);
    m_view->d_func()->invalidate();
    return f;
}

void FieldCollection::AddAllFields(int keyFieldMode)
{
    CDataView::Private *d = m_view->d_func();
    const QString source = d->viewName.isEmpty() ? d->table : d->viewName;
    QStringList columns;
    try {
        columns = d->catalog().columns(source);
    } catch (const std::exception &e) {
        qWarning().noquote() << "rowkit:" << e.what();
        return;
    }
    const QString kind = d->detailHost ? QStringLiteral("TextBox") : QString();
    for (const QString &c : columns) {
        const bool key = c.endsWith(QLatin1String("SN"), Qt::CaseInsensitive);
        Add(c, kind, key ? keyFieldMode : 0);
    }
}

// Three passes, so that a weaker match does not hide a stronger one: with "KalaID->Dsc" added
// before a plain "KalaID", asking for KalaID gives the plain column. Within a pass the first field
// added wins.
Field *FieldCollection::Item(const QString &name) const
{
    const QString n = name.trimmed();
    for (const auto &f : m_fields) {
        if (same(f->FieldName(), n))
            return f.get();
    }
    for (const auto &f : m_fields) {
        if (f->Spec().isLookup() && same(f->Spec().keyColumn, n))
            return f.get();
    }
    for (const auto &f : m_fields) {
        if (same(f->Spec().text, n))
            return f.get();
    }
    return nullptr;
}

Field *FieldCollection::Item(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return m_fields.at(size_t(index)).get();
}

// Controls are let go before the fields, since the fields hold the pointers to them. Pointers
// handed out by Add or Item are dead afterwards.
void FieldCollection::Clear()
{
    CDataView::Private *d = m_view->d_func();
    for (const auto &f : m_fields) {
        if (f->Kind().type != ComponentKind::None && f->Component() && d->panel)
            d->panel->remove(f->Component());
        else if (f->Component() && d->panel)
            d->panel->forget(f->Component());
    }
    m_fields.clear();
    d->invalidate();
}

} // namespace rowkit
