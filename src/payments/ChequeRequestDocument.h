#pragma once
// The payment document of a cheque request below its screen: the lines
// CheckFinDoc gives (the supplier's payables debited, cheques payable
// credited, each the request's amount), sent once through the
// accounting-document channel while the request is confirmed; the problems
// the channel meets are left in importerror for the problem report.

#include "db/Key.h"

#include <QString>
#include <optional>

namespace db {
class Database;
}

namespace payments::cheques::document {

// "سند حسابداري اين درخواست چك قبلاً صادر شده است"
QString alreadyPostedMessage();

// Whether the request's document was posted.
bool isPosted(db::Database &db, Key request);

// The document's description: "اسناد پرداختني " + the supplier's name.
QString description(const QString &supplierName);

// The preview's selection of the request's lines (one value: the request),
// in PrintSanad's eight columns, under the description 'اسناد پرداختني'.
QString previewSelect();

// Sends the document of the request shown at `shownStatus`: refused (the
// message) without the right to send documents (cmdSanad 15), when the
// stored status is not the one shown or not confirmed (2), or once its
// document was posted. Otherwise one document dated the request's date
// goes through a channel set up anew. All in one transaction holding the
// request's row, as its status moves do, so a move and a posting never
// commit beside each other. Set-up and database failures are thrown
// (accounting::ChannelError, db::DbError) and leave nothing behind.
std::optional<QString> issue(db::Database &db, Key request, int shownStatus);

} // namespace payments::cheques::document
