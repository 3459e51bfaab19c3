#pragma once
// Small helpers of the demo-data fillers: rows with explicit keys.

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/Key.h"

#include <QByteArray>
#include <QStringList>
#include <QVariantList>

#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

namespace demo {

// A key from its serial and fraction: key(3, 111) is 3.111.
inline QVariant key(qint64 serial, int fraction)
{
    return QVariant::fromValue(Key::fromUnits(serial * Key::One + qint64(fraction) * 10));
}

// The site identifier 0.fraction (0.101, 0.842); key(0, 0) is 0.
inline QVariant identifier(int fraction) { return key(0, fraction); }

// A key of the demo site (fraction 0.101): siteKey(3) is 3.101.
inline QVariant siteKey(qint64 serial) { return key(serial, 101); }

// A decimal from its text: decimal("12.5"). The texts are the fillers' own.
inline QVariant decimal(const char *text)
{
    return QVariant::fromValue(Decimal::parse(QString::fromLatin1(text)).value());
}

// NULL in a text column.
inline QVariant nullText() { return QVariant(QMetaType::fromType<QString>()); }

// One INSERT; table and column names are fixed texts of the fillers.
inline void insert(db::Database &d, const QString &table, const QStringList &columns, const QVariantList &values)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    d.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u", "), marks.join(u", ")),
           values);
}

// The rights bits of the demo's access rows: Enable, Ins, Upd, Del.
enum RightBits { E = 1, I = 2, U = 4, D = 8, All = 15 };

// An access item of the users database ("Mnu", "Tbl" or "Spc").
struct AccessItem {
    const char *name;
    const char16_t *sharh;
    const char *type;
};

// The item numbered `no` of this program (application 29, key 1.111), keyed
// no.111; menu items are enabled by default.
inline void insertAccessItem(db::Database &d, int no, const AccessItem &item)
{
    insert(d, QStringLiteral("Common.uAccess"),
           {QStringLiteral("AccessSN"), QStringLiteral("SystemID"), QStringLiteral("AccessNO"), QStringLiteral("Name"),
            QStringLiteral("Sharh"), QStringLiteral("Type"), QStringLiteral("DefaultEnable")},
           {key(no, 111), key(1, 111), no, QString::fromLatin1(item.name), QString::fromUtf16(item.sharh),
            QString::fromLatin1(item.type), qstrcmp(item.type, "Mnu") == 0 ? 1 : 0});
}

// The number of this program's item named `name`, made before.
inline int accessItemNo(db::Database &d, const char *name)
{
    const QVariant no = d.scalar(QStringLiteral("SELECT AccessNO FROM Common.uAccess WHERE Name = ? AND SystemID = ?"),
                                 {QString::fromLatin1(name), key(1, 111)});
    if (!no.isValid() || no.isNull())
        qFatal("demo access item %s", name);
    return no.toInt();
}

// The right `bits` of the group `group` on the item numbered `itemNo`, keyed
// serial.111.
inline void insertGroupRight(db::Database &d, int serial, int group, int itemNo, int bits)
{
    insert(d, QStringLiteral("Common.uGroupAccess"),
           {QStringLiteral("GroupAccessSN"), QStringLiteral("UserGroupID"), QStringLiteral("AccessID"),
            QStringLiteral("Enable"), QStringLiteral("Ins"), QStringLiteral("Upd"), QStringLiteral("Del")},
           {key(serial, 111), key(group, 111), key(itemNo, 111), (bits & E) ? 1 : 0, (bits & I) ? 1 : 0,
            (bits & U) ? 1 : 0, (bits & D) ? 1 : 0});
}

// An item of a filler's list: its index there, or its name (one of the list
// or one an earlier filler made).
struct ItemRef {
    ItemRef(int index) : index(index) {}
    ItemRef(const char *name) : name(name) {}
    int index = -1;
    const char *name = nullptr;
};

// A group's right `bits` on an item.
struct GroupRight {
    int group;
    ItemRef item;
    int bits;
};

// A filler's access items, numbered from `firstItem` in their order, and the
// groups' rights on them, keyed from firstRight + 1 in theirs.
inline void insertAccessRights(db::Database &d, int firstItem, std::span<const AccessItem> items, int firstRight,
                               std::span<const GroupRight> rights)
{
    for (int i = 0; i < int(items.size()); ++i)
        insertAccessItem(d, firstItem + i, items[i]);
    const auto itemNo = [&](const ItemRef &item) {
        if (!item.name)
            return firstItem + item.index;
        for (int i = 0; i < int(items.size()); ++i) {
            if (qstrcmp(items[i].name, item.name) == 0)
                return firstItem + i;
        }
        return accessItemNo(d, item.name);
    };
    int serial = firstRight;
    for (const GroupRight &r : rights)
        insertGroupRight(d, ++serial, r.group, itemNo(r.item), r.bits);
}

// The same rights on each of `count` items: item by item, the groups in the
// order given ({group, bits}).
inline std::vector<GroupRight> rightsOnEach(int count, std::initializer_list<std::pair<int, int>> groupBits)
{
    std::vector<GroupRight> rights;
    for (int i = 0; i < count; ++i) {
        for (const auto &[group, bits] : groupBits)
            rights.push_back({group, i, bits});
    }
    return rights;
}

// The same rights on each of `count` items, then the rights `more`.
inline std::vector<GroupRight> rightsOnEach(int count, std::initializer_list<std::pair<int, int>> groupBits,
                                            std::span<const GroupRight> more)
{
    std::vector<GroupRight> rights = rightsOnEach(count, groupBits);
    rights.insert(rights.end(), more.begin(), more.end());
    return rights;
}

} // namespace demo
