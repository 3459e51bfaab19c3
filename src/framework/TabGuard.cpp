/*
 * Turns back refused tab changes: currentChanged arrives when the tab has already moved, so the
 * last accepted tab is set again.
 */
#include "framework/TabGuard.h"

#include "framework/CXDataView.h"

#include <QPointer>
#include <memory>
#include <QTabWidget>

void GuardTabs(QTabWidget *tabs, CXDataView *view)
{
    struct State {
        int accepted = 0;
        bool puttingBack = false;
    };
    auto state = std::make_shared<State>();
    state->accepted = tabs->currentIndex();
    QPointer<CXDataView> guarded(view);
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [tabs, state, guarded](int tab) {
        if (state->puttingBack)
            return;
        // Tab 0 is left without asking the view, and a view already destroyed no longer holds any
        // tab.
        if (state->accepted == 0 || !guarded || guarded->CanLostFocus()) {
            state->accepted = tab;
            return;
        }
        // setCurrentIndex() emits currentChanged again at once; the flag makes that nested call
        // return before it asks the view a second time.
        state->puttingBack = true;
        tabs->setCurrentIndex(state->accepted);
        state->puttingBack = false;
    });
}
