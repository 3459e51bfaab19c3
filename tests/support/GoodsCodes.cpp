/*
 * Adds goods rows and the table of ranges that reports are tested with, where comparing codes as
 * texts gives other results than comparing them as numbers.
 */
#include "support/GoodsCodes.h"

#include <QtTest>

namespace testsupport {

void addCodedGoods(db::Database &db, const QVariant &goods, qint64 code, const QVariant &like)
{
    // Copies unit, group and kind from the row of the last parameter; if no row has that KalaSN,
    // nothing is inserted and the statement still succeeds.
    db.exec(QStringLiteral("INSERT INTO Anbar.aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID,"
                           " NoeKalaID, IsActive) SELECT ?, ?, ?, VahedeSanjeshID, GorooheKalaID, NoeKalaID, 1"
                           " FROM Anbar.aKala WHERE KalaSN = ?"),
            {goods, code, QStringLiteral("كالاي %1").arg(code), like});
}

void addGoodsCodeRangeRows()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("listed");
    // Compared as texts this range would be empty, since "9000000" sorts after "20000000".
    QTest::newRow("9000000 to 20000000: both") << "9000000"
                                               << "20000000" << QStringList{"10000001", "9000095"};
    // An empty bound leaves its side open: 10000001 is above 9500000, 9000095 is not.
    QTest::newRow("from 9500000: the larger") << "9500000"
                                              << "" << QStringList{"10000001"};
    QTest::newRow("to 9500000: the smaller") << ""
                                             << "9500000" << QStringList{"9000095"};
    QTest::newRow("Persian digits") << QStringLiteral("۹۵۰۰۰۰۰") << "" << QStringList{"10000001"};
    QTest::newRow("no number: nothing") << "95x"
                                        << "" << QStringList();
}

} // namespace testsupport
