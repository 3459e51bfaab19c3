// Who writes the tables of the neighbouring systems' own rows, which the program only reads.

#include "db/TableAccess.h"

namespace {

using namespace db::TableAccess;

// The bool exists only so that its initializer makes the declare call during static
// initialization; nothing here reads it afterwards. Each entry gives the schema and the table
// separately, where the SQL elsewhere joins them with a dot: "Pos", "Store" is Pos.Store. Being
// listed does not mean that a table stays empty in the demo: the fillers insert rows into
// Pos.Store, Khazaneh.Cheque and ProductPlanning.pFactory, among others. Nor does having demo rows
// put a table here: Pos.Product and Khazaneh.PayOrder are filled as well but are not in this list.
const bool declared = declare(QStringLiteral("neighbours"),
                              {
                                  readOnlyTable("Anbar", "aAnbar"),
                                  readOnlyTable("Anbar", "aGorooheKala"),
                                  readOnlyTable("Anbar", "aNoeKala"),
                                  readOnlyTable("Anbar", "aVahedeSanjesh"),
                                  readOnlyTable("Anbar", "aKala"),
                                  readOnlyTable("Anbar", "aNoeAnbar"),
                                  readOnlyTable("Anbar", "aTarakonesh"),
                                  readOnlyTable("Anbar", "aSanad"),
                                  readOnlyTable("Anbar", "aRadifeSanad"),
                                  readOnlyTable("Anbar", "aKalaAnbar"),
                                  readOnlyTable("Anbar", "aNoeVahed"),
                                  readOnlyTable("ProductPlanning", "pFactory"),
                                  readOnlyTable("ProductPlanning", "pPlanKala"),
                                  readOnlyTable("Pos", "Store"),
                                  readOnlyTable("Pos", "StoreStock"),
                                  readOnlyTable("Pos", "Brand"),
                                  readOnlyTable("Pos", "SupplierDailySale"),
                                  readOnlyTable("SornikaFinanceDataBase", "CurrencyType"),
                                  readOnlyTable("SornikaFinanceDataBase", "Fund"),
                                  readOnlyTable("SornikaFinanceDataBase", "FundUser"),
                                  readOnlyTable("SornikaFinanceDataBase", "AccMoin"),
                                  readOnlyTable("SornikaFinanceDataBase", "AccTafzili"),
                                  readOnlyTable("SornikaFinanceDataBase", "CostCenter"),
                                  readOnlyTable("SornikaFinanceDataBase", "AccAgents"),
                                  readOnlyTable("SornikaFinanceDataBase", "AccDetails"),
                                  readOnlyTable("SornikaFinanceDataBase", "AgentDetailHazine"),
                                  readOnlyTable("Khazaneh", "PayOrderType"),
                                  readOnlyTable("Khazaneh", "Step"),
                                  readOnlyTable("Khazaneh", "Location"),
                                  readOnlyTable("Khazaneh", "EbtalReason"),
                                  readOnlyTable("Khazaneh", "ChequeStatus"),
                                  readOnlyTable("Khazaneh", "Cheque"),
                              });

} // namespace
