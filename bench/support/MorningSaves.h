#pragma once
// The documents a workstation saves on a busy morning, each as its screen
// saves it: through the data views' write path (rowkit::RowWriter, whose
// write guards decide) and the procedures the screens call, on the
// workstation's own connection, as the user logged in there.
//   draftRequest       the drafter's purchase request: header, two rows of
//                      goods his drafting screen offers, then sent on;
//   moveRequest        the confirmer confirms, the approver approves, one
//                      of the newest requests waiting for him;
//   pettyCashInvoice   the accountant's petty-cash invoice: header and one
//                      line, its payable computed as the screen has it.
// Another workstation may take the same request first: the procedure then
// refuses, as the rules say.

#include "db/DbError.h"
#include "db/Key.h"

#include <QRandomGenerator>
#include <QString>

namespace db {
class Database;
}

namespace bench::morning {

struct Saved {
    bool ok = false;
    // Why it was refused: the kind decides whether the rules refused (a
    // rule, a right, a row changed meanwhile) or the site did (a lock wait,
    // a connection).
    db::RefusalKind kind = db::RefusalKind::Rule;
    QString message;
    bool nothingToDo = false; // no document waits for this user
};

// Who saves: the user logged in, the unit he logged in at and its site
// identifier (the fraction of the keys he makes), the server's today.
struct Desk {
    int user = 0;
    Key unit, site;
    QString today;
};

// Which save the user makes: empty when his role saves nothing here.
QString saveOf(int user);
Saved save(const QString &what, db::Database &d, const Desk &desk, QRandomGenerator &random);

// Whether a refusal of this kind is one of the rules' (else a miss).
bool byTheRules(db::RefusalKind kind);

} // namespace bench::morning
