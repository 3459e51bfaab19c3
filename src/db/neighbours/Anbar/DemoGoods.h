#pragma once
// The demo goods catalogue, made from Persian word lists: each group
// combines its words so that names read as a storekeeper writes them
// ("بطري پت 500 سي سي شفاف").

#include <QList>
#include <QString>

namespace demo {

struct GoodsGroup {
    int code; // aGorooheKala.GorooheKalaCode; the key is code.101
    QString name;
    int type; // serial of the goods type (aNoeKala key serial.101)
};

struct Goods {
    int group; // GoodsGroup::code
    int type;  // goods type serial
    int unit;  // unit code (aVahedeSanjesh key serial.101)
    QString name;
    QString moshakhasat; // technical description
    int manbaeTahiyeh;   // 1 inside the country, 2 imported, 3 made in house
};

struct NamedCode {
    int code;
    QString name;
};

const QList<NamedCode> &goodsTypes();
const QList<NamedCode> &units();
const QList<GoodsGroup> &goodsGroups();
QList<Goods> goods();

} // namespace demo
