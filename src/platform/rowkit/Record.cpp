/*
 * Finds row values and validation messages by field name, ignoring case, with a walk through a
 * list in which the first match wins.
 */
#include "platform/rowkit/Record.h"
#include "platform/rowkit/Values.h"

namespace rowkit {

Record::Record(QStringList names, QVariantList values) : m_names(std::move(names)), m_values(std::move(values))
{
    // Missing values become null and surplus ones are cut, so an index from indexOf fits m_values
    // too.
    m_values.resize(m_names.size());
}

int Record::indexOf(QStringView name) const
{
    for (int i = 0; i < m_names.size(); ++i) {
        if (QStringView(m_names.at(i)).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant Record::value(QStringView name) const
{
    const int i = indexOf(name);
    return i < 0 ? QVariant() : m_values.at(i);
}

QString Record::text(QStringView name) const
{
    return valueText(value(name));
}

// Asking for an unknown field appends it with an empty message, which isEmpty and items pass over
// while it is blank. The reference must not be kept past the next new field.
QString &ValidationMessages::operator[](const QString &field)
{
    for (auto &item : m_items) {
        if (item.first.compare(field, Qt::CaseInsensitive) == 0)
            return item.second;
    }
    m_items.append({field, QString()});
    return m_items.last().second;
}

bool ValidationMessages::isEmpty() const
{
    for (const auto &item : m_items) {
        if (!item.second.trimmed().isEmpty())
            return false;
    }
    return true;
}

QList<QPair<QString, QString>> ValidationMessages::items() const
{
    QList<QPair<QString, QString>> out;
    for (const auto &item : m_items) {
        if (!item.second.trimmed().isEmpty())
            out << item;
    }
    return out;
}

} // namespace rowkit
