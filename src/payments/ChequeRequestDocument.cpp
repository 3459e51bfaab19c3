#include "payments/ChequeRequestDocument.h"

#include "db/Database.h"
#include "db/Rights.h"
#include "payments/ChequeRequestRows.h"
#include "payments/ChequeRequestRules.h"
#include "platform/accounting/ChannelSetup.h"

namespace payments::cheques::document {

namespace {

// The kind of posting the channel records for payment documents.
constexpr qint16 kKind = 25;

} // namespace

QString alreadyPostedMessage()
{
    return QStringLiteral("سند حسابداري اين درخواست چك قبلاً صادر شده است");
}

bool isPosted(db::Database &db, Key request)
{
    return accounting::postedDocument(db, QStringLiteral("DarkhastCheckSn"), request).has_value();
}

QString description(const QString &supplierName)
{
    return QStringLiteral("اسناد پرداختني ") + supplierName;
}

QString previewSelect()
{
    return QStringLiteral("SELECT 'اسناد پرداختني' AS SanadDesc, Moin, Tafzili, MarkazCode, Sharh, Bed, Bes, Amount"
                          " FROM CheckFinDoc WHERE DarkhastCheckSn = ?");
}

namespace {

// Why the request shown at `shownStatus` may not send its document now, or
// nothing; its row (date, supplier) in `rs`.
std::optional<QString> refusal(db::Database &db, Key request, int shownStatus, db::RecordSet &rs)
{
    if (db::Rights::mask(db, db.session(), QStringLiteral("cmdSanad")) != 15)
        return QStringLiteral("شما اجازه ارسال سند حسابداري را نداريد");
    // The request's lock first: a status move under way is waited for and
    // then seen, and a move waits for the posting and then sees it.
    if (!requestStatus(db, QVariant::fromValue(request), true))
        return QStringLiteral("اين درخواست چك ديگر وجود ندارد");
    rs =
        db.query(QStringLiteral("SELECT d.Vaziyat, d.DarkhastCheckDate, p.Sharh FROM tDarkhastCheck d"
                                " LEFT JOIN tPeymankar p ON p.PeymankarSN = d.PeymankarID WHERE d.DarkhastCheckSN = ?"),
                 {QVariant::fromValue(request)});
    const int status = int(rs.integer(0, u"Vaziyat"));
    if (status != shownStatus)
        return QStringLiteral("وضعيت اين درخواست چك در همين فاصله تغيير كرده است؛ درخواست دوباره خوانده مي شود");
    if (status != Confirmed)
        return QStringLiteral("سند حسابداري فقط براي درخواست چك تاييد شده صادر مي شود");
    if (isPosted(db, request))
        return alreadyPostedMessage();
    return std::nullopt;
}

} // namespace

std::optional<QString> issue(db::Database &db, Key request, int shownStatus)
{
    // Written for the logged-in user: every statement put to its table's
    // declaration, the account read as it stands.
    const db::Database::ProgramWrite program(db);
    db::Transaction t(db);
    db::RecordSet rs;
    if (const auto refused = refusal(db, request, shownStatus, rs)) {
        t.commit();
        return refused;
    }
    auto channel = accounting::setUpChannel(db);
    const bool sorted = accounting::sortedClass(db);
    const QString date = rs.text(0, u"DarkhastCheckDate");
    channel->MakeSanad(sorted ? date.trimmed() : date,
                       accounting::forClass({QStringLiteral("SELECT * FROM CheckFinDoc WHERE DarkhastCheckSn = ?"),
                                             {QVariant::fromValue(request)}},
                                            sorted),
                       description(rs.text(0, u"Sharh").trimmed()), kKind, db);
    t.commit();
    return std::nullopt;
}

} // namespace payments::cheques::document
