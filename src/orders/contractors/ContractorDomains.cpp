// What the columns of send-and-receive documents, their lines and notices,
// and of stock documents at contractors may hold (db/Domains.h): the write
// layer refuses anything else on every path.

#include "db/Domains.h"

namespace contractors {

namespace {

using namespace db::Domains;

// The code lists are exact sets: a Res2f of 5 is listed for tErsalDaryaft but not for
// tMojoodiePeymankar, whose list ends at 4. guardStock checks the stock status range as well, so a
// new stock status has to be admitted in both places. Sign::NotNegative lets a quantity be zero.
QList<Domain> contractorDomains()
{
    const QString doc = QStringLiteral("tErsalDaryaft");
    const QString lines = QStringLiteral("tErsalDaryaftHa");
    const QString notices = QStringLiteral("tElameErsalDaryaft");
    const QString stock = QStringLiteral("tMojoodiePeymankar");
    const QString stockRows = QStringLiteral("tMojoodiePeymankarHa");
    return {
        day(doc, QStringLiteral("Date"), QStringLiteral("تاريخ"), false),
        codes(doc, QStringLiteral("Res1f"), QStringLiteral("زير واحد"),
              {QStringLiteral("ZURURAZUDURIROZA"), QStringLiteral("REVOVOZIVIROZ")}),
        codes(doc, QStringLiteral("Res2f"), QStringLiteral("وضعيت"), {1, 2, 3, 4, 5, 6}),
        day(doc, QStringLiteral("DateSabt"), QStringLiteral("تاريخ ثبت")),
        amount(lines, QStringLiteral("Meghdar"), QStringLiteral("مقدار"), Sign::NotNegative),
        amount(lines, QStringLiteral("Kholoos"), QStringLiteral("وزن/خلوص"), Sign::NotNegative),
        codes(notices, QStringLiteral("IsDaryaft"), QStringLiteral("دريافت"), {0, 1}),
        day(notices, QStringLiteral("Date"), QStringLiteral("تاريخ")),
        amount(notices, QStringLiteral("Meghdar"), QStringLiteral("مقدار"), Sign::NotNegative),
        day(stock, QStringLiteral("Date"), QStringLiteral("تاريخ"), false),
        codes(stock, QStringLiteral("Res2f"), QStringLiteral("وضعيت"), {1, 2, 3, 4}),
        amount(stockRows, QStringLiteral("Meghdar"), QStringLiteral("مقدار"), Sign::NotNegative),
    };
}

// The constant exists for its initialiser, which hands the list to declare() during static
// initialisation. contractorDomains() builds its table names as locals, so the list does not
// depend on globals of other source files being initialised first.
const bool declared = declare(QStringLiteral("orders"), contractorDomains());

} // namespace

} // namespace contractors
