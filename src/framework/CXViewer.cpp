#include "framework/CXViewer.h"
#include "framework/EndedInner.h"

CXViewer::CXViewer(QObject *parent) : QObject(parent) {}

CXViewer::~CXViewer()
{
    if (m_viewer) {
        // Kept locally because Done may raise Terminated, which clears m_viewer before the delete.
        rowkit::CViewer *inner = m_viewer;
        inner->Done();
        delete inner;
    }
}

void CXViewer::Initialize(rowkit::Connection *connection)
{
    if (m_viewer)
        return;
    auto *inner = new rowkit::CViewer(connection, nullptr);
    m_viewer = inner;
    connect(inner, &rowkit::CViewer::CommandClick, this, &CXViewer::CommandClick);
    connect(inner, &rowkit::CViewer::AfterCommandClick, this, &CXViewer::AfterCommandClick);
    connect(inner, &rowkit::CViewer::GetGridProperties, this, &CXViewer::GetGridProperties);
    connect(inner, &rowkit::CViewer::Terminated, this, [this, inner]() {
        if (m_viewer == inner) {
            m_viewer = nullptr;
            // Deferred, as the viewer is still emitting the signal that led here.
            inner->deleteLater();
        }
    });
}

void CXViewer::Done()
{
    if (m_viewer)
        m_viewer->Done();
}

void CXViewer::SetParent(CXViewer *master)
{
    inner()->SetParent(master ? master->Viewer() : nullptr);
}

rowkit::CViewer *CXViewer::inner() const
{
    return framework::innerOrEnded<rowkit::CViewer>(m_viewer, m_ended);
}
