/*
 * Cuts SQL text apart without fully parsing it. statements first lets selectEngine drop the lines
 * meant for the other engine, then walks the rest character by character with a small state
 * machine, gathering a statement in cur until a semicolon that really ends it. topLevelParts does
 * the same kind of walk over a comma list, tracking only brackets and quotes.
 */
#include "db/SqlScript.h"

#include <QRegularExpression>

namespace db::SqlScript {

namespace {

// A trigger's body on SQLite runs from BEGIN to END, its statements ended by
// ";" each: the trigger ends at the ";" after its END. (PostgreSQL's trigger
// names a function and has no body.)
bool insideTriggerBody(const QString &statement)
{
    static const QRegularExpression trigger(QStringLiteral("^CREATE\\s+(TEMP\\w*\\s+)?TRIGGER\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression begin(QStringLiteral("\\bBEGIN\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression end(QStringLiteral("\\bEND$"), QRegularExpression::CaseInsensitiveOption);
    const QString t = statement.trimmed();
    // With "CREATE TRIGGER t ... BEGIN DELETE FROM b" gathered so far, the text has BEGIN but does
    // not finish with END, so the semicolon belongs to the body. Once the text finishes with END,
    // the next semicolon closes the trigger.
    return trigger.match(t).hasMatch() && begin.match(t).hasMatch() && !end.match(t).hasMatch();
}

QString selectEngine(const QString &script, Engine engine)
{
    QString out;
    bool keep = true;
    for (const QString &line : script.split(u'\n')) {
        const QString t = line.trimmed();
        // Tags are handled line by line before quotes are looked at, so one also takes effect
        // inside a literal or a $$ body. A line with an unknown tag stays in the text as an
        // ordinary comment.
        if (t.startsWith(QLatin1String("-- @"))) {
            const QString tag = t.mid(4).trimmed().toLower();
            if (tag == QLatin1String("sqlite")) {
                keep = engine == Engine::SQLite;
                continue;
            }
            if (tag == QLatin1String("postgres")) {
                keep = engine == Engine::PostgreSQL;
                continue;
            }
            if (tag == QLatin1String("all")) {
                keep = true;
                continue;
            }
        }
        if (keep)
            out += line + u'\n';
    }
    return out;
}

} // namespace

QStringList statements(const QString &script, Engine engine)
{
    const QString s = selectEngine(script, engine);
    QStringList result;
    QString cur;
    enum { Plain, Quote, LineComment, BlockComment, Dollar } st = Plain;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        const QChar n = i + 1 < s.size() ? s.at(i + 1) : QChar();
        switch (st) {
        case Plain:
            if (c == u'\'')
                st = Quote;
            else if (c == u'-' && n == u'-') {
                st = LineComment;
                ++i;
                continue;
            } else if (c == u'/' && n == u'*') {
                st = BlockComment;
                ++i;
                continue;
            } else if (c == u'$' && n == u'$') {
                st = Dollar;
                cur += QLatin1String("$$");
                ++i;
                continue;
            } else if (c == u';' && !insideTriggerBody(cur)) {
                // Stray semicolons and stretches of comment alone yield no statement.
                if (!cur.trimmed().isEmpty())
                    result << cur.trimmed();
                cur.clear();
                continue;
            }
            break;
        case Quote:
            // A doubled quote needs no case of its own: in 'it''s' the second quote leaves the
            // literal and the third enters it again.
            if (c == u'\'')
                st = Plain;
            break;
        case LineComment:
            if (c == u'\n') {
                st = Plain;
                // The line break outlives the comment, so that the words before and after it do
                // not run together.
                cur += c;
            }
            continue;
        case BlockComment:
            if (c == u'*' && n == u'/') {
                st = Plain;
                ++i;
            }
            continue;
        case Dollar:
            if (c == u'$' && n == u'$') {
                st = Plain;
                cur += QLatin1String("$$");
                ++i;
                continue;
            }
            break;
        }
        cur += c;
    }
    // The last statement may lack its semicolon.
    if (!cur.trimmed().isEmpty())
        result << cur.trimmed();
    return result;
}

QStringList topLevelParts(QStringView text)
{
    QStringList parts;
    int depth = 0;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The list "a, f(b, c), 'x,y'" gives three parts: the comma in f stands at depth 1, the
        // one in the literal is skipped as quoted.
        if (c == u'\'')
            quoted = !quoted;
        if (quoted)
            continue;
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (c == u',' && depth == 0) {
            parts << text.mid(start, i - start).trimmed().toString();
            start = i + 1;
        }
    }
    // The rest after the last comma is added even when blank, so an empty text gives one empty
    // part and not an empty list.
    parts << text.mid(start).trimmed().toString();
    return parts;
}

} // namespace db::SqlScript
