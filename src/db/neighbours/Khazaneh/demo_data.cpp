// Demo rows of the treasury: the pay orders of the demo cheque requests
// (order numbers 361 to 364) at several steps: 361 just received, 362 with
// its cheque written and ready to hand over, 363 cancelled with its
// request, 364 under review.

#include "db/DemoData.h"
#include "db/neighbours/Khazaneh/DemoPayOrders.h"

namespace {

using namespace demo::khazaneh;

Decimal money(const char *text) { return Decimal::parse(QString::fromLatin1(text)).value(); }

void fill(db::Database &d)
{
    const QString payee = QStringLiteral("شركت تزريق پلاستيك نگين"), purpose = QStringLiteral("تسويه قطعات توليدي");
    const QString code = QStringLiteral("1008");
    insertPayOrder(d, {1, 361, QStringLiteral("14050305"), code, payee, money("120000000"), purpose, 1, 1});
    insertPayOrder(d, {2, 362, QStringLiteral("14050310"), code, payee, money("85000000"), purpose, 4, 3});
    insertPayOrder(d, {3, 363, QStringLiteral("14050312"), code, payee, money("40000000"), purpose, 1, 1,
                       QStringLiteral("درخواست تكراري"), QStringLiteral("14050314")});
    insertPayOrder(d, {4, 364, QStringLiteral("14050315"), code, payee, money("15000000"), purpose, 2, 2});
    insertCheque(d, {1, 2, QStringLiteral("745812"), QStringLiteral("14050420"), money("85000000"), 2,
                     QStringLiteral("14050318"), QStringLiteral("14050317")});
}

const bool registered = db::DemoData::add({156, QStringLiteral("Khazaneh"), fill});

} // namespace
