#pragma once

class SettingsStore;

// How the writer asked documents to be shown, kept in the settings store so that the
// next start shows them the same way.
struct ViewOptions
{
    bool wrap = false;
    int wrapColumns = 0; // 0: at the window's width
    bool lineNumbers = false;
    bool pageCount = false; // the manuscript pages beside the characters

    static ViewOptions read(const SettingsStore &store);
    // All of them, in one change set.
    void write(SettingsStore &store) const;
};
