/*
 * Notes the address before reporting success; a refused start records nothing.
 */
#include "platform/testing/browserfake.h"

bool FakeBrowser::start(const QUrl &address)
{
    if (!startable)
        return false;
    started.append(address);
    return true;
}
