#pragma once

#include "platform/browser.h"

#include <QList>

// A browser that records the addresses it was started on; set startable to false to
// have every start fail as if no browser were installed.
class FakeBrowser final : public BrowserService
{
public:
    QList<QUrl> started;
    bool startable = true;

protected:
    bool start(const QUrl &address) override;
};
