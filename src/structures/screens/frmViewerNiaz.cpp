/*
 * Adds a sum check box and printing to the material screen run as Report::Need. Each composed
 * query is kept with its mode, and printing uses that pair, so filters changed afterwards do not
 * affect the printout.
 */
#include "structures/screens/frmViewerNiaz.h"

#include "reports/ReportWindow.h"
#include "shell/ScreenRegistry.h"
#include "structures/prints/dsrRKalaSakhtarNiaz.h"

#include <QCheckBox>
#include <QHBoxLayout>

frmViewerNiaz::frmViewerNiaz(QWidget *parent) : frmViewerTakhsis(Report::Need, nullptr, parent)
{
    chkSumNiaz = new QCheckBox(QStringLiteral("محاسبه مجموع"), this);
    chkSumNiaz->setObjectName(QStringLiteral("chkSumNiaz"));
    chkSumNiaz->setChecked(true);
    // The base constructor ends the panel with a stretch; count() - 1 puts the box just above it.
    filterPanel()->insertWidget(filterPanel()->count() - 1, chkSumNiaz);
}

std::optional<db::ReportQuery> frmViewerNiaz::composeQuery()
{
    std::optional<db::ReportQuery> q = frmViewerTakhsis::composeQuery();
    if (q) {
        m_shown = q;
        m_shownMode = materialMode();
    }
    return q;
}

void frmViewerNiaz::CmdPrint_Click()
{
    if (!m_shown && !cmdOk_Click())
        return;
    m_print = structures::showNeedList(m_shownMode, *m_shown, chkSumNiaz->isChecked());
}

KEL_REGISTER_SCREEN(frmViewerNiaz);
