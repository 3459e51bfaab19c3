#pragma once
// The first difference between two results of the same columns, for tests
// that hold a statement's rows against a reference statement's: figure
// columns (named in `figures`, any case) compared as Decimals, the others
// by their text. Empty when both give the same rows.

#include "db/RecordSet.h"

#include <QString>
#include <QStringList>

namespace testsupport {

inline QString rowsDiffer(const db::RecordSet &want, const db::RecordSet &got, const QStringList &figures)
{
    if (got.columns() != want.columns())
        return QStringLiteral("columns %1, expected %2").arg(got.columns().join(u','), want.columns().join(u','));
    if (got.rowCount() != want.rowCount())
        return QStringLiteral("%1 rows, expected %2").arg(got.rowCount()).arg(want.rowCount());
    for (int r = 0; r < want.rowCount(); ++r)
        for (int c = 0; c < want.columnCount(); ++c) {
            const QString name = want.columns().at(c);
            const bool same = figures.contains(name, Qt::CaseInsensitive)
                ? got.decimal(r, name) == want.decimal(r, name)
                : got.value(r, c).toString() == want.value(r, c).toString();
            if (!same)
                return QStringLiteral("row %1, %2: %3, expected %4")
                    .arg(r)
                    .arg(name, got.value(r, c).toString(), want.value(r, c).toString());
        }
    return {};
}

} // namespace testsupport
