/*
 * Parses the text of one field definition into a FieldSpec. A leading brace means an expression
 * and a text without "->" a plain column; otherwise a key column stands before the arrow, and a
 * braced expression, a column or a table with its column after it. A failure yields nullopt and
 * writes its reason to `error` if one is given; success leaves `error` untouched.
 */
#include "platform/rowkit/FieldSpec.h"

#include <QRegularExpression>

namespace rowkit {

namespace {

const QString kName = QStringLiteral("[A-Za-z_][A-Za-z0-9_]*");

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// "<rest> as Alias" at the end of `text`: the alias, and the text before it.
bool splitAlias(const QString &text, QString &before, QString &alias)
{
    // The end anchor makes the last "as" count: "a as b as c" splits into "a as b" and "c", and
    // the first part then fails the caller's name check.
    static const QRegularExpression re(QStringLiteral("^(.*?)\\s+as\\s+(%1)\\s*$").arg(kName),
                                       QRegularExpression::CaseInsensitiveOption
                                           | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    before = m.captured(1).trimmed();
    alias = m.captured(2);
    return true;
}

// "{expr} as Alias": the expression and its alias.
bool parseBraced(const QString &text, QString &expression, QString &alias, QString *error)
{
    // Taking the last brace lets an expression contain braces: "{a{b}c} as X" gives "a{b}c" and
    // "X".
    const qsizetype close = text.lastIndexOf(u'}');
    if (!text.startsWith(u'{') || close < 0)
        return fail(error, QStringLiteral("expression without its closing brace: %1").arg(text));
    expression = text.mid(1, close - 1).trimmed();
    if (expression.isEmpty())
        return fail(error, QStringLiteral("empty expression: %1").arg(text));
    const QString tail = text.mid(close + 1);
    static const QRegularExpression re(QStringLiteral("^\\s*as\\s+(%1)\\s*$").arg(kName),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(tail);
    if (!m.hasMatch())
        return fail(error, QStringLiteral("an expression needs an alias after \"as\": %1").arg(text));
    alias = m.captured(1);
    return true;
}

bool isName(const QString &s)
{
    static const QRegularExpression re(QStringLiteral("^%1$").arg(kName));
    return re.match(s).hasMatch();
}

} // namespace

std::optional<FieldSpec> FieldSpec::parse(const QString &input, QString *error)
{
    FieldSpec s;
    s.text = input.trimmed();
    const QString &t = s.text;
    if (t.isEmpty()) {
        fail(error, QStringLiteral("empty field definition"));
        return std::nullopt;
    }

    // Tested before the arrow is looked for, so a "->" inside an expression is not taken for the
    // key separator.
    if (t.startsWith(u'{')) {
        s.form = Expression;
        if (!parseBraced(t, s.expression, s.alias, error))
            return std::nullopt;
        return s;
    }

    const qsizetype arrow = t.indexOf(QStringLiteral("->"));
    if (arrow < 0) {
        s.form = Column;
        QString name = t;
        QString before, alias;
        if (splitAlias(t, before, alias)) {
            name = before;
            s.alias = alias;
        }
        // Text with a blank but no valid alias, such as "a b", is still whole here and is refused.
        if (!isName(name)) {
            fail(error, QStringLiteral("not a column name: %1").arg(t));
            return std::nullopt;
        }
        s.column = name;
        return s;
    }

    // The key column, possibly qualified by an alias.
    const QString key = t.left(arrow).trimmed();
    // "m.CustId->Name" gives the owner "m" and the key column "CustId". An empty part, as in
    // ".CustId", fails the name check.
    const QStringList keyParts = key.split(u'.');
    if (keyParts.size() > 2 || !isName(keyParts.last()) || (keyParts.size() == 2 && !isName(keyParts.first()))) {
        fail(error, QStringLiteral("not a key column: %1").arg(t));
        return std::nullopt;
    }
    s.keyColumn = keyParts.last();
    if (keyParts.size() == 2)
        s.keyOwner = keyParts.first();

    const QString rest = t.mid(arrow + 2).trimmed();
    if (rest.startsWith(u'{')) {
        s.form = KeyExpression;
        // The alias is required after a braced expression but optional in the plain forms.
        if (!parseBraced(rest, s.expression, s.alias, error))
            return std::nullopt;
        return s;
    }

    QString target = rest;
    QString before, alias;
    if (splitAlias(rest, before, alias)) {
        target = before;
        s.alias = alias;
    }
    // "K->Name" becomes a Lookup of "Name", while "K->T.Name as N" becomes a TableLookup with
    // table "T", column "Name" and alias "N".
    const QStringList parts = target.split(u'.');
    for (const QString &p : parts) {
        if (!isName(p)) {
            fail(error, QStringLiteral("not a column or table name: %1").arg(t));
            return std::nullopt;
        }
    }
    if (parts.size() == 1) {
        s.form = Lookup;
        s.column = parts.first();
    } else if (parts.size() == 2) {
        s.form = TableLookup;
        s.table = parts.first();
        s.column = parts.last();
    } else {
        fail(error, QStringLiteral("too many names after \"->\": %1").arg(t));
        return std::nullopt;
    }
    return s;
}

} // namespace rowkit
