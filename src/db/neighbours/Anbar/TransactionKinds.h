#pragma once
// The transaction kinds of warehouse documents (aTarakonesh) that the
// procurement system names: receipts of the firm's own warehouses and of
// warehouses at contractors, the issues that answer them, and the documents
// that send goods back to a supplier. Every kind a screen, view or report
// names is added here, once.

#include <QString>
#include <span>

namespace warehouse {

enum class Direction { Receipt, Issue };

struct TransactionKind {
    int id;               // aTarakonesh.TarakoneshID
    const char16_t *name; // Dsc
    int order;            // Tartib
    Direction direction;
    // Documents that go back to a supplier: the deduction kind
    // (tKosooratType) a cheque request sets them against; nullptr otherwise.
    const char16_t *deduction = nullptr;
};

// The kinds as ids, for the code that names one.
enum Kind {
    PurchaseReceipt = 1,
    ContractorReceipt = 3,
    TransferReceipt = 4,
    TrustReturn = 5,
    ConsumptionIssue = 101,
    ContractorIssue = 103,
    TransferIssue = 104,
    SupplierReturn = 105,
    ReceiptShortage = 106,
    TrustIssue = 107,
    RecyclingIssue = 108,
    ProductReturnIssue = 109,
    SaleToSupplier = 110,
};

std::span<const TransactionKind> transactionKinds();
const TransactionKind *transactionKind(int id);

} // namespace warehouse
