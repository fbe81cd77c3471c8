#pragma once

#include <QString>
#include <QStringList>

// The rows of the README wizard's lists, in their order. The first three are kept in
// case-insensitive order; the memory rows are not sorted.
const QStringList &readmeKinds();      // Combo1, ソフト種別
const QStringList &readmeSystems();    // Combo2, 動作環境
const QStringList &readmeProcessors(); // Combo3
const QStringList &readmeMemories();   // Combo4

// What the README wizard's fields hold, inserted unchanged.
struct ReadmeFields
{
    QString name;         // Text1
    QString registeredAs; // Text2
    QString version;      // Text3
    QString kind;         // Combo1
    QString reprinting;   // Text4
    QString system;       // Combo2
    QString processor;    // Combo3
    QString memory;       // Combo4
    QString notes;        // Text5
    QString copyright;    // Text6
};

// The ruled header block as the 22 texts inserted one after the other. Every label and
// continuation is 17 columns wide in a fixed-pitch font (17 bytes in Shift_JIS), so each
// value starts in column 18.
QStringList readmePieces(const ReadmeFields &fields);
