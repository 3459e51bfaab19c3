#include "invoices/InvoiceRules.h"

namespace invoices {

bool isStoreMode(Key mode)
{
    return mode == kStoreMode || mode == kCashPaidMode;
}

namespace {

QString column(const QString &alias, const char *name)
{
    return alias.isEmpty() ? QString::fromLatin1(name) : alias + u'.' + QString::fromLatin1(name);
}

} // namespace

Fragment notStoreMode(const QString &column)
{
    return {QStringLiteral("(%1 IS NULL OR %1 NOT IN (?, ?))").arg(column),
            {QVariant::fromValue(kStoreMode), QVariant::fromValue(kCashPaidMode)}};
}

Fragment purchaseInvoice(const QString &alias)
{
    const Fragment mode = notStoreMode(column(alias, "NoeFactorID"));
    return {QStringLiteral("(%1 IS NULL AND %2)").arg(column(alias, "Res2f"), mode.text), mode.params};
}

Fragment notStoreInvoice(const QString &alias)
{
    return notStoreMode(column(alias, "NoeFactorID"));
}

QString inRials(const QString &alias)
{
    return QStringLiteral("COALESCE(%1, 0) = 0").arg(column(alias, "CurrencyID"));
}

std::optional<qint64> departurePercent(Decimal net, Decimal supplierPrice)
{
    if (!(supplierPrice > Decimal()))
        return std::nullopt;
    // One exact division rounded once: |net - supplier| x 0.01 / supplier is
    // the percentage in ten-thousandths, so its units are the percentage
    // rounded to a whole number.
    return Decimal::mulDiv((net - supplierPrice).abs(), Decimal::fromUnits(100), supplierPrice, Rounding::HalfEven)
        .units();
}

bool departsBeyond(Decimal net, Decimal supplierPrice, qint64 tolerance)
{
    const auto d = departurePercent(net, supplierPrice);
    return d && *d > tolerance;
}

QList<Decimal> spreadByWeights(Decimal amount, const QList<Decimal> &weights)
{
    // A part that comes to less than nothing bears none of it, and every
    // share is cut, never rounded up: the shares keep the amount's sign, the
    // last one too.
    const auto weightOf = [&](qsizetype i) { return weights.at(i).isNegative() ? Decimal() : weights.at(i); };
    Decimal total;
    for (qsizetype i = 0; i < weights.size(); ++i)
        total += weightOf(i);
    QList<Decimal> shares;
    Decimal given;
    for (qsizetype i = 0; i < weights.size(); ++i) {
        const bool last = i == weights.size() - 1;
        const Decimal share = last ? amount - given
            : total.isZero()       ? Decimal()
                                   : Decimal::mulDiv(amount, weightOf(i), total, Rounding::Down);
        given += share;
        shares << share;
    }
    return shares;
}

Decimal lineNet(Decimal quantity, Decimal fee, Decimal discount, Decimal shareOfWholeDiscount, Decimal vat)
{
    return quantity * fee - discount - shareOfWholeDiscount + vat;
}

} // namespace invoices
