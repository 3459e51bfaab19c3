/*
 * Computes formula percentages, looks up a label's competing standard paper and decides which
 * commands a row gets. The percentage is worked out on decimal text and integers, so binary
 * fractions cannot disturb the rounding. The command functions share one rule, in which status
 * comes before rights, and keep no state.
 */
#include "structures/LabelRules.h"

#include "db/Database.h"
#include "db/Rights.h"
#include "structures/StructureCodes.h"

#include <QRegularExpression>

namespace structures {

const QString kMsgFormulaDateRequired = QStringLiteral("تاريخ اجراي اين فرمول اجباري است");
const QString kMsgOneStandardPaper = QStringLiteral("براي هر اتيكت فقط يك نوع كاغذ استاندارد مي توان تعريف كرد");
const QString kMsgValueOfOtherParameter = QStringLiteral("اين مشخصه از مشخصه هاي پارامتر انتخاب شده نيست");

namespace {

// The amount as a plain decimal text: a double (SQLite's REAL) to ten
// decimals, which keeps every digit the column holds.
QString amountText(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().toString();
    // Fixed notation matters here: a small double could otherwise print with an exponent, which
    // the pattern in formulaPercent rejects.
    if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
        return QString::number(v.toDouble(), 'f', 10);
    return v.toString().trimmed().remove(u',');
}

} // namespace

std::optional<Decimal> formulaPercent(const QVariant &amount)
{
    if (!amount.isValid() || amount.isNull())
        return std::nullopt;
    // Twelve whole digits at most keep the count of millionths within a qint64. Both digit groups
    // may be empty, so a lone sign or point matches and is turned away below.
    static const QRegularExpression number(QStringLiteral("^([+-]?)(\\d{0,12})(?:\\.(\\d*))?$"));
    const auto m = number.match(amountText(amount));
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    const QString fraction = m.captured(3);
    // Millionths, then the digits past the sixth decide the rounding.
    qint64 millionths = m.captured(2).toLongLong() * 1000000 + fraction.left(6).leftJustified(6, u'0').toLongLong();
    const QString rest = fraction.mid(6);
    if (!rest.isEmpty()) {
        const int first = rest.at(0).digitValue();
        const bool beyond = rest.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]")));
        // On an exact tie only an odd count goes up: 0.0000025 stays at 2 millionths and gives
        // 0.0002, while 0.0000035 goes from 3 to 4 and gives 0.0004. The sign is applied
        // afterwards, so negative amounts round as mirror images.
        if (first > 5 || (first == 5 && (beyond || millionths % 2 != 0)))
            ++millionths;
    }
    // A millionth times 100 is a ten-thousandth.
    return Decimal::fromUnits(m.captured(1) == u"-" ? -millionths : millionths);
}

bool otherStandardPaper(db::Database &db, Key label, Key paper)
{
    // Leaving out `paper` itself lets a paper that is already the standard one be saved again.
    return !db.query(QStringLiteral("SELECT SakhtarLabelSN FROM tSakhtarLabel WHERE KalaID = ? AND Standard = 1"
                                    " AND SakhtarLabelSN <> ?"),
                     {QVariant::fromValue(label), QVariant::fromValue(paper)})
                .isEmpty();
}

RowCommands valueCommands(int vaziat, bool superUser, int rights)
{
    // Once the status is not temporary, the rights bits no longer count.
    if (vaziat != Temporary)
        return {superUser, superUser};
    return {bool(rights & db::Rights::Update), bool(rights & db::Rights::Delete)};
}

PaperCommands paperCommands(std::optional<int> vaziat, bool byProductRows, bool superUser, int paperRights,
                            int byProductRights)
{
    if (!vaziat)
        return {};
    if (*vaziat != Temporary)
        return {superUser, superUser, superUser, superUser, superUser};
    const RowCommands paper = valueCommands(*vaziat, superUser, paperRights);
    const RowCommands by = valueCommands(*vaziat, superUser, byProductRights);
    // A new by-product needs no existing row, unlike editing and removing.
    return {paper.edit, paper.remove, bool(byProductRights & db::Rights::Insert), by.edit && byProductRows,
            by.remove && byProductRows};
}

RowCommands byProductCommands(std::optional<int> paperVaziat, bool superUser, int byProductRights)
{
    if (!paperVaziat)
        return {};
    return valueCommands(*paperVaziat, superUser, byProductRights);
}

} // namespace structures
