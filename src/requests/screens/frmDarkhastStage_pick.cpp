// Rows of purchase requests made from warehouse-request rows: a row is never
// typed, it is taken from the warehouse-row picker on its "انتخاب درخواست"
// cell while it is added or edited. A second pick replaces everything the
// first one set. A save that takes more than is left of the warehouse row
// asks first; the write itself judges again what is left.

#include "requests/screens/frmDarkhastStage.h"

#include "db/WriteConsents.h"
#include "framework/CXDataView.h"
#include "framework/mdlTemplate.h"
#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "framework/PickColumn.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/Values.h"
#include "requests/RowWrites.h"
#include "requests/WarehouseRowsTaken.h"
#include "requests/screens/frmSelectDarkhast.h"

#include <QApplication>
#include <QComboBox>

using namespace requests;

namespace {

const QString kPickColumn = QStringLiteral("DarkhastHaID");

bool hasValue(const QVariant &v)
{
    return !rowkit::isEmptyValue(v);
}

} // namespace

void frmDarkhastStage::connectRowPicking()
{
    // The pick cell opens only on a row being added or edited.
    ConnectPickColumn(
        DataViewDarkhastHa, this, kPickColumn, [this] { return rowsEditing(); }, [this] { PickSourceRow(); });
}

void frmDarkhastStage::PickSourceRow()
{
    if (!rowsEditing() || !gMainConnection)
        return;
    rowkit::Grid *grid = DataViewDarkhastHa->FlexGrid();
    // The cell's own editor would write its text back over the pick.
    grid->cancelEdit();

    const auto picked = frmSelectDarkhast::pickOne<frmSelectDarkhast_>(
        this, [this](frmSelectDarkhast_ &picker) { picker.NoeDarkhast = currentKind(); });
    if (!picked)
        return;
    const rowkit::Record &source = *picked;
    const Key taken = Key::fromVariantOrZero(source.value(u"DarkhastHaSN"));

    rowkit::FieldCollection &f = DataViewDarkhastHa->Fields();
    QVariant group = source.value(u"GorooheKalaID");
    const QVariant goods = source.value(u"KalaID");
    const bool hasGoods = hasValue(goods);
    const bool hasGroup = hasValue(group);
    // A row of goods without a group takes the goods' own group: a row is
    // saved with its group, and the group box never opens here.
    if (hasGoods && !hasGroup)
        group = QVariant::fromValue(Key::fromVariantOrZero(gMainConnection->db().scalar(
            QStringLiteral("SELECT GorooheKalaID FROM vw_aKala WHERE KalaSN = ?"), {goods})));
    f(kPickColumn)->SetValue(QVariant::fromValue(taken));
    // What is left of the source row; the user may raise it.
    f(QStringLiteral("Tedad"))->SetValue(source.value(u"DarkhastJadid"));
    f(QStringLiteral("GorooheKalaID"))->SetValue(group);

    // The goods list: the group's active goods when the picked row names a
    // group, else every goods.
    const QString all = QStringLiteral("SELECT KalaSN, Dsc, KalaCode FROM vw_aKala ORDER BY KalaCode");
    if (dbcKalaID) {
        if (hasGroup)
            gMainConnection->BindComponent(
                dbcKalaID,
                QStringLiteral("SELECT KalaSN, Dsc, KalaCode FROM vw_aKala"
                               " WHERE IsActive = 1 AND GorooheKalaID = ? ORDER BY KalaCode"),
                QStringLiteral("KalaSN"), QStringLiteral("Dsc"), {group});
        else
            gMainConnection->BindComponent(dbcKalaID, all, QStringLiteral("KalaSN"), QStringLiteral("Dsc"));
    }
    f(QStringLiteral("KalaID"))->SetValue(hasGoods ? goods : QVariant());
    f(QStringLiteral("VahedeSanjeshID"))->SetValue(source.value(u"VahedeSanjeshID"));
    for (const char *name : {"KalaID", "VahedeSanjeshID"})
        f(QString::fromLatin1(name))->Refresh();

    // Goods may still be chosen for a row without goods, within a group that
    // was named; the unit only for a row without goods.
    if (dbcKalaID)
        dbcKalaID->setEnabled(!hasGoods || hasGroup);
    if (dbcVahedeSanjeshID)
        dbcVahedeSanjeshID->setEnabled(!hasGoods);
    const bool toGoods = !hasGoods || hasGroup;
    int col = grid->ColIndex(toGoods ? QStringLiteral("aKala_KalaID") : QStringLiteral("Tedad"));
    if (col < 0)
        col = grid->ColIndex(toGoods ? QStringLiteral("KalaID") : QStringLiteral("Tedad"));
    grid->setFocus();
    if (col >= 0)
        grid->SetCol(col);
}

bool frmDarkhastStage::agreesToTakeMoreThanLeft()
{
    if (!gMainConnection)
        return true;
    db::Database &db = gMainConnection->db();
    rowkit::FieldCollection &f = DataViewDarkhastHa->Fields();
    const QVariant source = f(kPickColumn)->Value();
    // Every save asks afresh.
    db::WriteConsents::withdraw(db, rowstaken::kMoreThanLeft, source);
    if (!hasValue(source))
        return true;
    const bool adding = DataViewDarkhastHa->State() == 1;
    const QVariant row = adding ? QVariant() : DataViewDarkhastHa->CurrentRecord().value(m_config.doc.rowKey);
    const Decimal quantity = Decimal::fromVariantOrZero(f(QStringLiteral("TedadTasvib"))->Value());
    // A row that keeps its source and takes no more than it did asks nothing.
    if (!adding) {
        const auto stored = storedRow(db, row);
        if (stored && Key::fromVariantOrZero(stored->source) == Key::fromVariantOrZero(source)
            && !(quantity > stored->approved))
            return true;
    }
    const auto remainder = rowstaken::remainderOf(db, source, row, false);
    if (!remainder || !(quantity > remainder->left()))
        return true;
    if (mdlTemplate::MsgBox(rowstaken::moreThanLeftQuestion(quantity, remainder->left()),
                            rowkit::Prompts::YesNo | rowkit::Prompts::Exclamation | rowkit::Prompts::DefaultButton2
                                | rowkit::Prompts::MsgBoxRight | rowkit::Prompts::MsgBoxRtlReading,
                            QStringLiteral("هشدار"))
        != rowkit::Prompts::IdYes)
        return false;
    db::WriteConsents::give(db, rowstaken::kMoreThanLeft, source, QVariant::fromValue(remainder->left()));
    return true;
}
