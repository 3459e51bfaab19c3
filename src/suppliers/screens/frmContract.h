#pragma once
// Commercial contracts ("قرارداد ها"): the contracts with their goods groups
// and brands; a void or final contract is locked (only new contracts go in
// beside it) until the super user puts it back with "موقت"; the contract
// document ("چاپ قرارداد"), the summary ("چاپ خلاصه قرارداد") and the sales
// report ("مشاهده فروش").

#include "shell/ViewScreen.h"

class CXDataView;
class QPushButton;

class frmContract : public ViewScreen {
    Q_OBJECT
public:
    explicit frmContract(QWidget *parent = nullptr);

    CXDataView *DVContract = nullptr, *DVContractHa = nullptr, *DVBrand = nullptr;
    QPushButton *cmdPrintGharardad = nullptr, *cmdPrint = nullptr, *CmdSale = nullptr, *CmdTemp = nullptr;

    void cmdPrintGharardad_Click();
    void cmdPrint_Click();
    void CmdSale_Click();
    void CmdTemp_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void load();
    void buildContracts();
    void buildGroups();
    void buildBrands();
    // The masks of the three views by the current contract's stored status.
    void contractShown();
    QVariant currentContract() const;

    QWidget *picMain = nullptr, *picCmd = nullptr, *picNav = nullptr;
    QWidget *picMainHa = nullptr, *picCmdHa = nullptr, *picNavHa = nullptr;
    QWidget *picMainBrand = nullptr, *picCmdBrand = nullptr;
    bool m_loaded = false;
};
