#pragma once
// Reads checked like writes. A report, print view or export is held against
// an oracle: a statement written on its own from what the report is to show,
// run on the same site, compared row by row with the program's rows. The
// random write runs (support/RandomWrites.h) run their reads on the sites
// their sequences leave. Beside the oracle, what every report keeps: a text
// filter finds the same rows however the user spells the text (spellings),
// a range contains its sub-ranges, a total is the sum of its rows.

#include "db/RecordSet.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Database;
}

namespace testsupport {

struct ReadCheck {
    QString name;  // short, unique: "report-07-rows"
    QString holds; // the one sentence it promises
    // Empty when the program's read agrees with the stored truth; else what
    // differs (both sides shown). Runs as the super user unless it acts as
    // another itself.
    std::function<QString(db::Database &)> differences;
};

// The program's rows against the oracle's, over `columns` (named alike on
// both sides, any case): figures (numbers on both sides) compared to
// `places` decimals, texts trimmed, NULL as empty text. `ordered`: the rows
// come in the same order too; otherwise as two bags of rows. Empty when they
// agree; else the rows one side has and the other lacks.
QString rowsAgainstOracle(const db::RecordSet &program, const db::RecordSet &oracle, const QStringList &columns,
                          bool ordered = false, int places = 4);

// The texts a user may type for `text`: as it is, with Persian ی and ک
// for Arabic ي and ك (and back), Persian digits for Latin ones (and back),
// Latin letters in upper and lower case. Every one must find the same rows.
QStringList spellings(const QString &text);

// The sum of a figure column of `rows` against the total the report shows,
// as a difference text (empty when they agree to `places` decimals).
QString totalAgainstRows(const db::RecordSet &rows, const QString &column, const QVariant &total, int places = 4);

} // namespace testsupport
