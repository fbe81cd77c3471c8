/*
 * Bundles the test doubles with a PlatformServices built from them, so one object supplies both.
 */
#pragma once

#include "platform/services.h"
#include "platform/testing/browserfake.h"
#include "platform/testing/fakes.h"
#include "platform/testing/printfakes.h"

// Every platform service as a test double, wired together.
struct FakePlatform
{
    FakeMessageBox messages;
    FakeFileDialogs fileDialogs;
    FakeClipboard clipboard;
    FakeSettingsStore settings;
    FixedClock clock;
    FakePrintDialogs printDialogs;
    FakePrinterFactory printers;
    FakeBrowser browser;
    // Stays the last member: members are initialised in declaration order, so each fake already
    // exists here.
    PlatformServices services{messages, fileDialogs, clipboard, settings, clock, printDialogs, printers, browser};
};
